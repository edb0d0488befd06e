// Whole A/I turns and single actions through the A/I menu: a turn of both sides played through the
// window, with on-map results on and off in Run mode, gives the headless driver's battle after each
// phase, and the peer is told of each action in the order it happened; an intercepted air mission
// is sent without a hex; a move the watching side cannot see is sent but not drawn.
#include "AIMenuFixture.h"
#include "CompoundItem.h"
#include "Draw.h"
#include "MapStatus.h"
#include "Misc.h"
#include "UnitItem.h"

#include <QImage>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A window that keeps the text of each step where the headless driver's recording view keeps it.
class StepRecordingWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    void Moved(const CharString& text, const AIMoveStep& step) override {
        if (text.Length() > 0)
            steps.push_back(text.c_str());
        MainWindow::Moved(text, step);
    }
    void Propose(int stage, const CharString& text, HexPair hex, HexPair second, int unit,
                 bool flag) override {
        steps.push_back(text.c_str());
        MainWindow::Propose(stage, text, hex, second, unit, flag);
    }
    void Carried(int stage, const CharString& report, HexPair hex) override {
        steps.push_back(report.c_str());
        MainWindow::Carried(stage, report, hex);
    }
    void Reported(const char* caption, const CharString& report, HexPair hex) override {
        steps.push_back(std::string(caption) + ": " + report.c_str());
        MainWindow::Reported(caption, report, hex);
    }
    // The window shows these events its own way; the headless view reports them.
    void Disrupted(HexPair at, const CharString& report) override {
        steps.push_back(std::string("Deception Message: ") + report.c_str());
        MainWindow::Disrupted(at, report);
    }
    void Interdicted(HexPair at, const CharString& report) override {
        steps.push_back(std::string("Interdiction Report: ") + report.c_str());
        MainWindow::Interdicted(at, report);
    }
    void MineAttacked(HexPair at, const CharString& report, const std::vector<int>& units,
                      bool seen) override {
        steps.push_back(std::string("Mine Attack Report: ") + report.c_str());
        MainWindow::MineAttacked(at, report, units, seen);
    }

    std::vector<std::string> steps;
};

class AIMenuTurnTest : public tvktest::AIMenuFixture {
protected:
    MainWindow& TurnWindow() { return DemoWindow(std::make_unique<tvktest::FullSender>(sent), true); }
    // The turn's window, keeping its step texts; made as MakeWindow makes its window.
    StepRecordingWindow& StepWindow() {
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::FullSender>(sent);
        services.screenWidth = [this]() { return screenWidth; };
        services.activeMaximised = [this]() { return maximised; };
        auto window = std::make_unique<StepRecordingWindow>(std::move(services));
        StepRecordingWindow& made = *window;
        made.SetPlayMode(ModemMenu::RecordBattle);
        Keep(std::move(window));
        ShowDemoIn(made, true);
        return made;
    }

    // The A/I's phase begun; Run pressed, as a player presses it, when the action dialog first waits.
    static void RunAIInRunMode(MainWindow& window, bool pressRun) {
        AIAction& dialog = *window.ActionDialog();
        if (!pressRun || dialog.Run()) {
            window.RunAI();
            return;
        }
        qx::_delay_isai = 1;
        window.RunAI();
        qx::_delay_isai = 0;
        ASSERT_TRUE(dialog.isVisible()) << "the dialog waits for Step";
        dialog.OnToggleStop();
        ASSERT_TRUE(dialog.Run());
    }

    // The lines from the index on that start with the text.
    std::vector<size_t> Lines(const std::string& start, size_t from = 0) const {
        std::vector<size_t> found;
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].rfind(start, 0) == 0)
                found.push_back(i);
        return found;
    }
    static std::string HexText(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    void PlayTurnBothWays(bool onMap);
};

constexpr int TurnPhases = 16;

