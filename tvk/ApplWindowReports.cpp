// The game window's reports: single reports in a box or on the map, the command report of the side to
// move, and the end of the scenario with its victory screen.
#include "ApplWindow.h"
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "GameEvents.h"
#include "GameFolders.h"
#include "GameSettings.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PhaseDialog.h"
#include "ReportDialog.h"
#include "UiServices.h"
#include "VictoryDialog.h"
#include "xmfc/XCCurtain.h"
#include "xmfc/XCSplashDS.h"
#include "xmfc/XCVideo.h"

#include <string>

// Keeps the text as the side's last report, then shows it in the phase dialog only when a person
// at this window plays that side. The result is false in one case, a report shown while the window
// is minimised; a report that is not shown gives true, as does a window without a phase dialog.
bool ApplWindow::CommandReport(const char* text, int side) {
    TRACE_OP(1, "ApplWindow::CommandReport");
    if (!phaseDialog_)
        return true;
    // The text may be the kept report itself, which keeping it again frees: it is copied first.
    const CharString report = text;
    // Kept before the decision to show it, so ShowTakenOverReport can still find a report that
    // stayed hidden because the A/I played the side. The check also guards the two-entry arrays
    // against any other side value.
    if (side == 0 || side == 1) {
        phaseReports_[side] = report;
        phaseReportKept_[side] = true;
    }
    const bool shown =
        !continuous_ && !testMode && !engine_->IsAIControlled(side) && !engine_->IsAIFogOfWar(side);
    // Hiding the dialog also takes away a report still open from before, which would otherwise
    // pass for the current one.
    if (!shown) {
        phaseDialog_->ShowWindow(0);
        return true;
    }
    phaseDialog_->SetTitle((CharString(SideName(side)) + " Command Report").c_str());
    phaseDialog_->SetText(report.c_str());
    phaseDialog_->ShowReport(engine_.get());
    // A report still open from an earlier turn may lie under the map: the new one comes to the front.
    phaseDialog_->raise();
    if (panel_)
        panel_->update();
    return !isMinimized();
}

void ApplWindow::EndScenario() {
    TRACE_OP(1, "ApplWindow::EndScenario");
    GameEvents::Instance().Post(GameEvents::EndScenario, engine_.get());
    // A nuclear end replaces both the message and the victory screen, so this branch has to return
    // before them.
    if (engine_->HalfwayTermination()) {
        OnNuclearTermination();
        return;
    }
    MessageBoxX(engine_->EarlyTermination() ? "Early termination has occurred"
                                            : "Time limit reached in scenario",
                " Command Report", MB_OK);
    VictoryScreen();
}

void ApplWindow::LogBattleResult() {
    TRACE_OP(1, "ApplWindow::LogBattleResult");
    const Control& engine = *engine_;
    // The total is 64 bits wide; the cast below makes it match %lld on platforms where int64_t is
    // a plain long.
    const int64_t total = VictoryDialog::TotalPoints(engine);
    const std::string outcome =
        VictoryDialog::Outcome(total, engine.victoryLevels, SideName(engine.firstSide));
    LOG_AT(LOG_ENGINE, false, INFO, 1, "ApplWindow::LogBattleResult", "battle result: %s, total points %lld",
           outcome.c_str(), static_cast<long long>(total));
    LOG_AT(LOG_ENGINE, false, INFO, 1, "ApplWindow::LogBattleResult",
           "victory values: Major Defeat %d, Minor Defeat %d, Minor Victory %d, Major Victory %d; objective "
           "points %d",
           engine.victoryLevels[0], engine.victoryLevels[1], engine.victoryLevels[2], engine.victoryLevels[3],
           engine.ObjectivePoints());
}

void ApplWindow::OnNuclearTermination() {
    TRACE_OP(1, "ApplWindow::OnNuclearTermination");
    StopBackground();
    MessageBoxX("Nuclear Scenario Termination Option invoked", "Nuclear War", MB_OK);
    // The curtain of an earlier call is closed here because the assignment below destroys it.
    if (curtain_)
        curtain_->close();
    curtain_ = std::make_unique<XCCurtain>();
    // The game's own Media folder comes first and the videos folder second. With the file in
    // neither, the video is skipped and the curtain is closed again.
    std::string video = "Media\\nuclear.avi";
    if (!FileExists(video.c_str()))
        JoinPath(video, videosFolder_, "nuclear.avi");
    if (FileExists(video.c_str())) {
        XCVideo player(curtain_.get(), qx::ResolvePath(video).c_str(), 0);
        qx::Ui().RunModal(player);
    }
    raise();
    curtain_->close();
}

void ApplWindow::OnVictory() {
    TRACE_OP(1, "ApplWindow::OnVictory");
    VictoryDialog dialog(*engine_, this);
    dialog.DoModal();
}

