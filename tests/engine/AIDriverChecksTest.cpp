// What follows the driver's actions: the demolition display shows a pending demolition once and only
// for a message hex on the map, and the part of a move the side to move may watch under the A/I's fog
// of war.
#include "AIDriver.h"
#include "EngineKit.h"
#include "Misc.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// Turns a demolition call into one line of text and ignores the driver's other calls. Callbacks
// not overridden here keep the base class's behaviour.
class DemolitionView : public AIDriverView {
public:
    void StepBegins() override {}
    void Busy(bool) override {}
    void Moved(const CharString&, const AIMoveStep&) override {}
    void Propose(int, const CharString&, HexPair, HexPair, int, bool) override {}
    void Carried(int, const CharString&, HexPair) override {}
    void StagesDone(int) override {}
    // A call with the phrase "Demolition Triggered", at (2,2), explosion (3,3) and sent true
    // becomes "Demolition Triggered 2,2 3,3 sent", the form the expected strings are written in.
    void Demolition(const char* phrase, HexPair at, HexPair explosion, bool sent) override {
        shown.push_back(std::string(phrase) + " " + std::to_string(at.x) + "," + std::to_string(at.y) + " " +
                        std::to_string(explosion.x) + "," + std::to_string(explosion.y) +
                        (sent ? " sent" : ""));
    }

    std::vector<std::string> shown;
};

class AIDriverChecksTest : public EngineFixture {
protected:
    void TearDown() override {
        // These two are globals that outlive the engine, so a pending demolition left here would
        // reach the next test.
        qx::_demolition = {-1, -1};
        qx::_demodesc.clear();
        EngineFixture::TearDown();
    }
    DemolitionView view;
};

TEST_F(AIDriverChecksTest, APendingDemolitionIsShownOnceAtItsHexOnTheMap) {
    AIDriver driver(*engine, view);
    struct Case {
        HexPoint at;
        const char* text;
        const char* shown; // "" none
        const char* left;
    };
    // In the first row the triggered line leaves the description and the line before it stays.
    // Column 999 is off the map, so that message is neither shown nor used up. "Bridge held" has a
    // valid hex but no demolition phrase.
    const Case cases[] = {
        {{2, 2},
         "Bridge wired\nDemolition Triggered at (2,2)",
         "Demolition Triggered 2,2 3,3 sent",
         "Bridge wired\n"},
        {{2, 1}, "Demolition not Triggered", "Demolition not Triggered 2,1 3,3 sent", ""},
        {{999, 2}, "Demolition Triggered", "", "Demolition Triggered"},
        {{2, 2}, "Bridge held", "", "Bridge held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        view.shown.clear();
        qx::_demolition = c.at;
        qx::_demodesc = c.text;
        EXPECT_FALSE(driver.CheckWired(HexPair{3, 3}));
        // The first call has taken the phrase out of the description, so this one must add nothing
        // to the view.
        driver.CheckWired(HexPair{3, 3});
        EXPECT_EQ(view.shown.size(), std::string(c.shown).empty() ? 0u : 1u) << "shown once";
        if (!view.shown.empty()) {
            EXPECT_EQ(view.shown[0], c.shown);
        }
        EXPECT_EQ(qx::_demodesc, c.left);
    }
}

TEST_F(AIDriverChecksTest, AMoveNotWatchedAtBothEndsShowsOnlyTheEndItSees) {
    AIDriver driver(*engine, view);
    // The fog flag belongs to the side that moves, but the spotting grid consulted is that of the
    // side watching it.
    const int watcher = OtherSide(engine->side);
    HexPositions path;
    // The path is (2,1), (2,2), (2,3), so the rows alone identify which of its hexes were shown.
    for (int y = 1; y <= 3; ++y)
        ListAppend(path, HexPair{2, y});
    struct Case {
        bool fog;
        bool seesFirst;
        bool seesLast;
        std::vector<int> shownRows;
    };
    // Without fog the whole path shows even if neither end is spotted. With fog, two seen ends
    // bring the middle hex along, one seen end shows just itself, and none gives an empty list.
    const Case cases[] = {
        {false, false, false, {1, 2, 3}}, {true, true, true, {1, 2, 3}}, {true, true, false, {1}},
        {true, false, true, {3}},         {true, false, false, {}},
    };
    for (const Case& c : cases) {
        engine->fogOfWar[engine->side] = c.fog;
        engine->spotted[watcher](2, 1) = c.seesFirst ? 1 : 0;
        engine->spotted[watcher](2, 3) = c.seesLast ? 1 : 0;
        HexPositions shown;
        driver.VisiblePath(path, shown);
        std::vector<int> rows;
        for (const ListNode<HexPair>* node = shown.head; node; node = node->next)
            rows.push_back(node->value.y);
        EXPECT_EQ(rows, c.shownRows) << c.fog << c.seesFirst << c.seesLast;
        ListFreeAll(shown);
    }
    engine->fogOfWar[engine->side] = false;
    // The lists are freed by hand, the shown part once for each case and the path after the last.
    ListFreeAll(path);
}

} // namespace
