// The Settings menu: each command sets its setting and shows its check mark, the tool bar's "None",
// the initial views, the optional rules dialog, the scrolling buffer and Clear Settings.
#include "OptionsMenu.h"

#include "LastBox.h"
#include "RuleDialog.h"
#include "ScrollingBufferDialog.h"
#include "TvkTestSupport.h"
#include "Units.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// Runs the Settings commands by number on a real window and reads the outcome from GameSettings, a
// singleton that outlives the window. State kept outside the window, such as the remembered tool
// bar size and the scrolling hook, therefore has to be put back around each test.
class OptionsMenuTest : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        // This static member keeps its value between tests in one process. A size hidden by one
        // test would otherwise come back in the test that starts without a tool bar and expects 4.
        OptionsMenu::rememberedToolBarSize = 4; // as at the start of a run
    }
    void TearDown() override {
        // The hook sits in the shared settings object. If the refusing one stayed there, later
        // tests could not change the scrolling setting.
        GameSettings::Instance().scrolling.accept = nullptr;
        tvktest::WindowFixture::TearDown();
    }
    static bool Checked(MainWindow& window, int id) {
        // The mark is brought up to date from the setting by Update, so it has to run before
        // isChecked. This matters most where a test changes a setting directly instead of through
        // its command.
        window.Commands().Update(id);
        return window.Commands().Action(id)->isChecked();
    }
};

TEST_F(OptionsMenuTest, EachCommandSetsItsSettingAndItsCheckMark) {
    MainWindow& window = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    // Wraps an option in a function that reads it as an int at the time of the call, so options of
    // different value types fit one table column. It holds a reference to the option, which lives
    // in the GameSettings singleton.
    const auto value = [](auto& option) { return [&option]() { return static_cast<int>(option.Get()); }; };
    struct Case {
        int id;
        std::function<int()> setting;
        // The marker for inverting is -2 because -1 is a real value here: command 1324 sets the
        // tool bar category to -1.
        int set; // the value the command gives; -2 inverts
    };
    // The rows run in this order on one window, so each starts from what the rows before it left.
    // The contour width rows end with 1321, which leaves the width at 3 for the checks after the
    // loop.
    const Case cases[] = {
        {1301, value(s.intro), -2},
        {1302, value(s.prompt), -2},
        {1303, value(s.beep), -2},
        {1304, value(s.blink), -2},
        {1305, value(s.smooth), -2},
        {1307, value(s.wheel), -2},
        {1308, value(s.sound), -2},
        {1309, value(s.movement), -2},
        {1310, value(s.background), -2},
        {1311, value(s.icons), -2},
        {1313, value(s.outlines), -2},
        {1322, value(s.save), -2},
        {1339, value(s.highlight), -2},
        {1340, value(s.encrypt), -2},
        {1341, value(s.nosave), -2},
        {1342, value(s.ask), -2},
        {1343, value(s.continuous), -2},
        {1344, value(s.altlabels), -2},
        {1345, value(s.counters), -2},
        {1346, value(s.altscroll), -2},
        {1347, value(s.onmap), -2},
        {1354, value(s.nightshading), -2},
        {1352, value(s.scrolling), 0},
        {1350, value(s.scrolling), 2},
        {1351, value(s.scrolling), 1},
        {1324, value(s.toolbarcategory), -1},
        {1325, value(s.toolbarcategory), 0},
        {1326, value(s.toolbarcategory), 1},
        {1327, value(s.toolbarcategory), 2},
        {1328, value(s.toolbarcategory), 3},
        {1329, value(s.toolbarcategory), 4},
        {1330, value(s.toolbarcategory), 5},
        {1331, value(s.toolbarcategory), 6},
        {1333, value(s.toolbartype), 3},
        {1334, value(s.toolbartype), 4},
        {1335, value(s.toolbartype), 5},
        {1336, value(s.cursorsize), 0},
        {1337, value(s.cursorsize), 1},
        {1338, value(s.cursorsize), 2},
        {1314, value(s.hexhighlighttype), 0},
        {1315, value(s.hexhighlighttype), 1},
        {1316, value(s.contourscolor), 0},
        {1317, value(s.contourscolor), 1},
        {1318, value(s.contourscolor), 2},
        {1319, value(s.contourswidth), 1},
        {1320, value(s.contourswidth), 2},
        {1321, value(s.contourswidth), 3},
        {1501, value(s.info), 0},
        {1502, value(s.info), 1},
        {1503, value(s.info), 2},
        {1504, value(s.info), 3},
    };
    for (const Case& c : cases) {
        // Read before the command runs, since the expected value of an inverting command depends
        // on it: a setting that was 1 must become 0, and one that was 0 must become 1.
        const int before = c.setting();
        EXPECT_TRUE(window.Commands().Execute(c.id)) << c.id;
        const int expected = c.set == -2 ? !before : c.set;
        EXPECT_EQ(expected, c.setting()) << c.id;
        // A value command is marked even when its value is 0: for 1314 the first half is false but
        // c.set is not -2, so a mark is expected. An inverting command is marked just when its
        // setting is now on, so going from 1 to 0 expects no mark.
        EXPECT_EQ(expected != 0 || c.set != -2, Checked(window, c.id)) << c.id;
    }
    // A value command's mark goes when another value is chosen.
    window.Commands().Execute(1319);
    EXPECT_TRUE(Checked(window, 1319));
    EXPECT_FALSE(Checked(window, 1321));
    // Here the setting is changed without its command, which shows that the mark follows the
    // setting itself and not the last click.
    s.confirmspeeds.Set(false);
    EXPECT_FALSE(Checked(window, 1825));
    s.confirmspeeds.Set(true);
    EXPECT_TRUE(Checked(window, 1825));
}

