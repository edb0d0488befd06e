/*
 * Follows the editor's options from the profile into a window and back. Values are put in the
 * profile before Start, which loads them, and resetting the window writes the changes, so results
 * are read only after the reset.
 */
#include "Draw.h"
#include "EditTestSupport.h"
#include "HexInfo.h"

#include <gtest/gtest.h>

namespace {

class SettingsTest : public edittest::WindowFixture {
protected:
    // A missing key gives -1, which differs from every value expected in these tests.
    int Option(const char* key) { return profile->GetInt("Options", key, -1); }
    bool Has(const char* key) { return profile->Has("Options", key); }
};

TEST_F(SettingsTest, AFirstStartTakesTheTitlesDefaults) {
    ASSERT_TRUE(IsWWI()) << "the demo title is of the First World War";
    profile->SetInt("Options", "prompt", 0);
    Start();
    const Draw& view = *window->View();
    EXPECT_EQ(view.ViewMode(), 1);
    EXPECT_TRUE(view.ShowsBlink());
    EXPECT_FALSE(view.ShowsHexOutlines());
    EXPECT_TRUE(view.ShowsContours());
    EXPECT_TRUE(view.DivisionalMarkingsOn());
    EXPECT_FALSE(view.ShowsNightShading());
    EXPECT_EQ(window->Panel()->Position(), 0);
    EXPECT_TRUE(ui.FileRequests().empty()) << "\"prompt\" off asks for no scenario";
}

TEST_F(SettingsTest, OnlyTheKeysChangedInThisRunAreWritten) {
    profile->SetInt("Options", "scrollingbuffer", 30);
    profile->SetInt("Options", "beep", 0);
    profile->SetInt("Options", "intro", 0);
    profile->SetInt("Options", "nightshading", 1);
    Start();
    window->View()->SetNightShading(true);
    EXPECT_EQ(window->ScrollingBuffer(), 30);
    window->Commands().Execute(1210); // Complete Toolbar
    window->Commands().Execute(1250); // Window Edge
    window->Commands().Execute(1403); // Hex Info Area > Top
    // Meanwhile the game changes settings of its own.
    profile->SetInt("Options", "beep", 1);
    profile->SetInt("Options", "blink", 0);
    // Beep was loaded as 0 and has since become 1 in the profile, so writing back every loaded
    // value here would undo it.
    window.reset();

    EXPECT_EQ(Option("complete"), 1);
    EXPECT_EQ(Option("auto"), 2);
    EXPECT_EQ(Option("info"), 2);
    EXPECT_EQ(Option("beep"), 1) << "the game's change survives";
    EXPECT_EQ(Option("blink"), 0) << "the game's change survives";
    EXPECT_EQ(Option("scrollingbuffer"), 30);
    EXPECT_EQ(Option("intro"), 0);
    // These keys had no entry before the start, and gaining one would show that an untouched
    // default had been written.
    for (const char* key :
         {"prompt", "smooth", "icons", "outlines", "contours", "initial", "last", "confirm", "highlight",
          "divisional", "altlabels", "labels", "counters", "altscroll", "wheel"})
        EXPECT_FALSE(Has(key)) << key << " was not changed";
}

TEST_F(SettingsTest, LastViewSavesTheViewAtExit) {
    Start();
    window->Commands().Execute(1301);
    Draw& view = *window->View();
    // The view changes after "last" is switched on, so the 4 expected in "initial" is the mode in
    // use at exit. The view reference ends with the window.
    view.SetViewModeAt(4, view.CurrentX(), view.CurrentY());
    window.reset();
    EXPECT_EQ(Option("last"), 1);
    EXPECT_EQ(Option("initial"), 4);

    Start();
    EXPECT_EQ(window->View()->ViewMode(), 4);
    // Choosing a fixed initial view also turns "last" off. Update refreshes an action's check mark
    // before it is read.
    window->Commands().Execute(1306); // 2D Magnified View as the initial view
    window->Commands().Update(1306);
    EXPECT_TRUE(window->Commands().Action(1306)->isChecked());
    window->Commands().Update(1301);
    EXPECT_FALSE(window->Commands().Action(1301)->isChecked());
    window.reset();
    EXPECT_EQ(Option("last"), 0);
    EXPECT_EQ(Option("initial"), 2);
}

// Each value moves to the nearest limit: 9 becomes 3, -3 becomes 0 and 7 becomes 2.
TEST_F(SettingsTest, ValuesOutsideTheirRangeAreHeldToIt) {
    profile->SetInt("Options", "info", 9);
    profile->SetInt("Options", "initial", -3);
    profile->SetInt("Options", "auto", 7);
    Start();
    EXPECT_EQ(window->Panel()->Position(), 3);
    EXPECT_EQ(window->View()->ViewMode(), 0);
    EXPECT_EQ(window->ScrollingType(), 2);
}

} // namespace
