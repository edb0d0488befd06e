// The File layer's local play: what the window opens at its first paint, the choice of sides of a new
// battle, single-side play and its saves, and closing; the file selection and the start modes.
#include "BattleStateSupport.h"
#include "ChooseDialog.h"
#include "CommandLine.h"
#include "ExitCodes.h"
#include "FakeSession.h"
#include "FileSelDialog.h"
#include "KeyDialog.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "NestedRefusals.h"
#include "RuleDialog.h"
#include "ShownFileNames.h"
#include "TvkTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class FileMenuTest : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        for (const char* sub : {"Data", "Scenarios"})
            fs::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub, fs::copy_options::recursive);
        fs::create_directories(home + "/Saves");
        qx::Profile().SetInt("Options", "prompt", 0);
    }

    MainWindow& MakeStarted(const char* line, std::unique_ptr<ActionSender> sender = nullptr) {
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = sender ? std::move(sender) : std::make_unique<tvktest::RecordingSender>(sent);
        services.screenHeight = [this]() { return screenHeight; };
        EXPECT_TRUE(services.start.Parse(line));
        Keep(std::make_unique<MainWindow>(std::move(services)));
        return *windows.back();
    }
    // The letter of the last text sent to the session or, without one, to the action sender; 0 for none.
    static char LastSent(const std::vector<std::string>& texts, const FakeSession& session) {
        if (!session.sent.empty())
            return session.sent.back().text[0];
        return texts.empty() ? '\0' : texts.back()[0];
    }
    static std::string Status(MainWindow& window) {
        return window.StatusBar() ? window.StatusBar()->PaneText(0).toStdString() : "(no status bar)";
    }
    void AnswerKey(const std::string& key, int result) {
        ui.AnswerDialog([key, result](QDialog& shown) {
            if (auto* dialog = dynamic_cast<KeyDialog*>(&shown))
                dialog->Edit()->setText(QString::fromStdString(key));
            return result;
        });
    }
    // The file selection answered with a turn file in "Saves" in play by e-mail; gone: the file is taken
    // away after it was chosen, before it is read.
    void ChooseTurnFile(const std::string& name, bool gone = false) {
        ui.AnswerDialog([this, name, gone](QDialog& shown) {
            auto& dialog = dynamic_cast<FileSelDialog&>(shown);
            dialog.Radio(FileSelDialog::EmailId)->click();
            dialog.Radio(FileSelDialog::OldByName)->click();
            EXPECT_TRUE(dialog.Select(name));
            if (gone)
                fs::remove(home + "/Saves/" + name);
            return IDOK;
        });
    }
    void TearDown() override {
        GameSettings::Instance().encrypt.Set(false);
        GameSettings::Instance().nosave.Set(false);
        tvktest::WindowFixture::TearDown();
    }
};

TEST_F(FileMenuTest, ASingleSideStartSavesUnderTheScenarioStemInSaves) {
    const std::string scenario = home + "/Scenarios/Valcresse.scn";
    const std::string before = test_support::ReadText(scenario);
    MainWindow& window = MakeStarted("-x1 Scenarios\\Valcresse.scn");
    window.CheckStartup();
    ASSERT_TRUE(window.BattleOpen());
    // The scenario named on the command line is left as it was; the battle lies in Saves.
    EXPECT_EQ(before, test_support::ReadText(scenario));
    EXPECT_TRUE(fs::exists(home + "/Saves/Valcresse.btl"));
    Control& engine = window.Engine();
    EXPECT_TRUE(engine.IsAIControlled(0));
    EXPECT_FALSE(engine.IsAIControlled(1));
    EXPECT_TRUE(engine.IsAIFogOfWar(0));
    EXPECT_EQ(0, ui.DialogsRun());

    // Closing saves again, without a question.
    fs::remove(home + "/Saves/Valcresse.btl");
    EXPECT_TRUE(window.CanClose());
    EXPECT_TRUE(fs::exists(home + "/Saves/Valcresse.btl"));
    EXPECT_TRUE(ui.Questions().empty());
}

// A single side's battle started from a saved battle's position is never saved over that battle, which
// lies where the stem would put it; however the start names it. The start asks for no name: the first
// save does, once, and the saves after it write the file named there.
TEST_F(FileMenuTest, ASingleSideStartFromASavedPositionLeavesItsFileAsItWas) {
    {
        MainWindow& first = MakeStarted("-x1 Valcresse.scn");
        first.CheckStartup();
    }
    const std::string saved = home + "/Saves/Valcresse.btl";
    ASSERT_TRUE(fs::exists(saved));
    test_support::WriteText(saved, test_support::ReadText(saved) + "\n");
    const std::string before = test_support::ReadText(saved);
    const std::string named = home + "/Saves/Named.btl";
    for (const char* line : {"-x0 -l Valcresse.btl", "-x0 -C Saves\\Valcresse.btl", "-x0 -C VALCRESSE.BTL"}) {
        SCOPED_TRACE(line);
        fs::remove(named);
        MainWindow& window = MakeStarted(line);
        const size_t asked = ui.FileRequests().size();
        window.CheckStartup();
        EXPECT_TRUE(window.BattleOpen());
        EXPECT_EQ(ui.FileRequests().size(), asked) << "the start asked for a name";
        EXPECT_TRUE(before == test_support::ReadText(saved)) << "the saved battle was written over";
        EXPECT_TRUE(window.Filename().IsBlank());
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save == 1 ? "the first save" : "the second save");
            if (save == 1)
                ui.AnswerFile(named);
            fs::remove(named);
            window.OnUserSave();
            EXPECT_EQ(ui.FileRequests().size(), asked + 1);
            EXPECT_TRUE(fs::exists(named));
            EXPECT_TRUE(before == test_support::ReadText(saved)) << "the saved battle was written over";
        }
    }
}

// A scenario that does not read stops there: the single side's battle is not overwritten with an empty
// one, nothing is marked changed and no full state is written.
TEST_F(FileMenuTest, AScenarioThatDoesNotReadWritesNoBattleAndNoFullState) {
    test_support::WriteText(home + "/Scenarios/Broken.scn", "29\nBroken\n1914 9 22\n");
    test_support::WriteText(home + "/Saves/Broken.btl", "kept");
    std::vector<std::string> texts;
    WindowServices services;
    services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
    services.sender = std::make_unique<tvktest::TextSender>(texts);
    ASSERT_TRUE(services.start.Parse("-x1"));
    Keep(std::make_unique<MainWindow>(std::move(services)));
    MainWindow& window = *windows.back();
    window.SetPlayMode(ModemMenu::RecordBattle);
    EXPECT_FALSE(window.NewScenario("Broken.scn"));
    EXPECT_EQ(test_support::ReadText(home + "/Saves/Broken.btl"), "kept");
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(texts.empty());
    window.SetPlayMode(ModemMenu::NoMode);
}

struct ChooseCase {
    int modes[2];
    int slider;
    int aiOn[2];
    bool fog[2];
    int advantage;
};