// The saved battle after each phase until the turn changes, through the window's chain and through
// the headless loop from the same seeds; the window's messages are left in sent.
void AIMenuTurnTest::PlayTurnBothWays(bool onMap) {
    sent.clear();
    StepRecordingWindow& window = StepWindow();
    // Set once the window has read its settings, which would put back the stored switch.
    GameSettings::Instance().onmap.Set(onMap);
    ASSERT_EQ(window.OnMapResults(), onMap);
    Control& engine = window.Engine();
    // The window applies the rules of the settings.
    const int rules = engine.optionFlags;
    const bool testMode = engine.testMode;
    const int turn = engine.turn;
    std::vector<std::string> viaWindow;
    int played = 0;
    while (engine.turn == turn && static_cast<int>(viaWindow.size()) < TurnPhases) {
        if (engine.IsAIControlled(engine.side)) {
            RunAIInRunMode(window, !onMap);
            // The phase's end pauses instead of advancing: the phases are stepped below, as the
            // headless loop steps them.
            AIMenu::aiPauseAfterOrders = true;
            ASSERT_TRUE(RunChain(window));
            AIMenu::aiPauseAfterOrders = false;
            ASSERT_EQ(window.Driver().mode, ModeDone);
            ++played;
        }
        viaWindow.push_back(test_support::SavedBattle(engine));
        if (!BeginNextPhase(engine))
            break;
        window.Driver().ResolvePlannedFire();
    }
    EXPECT_GT(played, 2) << "phases of both sides were played";

    // Made before the seeds start again, as the window's engine was.
    Control alone;
    seed = 1;
    SetRandomSeed(4242);
    ASSERT_TRUE(OpenDemo(alone, true));
    alone.optionFlags = rules;
    alone.testMode = testMode;
    test_support::RecordingView view;
    AIDriver driver(alone, view);
    for (size_t phase = 0; phase < viaWindow.size(); ++phase) {
        if (alone.IsAIControlled(alone.side)) {
            EXPECT_EQ(test_support::PlayAIPhase(driver, alone, 10000), 0);
        }
        EXPECT_EQ(viaWindow[phase], test_support::SavedBattle(alone)) << "after phase " << phase;
        if (!BeginNextPhase(alone))
            break;
        driver.ResolvePlannedFire();
    }
    EXPECT_GT(view.steps.size(), 3u);
    EXPECT_EQ(window.steps, view.steps);
}

TEST_F(AIMenuTurnTest, AWholeTurnWithOnMapResultsGivesTheHeadlessBattleAfterEachPhaseAndSendsInOrder) {
    PlayTurnBothWays(true);
    // The peer's messages, action by action in the order the window took them.
    ASSERT_FALSE(Lines("fire ").empty()) << "the turn fired";
    ASSERT_FALSE(Lines("x ").empty()) << "the turn moved";
    for (const size_t at : Lines("fire ")) {
        // "fire fx fy tx ty position": the result of that fire and the report at its target follow
        // before the next fire.
        std::istringstream in(sent[at].substr(5));
        int fx = 0, fy = 0, tx = 0, ty = 0;
        in >> fx >> fy >> tx >> ty;
        const std::vector<size_t> next = Lines("fire ", at + 1);
        const size_t end = next.empty() ? sent.size() : next.front();
        // The result begins with the firer's hex.
        const std::vector<size_t> results = Lines("state " + HexText(fx, fy), at + 1);
        const std::vector<size_t> reports = Lines("report " + HexText(tx, ty) + " ", at + 1);
        ASSERT_FALSE(results.empty()) << sent[at];
        EXPECT_LT(results.front(), end) << sent[at];
        if (!reports.empty() && reports.front() < end)
            continue;
        ADD_FAILURE() << "no report at the target of " << sent[at];
    }
    // A move's path is sent hex by hex from where it starts (a step onto its own hex).
    std::string reached;
    for (const size_t at : Lines("x ")) {
        std::istringstream in(sent[at].substr(2));
        int fx = 0, fy = 0, tx = 0, ty = 0;
        in >> fx >> fy >> tx >> ty;
        if (HexText(fx, fy) != HexText(tx, ty)) {
            EXPECT_EQ(HexText(fx, fy), reached) << "the next step starts where the last ended: " << sent[at];
        }
        reached = HexText(tx, ty);
    }
}

TEST_F(AIMenuTurnTest, AWholeTurnWithTheDialogInRunModeGivesTheHeadlessBattleAfterEachPhase) {
    PlayTurnBothWays(false);
}

