// Every read of a battle, scenario or recording that is refused leaves the battle in play as it was: the
// paths that read one (File > Open, File > New, the file selection by name and by date, from normal and
// hot-seat play, the replay, the command line, the hot-seat change of player) against a damaged, a
// truncated, an empty and a wrong kind of file, each followed by a save that writes the battle of before.
// Cancel in a File command keeps the battle's name and mark.
#include "BattleStateSupport.h"
#include "FileSelDialog.h"
#include "KeyDialog.h"
#include "LastBox.h"
#include "MainMenu.h"
#include "MenuRows.h"
#include "Misc.h"
#include "TvkTestSupport.h"
#include "xmfc/GroupBox.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tvktest::FirstDifference;
using tvktest::NormalState;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to && i < lines.size(); ++i)
        text += lines[i] + "\n";
    return text;
}

// What a file of a kind holds, made from a good one: a line in its middle garbled, its first half, nothing,
// or another kind of file altogether.
enum class Fault { Damaged, Truncated, Empty, WrongKind };

std::string Faulty(const std::string& good, const std::string& otherKind, Fault fault) {
    const std::vector<std::string> lines = Lines(good);
    switch (fault) {
    case Fault::Damaged: {
        std::vector<std::string> damaged = lines;
        damaged[damaged.size() / 2] = "7 -4 x";
        return Joined(damaged, 0, damaged.size());
    }
    case Fault::Truncated:
        return Joined(lines, 0, lines.size() / 2);
    case Fault::Empty:
        return "";
    case Fault::WrongKind:
        return otherKind;
    }
    return good;
}

const char* FaultName(Fault fault) {
    switch (fault) {
    case Fault::Damaged:
        return "damaged";
    case Fault::Truncated:
        return "truncated";
    case Fault::Empty:
        return "empty";
    case Fault::WrongKind:
        return "wrong kind";
    }
    return "";
}

class BattleReads : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        for (const char* sub : {"Data", "Scenarios"})
            fs::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub, fs::copy_options::recursive);
        fs::create_directories(home + "/Saves");
        // A good battle, unlike the one in play, of which the faulty files are made.
        MainWindow& other = MakeWindow();
        other.SetPlayMode(ModemMenu::NoMode);
        ui.AnswerDialog(IDOK); // the sides
        EXPECT_TRUE(other.NewScenario("Valcresse.scn"));
        other.Engine().turn += 2;
        std::ostringstream out;
        EXPECT_TRUE(other.Engine().Write(out));
        goodBattle = out.str();
        goodScenario = test_support::ReadText(home + "/Scenarios/Valcresse.scn");
    }

    // The battle in play, saved under "mine" in the mode's own kind, then changed.
    MainWindow& BattleInPlay(int mode, const char* extension) {
        MainWindow& window = MakeWindow();
        window.SetPlayMode(ModemMenu::NoMode);
        ui.AnswerDialog(IDOK);
        EXPECT_TRUE(window.NewScenario("Valcresse.scn"));
        window.Engine().turn += 1;
        window.SetPlayMode(mode);
        window.SetLocalSide(window.Engine().side);
        if (mode != ModemMenu::NoMode)
            window.ModemNew(); // the turn log a turn file is written with
        ui.AnswerFile(home + "/Saves/mine." + extension);
        window.Commands().Execute(104);
        window.XCWindow::SetModified(true);
        return window;
    }

    // What a save of the window would write now.
    static std::string SaveText(MainWindow& window) {
        std::ostringstream out;
        EXPECT_TRUE(window.WriteData(out));
        return out.str();
    }

    void ChooseInSelection(int mode, int status, const std::string& name) {
        ui.AnswerDialog([mode, status, name](QDialog& shown) {
            auto& dialog = dynamic_cast<FileSelDialog&>(shown);
            dialog.Radio(mode)->click();
            dialog.Radio(status)->click();
            EXPECT_TRUE(dialog.Select(name));
            return IDOK;
        });
    }

    std::string goodBattle;
    std::string goodScenario;
};