TEST_F(FileMenuTest, TheSelectionDialogChoosesTheSides) {
    const ChooseCase cases[] = {
        {{ChooseDialog::Manual, ChooseDialog::Manual}, 100, {0, 0}, {false, false}, 0},
        {{ChooseDialog::AutomaticWithFog, ChooseDialog::Manual}, 0, {1, 0}, {true, false}, 100},
        {{ChooseDialog::Manual, ChooseDialog::Automatic}, 200, {0, 1}, {false, false}, -100},
    };
    MainWindow& window = MakeWindow();
    for (const ChooseCase& c : cases) {
        ui.AnswerDialog([&c](QDialog& shown) {
            auto& dialog = static_cast<ChooseDialog&>(shown);
            EXPECT_EQ("A/I Selection Dialog", dialog.windowTitle().toStdString());
            for (int side = 0; side < 2; ++side)
                if (c.modes[side] != ChooseDialog::Manual)
                    dialog.SetMode(side, c.modes[side]);
            dialog.Slider()->setValue(c.slider);
            return IDOK;
        });
        FileMenu::SideChoice choice;
        window.ChooseSides("Valcresse.scn", choice);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(c.aiOn[side], choice.aiOn[side]);
            EXPECT_EQ(c.fog[side], choice.fog[side]);
            EXPECT_EQ(c.aiOn[side] != 0, qx::_isai[side]);
        }
        EXPECT_EQ(c.advantage, choice.advantage);
    }
}

TEST_F(FileMenuTest, TheRulesButtonOpensTheRulesAndTheirChoiceReachesTheBattle) {
    constexpr unsigned OptionalFireResults = 0x8;
    constexpr unsigned NightFatigue = 0x2000;
    MainWindow& window = MakeWindow();
    ui.AnswerDialog([](QDialog& shown) {
        auto* rules = shown.findChild<QPushButton*>("112");
        EXPECT_EQ("Rules...", rules->text().toStdString());
        rules->click(); // cancelled: nothing changes
        rules->click();
        return IDOK;
    });
    for (const int answer : {IDCANCEL, IDOK})
        ui.AnswerDialog([answer](QDialog& shown) {
            auto& rules = dynamic_cast<RuleDialog&>(shown);
            EXPECT_TRUE(rules.Box(13)->isChecked());
            EXPECT_TRUE(rules.Box(13)->isEnabled());
            rules.Box(3)->setChecked(true);
            rules.Box(13)->setChecked(false);
            return answer;
        });
    ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
    const unsigned chosen = (FileMenu::DefaultRuleMask | OptionalFireResults) & ~NightFatigue;
    EXPECT_EQ(chosen, static_cast<unsigned>(window.Engine().optionFlags));
    EXPECT_EQ(chosen, window.GetRuleMask());
}

// A new battle's rules start from the usual ones, whatever the battle begun before had; "Default" checks
// the same. Each rule's start is written out, so that a changed default shows here.
TEST_F(FileMenuTest, ANewBattlesRulesStartFromTheUsualOnes) {
    struct Rule {
        const char* name;
        bool on;
    };
    const Rule rules[RuleDialog::RuleCount] = {
        {"Manual Defensive Fire", false},
        {"Automatic Defensive Fire", false},
        {"Indirect Fire And Air Strikes By The Map", false},
        {"Optional Fire Results", false},
        {"Optional Assault Results", false},
        {"Locking Zones-Of-Control", false},
        {"Counterbattery Fire", false},
        {"Higher Fatigue Recovery", false},
        {"Alternative Indirect Fire Resolution", true},
        {"Alternative Air Strike Resolution", true},
        {"Alternative Direct Fire Resolution", true},
        {"Alternative Assault Resolution", true},
        {"Artillery Set Up", true},
        {"Night Fatigue", true},
        {"Recon Spotting", true},
        {"No Low Fuel Effects", false},
        {"Virtual Supply Trucks", true},
        {"Explicit Supply", false},
        {"Optional Surrender", true},
        {"Programmed Weather", true},
        {"Low Visibility Air Effects", true},
        {"Nuclear Scenario Termination", false},
        {"Limited Air Recon", true},
        {"Quality Fatigue Modifier", true},
        {"Blocking Helicopter Elimination", false},
        {"Delayed Disruption Reporting", false},
        {"Optional Amphibious Rules", false},
        {"Extended Patrolling", false},
        {"Low Ammo Prevents Firing", false},
        {"Use Wireless Intercept", false},
    };
    MainWindow& window = MakeWindow();
    window.SetRuleMask(0x1); // the battle begun before was played in phases
    const auto boxes = [](RuleDialog& dialog) {
        std::vector<int> checked;
        for (int i = 0; i < RuleDialog::RuleCount; ++i)
            checked.push_back(dialog.Box(i) ? dialog.Box(i)->isChecked() : -1);
        return checked;
    };
    std::vector<int> offered;
    std::vector<int> defaults;
    ui.AnswerDialog([](QDialog& shown) {
        shown.findChild<QPushButton*>("112")->click();
        return IDOK;
    });
    ui.AnswerDialog([&](QDialog& shown) {
        auto& dialog = dynamic_cast<RuleDialog&>(shown);
        offered = boxes(dialog);
        for (int i = 0; i < RuleDialog::RuleCount; ++i)
            if (dialog.Box(i))
                dialog.Box(i)->setChecked(!dialog.Box(i)->isChecked());
        qobject_cast<QPushButton*>(dialog.Control(1023))->click();
        defaults = boxes(dialog);
        return IDOK;
    });
    ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
    ASSERT_EQ(offered.size(), static_cast<size_t>(RuleDialog::RuleCount));
    for (int i = 0; i < RuleDialog::RuleCount; ++i) {
        SCOPED_TRACE(rules[i].name);
        // A rule the running title's dialog has no box for keeps its start unseen.
        if (offered[i] != -1) {
            EXPECT_EQ(offered[i], rules[i].on ? 1 : 0) << "as the rules open";
            EXPECT_EQ(defaults[i], rules[i].on ? 1 : 0) << "after Default";
        }
        EXPECT_EQ((window.Engine().optionFlags >> i) & 1, rules[i].on ? 1 : 0) << "in the battle";
    }
}

TEST_F(FileMenuTest, OneAutomaticSideAtATimeUnlessTheToolRunsBoth) {
    ChooseDialog dialog(FileMenu::DefaultRuleMask, false, nullptr);
    dialog.SetMode(0, ChooseDialog::Automatic);
    dialog.SetMode(1, ChooseDialog::AutomaticWithFog);
    EXPECT_EQ(ChooseDialog::Manual, dialog.Mode(0));
    EXPECT_EQ(ChooseDialog::AutomaticWithFog, dialog.Mode(1));
    ChooseDialog both(FileMenu::DefaultRuleMask, true, nullptr);
    both.SetMode(0, ChooseDialog::Automatic);
    both.SetMode(1, ChooseDialog::Automatic);
    EXPECT_EQ(ChooseDialog::Automatic, both.Mode(0));
    EXPECT_EQ(ChooseDialog::Automatic, both.Mode(1));
}

TEST_F(FileMenuTest, ATestRunGivesBothSidesToTheAIWithoutADialog) {
    MainWindow& window = MakeStarted("-C");
    window.SetRuleMask(0);
    FileMenu::SideChoice choice;
    window.ChooseSides("Valcresse.scn", choice);
    EXPECT_EQ(0, ui.DialogsRun());
    EXPECT_EQ(1, choice.aiOn[0]);
    EXPECT_EQ(1, choice.aiOn[1]);
    EXPECT_FALSE(choice.fog[0] || choice.fog[1]);
    EXPECT_EQ(FileMenu::DefaultRuleMask & ~static_cast<unsigned>(OptionNuclearTermination),
              window.GetRuleMask());
}