// Starts from scrolling value 1 with its mark on 1351, so that a refused change to 2 can be told
// from one that took effect.
TEST_F(OptionsMenuTest, ARefusedChangeKeepsTheSettingAndTheScrollingMark) {
    MainWindow& window = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    window.Commands().Execute(1351);
    ASSERT_TRUE(Checked(window, 1351));
    // A hook that returns false turns the new value down. Command 1350 would set 2, but the value
    // stays 1 and the mark must stay with it, although 1350 was the command chosen last.
    s.scrolling.accept = []() { return false; };
    window.Commands().Execute(1350);
    EXPECT_EQ(1, static_cast<int>(s.scrolling.Get()));
    EXPECT_TRUE(Checked(window, 1351));
    EXPECT_FALSE(Checked(window, 1350));
}

// Command 1332 works both ways: with a tool bar shown it stores the size and sets 0, and with none
// shown it brings the stored size back.
TEST_F(OptionsMenuTest, ToolBarNoneReturnsToTheSizeItHid) {
    // The profile has to be written before the window is made for size 5 to be in force. Since
    // SetUp put 4 in the remembered size, getting 5 back shows that hiding the tool bar replaced
    // it.
    WriteProfile("[Options]\nintro=0\ntoolbartype=5\n");
    MainWindow& window = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    window.Commands().Execute(1332);
    EXPECT_EQ(0, static_cast<int>(s.toolbartype.Get()));
    EXPECT_TRUE(Checked(window, 1332));
    EXPECT_FALSE(Checked(window, 1335));
    window.Commands().Execute(1332);
    EXPECT_EQ(5, static_cast<int>(s.toolbartype.Get()));
    EXPECT_TRUE(Checked(window, 1335));
}

// With the setting already 0, the first use of 1332 takes the way back. Nothing was hidden in this
// run, so the size comes from the 4 that SetUp put in the remembered size.
TEST_F(OptionsMenuTest, ToolBarNoneAtTheStartWithoutAToolBarSelectsMedium) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=0\n");
    MainWindow& window = MakeWindow();
    window.Commands().Execute(1332);
    EXPECT_EQ(4, static_cast<int>(GameSettings::Instance().toolbartype.Get()));
    // The setting has a counterpart in a global, and both must change together.
    EXPECT_EQ(4, qx::_toolbar_type);
}