enum class ReadPath {
    Open,           // File > Open
    New,            // File > New
    OldByName,      // File > Selection > Normal > Old (by Name)
    OldByDate,      // File > Selection > Normal > Old (by Date)
    OldFromHotSeat, // File > Selection > Normal > Old (by Name) in hot-seat play
    NewFromEmail,   // File > Selection > Play-By-E-Mail > New (by Name) in play by e-mail
    Replay,         // File > Replay
};

const char* PathName(ReadPath path) {
    switch (path) {
    case ReadPath::Open:
        return "File > Open";
    case ReadPath::New:
        return "File > New";
    case ReadPath::OldByName:
        return "Selection, old by name";
    case ReadPath::OldByDate:
        return "Selection, old by date";
    case ReadPath::OldFromHotSeat:
        return "Selection, old by name, from hot-seat";
    case ReadPath::NewFromEmail:
        return "Selection, new scenario, from play by e-mail";
    case ReadPath::Replay:
        return "File > Replay";
    }
    return "";
}

// Each refused file leaves the battle, the mode, the side, the file name and the changed mark as they
// were, and the save that follows writes the battle of before over the player's own file. The box that
// refuses a battle by its selection names the line.
TEST_F(BattleReads, ARefusedFileOnEveryPathLeavesTheBattleInPlayAndItsSave) {
    const std::string map = test_support::ReadText(home + "/Scenarios/main.map");
    for (const ReadPath path : {ReadPath::Open, ReadPath::New, ReadPath::OldByName, ReadPath::OldByDate,
                                ReadPath::OldFromHotSeat, ReadPath::NewFromEmail, ReadPath::Replay}) {
        for (const Fault fault : {Fault::Damaged, Fault::Truncated, Fault::Empty, Fault::WrongKind}) {
            SCOPED_TRACE(std::string(PathName(path)) + ", " + FaultName(fault));
            const bool hotSeat = path == ReadPath::OldFromHotSeat;
            const bool email = path == ReadPath::NewFromEmail;
            const int mode = hotSeat ? ModemMenu::HotSeat
                             : email ? ModemMenu::PlayByEmail
                                     : ModemMenu::NoMode;
            const char* const extension = hotSeat ? "btt" : email ? "bte" : "btl";
            MainWindow& window = BattleInPlay(mode, extension);
            const std::string mine = window.Filename().c_str();
            const std::string before = NormalState(window.Engine());
            const std::string saved = SaveText(window);
            const int side = window.LocalSide();
            // A reader clears both sides' A/I switches before it finds the fault.
            qx::_isai[0] = qx::_isai[1] = true;

            const bool scenario = path == ReadPath::New || path == ReadPath::NewFromEmail;
            std::string name;
            if (scenario) {
                name = "bad.scn";
                test_support::WriteText(home + "/Scenarios/" + name, Faulty(goodScenario, map, fault));
            } else if (path == ReadPath::Replay) {
                name = "bad.btr";
                const std::string recording = "s0\n" + Faulty(goodBattle, goodBattle, fault) + "|\n";
                test_support::WriteText(home + "/Saves/" + name,
                                        fault == Fault::Empty       ? ""
                                        : fault == Fault::WrongKind ? goodBattle
                                        : fault == Fault::Truncated
                                            ? recording.substr(0, recording.size() / 2)
                                            : recording);
            } else {
                name = "bad.btl";
                test_support::WriteText(home + "/Saves/" + name, Faulty(goodBattle, goodScenario, fault));
            }

            const size_t asked = ui.Questions().size();
            switch (path) {
            case ReadPath::Open:
                ui.AnswerBox(IDNO); // the changes are let go for the file to open
                ui.AnswerFile(home + "/Saves/" + name);
                window.Commands().Execute(102);
                break;
            case ReadPath::New:
                ui.AnswerBox(IDNO);
                ui.AnswerFile(home + "/Scenarios/" + name);
                window.Commands().Execute(101);
                break;
            case ReadPath::OldByName:
            case ReadPath::OldFromHotSeat:
                ChooseInSelection(FileSelDialog::NormalId, FileSelDialog::OldByName, name);
                ui.AnswerBox(IDNO);
                window.Commands().Execute(105);
                break;
            case ReadPath::OldByDate:
                ChooseInSelection(FileSelDialog::NormalId, FileSelDialog::OldByDate, name);
                ui.AnswerBox(IDNO);
                window.Commands().Execute(105);
                break;
            case ReadPath::NewFromEmail:
                ChooseInSelection(FileSelDialog::EmailId, FileSelDialog::NewByName, name);
                ui.AnswerBox(IDNO);
                window.Commands().Execute(105);
                break;
            case ReadPath::Replay:
                ui.AnswerBox(IDNO);
                ui.AnswerFile(home + "/Saves/" + name);
                window.Commands().Execute(107);
                break;
            }
            EXPECT_TRUE(ui.Exhausted());
            ASSERT_GT(ui.Questions().size(), asked + 1) << "the refusal is told";
            const std::string told = test_support::LastBox(ui).text;
            if (path == ReadPath::OldByName || path == ReadPath::OldByDate ||
                path == ReadPath::OldFromHotSeat) {
                EXPECT_EQ(told.rfind("Error reading battle file\n", 0), 0u) << told;
                EXPECT_NE(told.find("t or before line "), std::string::npos) << told;
            }
            EXPECT_FALSE(window.IsReplaying());
            EXPECT_EQ(FirstDifference(before, NormalState(window.Engine())), "");
            EXPECT_EQ(window.PlayMode(), mode);
            EXPECT_EQ(window.LocalSide(), side);
            EXPECT_TRUE(qx::_isai[0] && qx::_isai[1]) << "each side's A/I switch as it was";
            qx::_isai[0] = qx::_isai[1] = false;
            EXPECT_EQ(window.Filename().c_str(), mine);
            EXPECT_TRUE(window.IsModified()) << "the changes let go at the question are still to save";

            window.Commands().Execute(103);
            EXPECT_FALSE(window.IsModified());
            EXPECT_EQ(FirstDifference(saved, test_support::ReadText(mine)), "");
            window.SetPlayMode(ModemMenu::NoMode);
        }
    }
}