// A step's clearing draws the map again only when it changed what the map shows, and a fire at top speed
// draws only its hexes and line: each leaves the picture a full redraw gives.
TEST_F(AIMenuTurnTest, AStepsClearingAndAFireAtTopSpeedLeaveTheFullRedrawsPicture) {
    MainWindow& window = TurnWindow();
    GameSettings::Instance().onmap.Set(true);
    Control& engine = window.Engine();
    Draw& view = *window.View();
    auto asAFullRedraw = [&view]() {
        const QImage shown = view.BackBuffer()->copy();
        view.RedrawAll();
        return shown == *view.BackBuffer();
    };
    // A counter near the middle of the map, its formation highlighted, then firing three columns away.
    const int cx = view.CurrentX();
    const int cy = view.CurrentY();
    HexPair firing{-1, -1};
    for (int radius = 0; radius < 8 && firing.x < 0; ++radius)
        for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, engine.width - 4) && firing.x < 0;
             ++x)
            for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, engine.height - 1); ++y)
                if (engine.stacks(x, y).head &&
                    !(IsWWI() && (engine.stacks(x, y).head->value.unit->flags & UnitIndirectFire))) {
                    firing = HexPair{x, y};
                    break;
                }
    ASSERT_GE(firing.x, 0);
    view.SetArtilleryMode(true);
    view.SetHighlightOrg(engine.CommandingFormation(engine.stacks(firing.x, firing.y).head->value, false));
    window.StepBegins();
    EXPECT_FALSE(view.ArtilleryModeOn());
    EXPECT_EQ(view.HighlightOrg(), nullptr);
    EXPECT_TRUE(asAFullRedraw()) << "the highlight cleared";
    window.StepBegins();
    EXPECT_TRUE(asAFullRedraw()) << "nothing shown";
    const HexPair target{firing.x + 3, firing.y};
    window.Driver().state = StageFire;
    window.Driver().hex = firing;
    engine.flash.from = firing;
    engine.flash.to = target;
    sent.clear();
    window.AIFire(target.x, target.y, 1, false);
    EXPECT_FALSE(sent.empty()) << "the fire was shown";
    EXPECT_TRUE(asAFullRedraw()) << "the fire's line";
    engine.flash.from = engine.flash.to = HexPair{-1, -1};
}

// At top speed each step draws only what it changed: after every step of a turn of both sides the map
// is the picture a full redraw gives, up to the shade of antialiased lines at the edge of a redrawn area.
// Left open: a full redraw is itself not the same twice in a row at a few pixels on contour lines, which
// it blends over what the buffer held before; the shade allows for that, not for a partial redraw.
TEST_F(AIMenuTurnTest, EachStepAtTopSpeedLeavesTheMapAsAFullRedrawDrawsIt) {
    MainWindow& window = TurnWindow();
    GameSettings::Instance().onmap.Set(true);
    Control& engine = window.Engine();
    Draw& view = *window.View();
    view.SetArtilleryMode(true);
    const int turn = engine.turn;
    int compared = 0;
    // Every pixel the same: a step leaves neither a mark missing or left behind nor a shade apart.
    auto asAFullRedraw = [&]() {
        const QImage shown = view.BackBuffer()->convertToFormat(QImage::Format_RGB32);
        view.RedrawAll();
        ++compared;
        return shown == view.BackBuffer()->convertToFormat(QImage::Format_RGB32);
    };
    for (int phase = 0; phase < TurnPhases && engine.turn == turn; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        // The window's own phase change draws the map again.
        view.RedrawAll();
        if (engine.IsAIControlled(engine.side)) {
            window.RunAI();
            ASSERT_TRUE(asAFullRedraw()) << "the first step of stage " << window.Driver().state;
            AIMenu::aiPauseAfterOrders = true;
            // Each further step taken here as the step timer takes it.
            for (int step = 1; step < 2000 && window.Timers().IsActive(AIMenu::StepTimer); ++step) {
                window.KillTimer(AIMenu::StepTimer);
                window.AICallback();
                ASSERT_TRUE(asAFullRedraw()) << "step " << step << " of stage " << window.Driver().state;
            }
            AIMenu::aiPauseAfterOrders = false;
            ASSERT_EQ(window.Driver().mode, ModeDone);
        }
        if (!BeginNextPhase(engine))
            break;
        window.Driver().ResolvePlannedFire();
    }
    EXPECT_GT(compared, 20);
    EXPECT_FALSE(view.ArtilleryModeOn());
}

TEST_F(AIMenuTurnTest, AnInterceptedAirMissionIsSentWithoutAHexAndItsReportAtTheTarget) {
    GameSettings::Instance().onmap.Set(true);
    MainWindow& window = TurnWindow();
    AIDriver& driver = window.Driver();
    driver.state = StageAir;
    driver.hex = HexPair{4, 5};
    // The mission's air unit, whose record goes with it.
    Control& engine = window.Engine();
    const Counter* some = nullptr;
    for (int y = 0; y < engine.height && !some; ++y)
        for (int x = 0; x < engine.width && !some; ++x)
            some = engine.TopCounter(x, y);
    ASSERT_NE(some, nullptr);
    while (ListCount(engine.airUnits) < 3)
        ListAppend(engine.airUnits, *some);
    driver.unit = 3;
    driver.carried = AICarried{};
    driver.carried.side = window.Engine().side;
    driver.carried.intercepted = true;
    driver.carried.byAir = true;
    sent.clear();
    window.Carried(StageAir, "Air mission intercepted by enemy air units", HexPair{4, 5});
    EXPECT_EQ(sent, (std::vector<std::string>{"air -1 -1 3",
                                              "report 4 5 Air mission intercepted by enemy air units"}));
    window.KillTimer(AIMenu::StepTimer);
}