// Continuous play from the start (-C) goes on from one new battle to the next on this machine alone: a new
// network or e-mail battle of such a run is played by its players.
TEST_F(FileMenuTest, AContinuousRunPlaysContinuouslyOnlyTheNewBattlesOfThisMachineAlone) {
    struct Row {
        const char* name;
        int mode;
        bool continuous;
    };
    const Row rows[] = {{"no mode", ModemMenu::NoMode, true},
                        {"play by e-mail", ModemMenu::PlayByEmail, false},
                        {"network host", ModemMenu::NetworkHost, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow& window = MakeStarted("-C");
        window.SetPlayMode(row.mode);
        // The new network battle's dialog; the run's own battles ask nothing.
        if (!row.continuous)
            ui.AnswerDialog(IDOK);
        ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_EQ(window.ContinuousAI(), row.continuous);
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

// A scenario or battle named on the command line that cannot be opened is named in one plain box with
// why, and nothing opens; the caption stays the game's, while the box is open and after it.
TEST_F(FileMenuTest, ACommandLineFileThatCannotBeOpenedIsNamedInABox) {
    test_support::WriteText(home + "/Saves/Damaged.btl", "29\nDamaged\n1914 9 22\n");
    test_support::WriteText(home + "/Scenarios/Damaged.scn", "29\nDamaged\n1914 9 22\n");
    const struct {
        const char* line;
        std::string lead; // how the box begins
        const char* box;  // what it says of the file
        const char* caption;
    } cases[] = {
        {"-o Missing.btl", "Error reading battle file\n",
         "Saves/Missing.btl could not be opened.\nThere is no file of that name.", "File read error"},
        {"-o Damaged.btl", "Error reading battle file\n", "Saves/Damaged.btl could not be read.\n",
         "File read error"},
        {"Missing.scn", home + "/Scenarios/Missing.scn",
         "Scenarios/Missing.scn could not be opened.\nThere is no file of that name.", "File Error"},
        {"Damaged.scn", home + "/Scenarios/Damaged.scn", "Scenarios/Damaged.scn could not be read.\n",
         "File Error"},
        // Continuous play starts a new battle from a saved one's position, looked for where battles lie.
        {"-C Missing.btl", home + "/Saves/Missing.btl",
         "Saves/Missing.btl could not be opened.\nThere is no file of that name.", "File Error"},
        {"-C Damaged.btl", home + "/Saves/Damaged.btl", "Saves/Damaged.btl could not be read.\n",
         "File Error"},
        // A carriage return in a name is the name's own, shown by its number.
        {"Miss\ring.scn", home + "/Scenarios/Miss<U+000D>ing.scn",
         "Scenarios/Miss<U+000D>ing.scn could not be opened.\nThere is no file of that name.", "File Error"},
        {"\"Miss\ring b.btl\"", "Error reading battle file\n",
         "Saves/Miss<U+000D>ing b.btl could not be opened.\nThere is no file of that name.",
         "File read error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MainWindow& window = MakeStarted(c.line);
        window.setWindowTitle("Morvane");
        ui.Watch(&window);
        const size_t asked = ui.Questions().size();
        window.CheckStartup();
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_EQ(test_support::LastBox(ui).text.rfind(c.lead, 0), 0u) << test_support::LastBox(ui).text;
        EXPECT_NE(test_support::LastBox(ui).text.find(c.box), std::string::npos)
            << test_support::LastBox(ui).text;
        EXPECT_EQ(test_support::LastBox(ui).caption, c.caption);
        EXPECT_EQ(ui.SeenAtBoxes().back(), "Morvane");
        EXPECT_EQ(window.windowTitle(), "Morvane");
        EXPECT_FALSE(window.BattleOpen());
        EXPECT_TRUE(window.Filename().IsBlank());
    }
}

// An unattended run has nobody to read the box: its last line says which file and why.
TEST_F(FileMenuTest, AnUnattendedRunEndsNamingTheRefusedBattleAndWhy) {
    test_support::WriteText(home + "/Saves/Damaged.btl", "29\nDamaged\n1914 9 22\n");
    const struct {
        const char* line;
        const char* said;
    } cases[] = {
        {"-T -o Missing.btl", "Saves/Missing.btl could not be opened. There is no file of that name.\n"},
        {"-T -o Damaged.btl", "Saves/Damaged.btl could not be read. The data at or before line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MainWindow& window = MakeStarted(c.line);
        programEnds.clear();
        testing::internal::CaptureStderr();
        window.CheckStartup();
        EXPECT_EQ(programEnds, std::vector<int>{ExitScenarioUnreadable}) << "the run ends, once";
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("No scenario or battle opened: " + home + "/Saves/"), std::string::npos)
            << printed;
        EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        EXPECT_EQ(printed.find("No scenario or battle opened:"),
                  printed.rfind("No scenario or battle opened:"))
            << "one line";
        EXPECT_FALSE(window.BattleOpen());
    }
}

// The last line of an unattended run shows a refused name's acting letters by their numbers, as the box
// does: a name cannot colour, move or clear the terminal the person reads.
TEST_F(FileMenuTest, AnUnattendedRunsLastLineShowsANamesActingLettersAsTheirNumbers) {
    for (const auto& [stem, shown] : test_support::TerminalNames()) {
        const struct {
            std::string line;
            std::string said;
        } cases[] = {
            {commandline::JoinArguments({"-T", stem + ".scn"}),
             "Unable to open scenario file " + home + "/Scenarios/" + shown + ".scn\n"},
            {commandline::JoinArguments({"-T", "-o", stem + ".btl"}),
             "No scenario or battle opened: " + home + "/Saves/" + shown + ".btl could not be opened. "},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line);
            MainWindow& window = MakeStarted(c.line.c_str());
            testing::internal::CaptureStderr();
            window.CheckStartup();
            const std::string printed = testing::internal::GetCapturedStderr();
            EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
            EXPECT_EQ(test_support::ActingBytes(printed), "") << printed;
            EXPECT_FALSE(window.BattleOpen());
        }
    }
}

// A scenario whose map, order of battle, parameter data or A/I file, or whose sub-map's base map, does not
// read is refused in one box that names that file and why, from the command line and from File > New; an
// unattended run ends saying the same.
TEST_F(FileMenuTest, AScenarioWhoseNamedFileDoesNotReadIsRefusedInOneBoxThatNamesIt) {
    const std::string demo = test_support::ReadText(home + "/Scenarios/Valcresse.scn");
    for (const test_support::NestedRefusal& c : test_support::NestedRefusals()) {
        SCOPED_TRACE(c.what);
        for (const auto& [path, text] : c.files)
            test_support::WriteText(home + "/" + path, text);
        test_support::WriteText(home + "/Scenarios/RefGone.scn",
                                test_support::WithLine(demo, c.line, c.named));
        const std::string said =
            home + "/Scenarios/RefGone.scn could not be read.\n" + test_support::SaidWithHome(c.said, home);
        MainWindow& window = MakeStarted("RefGone.scn");
        size_t asked = ui.Questions().size();
        window.CheckStartup();
        ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
        EXPECT_EQ(test_support::LastBox(ui).text.rfind(said, 0), 0u) << test_support::LastBox(ui).text;
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
        EXPECT_FALSE(window.BattleOpen());

        asked = ui.Questions().size();
        EXPECT_FALSE(window.NewScenario("RefGone.scn"));
        ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
        EXPECT_EQ(test_support::LastBox(ui).text.rfind(said, 0), 0u) << test_support::LastBox(ui).text;

        MainWindow& unattended = MakeStarted("-T RefGone.scn");
        testing::internal::CaptureStderr();
        unattended.CheckStartup();
        const std::string printed = testing::internal::GetCapturedStderr();
        std::string line = said;
        std::replace(line.begin(), line.end(), '\n', ' ');
        EXPECT_NE(printed.find("No scenario or battle opened: " + line), std::string::npos) << printed;
        EXPECT_FALSE(unattended.BattleOpen());
    }
}

TEST_F(FileMenuTest, AMissingScenarioIsReportedAndOpensNothing) {
    MainWindow& window = MakeWindow();
    EXPECT_FALSE(window.NewScenario("Nowhere.scn"));
    EXPECT_FALSE(window.BattleOpen());
    EXPECT_TRUE(Asked("Nowhere.scn could not be opened.\nThere is no file of that name."));
}

// New... proposes "main.scn" only where the title has one; otherwise the scenarios of the folder.
TEST_F(FileMenuTest, NewProposesAScenarioThatExists) {
    MainWindow& window = MakeWindow();
    window.SetPlayMode(ModemMenu::NoMode);
    ui.CancelFile();
    window.NewData();
    ASSERT_EQ(1u, ui.FileRequests().size());
    EXPECT_EQ(home + "/Scenarios/*.scn", ui.FileRequests()[0].initialName);
    fs::copy_file(home + "/Scenarios/Valcresse.scn", home + "/Scenarios/main.scn");
    ui.CancelFile();
    window.NewData();
    ASSERT_EQ(2u, ui.FileRequests().size());
    EXPECT_EQ(home + "/Scenarios/main.scn", ui.FileRequests()[1].initialName);
}

TEST_F(FileMenuTest, WithPromptOnTheStartShowsTheFileSelection) {
    qx::Profile().SetInt("Options", "prompt", 1);
    MainWindow& window = MakeWindow();
    window.SetPlayMode(ModemMenu::NoMode);
    ui.AnswerDialog([](QDialog& shown) {
        auto* dialog = dynamic_cast<FileSelDialog*>(&shown);
        EXPECT_NE(nullptr, dialog);
        EXPECT_FALSE(dialog->IsSmall());
        EXPECT_TRUE(dialog->Select("Valcresse.scn"));
        return IDOK;
    });
    ui.AnswerDialog(IDOK); // the sides: both by hand
    window.CheckStartup();
    EXPECT_TRUE(ui.FileRequests().empty());
    EXPECT_TRUE(window.BattleOpen());
    EXPECT_TRUE(window.Filename().IsBlank());
    EXPECT_EQ(0, window.StartMode());
    EXPECT_TRUE(ui.Exhausted());
}

TEST_F(FileMenuTest, ACancelledSelectionAtTheStartOpensNothing) {
    qx::Profile().SetInt("Options", "prompt", 1);
    MainWindow& window = MakeWindow();
    ui.AnswerDialog(IDCANCEL);
    window.CheckStartup();
    EXPECT_EQ(1, ui.DialogsRun());
    EXPECT_FALSE(window.BattleOpen());
    EXPECT_TRUE(window.Filename().IsBlank());
    // A named file or a start mode skips the dialog.
    MainWindow& named = MakeStarted("-l");
    named.CheckStartup();
    EXPECT_EQ(1, ui.DialogsRun());
}

// The selection's OK needs a selected file: with no scenario at all it does not end the dialog, and
// nothing changes (no folder alone is opened, so no ERROR 102).
TEST_F(FileMenuTest, TheSelectionCannotBeAcceptedWithNothingSelected) {
    fs::remove_all(home + "/Scenarios");
    fs::create_directories(home + "/Scenarios");
    MainWindow& window = MakeWindow();
    ui.AnswerDialog([](QDialog& shown) {
        auto& dialog = dynamic_cast<FileSelDialog&>(shown);
        EXPECT_FALSE(dialog.Control(FileSelDialog::OkId)->isEnabled());
        return IDOK;
    });
    EXPECT_FALSE(window.FileSelection());
    EXPECT_TRUE(window.Filename().IsBlank());
    EXPECT_EQ(0, window.StartMode());
    EXPECT_FALSE(Asked("file open error"));
}

// On a screen under 800 pixels high the small dialog comes, with the same controls and no picture.
TEST_F(FileMenuTest, ALowScreenGetsTheSmallDialog) {
    fs::create_directories(home + "/Screens");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    for (int i = 1; i <= FileSelDialog::BackgroundCount; ++i)
        picture.save(
            QString::fromStdString(home + "/Screens/FileSelDialogBackground" + std::to_string(i) + ".bmp"),
            "BMP");
    struct Case {
        int height;
        bool small;
    };
    for (const Case c : {Case{768, true}, Case{799, true}, Case{800, false}, Case{1080, false}}) {
        screenHeight = c.height;
        MainWindow& window = MakeWindow();
        ui.AnswerDialog([&c](QDialog& shown) {
            auto& dialog = dynamic_cast<FileSelDialog&>(shown);
            EXPECT_EQ(c.small, dialog.IsSmall()) << c.height;
            EXPECT_EQ(c.small, dynamic_cast<FileSelSmallDialog*>(&shown) != nullptr) << c.height;
            if (c.small) {
                EXPECT_EQ("File Selection Dialog", dialog.windowTitle().toStdString());
                EXPECT_EQ(0, dialog.PictureIndex());
                EXPECT_LE(dialog.frameGeometry().height(), 768);
            } else {
                EXPECT_GE(dialog.PictureIndex(), 1);
            }
            EXPECT_EQ(std::vector<std::string>{"Valcresse.scn"}, dialog.Entries());
            EXPECT_EQ("Valcresse: the crossings of the Morvane, 22-23 September 1914",
                      qobject_cast<QLineEdit*>(dialog.Control(FileSelDialog::TitleId))->text().toStdString());
            return IDOK;
        });
        ASSERT_TRUE(window.FileSelection());
        EXPECT_EQ("Scenarios\\Valcresse.scn", std::string(window.Filename().c_str()));
        EXPECT_FALSE(window.OpenAsBattle());
    }
}

// The modes a build cannot start yet (the Mode menu keeps their commands disabled) are greyed.
TEST_F(FileMenuTest, TheSelectionOffersTheModesTheModeMenuOffers) {
    MainWindow& window = MakeWindow();
    std::vector<bool> offered;
    ui.AnswerDialog([&offered](QDialog& shown) {
        auto& dialog = dynamic_cast<FileSelDialog&>(shown);
        for (const int id : {105, 106, 107, 108, 109})
            offered.push_back(dialog.Radio(id)->isEnabled());
        return IDCANCEL;
    });
    EXPECT_FALSE(window.FileSelection());
    ASSERT_EQ(5u, offered.size());
    EXPECT_TRUE(offered[0]);
    for (const auto& [index, mode] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}, std::pair{4, 5}})
        EXPECT_EQ(window.CanStartMode(mode), offered[static_cast<size_t>(index)]) << mode;
    EXPECT_TRUE(window.CanStartMode(0));
    EXPECT_FALSE(window.CanStartMode(4));
}

// Start-up by start mode: 0 and 6 open the named file, 1 and 2 open nothing (the host waits for the key,
// the caller for the host), 3 and 5 start their mode and then open it.
TEST_F(FileMenuTest, TheStartModesDecideWhatTheStartOpens) {
    struct Case {
        const char* line;
        int mode;
        bool opened;
    };
    const Case cases[] = {
        {"Valcresse.scn", 0, true},     {"-l Valcresse.scn", 6, true}, {"-h Valcresse.scn", 1, false},
        {"-c Valcresse.scn", 2, false}, {"-e Valcresse.scn", 3, true}, {"-t Valcresse.scn", 5, true},
    };
    for (const Case& c : cases) {
        MainWindow& window = MakeStarted(c.line);
        if (c.opened)
            ui.AnswerDialog(IDOK); // the sides
        if (c.mode == 3) {
            // The first side to move is not this machine's: its turn file is asked for at once.
            ui.AnswerBox(IDOK);
            ui.CancelFile();
        } else if (c.mode == 5) {
            ui.AnswerBox(IDOK); // the greeting of the player to move
        } else if (c.mode == 1 || c.mode == 2) {
            ui.AnswerDialog(IDCANCEL); // the player's name: no session here
        }
        window.CheckStartup();
        EXPECT_EQ(c.mode, window.StartMode()) << c.line;
        EXPECT_EQ(c.opened, window.BattleOpen()) << c.line;
        EXPECT_TRUE(ui.Exhausted()) << c.line;
        if (c.mode == 1) {
            window.OnFileSelection();
            EXPECT_EQ("Waiting for connection from Modem Caller", Status(window));
        }
    }
    EXPECT_EQ(0, ui.Unscripted());
}

// After the selection of command 105 the save question asks for a new name instead of writing the old
// battle over the chosen file; a battle neither saved nor let go (the name not given) keeps the window,
// and once saved under the name given the choice is opened.
TEST_F(FileMenuTest, TheSelectionCommandSavesUnderANewNameThenOpensTheChoice) {
    {
        MainWindow& first = MakeStarted("-x0 Valcresse.scn");
        first.CheckStartup();
        ASSERT_TRUE(fs::exists(home + "/Saves/Valcresse.btl"));
    }
    const std::string before = test_support::ReadText(home + "/Saves/Valcresse.btl");
    MainWindow& window = MakeWindow();
    window.SetPlayMode(ModemMenu::NoMode);
    ui.AnswerDialog(IDOK);
    ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
    EXPECT_FALSE(window.IsModified()) << "a battle just started holds nothing to save";
    window.HexChanged(10, 10);
    ASSERT_TRUE(window.IsModified());
    window.Engine().turn += 1;
    const std::string battle = tvktest::NormalState(window.Engine());
    auto chooseSaved = [this]() {
        ui.AnswerDialog([](QDialog& shown) {
            auto& dialog = dynamic_cast<FileSelDialog&>(shown);
            dialog.Radio(FileSelDialog::OldByName)->click();
            EXPECT_TRUE(dialog.Select("Valcresse.btl"));
            return IDOK;
        });
    };
    chooseSaved();
    ui.AnswerBox(IDYES); // save the changed battle
    ui.CancelFile();     // ... but not under a name after all
    EXPECT_TRUE(window.Commands().Execute(105));
    ASSERT_EQ(1u, ui.FileRequests().size());
    EXPECT_TRUE(ui.FileRequests()[0].save);
    EXPECT_EQ(tvktest::FirstDifference(battle, tvktest::NormalState(window.Engine())), "");
    EXPECT_TRUE(window.IsModified());
    EXPECT_TRUE(window.Filename().IsBlank());

    chooseSaved();
    ui.AnswerBox(IDYES);
    ui.AnswerFile(home + "/Saves/Kept.btl");
    EXPECT_TRUE(window.Commands().Execute(105));
    ASSERT_EQ(2u, ui.FileRequests().size());
    EXPECT_TRUE(fs::exists(home + "/Saves/Kept.btl"));
    EXPECT_EQ(before, test_support::ReadText(home + "/Saves/Valcresse.btl"));
    EXPECT_TRUE(window.OpenAsBattle());
    EXPECT_TRUE(window.BattleOpen());
    EXPECT_NE(tvktest::FirstDifference(battle, tvktest::NormalState(window.Engine())), "");
    EXPECT_EQ(fs::weakly_canonical(home + "/Saves/Valcresse.btl"),
              fs::weakly_canonical(window.Filename().c_str()));
    EXPECT_TRUE(ui.Exhausted());
}

// A turn file refused for its password, or damaged, leaves the battle in the window, the mode, the side
// and the file name as they were, in every mode the selection is made from, and the box says which check
// failed (a damaged plain file blames no password); the status bar speaks of the battle still in play.
// The right password opens it.
TEST_F(FileMenuTest, ARefusedTurnFileLeavesTheBattleInTheWindowAndSaysWhy) {
    {
        MainWindow& sender = MakeWindow();
        sender.SetPlayMode(ModemMenu::NoMode);
        ui.AnswerDialog(IDOK); // the sides
        ASSERT_TRUE(sender.NewScenario("Valcresse.scn"));
        sender.SetPlayMode(ModemMenu::PlayByEmail);
        sender.SetLocalSide(sender.Engine().side);
        sender.ModemNew();
        sender.SendAll();
        std::ostringstream plain;
        ASSERT_TRUE(sender.EmailWrite(plain));
        // Cut before its middle line, as a mail program might leave it.
        const std::string text = plain.str();
        test_support::WriteText(home + "/Saves/cut.bte", text.substr(0, text.find("----- PEM Middle")));
        GameSettings::Instance().encrypt.Set(true);
        AnswerKey("Verdun", IDOK);
        std::ostringstream out;
        ASSERT_TRUE(sender.EmailWrite(out));
        GameSettings::Instance().encrypt.Set(false);
        test_support::WriteText(home + "/Saves/turn.bte", out.str());
        sender.SetPlayMode(ModemMenu::NoMode);
    }
    struct Mode {
        int mode;
        int side; // -1: the side to move, so that the selection is not refused
    };
    struct Refusal {
        const char* file;
        const char* key; // none: the file asks for no password
        int result;
        std::string why;
        const char* caption;
        bool gone = false; // the file is taken away once chosen
    };
    const char* const passwordCaption = "Incorrect password (else file read error)";
    // A file gone right after a refused password blames no password.
    const Refusal refusals[] = {
        {"turn.bte", "Vimy", IDOK, "The password is wrong.", passwordCaption},
        {"gone.bte", nullptr, 0,
         home + "/Saves/gone.bte could not be opened.\nThere is no file of that name.", "File read error",
         true},
        {"turn.bte", "", IDCANCEL, "No password was given.", passwordCaption},
        {"cut.bte", nullptr, 0, "The file is damaged.", "File read error"},
    };
    for (const Mode m :
         {Mode{ModemMenu::NoMode, 0}, Mode{ModemMenu::PlayByEmail, 1}, Mode{ModemMenu::HotSeat, -1}}) {
        SCOPED_TRACE("mode " + std::to_string(m.mode));
        MainWindow& window = MakeWindow();
        window.SetPlayMode(ModemMenu::NoMode);
        ui.AnswerDialog(IDOK);
        ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
        window.Engine().turn += 1; // a battle of its own, unlike the file's
        window.XCWindow::SetModified(false);
        window.SetPlayMode(m.mode);
        const int side = m.side < 0 ? window.Engine().side : m.side;
        window.SetLocalSide(side);
        window.UpdateStatus();
        const std::string status = Status(window);
        const std::string before = tvktest::NormalState(window.Engine());
        const std::string name = window.Filename().c_str();
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.why);
            if (r.gone)
                test_support::WriteText(home + "/Saves/" + r.file, "a turn file for a moment\n");
            ChooseTurnFile(r.file, r.gone);
            if (r.key)
                AnswerKey(r.key, r.result);
            const size_t asked = ui.Questions().size();
            EXPECT_TRUE(window.Commands().Execute(105));
            ASSERT_GT(ui.Questions().size(), asked);
            EXPECT_EQ(test_support::LastBox(ui).text, std::string("Error reading battle file\n") + r.why);
            EXPECT_EQ(test_support::LastBox(ui).caption, r.caption);
            EXPECT_EQ(window.PlayMode(), m.mode);
            EXPECT_EQ(window.LocalSide(), side);
            EXPECT_EQ(tvktest::FirstDifference(before, tvktest::NormalState(window.Engine())), "");
            EXPECT_EQ(window.Filename().c_str(), name) << "a save never writes over the refused file";
            EXPECT_EQ(Status(window), status);
            EXPECT_TRUE(ui.Exhausted());
            EXPECT_TRUE(window.BattleOpen());
            EXPECT_EQ(programEnds, std::vector<int>{}) << "the game ended after the box";
        }
        ChooseTurnFile("turn.bte");
        AnswerKey("Verdun", IDOK);
        EXPECT_TRUE(window.Commands().Execute(105));
        EXPECT_EQ(window.PlayMode(), ModemMenu::PlayByEmail);
        EXPECT_NE(tvktest::FirstDifference(before, tvktest::NormalState(window.Engine())), "");
        EXPECT_EQ(fs::weakly_canonical(home + "/Saves/turn.bte"),
                  fs::weakly_canonical(window.Filename().c_str()));
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

// Hot-seat and play by e-mail start from a new battle: over a battle in the window the command asks
// first, and a Cancel keeps the battle and the mode; an OK says what to do next. An empty window is not
// asked about.
TEST_F(FileMenuTest, AModeThatStartsAfreshAsksBeforeItClosesTheBattleInTheWindow) {
    struct Case {
        int command;
        int mode;
        const char* name;
    };
    for (const Case& c : {Case{1204, ModemMenu::HotSeat, "Two-Player Hot-Seat"},
                          Case{1203, ModemMenu::PlayByEmail, "Play by E-Mail"}}) {
        SCOPED_TRACE(c.name);
        MainWindow& window = MakeWindow();
        window.SetPlayMode(ModemMenu::NoMode);
        ui.AnswerDialog(IDOK);
        ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
        window.XCWindow::SetModified(false);
        const std::string before = tvktest::NormalState(window.Engine());
        ui.AnswerBox(IDCANCEL);
        EXPECT_TRUE(window.Commands().Execute(c.command));
        ASSERT_TRUE(Asked("and closes the battle in the window"));
        EXPECT_EQ(test_support::LastBox(ui).caption, c.name);
        EXPECT_EQ(window.PlayMode(), ModemMenu::NoMode);
        EXPECT_EQ(tvktest::FirstDifference(before, tvktest::NormalState(window.Engine())), "");
        ui.AnswerBox(IDOK);
        EXPECT_TRUE(window.Commands().Execute(c.command));
        EXPECT_EQ(window.PlayMode(), c.mode);
        EXPECT_EQ(Status(window), "Choose File > New for a new battle or File > Open for a turn file");
        window.SetPlayMode(ModemMenu::NoMode);

        MainWindow& empty = MakeWindow();
        empty.SetPlayMode(ModemMenu::NoMode);
        const size_t asked = ui.Questions().size();
        EXPECT_TRUE(empty.Commands().Execute(c.command));
        EXPECT_EQ(ui.Questions().size(), asked);
        EXPECT_EQ(empty.PlayMode(), c.mode);
        empty.SetPlayMode(ModemMenu::NoMode);
        EXPECT_TRUE(ui.Exhausted());
    }
}

// Cancel on the save question cancels the command that asked it, whatever it was to start or open next:
// the battle, the mode, the side and the file name stay, and nothing more is asked.
TEST_F(FileMenuTest, CancelOnTheSaveQuestionCancelsTheCommand) {
    struct Case {
        int mode;
        int command;
        bool modeAsksFirst; // the mode's own question comes before the save question and is answered OK
        const char* name;
    };
    const Case cases[] = {
        {ModemMenu::NoMode, 101, false, "New"},
        {ModemMenu::NoMode, 102, false, "Open"},
        {ModemMenu::NoMode, 105, false, "Selection"},
        {ModemMenu::PlayByEmail, 105, false, "Selection in play by e-mail"},
        {ModemMenu::HotSeat, 105, false, "Selection in hot-seat"},
        {ModemMenu::NoMode, 1203, true, "Play by E-Mail"},
        {ModemMenu::NoMode, 1204, true, "Hot-Seat"},
        {ModemMenu::PlayByEmail, 1203, false, "Play by E-Mail left"},
        {ModemMenu::HotSeat, 1204, false, "Hot-Seat left"},
        {ModemMenu::NetworkHost, 1201, false, "Modem Host left"},
        {ModemMenu::NetworkHost, 1202, false, "Modem Host to Modem Client"},
        {ModemMenu::NoMode, 108, false, "Exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& window = MakeWindow();
        window.SetPlayMode(ModemMenu::NoMode);
        ui.AnswerDialog(IDOK); // the sides
        ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
        window.Engine().turn += 1; // unlike any battle a command could open
        window.XCWindow::SetModified(true);
        window.SetPlayMode(c.mode);
        window.SetLocalSide(window.Engine().side);
        window.show();
        ASSERT_TRUE(window.IsModified());
        const std::string before = tvktest::NormalState(window.Engine());
        const std::string name = window.Filename().c_str();
        const size_t files = ui.FileRequests().size();
        const int unscripted = ui.Unscripted();
        if (c.command == 105)
            ui.AnswerDialog([](QDialog& shown) {
                EXPECT_TRUE(dynamic_cast<FileSelDialog&>(shown).Select("Valcresse.scn"));
                return IDOK;
            });
        if (c.modeAsksFirst)
            ui.AnswerBox(IDOK);
        ui.AnswerBox(IDCANCEL);
        EXPECT_TRUE(window.Commands().Execute(c.command));
        QCoreApplication::processEvents(); // Exit closes the window through a posted call
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).text, "Do you want to save the current file?");
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_EQ(ui.Unscripted(), unscripted);
        EXPECT_EQ(ui.FileRequests().size(), files);
        EXPECT_EQ(window.PlayMode(), c.mode);
        EXPECT_EQ(window.LocalSide(), window.Engine().side);
        EXPECT_EQ(tvktest::FirstDifference(before, tvktest::NormalState(window.Engine())), "");
        EXPECT_EQ(window.Filename().c_str(), name);
        EXPECT_TRUE(window.IsModified());
        EXPECT_TRUE(window.isVisible());
        window.hide();
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

TEST_F(FileMenuTest, TheSelectionCommandIsRefusedWhereTheHostOrTheOtherSideDecides) {
    MainWindow& window = MakeWindow();
    window.SetPlayMode(ModemMenu::NetworkCaller);
    window.OnFileSelection();
    EXPECT_EQ("Modem host is responsible for starting scenario", Status(window));
    window.SetPlayMode(ModemMenu::NoMode);
    EXPECT_EQ(0, ui.DialogsRun());
    EXPECT_EQ("Display File Selection dialog", window.Commands().Prompt(105).toStdString());
}

TEST_F(FileMenuTest, ASavedBattleFromTheCommandLineIsSavedBackWhereItWasRead) {
    {
        MainWindow& first = MakeStarted("-x0 Valcresse.scn");
        first.CheckStartup();
        ASSERT_TRUE(fs::exists(home + "/Saves/Valcresse.btl"));
    }
    MainWindow& window = MakeStarted("-o Valcresse.btl");
    window.CheckStartup();
    ASSERT_TRUE(window.BattleOpen());
    const std::string saved = window.Filename().c_str();
    EXPECT_EQ(fs::weakly_canonical(home + "/Saves/Valcresse.btl"), fs::weakly_canonical(saved));
    EXPECT_FALSE(fs::exists(home + "/Valcresse.btl"));
}

// A scenario whose every line ends in CR CR LF, a CR LF file converted once more, starts a battle, and the
// battle it saved, converted the same way, opens: the file-name lines name their files without the CRs.
TEST_F(FileMenuTest, AScenarioAndABattleWhoseLinesEndInTwoCarriageReturnsOpen) {
    const auto doubled = [](const std::string& path) {
        test_support::WriteText(path, test_support::WithLineEnds(test_support::ReadText(path), "\r\r\n"));
    };
    const auto expectOpened = [this](const char* line) {
        SCOPED_TRACE(line);
        MainWindow& window = MakeStarted(line);
        window.CheckStartup();
        ASSERT_TRUE(window.BattleOpen()) << (ui.Questions().empty() ? "" : test_support::LastBox(ui).text);
        EXPECT_TRUE(ui.Questions().empty()) << test_support::LastBox(ui).text;
        EXPECT_EQ(window.Engine().mapFile, "Scenarios\\Valcresse.map");
        EXPECT_EQ(window.Engine().obFile, "Data\\Valcresse.oob");
        EXPECT_EQ(window.Engine().pdataFile, "Data\\morvane.pdt");
        EXPECT_EQ(window.Engine().aiFile, "main.ai");
    };
    fs::copy_file(home + "/Scenarios/Valcresse.scn", home + "/Scenarios/Doubled.scn");
    doubled(home + "/Scenarios/Doubled.scn");
    expectOpened("-x0 Doubled.scn");
    ASSERT_TRUE(fs::exists(home + "/Saves/Doubled.btl"));
    doubled(home + "/Saves/Doubled.btl");
    expectOpened("-o Doubled.btl");
}

// A Save As that cannot write leaves the battle the name it had: the next Save writes where the battle
// was saved before, or asks for a name again, instead of failing on the refused name.
TEST_F(FileMenuTest, AFailedSaveAsLeavesTheBattleItsName) {
    struct Case {
        const char* what;
        bool named;
        bool readOnlyTarget; // else a folder that is not there
    };
    const Case cases[] = {
        {"named, a missing folder", true, false},
        {"named, a read-only file", true, true},
        {"unnamed, a missing folder", false, false},
        {"unnamed, a read-only file", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& window = MakeWindow();
        LoadDemo(window);
        const std::string kept = home + "/Saves/kept.btl";
        fs::remove(kept);
        if (c.named) {
            ui.AnswerFile(kept);
            window.Commands().Execute(104);
            ASSERT_TRUE(fs::exists(kept));
        }
        const CharString name = window.Filename();
        std::string refused = home + "/No such folder/refused.btl";
        if (c.readOnlyTarget) {
            refused = home + "/Saves/refused.btl";
            test_support::WriteText(refused, "0\n");
            fs::permissions(refused, fs::perms::owner_read);
        }
        window.SetModified(true);
        ui.AnswerFile(refused);
        window.Commands().Execute(104);
        EXPECT_TRUE(Asked(refused + " cannot be written"));
        EXPECT_EQ(window.Filename(), name);
        EXPECT_TRUE(window.IsModified());

        if (!c.named)
            ui.AnswerFile(kept);
        const size_t asked = ui.Questions().size();
        window.Commands().Execute(103);
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_EQ(ui.Questions().size(), asked) << test_support::LastBox(ui).text;
        EXPECT_FALSE(window.IsModified());
        EXPECT_TRUE(fs::exists(kept));
        if (c.readOnlyTarget)
            fs::permissions(refused, fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST_F(FileMenuTest, CanCloseAsksAboutAChangedBattle) {
    MainWindow& window = MakeWindow();
    window.SetModified(true);
    ui.AnswerBox(IDCANCEL);
    EXPECT_FALSE(window.CanClose());
    EXPECT_TRUE(Asked("Do you want to save the current file?"));
    ui.AnswerBox(IDNO);
    EXPECT_TRUE(window.CanClose());
}

// ---- Network play ----

// The first refusal that applies, in the order waiting host, caller, remote control; an allowed command
// asks for its file.
TEST_F(FileMenuTest, TheFileCommandsAreRefusedWhereAnotherMachineDecides) {
    struct Case {
        int mode;
        bool waiting;
        bool toMove;
        int command;
        const char* refusal; // none: the command asks for a file
    };
    const char* const waiting = "Waiting for connection from Modem Caller";
    const char* const remoteStart = "Cannot start new scenario while under Remote Control";
    const Case cases[] = {
        {ModemMenu::NetworkHost, true, true, 101, waiting},
        {ModemMenu::NetworkHost, true, true, 102, waiting},
        {ModemMenu::NetworkHost, true, true, 105, waiting},
        {ModemMenu::NetworkCaller, false, true, 101, "Modem host is responsible for starting scenario"},
        {ModemMenu::NetworkCaller, false, true, 102, "Modem host is responsible for reading battle file"},
        {ModemMenu::NetworkCaller, false, true, 105, "Modem host is responsible for starting scenario"},
        {ModemMenu::NetworkCaller, false, true, 103, "Modem host is responsible for saving battle file"},
        {ModemMenu::NetworkCaller, false, true, 104, "Modem host is responsible for saving battle file"},
        {ModemMenu::HotSeat, false, false, 101, remoteStart},
        {ModemMenu::HotSeat, false, false, 102, "Cannot read battle file while under Remote Control"},
        {ModemMenu::HotSeat, false, false, 105, remoteStart},
        {ModemMenu::NetworkHost, false, false, 101, nullptr},
        {ModemMenu::NetworkHost, false, false, 102, nullptr},
        {ModemMenu::PlayByEmail, false, false, 101, nullptr},
        {ModemMenu::NetworkHost, false, false, 104, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " command " + std::to_string(c.command));
        MainWindow& window = c.waiting ? MakeStarted("-h") : MakeWindow();
        ASSERT_EQ(c.waiting, window.WaitingForCaller());
        window.SetPlayMode(c.mode);
        window.SetLocalSide(c.toMove ? window.Engine().side : OtherSide(window.Engine().side));
        const size_t asked = ui.FileRequests().size();
        if (!c.refusal)
            ui.CancelFile();
        window.Commands().Execute(c.command);
        if (c.refusal) {
            EXPECT_EQ(c.refusal, Status(window));
            EXPECT_EQ(asked, ui.FileRequests().size());
        } else {
            EXPECT_EQ(asked + 1, ui.FileRequests().size());
        }
        window.SetPlayMode(ModemMenu::NoMode);
    }
    EXPECT_EQ(0, ui.DialogsRun());
}

// In an encrypted play-by-e-mail game whose files may not be saved, Save and Save As say so and ask for
// no file; either setting alone leaves saving alone.
TEST_F(FileMenuTest, AnEncryptedGameWithoutFileSavesRefusesSaving) {
    struct Case {
        bool encrypt;
        bool nosave;
        int command;
        bool refused;
    };
    const Case cases[] = {
        {true, true, 103, true},   {true, true, 104, true},    {true, false, 103, false},
        {false, true, 104, false}, {false, false, 104, false},
    };
    GameSettings& settings = GameSettings::Instance();
    MainWindow& window = MakeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "encrypt " << c.encrypt << " nosave " << c.nosave << " command " << c.command);
        settings.encrypt.Set(c.encrypt);
        settings.nosave.Set(c.nosave);
        window.SetPlayMode(ModemMenu::PlayByEmail);
        window.ClearMessage();
        const size_t asked = ui.FileRequests().size();
        if (!c.refused)
            ui.CancelFile();
        window.Commands().Execute(c.command);
        if (c.refused) {
            EXPECT_EQ("File Save has been disabled in this game", Status(window));
            EXPECT_EQ(asked, ui.FileRequests().size());
        } else {
            EXPECT_EQ(asked + 1, ui.FileRequests().size());
        }
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

TEST_F(FileMenuTest, EachPlayModeOpensAndSavesItsKindOfBattleFile) {
    struct Case {
        int mode;
        const char* extension;
        const char* filter;
        bool binary;
    };
    const Case cases[] = {
        {ModemMenu::NoMode, "btl", "Battle Files (*.btl)|*.btl|", false},
        {ModemMenu::RecordBattle, "btl", "Battle Files (*.btl)|*.btl|", false},
        {ModemMenu::NetworkHost, "btx", "Encrypted Battle Files (*.btx)|*.btx|", true},
        {ModemMenu::NetworkCaller, "btx", "Encrypted Battle Files (*.btx)|*.btx|", true},
        {ModemMenu::PlayByEmail, "bte", "PBEM Battle Files (*.bte)|*.bte|", false},
        {ModemMenu::HotSeat, "btt", "Hot Seat Battle Files (*.btt)|*.btt|", false},
    };
    MainWindow& window = MakeWindow();
    for (const Case& c : cases) {
        window.SetPlayMode(c.mode);
        XCData open;
        window.OpenData(open);
        XCData save;
        window.SaveData(save);
        for (const XCData* data : {&open, &save}) {
            EXPECT_STREQ(c.extension, data->defaultExtension.c_str()) << c.mode;
            EXPECT_STREQ(c.filter, data->filter.c_str()) << c.mode;
            EXPECT_EQ(c.binary, data->binaryMode) << c.mode;
            EXPECT_EQ(std::string("Saves\\battle.") + c.extension, data->defaultName.c_str());
        }
        EXPECT_EQ(0x100C, open.flags);
        EXPECT_EQ(0x000E, save.flags);
    }
    window.SetPlayMode(ModemMenu::NoMode);
}

// A host started with a scenario opens it when the caller's key arrives and sends the whole battle;
// a later key is only told.
TEST_F(FileMenuTest, AWaitingHostStartsItsScenarioWhenTheKeyArrives) {
    std::vector<std::string> texts;
    MainWindow& host = MakeStarted("-h Valcresse.scn", std::make_unique<tvktest::TextSender>(texts));
    auto link = std::make_unique<FakeSession>(1, true);
    const FakeSession& session = *link;
    host.AttachSession(std::move(link));
    host.SetPlayMode(ModemMenu::NetworkHost);
    ASSERT_TRUE(host.WaitingForCaller());
    ASSERT_FALSE(host.BattleOpen());
    ui.AnswerDialog(IDOK); // the sides
    host.SignalKey();
    EXPECT_FALSE(host.WaitingForCaller());
    EXPECT_TRUE(host.BattleOpen());
    EXPECT_EQ('s', LastSent(texts, session));
    EXPECT_TRUE(host.Filename().IsBlank());

    host.SignalKey();
    ASSERT_FALSE(ui.Questions().empty());
    // The box says what the key means for the person at the host.
    EXPECT_EQ(
        "New encryption key has been received\n\nThe battles saved from now on are scrambled with it: to "
        "go on with one of them later, a caller types this key again.",
        test_support::LastBox(ui).text);
    EXPECT_EQ("Modem Message", test_support::LastBox(ui).caption);
    EXPECT_TRUE(ui.Exhausted());
}

// The battle is saved by the host through the File menu and opened again by the next session's host
// from "Saves", with the scenarios' folder dropped from its name; a wrong key opens nothing.
TEST_F(FileMenuTest, AWaitingHostOpensItsNetworkBattleWithTheKeyItReceives) {
    {
        MainWindow& first = MakeWindow();
        first.SetPlayMode(ModemMenu::NetworkHost);
        ui.AnswerDialog(IDOK);
        ASSERT_TRUE(first.NewScenario("Valcresse.scn"));
        first.SetLocalSide(1);
        first.SetKey("ford");
        ui.AnswerFile(home + "/Saves/Crossing.btx");
        first.Commands().Execute(104);
        ASSERT_TRUE(fs::exists(home + "/Saves/Crossing.btx"));
        std::ostringstream expected;
        first.ModemWrite(expected);
        EXPECT_EQ(expected.str(), test_support::ReadText(home + "/Saves/Crossing.btx"));
        first.SetPlayMode(ModemMenu::NoMode);
    }
    struct Case {
        const char* key;
        bool opened;
    };
    for (const Case c : {Case{"bridge", false}, Case{"ford", true}}) {
        SCOPED_TRACE(c.key);
        std::vector<std::string> texts;
        MainWindow& host =
            MakeStarted("-h -o Scenarios\\Crossing.btx", std::make_unique<tvktest::TextSender>(texts));
        auto link = std::make_unique<FakeSession>(1, true);
        const FakeSession& session = *link;
        host.AttachSession(std::move(link));
        host.SetPlayMode(ModemMenu::NetworkHost);
        host.SetKey(c.key);
        const size_t asked = ui.Questions().size();
        host.SignalKey();
        EXPECT_FALSE(host.WaitingForCaller());
        EXPECT_EQ(c.opened, host.BattleOpen());
        // A battle refused leaves no name that a save could write an empty battle over.
        EXPECT_STREQ(c.opened ? "Saves\\Crossing.btx" : "", host.Filename().c_str());
        if (c.opened) {
            EXPECT_EQ(1, host.LocalSide());
            EXPECT_EQ('s', LastSent(texts, session));
            EXPECT_EQ(asked, ui.Questions().size());
        } else {
            ASSERT_EQ(asked + 1, ui.Questions().size());
            EXPECT_EQ("Error reading battle file\nThe key is wrong, or the file is damaged.",
                      test_support::LastBox(ui).text);
            EXPECT_EQ("Incorrect password (else file read error)", test_support::LastBox(ui).caption);
            EXPECT_EQ('\0', LastSent(texts, session));
        }
        host.SetPlayMode(ModemMenu::NoMode);
    }
}

} // namespace