void ApplWindow::ReportMessage(const char* text, const char* caption, int x, int y) {
    TRACE_OP(2, "ApplWindow::ReportMessage");
    // A report on the map carries no caption; the box, in turn, makes no use of the hex.
    if (onMapResults_) {
        view_->SetMessage(text, x, y);
        return;
    }
    // The QPointer turns null when its widget is destroyed, so the box then falls back to this
    // window as its parent.
    ReportDialog dialog("ReportOKDialog", reportParent_ ? reportParent_.data() : this, true);
    dialog.SetAutoClose(GameSettings::Instance().continuous.Get());
    dialog.SetAutoCloseDelay(reportDelay_);
    dialog.SetText(text, caption);
    // With a delay below 1024 for the side to move, the box is prepared but not opened: 1024 shows
    // it, 1023 does not.
    if (DelayOfSideToMove() >= 1024)
        dialog.DoModal();
}

// Each side keeps its own report: the last one given may be the other side's (a report that arrived from
// a peer, a battle opened since), and the report open may be too. A side without a report yet shows none
// rather than the other side's.
void ApplWindow::ShowTakenOverReport() {
    TRACE_OP(1, "ApplWindow::ShowTakenOverReport");
    const int side = engine_->side;
    if ((side != 0 && side != 1) || engine_->IsAIControlled(side) || !phaseDialog_)
        return;
    // Must be built exactly as CommandReport builds its title, since the comparison below tells by
    // it whose report is open.
    const std::string ownTitle = std::string(SideName(side)) + " Command Report";
    if (phaseDialog_->isVisible() && ownTitle == phaseDialog_->Title().c_str())
        return;
    // CommandReport decides again whether to show the text, so the continuous and test modes still
    // hide it here.
    if (phaseReportKept_[side])
        CommandReport(phaseReports_[side].c_str(), side);
    else
        phaseDialog_->ShowWindow(0);
}

void ApplWindow::VictoryScreen() {
    TRACE_OP(1, "ApplWindow::VictoryScreen");
    const char* image = "Screens/nvictory.bmp";
    const char* sound = "Media/nvictory.wav";
    const int first = engine_->firstSide;
    const int64_t total = VictoryDialog::TotalPoints(*engine_);
    const char* const side0[2] = {"Screens/avictory.bmp", "Media/avictory.wav"};
    const char* const side1[2] = {"Screens/xvictory.bmp", "Media/xvictory.wav"};
    const char* const* winner = nullptr;
    // The total counts for the first side. With levels 100, 200, 300, 400, a total of 200 or less
    // gives the win to the other side, 300 or more to the first side, and 201 to 299 leaves the
    // neutral files. If the first side is 0, a total of 300 picks side0.
    if (total <= engine_->victoryLevels[1])
        winner = first == 1 ? side0 : side1;
    else if (total >= engine_->victoryLevels[2])
        winner = first == 1 ? side1 : side0;
    if (winner) {
        image = winner[0];
        sound = winner[1];
    }
    LOG_AT(LOG_ENGINE, false, INFO, 1, "ApplWindow::VictoryScreen", "in %s(), imagefile %s, soundfile %s",
           "ApplWindow::VictoryScreen", image, sound);
    StopBackground();
    // Without the image there is no screen at all, while a missing sound only makes it silent.
    if (!FileExists(image)) {
        LOG_AT(LOG_ENGINE, true, WARNING, ID_NOT_FOUND, "ApplWindow::VictoryScreen", "in %s(), %s not found",
               "ApplWindow::VictoryScreen", image);
        return;
    }
    LOG_AT(LOG_ENGINE, false, INFO, 1, "ApplWindow::VictoryScreen", "in %s(), opening %s for reading",
           "ApplWindow::VictoryScreen", image);
    if (FileExists(sound))
        LOG_AT(LOG_ENGINE, false, INFO, 1, "ApplWindow::VictoryScreen", "in %s(), opening %s for reading",
               "ApplWindow::VictoryScreen", sound);
    else
        LOG_AT(LOG_ENGINE, true, WARNING, ID_NOT_FOUND, "ApplWindow::VictoryScreen", "in %s(), %s not found",
               "ApplWindow::VictoryScreen", sound);
    // Destroys an earlier screen before the new one is built; the assignment alone would do so
    // only afterwards.
    victoryScreen_.reset();
    GameSettings& settings = GameSettings::Instance();
    const bool withSound = (settings.sound.Get() || settings.background.Get()) && FileExists(sound);
    // A named string, because the pointer passed below must stay valid until the constructor
    // returns.
    const std::string soundPath = qx::ResolvePath(sound);
    victoryScreen_ =
        std::make_unique<XCSplashDS>(this, withSound ? soundPath.c_str() : nullptr,
                                     qx::ResolvePath(image).c_str(), services_.player->Device(), 2000);
    victoryPlayId_ = victoryScreen_->PlayId();
    // show() returns at once, so the screen lives in a member rather than in a local variable.
    victoryScreen_->show();
}