// A unit of the A/I side under fog of war moves between two hexes the other side has not spotted:
// the peer is told of the move, the map does not change. Seen, the same move is drawn.
TEST_F(AIMenuTurnTest, AnUnseenMoveIsSentButNotDrawn) {
    GameSettings::Instance().onmap.Set(true);
    MainWindow& window = TurnWindow();
    Control& engine = window.Engine();
    Draw& view = *window.View();
    const int watcher = OtherSide(engine.side);
    // A counter of the side to move in the middle of the shown map with an empty neighbour.
    const int cx = view.CurrentX();
    const int cy = view.CurrentY();
    HexPair from{-1, -1};
    HexPair to{-1, -1};
    for (int radius = 0; radius < 8 && from.x < 0; ++radius)
        for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, engine.width - 1) && from.x < 0;
             ++x)
            for (int y = std::max(cy - radius, 0);
                 y <= std::min(cy + radius, engine.height - 1) && from.x < 0; ++y) {
                if (engine.OccupyingSide(x, y) != engine.side)
                    continue;
                for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                    int nx = 0;
                    int ny = 0;
                    if (engine.Adjacent(d, x, y, nx, ny) && !engine.stacks(nx, ny).head) {
                        from = HexPair{x, y};
                        to = HexPair{nx, ny};
                        break;
                    }
                }
            }
    ASSERT_GE(from.x, 0);
    struct Case {
        bool fog;
        bool drawn;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.fog ? "under fog of war" : "seen");
        engine.fogOfWar[engine.side] = c.fog;
        engine.spotted[watcher](from.x, from.y) = 0;
        engine.spotted[watcher](to.x, to.y) = 0;
        view.RedrawAll();
        const QImage before = view.BackBuffer()->copy();
        // The engine moves the top counter; the window shows the step.
        ListNode<Counter>* top = engine.stacks(from.x, from.y).head;
        ASSERT_NE(top, nullptr);
        const Counter moved = top->value;
        ListRemove(engine.stacks(from.x, from.y), top);
        ListAppend(engine.stacks(to.x, to.y), moved);
        AIMoveStep step;
        ListAppend(step.path, from);
        ListAppend(step.path, to);
        step.units[0] = ListCount(engine.stacks(to.x, to.y));
        step.count = 1;
        window.Driver().state = StageMovement;
        sent.clear();
        window.Moved("Moving 1 units", step);
        // The objective values of the hexes are not negative: no 'b' follows the steps.
        EXPECT_EQ(sent.size() >= 2 ? std::vector<std::string>(sent.begin(), sent.begin() + 2) : sent,
                  (std::vector<std::string>{"x " + HexText(from.x, from.y) + " " + HexText(from.x, from.y),
                                            "x " + HexText(from.x, from.y) + " " + HexText(to.x, to.y)}));
        EXPECT_EQ(*view.BackBuffer() != before, c.drawn);
        // Back where it stood for the next case.
        ListNode<Counter>* back = engine.stacks(to.x, to.y).head;
        ListRemove(engine.stacks(to.x, to.y), back);
        ListPrepend(engine.stacks(from.x, from.y), moved);
    }
    engine.fogOfWar[engine.side] = false;
}

// The map's message is drawn again only where it stands and stood: after it is shown, moved and
// cleared, the picture is the one a full redraw gives.
TEST_F(AIMenuTurnTest, TheMapMessageRedrawsOnlyItsPlaceAndLeavesTheFullRedrawsPicture) {
    MainWindow& window = TurnWindow();
    Draw& view = *window.View();
    const int cx = view.CurrentX();
    const int cy = view.CurrentY();
    auto fullRedraw = [&view]() {
        const QImage shown = view.BackBuffer()->copy();
        view.RedrawAll();
        return shown == *view.BackBuffer();
    };
    view.ScrollToHex(cx, cy, true);
    view.RedrawAll();
    const QImage without = view.BackBuffer()->copy();
    view.SetMessage("Loss of 2 Men to defender", cx, cy);
    EXPECT_NE(*view.BackBuffer(), without) << "the message shows";
    EXPECT_TRUE(fullRedraw()) << "shown";
    view.SetMessage("Air strike mission cancelled", cx + 1, cy + 1);
    EXPECT_TRUE(fullRedraw()) << "moved to a neighbour";
    view.SetMessage("No effect", cx + 3, cy);
    EXPECT_TRUE(fullRedraw()) << "moved away";
    const QImage withMessage = view.BackBuffer()->copy();
    view.SetMessage("", -1, -1);
    EXPECT_NE(*view.BackBuffer(), withMessage) << "cleared";
    EXPECT_TRUE(fullRedraw()) << "cleared";
}

} // namespace
