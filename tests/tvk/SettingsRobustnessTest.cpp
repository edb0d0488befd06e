// Every setting of a hand-edited profile at the edges of the numbers: the window opens on the demo,
// draws, changes the A/I speeds and saves, and the values it keeps are within their ranges.
#include "ApplWindow.h"
#include "Draw.h"
#include "TvkTestSupport.h"

#include <climits>

namespace {

using tvktest::WindowFixture;

class SettingsRobustness : public WindowFixture {};

TEST_F(SettingsRobustness, EverySettingAtTheEdgesOfTheNumbersStillOpensAWindowThatPlays) {
    for (const int value : {INT_MIN, -1, INT_MAX}) {
        SCOPED_TRACE(value);
        std::string text = "[Options]\n";
        for (GameOptions::SerializedOptionBase* option : GameSettings::Instance().All())
            text += std::string(option->Name()) + "=" + std::to_string(value) + "\n";
        WriteProfile(text);
        MainWindow& window = ShowDemo(MakeWindow());
        window.View()->RedrawAll();
        // Slower and faster, for the A/I and the replay.
        for (const int command : {1812, 1816, 1820, 1810, 1814, 1818})
            window.Commands().Execute(command);
        EXPECT_GE(qx::_delay, 0);
        EXPECT_GE(qx::_delay_isai, 0);
        EXPECT_GE(qx::_delay_in_replay, 0);
        const GameSettings& s = GameSettings::Instance();
        EXPECT_GE(s.info.Get(), 0);
        EXPECT_LE(s.info.Get(), 3);
        EXPECT_GE(s.toolbarcategory.Get(), -1);
        EXPECT_LE(s.toolbarcategory.Get(), 6);
        windows.clear();
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace
