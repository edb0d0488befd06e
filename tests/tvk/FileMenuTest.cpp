// The File layer's local play: what the window opens at its first paint, the choice of sides of a new
// battle, single-side play and its saves, and closing.
#include "ChooseDialog.h"
#include "RuleDialog.h"
#include "TvkTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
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

    MainWindow& MakeStarted(const char* line) {
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::RecordingSender>(sent);
        EXPECT_TRUE(services.start.Parse(line));
        windows.push_back(std::make_unique<MainWindow>(std::move(services)));
        return *windows.back();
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
    windows.push_back(std::make_unique<MainWindow>(std::move(services)));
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

TEST_F(FileMenuTest, AMissingScenarioIsReportedAndOpensNothing) {
    MainWindow& window = MakeWindow();
    EXPECT_FALSE(window.NewScenario("Nowhere.scn"));
    EXPECT_FALSE(window.BattleOpen());
    EXPECT_TRUE(Asked("not found"));
}

TEST_F(FileMenuTest, WithPromptOnTheStartShowsTheScenarioDialog) {
    qx::Profile().SetInt("Options", "prompt", 1);
    MainWindow& window = MakeWindow();
    ui.AnswerDialog(IDOK); // the sides: both by hand
    ui.AnswerFile(home + "/Scenarios/Valcresse.scn");
    window.CheckStartup();
    ASSERT_EQ(1u, ui.FileRequests().size());
    EXPECT_EQ("Scenario Files (*.scn)|*.scn|", ui.FileRequests()[0].filter);
    EXPECT_TRUE(window.BattleOpen());
    EXPECT_TRUE(window.Filename().IsBlank());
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

TEST_F(FileMenuTest, CanCloseAsksAboutAChangedBattle) {
    MainWindow& window = MakeWindow();
    window.SetModified(true);
    ui.AnswerBox(IDCANCEL);
    EXPECT_FALSE(window.CanClose());
    EXPECT_TRUE(Asked("Do you want to save the current file?"));
    ui.AnswerBox(IDNO);
    EXPECT_TRUE(window.CanClose());
}

} // namespace
