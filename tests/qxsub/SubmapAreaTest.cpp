// The game and the submap editor show one and the same part of the base map for a sub-map file, odd
// corner columns and odd widths included: the editor frames what the game will show, labels and all, and
// writes only rectangles the game reads the same way.
#include "QxsubTestSupport.h"

#include <QRect>
#include <gtest/gtest.h>

namespace {

class SubmapAreaTest : public qxsubtest::WindowFixture {};

TEST_F(SubmapAreaTest, TheGameShowsWhatTheEditorFramesAndTheEditorWritesWhatTheGameReadsAlike) {
    struct Case {
        int x, y, width, height;
        QRect framed;
    };
    const Case cases[] = {
        {10, 4, 40, 32, QRect(10, 4, 40, 32)}, // even corner and width: as written
        {11, 4, 40, 32, QRect(10, 4, 42, 32)}, // odd corner: the column left of it, to the same right edge
        {10, 4, 41, 32, QRect(10, 4, 42, 32)}, // odd width: one column more
        {11, 5, 41, 31, QRect(10, 5, 42, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.width));
        // A label two columns right of the file's corner, as the file places it.
        const std::string text = "0\nValcresse.map\n" + std::to_string(c.x) + " " + std::to_string(c.y) +
                                 " " + std::to_string(c.width) + " " + std::to_string(c.height) +
                                 "\n2.5 1.5 1 1 0 Probe\n";
        test_support::WriteText(HomePath("Scenarios/odd.map"), text);
        window.reset();
        Start("Scenarios/odd.map");
        ASSERT_EQ(window->Sub().baseName, "Valcresse.map") << ErrorLog();
        const QRect framed = window->View()->SubmapRect();
        EXPECT_EQ(framed, c.framed);
        EXPECT_EQ(QRect(window->Sub().x, window->Sub().y, window->Sub().width, window->Sub().height),
                  c.framed);

        const std::unique_ptr<Map> game = qxsubtest::GameMap(text);
        ASSERT_TRUE(game) << ErrorLog();
        EXPECT_EQ(game->width, framed.width());
        EXPECT_EQ(game->height, framed.height());
        const Map& base = window->Engine();
        for (const auto& [gx, gy] : {std::pair{0, 0}, std::pair{1, 3}, std::pair{framed.width() - 1, 7}})
            EXPECT_EQ(game->hexes(gx, gy).terrain, base.hexes(framed.x() + gx, framed.y() + gy).terrain)
                << gx << " " << gy;
        // The label stands on the same hex of the base map in both.
        EXPECT_TRUE(qxsubtest::SameLabels(
            qxsubtest::Sorted(game->labels),
            qxsubtest::ShownInside(base, framed.x(), framed.y(), framed.width(), framed.height())))
            << qxsubtest::Describe(qxsubtest::Sorted(game->labels));

        ui.AnswerFile(HomePath("Scenarios/again.map"));
        window->Commands().Execute(104);
        const std::string written = test_support::ReadText(HomePath("Scenarios/again.map"));
        const std::string header = "0\nValcresse.map\n" + std::to_string(c.framed.x()) + " " +
                                   std::to_string(c.framed.y()) + " " + std::to_string(c.framed.width()) +
                                   " " + std::to_string(c.framed.height()) + "\n";
        EXPECT_EQ(written.substr(0, header.size()), header);
        const std::unique_ptr<Map> reread = qxsubtest::GameMap(written);
        ASSERT_TRUE(reread);
        EXPECT_TRUE(
            qxsubtest::SameLabels(qxsubtest::Sorted(reread->labels), qxsubtest::Sorted(game->labels)));
    }
}

TEST_F(SubmapAreaTest, MovingTheCornersKeepsTheWidthEven) {
    StartOnDemoMap();
    window->Commands().Execute(501);
    Click(true, 11, 4);
    Click(false, 48, 35); // 39 columns from column 10: the game shows 40
    EXPECT_EQ(window->View()->SubmapRect(), QRect(10, 4, 40, 32));
    EXPECT_EQ(window->Sub().width % 2, 0);
}

} // namespace