// A replay that starts over the battle in play, changed or not, takes the battle's name away: a save once
// the replay is over asks for a name instead of writing the recorded battle over the battle's file.
TEST_F(BattleReads, AStartedReplayLeavesNoNameToSaveOver) {
    test_support::WriteText(home + "/Saves/good.btr", "s0\n" + goodBattle + "|\n");
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        MainWindow& window = BattleInPlay(ModemMenu::NoMode, "btl");
        window.XCWindow::SetModified(changed);
        const std::string mine = window.Filename().c_str();
        const std::string saved = test_support::ReadText(mine);
        if (changed)
            ui.AnswerBox(IDNO); // the changes are let go for the replay
        ui.AnswerFile(home + "/Saves/good.btr");
        window.Commands().Execute(107);
        ASSERT_TRUE(window.IsReplaying());
        EXPECT_TRUE(window.Filename().IsBlank()) << window.Filename().c_str();
        window.KillTimer(ModemMenu::ReplayTimer);
        for (int step = 0; step < 100 && window.IsReplaying(); ++step)
            window.ReplayTimeout();
        ASSERT_FALSE(window.IsReplaying());
        ui.CancelFile();
        window.Commands().Execute(103);
        EXPECT_TRUE(ui.Exhausted()) << "the save asked for a name";
        EXPECT_EQ(test_support::ReadText(mine), saved);
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

// A saved battle named on the command line that does not read opens nothing and leaves no name behind:
// a save asks for one instead of writing an empty battle over the file.
TEST_F(BattleReads, ARefusedBattleOnTheCommandLineLeavesNoNameToSaveOver) {
    for (const Fault fault : {Fault::Damaged, Fault::Truncated, Fault::Empty, Fault::WrongKind}) {
        SCOPED_TRACE(FaultName(fault));
        const std::string text = Faulty(goodBattle, goodScenario, fault);
        test_support::WriteText(home + "/Saves/bad.btl", text);
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::RecordingSender>(sent);
        ASSERT_TRUE(services.start.Parse("-o bad.btl"));
        Keep(std::make_unique<MainWindow>(std::move(services)));
        MainWindow& window = *windows.back();
        window.CheckStartup();
        EXPECT_FALSE(window.BattleOpen());
        EXPECT_TRUE(window.Filename().IsBlank()) << window.Filename().c_str();
        ui.CancelFile();
        window.Commands().Execute(103);
        EXPECT_EQ(test_support::ReadText(home + "/Saves/bad.btl"), text);
        EXPECT_TRUE(ui.Exhausted());
    }
}

// The hot-seat change of player reopens the turn file it saved; when the save was refused over a file
// that does not read, the battle in memory goes to the other player instead of an empty one.
TEST_F(BattleReads, AHotSeatHandOverWhoseFileDoesNotReadGoesOnWithTheBattleInMemory) {
    // The ends of phase before the change of player, each saved, as a twin battle counts them.
    int steps = 0;
    {
        MainWindow& twin = BattleInPlay(ModemMenu::HotSeat, "btt");
        const int mover = twin.Engine().side;
        while (steps < 20 && twin.Engine().side == mover) {
            twin.AdvanceNext(true);
            ++steps;
        }
        ASSERT_NE(twin.Engine().side, mover);
        twin.SetPlayMode(ModemMenu::NoMode);
    }
    for (const Fault fault : {Fault::Damaged, Fault::Truncated, Fault::Empty, Fault::WrongKind}) {
        SCOPED_TRACE(FaultName(fault));
        MainWindow& window = BattleInPlay(ModemMenu::HotSeat, "btt");
        const std::string turnFile = window.Filename().c_str();
        const int mover = window.Engine().side;
        for (int step = 1; step < steps; ++step)
            window.AdvanceNext(true);
        ASSERT_EQ(window.Engine().side, mover);
        std::ostringstream written;
        ASSERT_TRUE(window.EmailWrite(written));
        test_support::WriteText(turnFile, Faulty(written.str(), goodBattle, fault));
        fs::permissions(turnFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string before = NormalState(window.Engine());
        ui.AnswerBox(IDOK); // the end of phase's save, refused over the read-only file
        ui.AnswerBox(IDOK); // the change of player's save, refused
        ui.AnswerBox(IDNO); // the save question that follows
        window.AdvanceNext(true);
        fs::permissions(turnFile, fs::perms::owner_all);
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_FALSE(window.Engine().title.IsBlank()) << "the battle is still in play";
        EXPECT_NE(window.Engine().side, mover);
        EXPECT_EQ(window.LocalSide(), window.Engine().side);
        EXPECT_EQ(window.PlayMode(), ModemMenu::HotSeat);
        const std::string ready = std::string("Ready for ") + SideName(window.Engine().side) + " player";
        EXPECT_EQ(test_support::LastBox(ui).text, ready);
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

// Cancel anywhere in a File command leaves the battle's file name and changed mark as they were: the
// scenario list of New (asked with and without the save question), the replay list, the Open list and the
// file selection.
TEST_F(BattleReads, CancelInAFileCommandKeepsTheNameAndTheMark) {
    struct Case {
        const char* name;
        int command;
        bool changed;   // the battle holds changes, so the save question comes first and is answered No
        bool selection; // the file selection is cancelled, else the file list
    };
    const Case cases[] = {
        {"New, unchanged", 101, false, false},    {"New, changed", 101, true, false},
        {"Open, changed", 102, true, false},      {"Replay, changed", 107, true, false},
        {"Replay, unchanged", 107, false, false}, {"Selection, changed", 105, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& window = BattleInPlay(ModemMenu::NoMode, "btl");
        window.XCWindow::SetModified(c.changed);
        const std::string mine = window.Filename().c_str();
        const std::string before = NormalState(window.Engine());
        if (c.selection) {
            ui.AnswerDialog(IDCANCEL);
        } else {
            if (c.changed)
                ui.AnswerBox(IDNO);
            ui.CancelFile();
        }
        window.Commands().Execute(c.command);
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_EQ(window.Filename().c_str(), mine);
        EXPECT_EQ(window.IsModified(), c.changed);
        EXPECT_EQ(FirstDifference(before, NormalState(window.Engine())), "");
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

// A battle chosen in the file selection from a turn-file mode closes that mode's turn log and working
// files when it is a plain battle: a message sent afterwards is not written into the old turn's log.
TEST_F(BattleReads, APlainBattleChosenFromATurnFileModeClosesItsTurnLog) {
    test_support::WriteText(home + "/Saves/plain.btl", goodBattle);
    for (const int mode : {ModemMenu::PlayByEmail, ModemMenu::HotSeat}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        MainWindow& window = BattleInPlay(mode, mode == ModemMenu::HotSeat ? "btt" : "bte");
        window.XCWindow::SetModified(false);
        const std::string log = home + "/Saves/pbemail.yyy";
        ChooseInSelection(FileSelDialog::NormalId, FileSelDialog::OldByName, "plain.btl");
        window.Commands().Execute(105);
        EXPECT_EQ(window.PlayMode(), ModemMenu::NoMode);
        EXPECT_EQ(FirstDifference(goodBattle.substr(0, 200), SaveText(window).substr(0, 200)), "");
        const std::string logged = fs::exists(log) ? test_support::ReadText(log) : "";
        window.SendAll();
        EXPECT_EQ(fs::exists(log) ? test_support::ReadText(log) : "", logged);
        EXPECT_TRUE(ui.Exhausted());
    }
}

// Cancel at "Do you want to see the <side> battle replay?" opens nothing in play by e-mail: the battle,
// mode, side and file name stay, and a save writes the battle of before, never over the received file.
// In hot-seat it starts the turn.
TEST_F(BattleReads, CancelAtTheReplayQuestionOpensNoTurnFileInPlayByEmail) {
    std::string received;
    int replayed = 0;
    {
        MainWindow& sender = BattleInPlay(ModemMenu::PlayByEmail, "bte");
        // Saved after the turn has passed: it opens for the other side with the replay.
        sender.SetLocalSide(OtherSide(sender.Engine().side));
        std::ostringstream out;
        ASSERT_TRUE(sender.EmailWrite(out));
        received = out.str();
        test_support::WriteText(home + "/Saves/turn1.bte", received);
        sender.SetPlayMode(ModemMenu::NoMode);
        replayed = OtherSide(sender.Engine().side);
    }
    // The question names the side whose turn the replay shows, whichever side the window had.
    const std::string question =
        std::string("Do you want to see the ") + SideName(replayed) + " battle replay?";
    struct Case {
        int mode;
        int local;
    };
    for (const Case c : {Case{ModemMenu::NoMode, replayed}, Case{ModemMenu::PlayByEmail, replayed},
                         Case{ModemMenu::PlayByEmail, OtherSide(replayed)}}) {
        SCOPED_TRACE("from mode " + std::to_string(c.mode) + ", side " + std::to_string(c.local));
        const int mode = c.mode;
        MainWindow& window = BattleInPlay(mode, mode == ModemMenu::NoMode ? "btl" : "bte");
        window.Engine().turn += 3;
        window.SetLocalSide(c.local);
        window.XCWindow::SetModified(false);
        const std::string mine = window.Filename().c_str();
        const std::string before = NormalState(window.Engine());
        const std::string saved = SaveText(window);
        const int side = window.LocalSide();
        ChooseInSelection(FileSelDialog::EmailId, FileSelDialog::OldByName, "turn1.bte");
        ui.AnswerBox(IDCANCEL); // the replay question
        window.Commands().Execute(105);
        EXPECT_TRUE(ui.Exhausted());
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).text, question);
        EXPECT_EQ(FirstDifference(before, NormalState(window.Engine())), "");
        EXPECT_EQ(window.PlayMode(), mode);
        EXPECT_EQ(window.LocalSide(), side);
        EXPECT_EQ(window.Filename().c_str(), mine);
        window.XCWindow::SetModified(true);
        window.Commands().Execute(103);
        EXPECT_EQ(test_support::ReadText(home + "/Saves/turn1.bte"), received);
        EXPECT_EQ(FirstDifference(saved, test_support::ReadText(mine)), "");

        // The same Cancel through File > Open in play by e-mail: nothing is told, nothing opens.
        window.SetPlayMode(ModemMenu::PlayByEmail);
        window.SetLocalSide(side);
        const size_t asked = ui.Questions().size();
        ui.AnswerFile(home + "/Saves/turn1.bte");
        ui.AnswerBox(IDCANCEL);
        window.Commands().Execute(102);
        EXPECT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
        EXPECT_EQ(FirstDifference(before, NormalState(window.Engine())), "");
        EXPECT_EQ(window.Filename().c_str(), mine);
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

// A scrambled turn file cut short is damaged, whatever its key: it blames no password.
TEST_F(BattleReads, ATruncatedScrambledTurnFileIsCaptionedAsDamaged) {
    MainWindow& sender = BattleInPlay(ModemMenu::PlayByEmail, "bte");
    GameSettings::Instance().encrypt.Set(true);
    ui.AnswerDialog([](QDialog& shown) {
        if (auto* dialog = dynamic_cast<KeyDialog*>(&shown))
            dialog->Edit()->setText("Verdun");
        return IDOK;
    });
    std::ostringstream out;
    ASSERT_TRUE(sender.EmailWrite(out));
    GameSettings::Instance().encrypt.Set(false);
    const std::string text = out.str();
    for (const size_t cut : {text.size() / 2, text.find("----- PEM Middle") + 5, text.size() - 10}) {
        SCOPED_TRACE(cut);
        test_support::WriteText(home + "/Saves/cut.bte", text.substr(0, cut));
        ChooseInSelection(FileSelDialog::EmailId, FileSelDialog::OldByName, "cut.bte");
        sender.XCWindow::SetModified(false);
        sender.Commands().Execute(105);
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).caption, "File read error") << test_support::LastBox(ui).text;
        EXPECT_TRUE(ui.Exhausted());
    }
    sender.SetPlayMode(ModemMenu::NoMode);
}

// The file selection opens on the mode in force, and heads the saved battles it lists as files, not as
// scenarios.
TEST_F(BattleReads, TheFileSelectionOpensOnTheModeInForce) {
    for (const int mode : {ModemMenu::NoMode, ModemMenu::PlayByEmail, ModemMenu::HotSeat}) {
        SCOPED_TRACE(mode);
        MainWindow& window = BattleInPlay(mode, mode == ModemMenu::NoMode ? "btl" : "bte");
        int shownMode = -1;
        std::string headings[2];
        ui.AnswerDialog([&](QDialog& shown) {
            auto& dialog = dynamic_cast<FileSelDialog&>(shown);
            shownMode = dialog.Mode();
            auto* frame = qobject_cast<CTGroupBox*>(dialog.Control(FileSelDialog::ListFrameId));
            headings[0] = frame->Text().toStdString();
            dialog.Radio(FileSelDialog::OldByName)->click();
            headings[1] = frame->Text().toStdString();
            return IDCANCEL;
        });
        window.Commands().Execute(105);
        EXPECT_EQ(shownMode, mode);
        EXPECT_EQ(headings[0], "Scenarios");
        EXPECT_EQ(headings[1], "Files");
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

// The menu bar gives each menu its own Alt key, and each menu each of its items.
TEST_F(BattleReads, EachMenuGivesItsItemsDistinctAltKeys) {
    MainWindow& window = MakeWindow();
    EXPECT_EQ(test_support::RepeatedAltKeys(window.Menu()), std::vector<std::string>{});
}

} // namespace
