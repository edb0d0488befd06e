// The game's settings: defaults, the clamps of their callbacks, loading and saving through a second
// window, the optional-rule mask and the scrolling-buffer dialog.
#include "ApplWindow.h"
#include "Draw.h"
#include "GameFolders.h"
#include "ScrollingBufferDialog.h"
#include "TvkTestSupport.h"

#include <QLineEdit>

namespace {

using tvktest::WindowFixture;

// Exercises the settings singleton through the windows that bind to it: creating a window loads
// the profile, and destroying it saves and unbinds. Most tests therefore write a profile, make a
// window, look at the option and at the view or global that mirrors it, then clear the windows and
// read the profile text back. The singleton and the qx globals outlive each window, so the order
// of writing, creating and clearing matters. The remaining tests cover the rule mask, the rule
// help texts, the scrolling-buffer dialog and path joining.
class SettingsTest : public WindowFixture {};

TEST_F(SettingsTest, OutOfRangeValuesAreClampedAndAMissingSectionGivesDefaults) {
    // The profile has a section but no [Options], so the values checked next are defaults.
    WriteProfile("[Install]\nsounds=Media\n");
    MainWindow& first = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    EXPECT_EQ(GameSettings::OptionCount, s.Registry().Count());
    EXPECT_TRUE(s.intro.Get());
    EXPECT_EQ(4, s.toolbartype.Get());
    EXPECT_EQ(0, s.toolbarcategory.Get());
    EXPECT_EQ(!IsWWI(), s.outlines.Get());
    EXPECT_EQ(IsWWI(), s.contours.Get());
    EXPECT_EQ(IsWWI(), s.divisional.Get());
    // The mask is put together from the low 16 bits of two options: rules32 defaults to 0x00D97F04
    // and gives the upper half 0x7F04, rules defaults to 0x00D97F00 and gives the lower half
    // 0x7F00.
    EXPECT_EQ(0x7F047F00u, first.GetRuleMask());
    // The old window has to go before the next profile is written, because closing it saves and
    // would change the new text.
    windows.clear();

    WriteProfile("[Options]\nintro=0\ntoolbartype=2\ntoolbarcategory=-5\ncontourswidth=0\ncontourscolor=9\n"
                 "info=9\ncursorsize=7\n");
    MainWindow& window = MakeWindow();
    // The stored 2 is raised to the lower limit 4; further down, 7 is cut to 5. The contour width
    // is likewise held between 1 and 3.
    EXPECT_EQ(4, s.toolbartype.Get());
    // The global must receive the clamped value, not the one read from the profile.
    EXPECT_EQ(4, qx::_toolbar_type);
    EXPECT_EQ(-1, s.toolbarcategory.Get());
    EXPECT_EQ(-1, qx::_toolbar_category);
    EXPECT_EQ(1, s.contourswidth.Get());
    EXPECT_EQ(2, s.contourscolor.Get());
    EXPECT_EQ(3, s.info.Get());
    EXPECT_EQ(3, window.PanelPosition());
    EXPECT_EQ(1, window.ViewOptions().contourWidth);
    EXPECT_TRUE(window.StaticToolBar() != nullptr);

    windows.clear();
    WriteProfile("[Options]\nintro=0\ntoolbartype=7\ncontourswidth=7\n");
    MakeWindow();
    EXPECT_EQ(5, s.toolbartype.Get());
    EXPECT_EQ(3, s.contourswidth.Get());
}

// The options row by row, in the order the registry takes them, with their keys and defaults.
TEST_F(SettingsTest, EveryOptionHasItsKeyDefaultAndPlace) {
    MakeWindow();
    const int eraOutlines = IsWWI() ? 0 : 1;
    const int eraMarkings = IsWWI() ? 1 : 0;
    // Order counts: rows are matched to options by position, so a new option needs its row at the
    // same place as in the registry.
    const std::pair<const char*, int> rows[] = {
        {"intro", 1},
        {"prompt", 1},
        {"beep", 1},
        {"blink", 1},
        {"smooth", 0},
        {"icons", 0},
        {"outlines", eraOutlines},
        {"sound", 1},
        {"movement", 1},
        {"background", 1},
        {"save", 1},
        {"last", 0},
        {"initial", 1},
        {"toolbartype", 4},
        {"toolbarcategory", 0},
        {"cursorsize", 1},
        {"auto", 1},
        {"scrollingbuffer", 48},
        {"hexhighlighttype", 0},
        {"highlight", 0},
        {"encrypt", 0},
        {"nosave", 0},
        {"info", 0},
        {"altscroll", 0},
        {"ask", 0},
        {"continuous", 0},
        {"divisional", eraMarkings},
        {"altlabels", 1},
        {"counters", 1},
        {"onmap", 1},
        {"fast", 0},
        {"delay", 1024},
        {"delayisai", 1024},
        {"delayinreplay", 1024},
        {"confirmspeeds", 1},
        {"wheel", 1},
        {"slopes", 1},
        {"contours", eraMarkings},
        {"contourscolor", 1},
        {"contourswidth", 2},
        {"labels", 1},
        {"areas", 0},
        {"nightshading", 1},
        {"rules", 0x00D97F00},
        {"rules32", 0x00D97F04},
        {"backupsaves", 1},
    };
    const std::vector<GameOptions::SerializedOptionBase*> options = GameSettings::Instance().All();
    // Stops the test on a size mismatch, since the loop indexes rows with the option count and
    // could otherwise read past its end.
    ASSERT_EQ(options.size(), std::size(rows));
    for (size_t i = 0; i < options.size(); ++i) {
        EXPECT_STREQ(options[i]->Name(), rows[i].first) << "option " << i + 1;
        EXPECT_EQ(options[i]->RawDefault(), rows[i].second) << rows[i].first;
    }
}

TEST_F(SettingsTest, RuleMaskDropsNuclearTerminationAndHighBits) {
    MainWindow& window = MakeWindow();
    window.SetRuleMask(0xFFFFFFFFu);
    GameSettings& s = GameSettings::Instance();
    EXPECT_EQ(0xFFFF, s.rules.Get());
    // 0xFFDF is 0xFFFF without 0x20. Bit 21 of the full mask is bit 5 of this upper half.
    EXPECT_EQ(0xFFDF, s.rules32.Get());
    EXPECT_EQ(0xFFDFFFFFu, window.GetRuleMask());
    // 0x7FFFFF also has bits 16 to 22 set, bit 21 among them, yet the mask stays the same: only
    // the low 16 bits of this option count.
    s.rules.Set(0x7FFFFF);
    EXPECT_EQ(0xFFDFFFFFu, window.GetRuleMask());
}

TEST_F(SettingsTest, ASecondWindowLoadsAndSavesAndTheFirstIsUnbound) {
    {
        MainWindow& first = MakeWindow();
        GameSettings::Instance().scrollingbuffer.Set(60);
        EXPECT_EQ(60, first.View()->EdgeBand());
        // Changes the global directly, not the option; the save still has to write it as the
        // delay.
        qx::_delay = 512;
    }
    windows.clear(); // saves and unbinds
    EXPECT_NE(std::string::npos, ProfileText().find("scrollingbuffer=60"));
    EXPECT_NE(std::string::npos, ProfileText().find("delay=512"));
    GameSettings::Instance().beep.Set(false); // no window to tell, and not saved

    // Puts another value in the global, so the 512 seen after the second window opens must come
    // from the profile.
    qx::_delay = 1024;
    MainWindow& second = MakeWindow();
    EXPECT_EQ(60, second.View()->EdgeBand());
    EXPECT_EQ(512, qx::_delay);
    // Loading replaces the false that was set while no window was bound.
    EXPECT_TRUE(second.ViewOptions().beep);
    GameSettings::Instance().hexhighlighttype.Set(HexHighlightValue(1));
    EXPECT_EQ(1, qx::_hex_highlight_type);
    GameSettings::Instance().contourswidth.Set(ContourWidthValue(3));
    EXPECT_EQ(3, second.ViewOptions().contourWidth);
    windows.clear();
    EXPECT_NE(std::string::npos, ProfileText().find("contourswidth=3"));
}

TEST_F(SettingsTest, DestroyingAnOlderWindowLeavesTheNewerOneBound) {
    MakeWindow();
    MainWindow& second = MakeWindow();
    // Destroys the first window while the second is bound. Its unbinding must not cut off the
    // newer window, which the next change has to reach.
    windows.erase(windows.begin());
    GameSettings::Instance().scrollingbuffer.Set(77);
    EXPECT_EQ(77, second.View()->EdgeBand());
}

TEST_F(SettingsTest, LastViewOffLeavesTheStartViewAlone) {
    WriteProfile("[Options]\nintro=0\nlast=0\ninitial=3\n");
    MakeWindow();
    windows.clear();
    EXPECT_NE(std::string::npos, ProfileText().find("initial=3"));
}

TEST_F(SettingsTest, HelpTextsCoverThirtyRuleBits) {
    const auto& texts = OptionalRuleHelpTexts();
    EXPECT_EQ(30u, texts.size());
    // Keys are bit values, not indexes: bit 21 is found under 0x200000.
    for (int bit = 0; bit < 30; ++bit)
        EXPECT_EQ(1u, texts.count(1 << bit)) << bit;
    EXPECT_EQ(0u, texts.count(1 << 30));
    // A find result of 0 means that the text begins with the phrase, not merely that it contains
    // it.
    EXPECT_EQ(0u, texts.at(0x200000).find("When selected, a premature termination"));
}

TEST_F(SettingsTest, ScrollingBufferChangesOnlyOnOk) {
    MainWindow& window = MakeWindow();
    GameSettings& s = GameSettings::Instance();
    ui.AnswerDialog([](QDialog& dialog) {
        auto& buffer = static_cast<ScrollingBufferDialog&>(dialog);
        // The box opens with the current setting, here the default 48.
        EXPECT_EQ("48", buffer.Edit()->text().toStdString());
        buffer.Edit()->setText("96");
        return IDOK;
    });
    window.OnScrollingBuffer();
    EXPECT_EQ(96, s.scrollingbuffer.Get());
    EXPECT_EQ(96, window.View()->EdgeBand());
    ui.AnswerDialog([](QDialog& dialog) {
        static_cast<ScrollingBufferDialog&>(dialog).Edit()->setText("12");
        // Cancel must drop even a valid number, so 96 stays.
        return IDCANCEL;
    });
    window.OnScrollingBuffer();
    EXPECT_EQ(96, s.scrollingbuffer.Get());
    ui.AnswerDialog([](QDialog& dialog) {
        // OK with text that is not a number also leaves 96 in place.
        static_cast<ScrollingBufferDialog&>(dialog).Edit()->setText("wide");
        return IDOK;
    });
    window.OnScrollingBuffer();
    EXPECT_EQ(96, s.scrollingbuffer.Get());
}

TEST(JoinPathTest, AddsOneBackslashBetweenFolderAndName) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // Covers a folder without a trailing backslash, one with it, and an empty folder, which gets
    // no separator at all.
    const Case cases[] = {{"Media", "intro.avi", "Media\\intro.avi"},
                          {"Media\\", "intro.avi", "Media\\intro.avi"},
                          {"", "intro.avi", "intro.avi"}};
    for (const Case& c : cases) {
        // The old content must be replaced, not added to.
        std::string out = "old";
        JoinPath(out, c.folder, c.name);
        EXPECT_EQ(c.joined, out);
    }
    std::string out;
    // Gives a path of 600 + 1 + 9 = 610 characters, well past the 260 of MAX_PATH on Windows,
    // which must come back uncut.
    const std::string longFolder(600, 'f');
    JoinPath(out, longFolder, "sound.wav");
    EXPECT_EQ(longFolder + "\\sound.wav", out);
}

} // namespace