TEST_F(OptionsMenuTest, InitialViewsAndLastView) {
    MainWindow& window = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    // Pairs of command and view number. They do not run in step: 1404 gives view 4 while 1406
    // gives view 2, so the view cannot be worked out from the command.
    const int views[][2] = {{1402, 0}, {1403, 1}, {1404, 4}, {1405, 3}, {1406, 2}};
    for (const auto& [id, view] : views) {
        // Turns the last view back on before each row. Without this, only the first row would show
        // that choosing an initial view switches it off.
        window.Commands().Execute(1401);
        ASSERT_TRUE(s.last.Get());
        window.Commands().Execute(id);
        EXPECT_EQ(view, static_cast<int>(s.initial.Get())) << id;
        EXPECT_FALSE(s.last.Get()) << id;
        EXPECT_TRUE(Checked(window, id)) << id;
        EXPECT_FALSE(Checked(window, 1401)) << id;
    }
    window.Commands().Execute(1401);
    EXPECT_TRUE(s.last.Get());
    // Choosing the last view leaves the initial view at 2, from the final row 1406. The mark of
    // 1406 goes all the same, because the last view takes precedence in the menu.
    EXPECT_EQ(2, static_cast<int>(s.initial.Get()));
    EXPECT_TRUE(Checked(window, 1401));
    EXPECT_FALSE(Checked(window, 1406));
}

TEST_F(OptionsMenuTest, ScrollingBufferTakesAnyNumberOnOkOnly) {
    MainWindow& window = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    // Queues the answer to the next dialog: it types the text and closes with the given code. It
    // must be called before command 1353, which runs the dialog to its end. The cast relies on
    // that command opening a ScrollingBufferDialog.
    const auto enter = [this](const char* text, int code) {
        ui.AnswerDialog([text, code](QDialog& dialog) {
            static_cast<ScrollingBufferDialog&>(dialog).Edit()->setText(text);
            return code;
        });
    };
    enter("120", IDOK);
    window.Commands().Execute(1353);
    EXPECT_EQ(120, s.scrollingbuffer.Get());
    enter("-7", IDOK);
    window.Commands().Execute(1353);
    EXPECT_EQ(-7, s.scrollingbuffer.Get());
    // Text that is not a number leaves the earlier -7 in place even on OK; it does not turn into
    // 0.
    enter("wide", IDOK);
    window.Commands().Execute(1353);
    EXPECT_EQ(-7, s.scrollingbuffer.Get());
    enter("30", IDCANCEL);
    window.Commands().Execute(1353);
    EXPECT_EQ(-7, s.scrollingbuffer.Get());
}

TEST_F(OptionsMenuTest, ClearSettingsAsksFirstThenResetsEverySettingAndPlacement) {
    MainWindow& window = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    // Moves two settings and a dialog position away from what clearing gives: the tool bar to 5,
    // save to false and the position to 40. Without that, the checks after Yes would pass even if
    // nothing had been reset.
    window.Commands().Execute(1335);
    window.Commands().Execute(1322);
    qx::Profile().SetInt("DialogPreferences", "RuleDialog_POS_X", 40);
    ui.AnswerBox(IDNO);
    window.Commands().Execute(40001);
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ("Clear Settings", test_support::LastBox(ui).caption);
    // The mask keeps the bits for the button set and the default button and drops the icon bits.
    // MB_YESNO is 4 and MB_DEFBUTTON2 is 0x100, so 0x104 is expected: a Yes/No question with No as
    // the default.
    EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_DEFBUTTON2), test_support::LastBox(ui).type & 0xF0Fu);
    EXPECT_EQ(5, static_cast<int>(s.toolbartype.Get()));
    EXPECT_FALSE(s.save.Get());
    EXPECT_EQ(40, qx::Profile().GetInt("DialogPreferences", "RuleDialog_POS_X", 0));
    ui.AnswerBox(IDYES);
    window.Commands().Execute(40001);
    EXPECT_EQ(4, static_cast<int>(s.toolbartype.Get()));
    EXPECT_EQ(4, qx::_toolbar_type);
    EXPECT_TRUE(s.save.Get());
    // The fallback given to GetInt is 0, so this shows that the stored 40 is gone.
    EXPECT_EQ(0, qx::Profile().GetInt("DialogPreferences", "RuleDialog_POS_X", 0));
}

// ---- The optional rules dialog ----

class RuleDialogTest : public tvktest::WindowFixture {
protected:
    // Box gives null for a rule that the template has no check box for, so the sum is the number
    // of rules the template can show.
    static int Boxes(const RuleDialog& dialog) {
        int n = 0;
        for (int i = 0; i < RuleDialog::RuleCount; ++i)
            n += dialog.Box(i) ? 1 : 0;
        return n;
    }
    // Shows the dialog with the given mask, lets act work on it while it is open, closes it with
    // OK and returns the resulting mask. The answer is queued before DoModal, which does not
    // return until the dialog closes; act may be left out.
    unsigned Run(const char* templateName, unsigned mask, bool readOnly,
                 std::function<void(RuleDialog&)> act = nullptr) {
        RuleDialog dialog(templateName, nullptr, mask, readOnly, false);
        ui.AnswerDialog([&act](QDialog& shown) {
            if (act)
                act(static_cast<RuleDialog&>(shown));
            return IDOK;
        });
        dialog.DoModal();
        return dialog.Mask();
    }
};

TEST_F(RuleDialogTest, TemplatesHaveTheirBoxesAndMissingRulesComeBackAsDefaults) {
    EXPECT_EQ(30, Boxes(RuleDialog("RuleDialog", nullptr, 0, false, false)));
    EXPECT_EQ(23, Boxes(RuleDialog("RuleDialogAlt", nullptr, 0, false, false)));
    EXPECT_EQ(20, Boxes(RuleDialog("RuleDialogOld", nullptr, 0, false, false)));
    // "Alternative Air Strike Resolution" has no box in the old template: its default bit comes back.
    const unsigned old = Run("RuleDialogOld", 0, false);
    EXPECT_NE(0u, old & 0x200u);
    // 0x1F00 is bits 8 to 12, from the alternative indirect fire rule to artillery set up. The
    // mask went in as 0 and no box was touched, so these bits come from rules without a box.
    EXPECT_EQ(0x1F00u, old);
    // This template has a box for each of the 30 rules, so no default is filled in and 0 stays 0.
    EXPECT_EQ(0u, Run("RuleDialog", 0, false));
    // No box keeps bits 30 and 31.
    EXPECT_EQ(0x1u, Run("RuleDialog", 0xC0000001u, false));
}

TEST_F(RuleDialogTest, BoxesShowTheMaskAndTheRulesHelp) {
    // 0x201 is bit 0 plus bit 9, so boxes 0 and 9 are on and box 1, between them, is off.
    Run("RuleDialog", 0x201u, false, [](RuleDialog& dialog) {
        EXPECT_TRUE(dialog.Box(0)->isChecked());
        EXPECT_TRUE(dialog.Box(9)->isChecked());
        EXPECT_FALSE(dialog.Box(1)->isChecked());
        EXPECT_EQ("Alternative Air Strike Resolution", dialog.Box(9)->text().toStdString());
        // The help texts are keyed by the bit's value, not by the rule's number: box 9 is looked
        // up as 0x200.
        EXPECT_EQ(OptionalRuleHelpTexts().at(0x200), dialog.Box(9)->toolTip().toStdString());
        EXPECT_EQ("Use Wireless Intercept", dialog.Box(29)->text().toStdString());
    });
    RuleDialog alt("RuleDialogAlt", nullptr, 0, false, false);
    EXPECT_EQ("Use Electronic Warfare", alt.Box(29)->text().toStdString());
    // The last argument changes the name of rule 29 in the standard template. The alternative
    // template above shows the same name with that argument false.
    RuleDialog warfare("RuleDialog", nullptr, 0, false, true);
    ui.AnswerDialog([](QDialog& shown) {
        const auto& dialog = static_cast<RuleDialog&>(shown);
        EXPECT_EQ("Use Electronic Warfare", dialog.Box(29)->text().toStdString());
        EXPECT_NE(std::string::npos, dialog.Box(29)->toolTip().toStdString().find("jamming"));
        return IDCANCEL;
    });
    warfare.DoModal();
}

