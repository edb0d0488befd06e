// What the map shows after a phase change: the new phase's picture, the same as a full redraw of it,
// whatever the ended phase left on the map; and the command report shown at a phase's start leaves the
// map where it was until the player chooses a line.
#include "AIMenuFixture.h"
#include "Draw.h"
#include "PhaseDialog.h"

#include <QFocusEvent>
#include <QListWidget>
#include <algorithm>
#include <vector>

namespace {

// The hex in the middle of the view.
HexPair CentreHex(const MainWindow& window) {
    const Draw& view = *window.View();
    HexPair hex{-1, -1};
    view.PixelToHex(view.ScrollPixelX() + view.viewport()->width() / 2,
                    view.ScrollPixelY() + view.viewport()->height() / 2, hex.x, hex.y);
    return hex;
}

class PhaseRedrawTest : public tvktest::LoggedAIMenuFixture {
protected:
    PhaseRedrawTest() : LoggedAIMenuFixture(false) {}

    MainWindow& Demo() {
        windows.clear();
        MainWindow& window = ShowDemo(MakeWindow());
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        qx::_isai[0] = qx::_isai[1] = false;
        // A blink tick between two pictures on a slow machine would flip the hot spot's outline.
        window.View()->SetBlink(false);
        return window;
    }

    // The map as the back buffer holds it and as the view shows it.
    static std::pair<QImage, QImage> Picture(MainWindow& window) {
        QApplication::processEvents();
        Draw& view = *window.View();
        return {view.BackBuffer()->copy(), view.viewport()->grab().toImage()};
    }

    // The pixels where a picture differs from a full redraw, leaving out those near a pixel where two
    // full redraws of the same state differ from each other: the texts drawn past a redrawn rectangle
    // fill in a little more each time, until their edges no longer change.
    static int Differences(const QImage& picture, const QImage& full, const QImage& again) {
        if (picture.size() != full.size())
            return picture.width() * picture.height();
        constexpr int Near = 3;
        std::vector<QPoint> unsteady;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (full.pixel(x, y) != again.pixel(x, y))
                    unsteady.emplace_back(x, y);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == full.pixel(x, y))
                    continue;
                const bool near = std::any_of(unsteady.begin(), unsteady.end(), [x, y](QPoint p) {
                    return std::abs(p.x() - x) <= Near && std::abs(p.y() - y) <= Near;
                });
                count += near ? 0 : 1;
            }
        return count;
    }

    // The picture after a full redraw of the same state.
    static std::pair<QImage, QImage> Redrawn(MainWindow& window) {
        window.View()->RedrawAll();
        return Picture(window);
    }
};

TEST_F(PhaseRedrawTest, ThePictureAfterAPhaseChangeEqualsAFullRedrawOfTheNewPhase) {
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> before;
        bool removed; // the phase change takes it off the map
    };
    const Case cases[] = {
        {"nothing on the map", [](MainWindow&) {}, false},
        {"a message on a hex",
         [](MainWindow& window) {
             const HexPair centre = CentreHex(window);
             window.View()->SetMessage("a message on the map", centre.x, centre.y);
         },
         true},
    };
    for (const Case& c : cases) {
        MainWindow& window = Demo();
        c.before(window);
        const auto shown = Picture(window);
        const int phase = window.Engine().phase;
        ASSERT_TRUE(window.Commands().Execute(202)) << c.name;
        ASSERT_NE(window.Engine().phase, phase) << c.name;
        const auto after = Picture(window);
        EXPECT_TRUE(window.View()->IsRedrawEnabled()) << c.name;
        const auto full = Redrawn(window);
        const auto again = Redrawn(window);
        EXPECT_EQ(Differences(after.first, full.first, again.first), 0) << c.name << ": the back buffer";
        EXPECT_EQ(Differences(after.second, full.second, again.second), 0) << c.name << ": the view";
        if (c.removed) {
            EXPECT_GT(Differences(shown.first, full.first, again.first), 0)
                << c.name << ": the case shows nothing";
        }
    }
}

TEST_F(PhaseRedrawTest, TheBattlesEndLeavesTheMapDrawnAndRedrawsOn) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    engine.lastTurn = engine.turn;
    for (int presses = 0; presses < 30 && !window.Completed(); ++presses)
        ASSERT_TRUE(window.Commands().Execute(202));
    ASSERT_TRUE(window.Completed());
    EXPECT_TRUE(window.View()->IsRedrawEnabled());
    const auto after = Picture(window);
    const auto full = Redrawn(window);
    EXPECT_EQ(Differences(after.first, full.first, Redrawn(window).first), 0);
}

TEST_F(PhaseRedrawTest, TheCommandReportMovesTheMapOnlyToALineThePlayerChooses) {
    MainWindow& window = Demo();
    Draw& view = *window.View();
    const Control& engine = window.Engine();
    window.SelectHex(1, 1, true);
    const int x = engine.width - 2;
    const int y = engine.height - 2;
    const std::string text =
        "Reinforcements arrive at (" + std::to_string(x) + "," + std::to_string(y) + ")\n";
    window.CommandReport(text.c_str(), engine.side);
    PhaseDialog& dialog = *window.Phases();
    ASSERT_TRUE(dialog.isVisible());
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dialog.List(), &focus);
    QApplication::processEvents();
    EXPECT_EQ(view.CurrentX(), 1);
    EXPECT_EQ(view.CurrentY(), 1);
    EXPECT_EQ(dialog.ChosenX(), -1);

    dialog.List()->setCurrentRow(0);
    EXPECT_EQ(view.CurrentX(), x);
    EXPECT_EQ(view.CurrentY(), y);
}

} // namespace