// Each optional rule's bit shows as its own box with the rule's name, and that box alone gives it back.
TEST_F(RuleDialogTest, EachRuleHasItsBitAndName) {
    // The position in this list is the rule's number, and so its bit and its box. Moving a name
    // would pair it with the wrong bit.
    const char* const names[RuleDialog::RuleCount] = {"Manual Defensive Fire",
                                                      "Automatic Defensive Fire",
                                                      "Indirect Fire And Air Strikes By The Map",
                                                      "Optional Fire Results",
                                                      "Optional Assault Results",
                                                      "Locking Zones-Of-Control",
                                                      "Counterbattery Fire",
                                                      "Higher Fatigue Recovery",
                                                      "Alternative Indirect Fire Resolution",
                                                      "Alternative Air Strike Resolution",
                                                      "Alternative Direct Fire Resolution",
                                                      "Alternative Assault Resolution",
                                                      "Artillery Set Up",
                                                      "Night Fatigue",
                                                      "Recon Spotting",
                                                      "No Low Fuel Effects",
                                                      "Virtual Supply Trucks",
                                                      "Explicit Supply",
                                                      "Optional Surrender",
                                                      "Programmed Weather",
                                                      "Low Visibility Air Effects",
                                                      "Nuclear Scenario Termination",
                                                      "Limited Air Recon",
                                                      "Quality Fatigue Modifier",
                                                      "Blocking Helicopter Elimination",
                                                      "Delayed Disruption Reporting",
                                                      "Optional Amphibious Rules",
                                                      "Extended Patrolling",
                                                      "Low Ammo Prevents Firing",
                                                      "Use Wireless Intercept"};
    for (int rule = 0; rule < RuleDialog::RuleCount; ++rule) {
        SCOPED_TRACE(names[rule]);
        // One bit at a time, so a box tied to the wrong rule cannot hide behind others. Rule 14,
        // for example, goes in as 0x4000, must check box 14 alone, and must come back as 0x4000.
        const unsigned bit = 1u << rule;
        const unsigned mask = Run("RuleDialog", bit, false, [rule, &names](RuleDialog& dialog) {
            EXPECT_EQ(names[rule], dialog.Box(rule)->text().toStdString());
            for (int other = 0; other < RuleDialog::RuleCount; ++other)
                EXPECT_EQ(other == rule, dialog.Box(other)->isChecked()) << other;
        });
        EXPECT_EQ(bit, mask);
    }
}

TEST_F(RuleDialogTest, DefaultSetsTheUsualRulesUnlessReadOnly) {
    EXPECT_EQ(RuleDialog::DefaultMask, Run("RuleDialog", 0x1u, false, [](RuleDialog& dialog) {
                  qobject_cast<QPushButton*>(dialog.Control(1023))->click();
              }));
    // No refusal may have been shown so far. It also means that the three questions counted below
    // come from the read-only run.
    EXPECT_FALSE(Asked("Optional rules can only be changed"));
    // Three clicks follow: the default button, box 5 and box 0. Each is refused with a question of
    // its own, and a clicked box returns to its earlier state, so 5 stays off and 0 stays on.
    const unsigned kept = Run("RuleDialog", 0x1u, true, [](RuleDialog& dialog) {
        qobject_cast<QPushButton*>(dialog.Control(1023))->click();
        dialog.Box(5)->click();
        EXPECT_FALSE(dialog.Box(5)->isChecked());
        dialog.Box(0)->click();
        EXPECT_TRUE(dialog.Box(0)->isChecked());
    });
    EXPECT_EQ(0x1u, kept);
    ASSERT_EQ(3u, ui.Questions().size());
    EXPECT_EQ("Optional rules can only be changed at the beginning of a scenario", ui.Questions()[0].text);
    EXPECT_EQ("Optional Rules Dialog", ui.Questions()[0].caption)
        << "the refusal carries the dialog's caption";
}

TEST_F(RuleDialogTest, SettingsMenuShowsTheBattlesRulesReadOnly) {
    MainWindow& window = MakeWindow();
    // Set before the command runs, because the dialog takes its mask from the battle. The two
    // options are bits 0 and 14, the boxes checked below.
    window.Engine().optionFlags = static_cast<int>(OptionManualDefensiveFire | OptionReconSpotting);
    ui.AnswerDialog([](QDialog& shown) {
        auto& dialog = static_cast<RuleDialog&>(shown);
        EXPECT_TRUE(dialog.Box(0)->isChecked());
        EXPECT_TRUE(dialog.Box(14)->isChecked());
        EXPECT_FALSE(dialog.Box(3)->isChecked());
        qobject_cast<QPushButton*>(dialog.Control(1023))->click();
        EXPECT_FALSE(dialog.Box(3)->isChecked());
        // Closes with OK on purpose: even then the battle's option flags must come out unchanged.
        return IDOK;
    });
    window.Commands().Execute(1348);
    EXPECT_EQ(1, ui.DialogsRun());
    EXPECT_TRUE(Asked("Optional rules can only be changed at the beginning of a scenario"));
    EXPECT_EQ(static_cast<int>(OptionManualDefensiveFire | OptionReconSpotting), window.Engine().optionFlags);
}

} // namespace
