// The sender layer against its table: each operation writes the table's messages, in the table's
// order, and nothing at all while the game is played on one machine alone.
#include "CompoundItem.h"
#include "TvkTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class SenderTableTest : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window = &ShowDemo(MakeWindow(std::make_unique<tvktest::TextSender>(texts)));
        Control& engine = window->Engine();
        for (int y = 3; y < engine.height - 2 && at.x < 0; ++y)
            for (int x = 2; x < engine.width - 2 && at.x < 0; ++x)
                if (engine.stacks(x, y).head)
                    at = HexPair{x, y};
        ASSERT_GE(at.x, 0);
        // The target lies above the occupied hex, which its side's enemy has spotted: the target's area
        // holds both kinds of state message.
        ASSERT_TRUE(engine.Adjacent(DirectionSet::Up, at.x, at.y, target.x, target.y));
        engine.spotted[0](at.x, at.y) = 1;
        engine.spotted[1](at.x, at.y) = 1;
        ASSERT_EQ(engine.SpottedState(at.x, at.y), 1);
        organisation = engine.TopCounter(at.x, at.y)->unit->parent;
        ASSERT_NE(organisation, nullptr);
    }
    // The first letters of the messages sent since the mark.
    std::string LettersSince(size_t mark) const {
        std::string letters;
        for (size_t i = mark; i < texts.size(); ++i)
            letters += texts[i].empty() ? '?' : texts[i][0];
        return letters;
    }
    // 'g' for the hex, then for each neighbour on the map, from Up clockwise, 'h' when it is spotted
    // and 'g' when not.
    std::string Area(HexPair hex) const {
        const Control& engine = window->Engine();
        std::string letters = "g";
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx = 0;
            int ny = 0;
            if (engine.Adjacent(d, hex.x, hex.y, nx, ny))
                letters += engine.SpottedState(nx, ny) == 1 ? 'h' : 'g';
        }
        return letters;
    }

    std::vector<std::string> texts;
    MainWindow* window = nullptr;
    HexPair at{-1, -1};
    HexPair target{-1, -1};
    const Item* organisation = nullptr;
};

TEST_F(SenderTableTest, EachOperationSendsItsMessagesInOrder) {
    MainWindow& w = *window;
    const Counter& firer = *w.Engine().TopCounter(at.x, at.y);
    List<int> first;
    ListAppend(first, 1);
    const std::vector<HexXY> two{{at.x, at.y}, {target.x, target.y}};
    struct Row {
        const char* operation;
        std::function<void()> act;
        std::string letters;
    };
    const Row rows[] = {
        {"ModemAirMission", [&] { w.ModemAirMission(target.x, target.y, 1, firer); }, "B"},
        {"ModemHexArea", [&] { w.ModemHexArea(target.x, target.y); }, Area(target)},
        {"ModemArrivals", [&] { w.ModemArrivals(first); }, "i"},
        {"ModemAssault", [&] { w.ModemAssault(target.x, target.y, true); }, "agggggggv"},
        {"ModemAttachments", [&] { w.ModemAttachments(0); }, "K"},
        {"ModemBomb", [&] { w.ModemBomb(target.x, target.y); }, "Eg"},
        {"ModemHexState", [&] { w.ModemHexState(at.x, at.y); }, "g"},
        {"ModemHexList", [&] { w.ModemHexList(two); }, "hh"},
        {"ModemCommandReport", [&] { w.ModemCommandReport("report"); }, "n"},
        {"ModemConditions", [&] { w.ModemConditions(); }, "D"},
        {"ModemDeleteOrder", [&] { w.ModemDeleteOrder(organisation); }, "I"},
        {"ModemFire", [&] { w.ModemFire(1, at.x, at.y, 64, target.x, target.y, 1); }, "f"},
        {"ModemFireResult", [&] { w.ModemFireResult(at.x, at.y, target.x, target.y); },
         "g" + Area(target) + "v"},
        {"ModemHexCommand", [&] { w.ModemHexCommand(at.x, at.y); }, "o"},
        {"ModemHexStateMarked", [&] { w.ModemHexStateMarked(at.x, at.y); }, "h"},
        {"ModemHexReport", [&] { w.ModemHexReport("report", at.x, at.y); }, "O"},
        {"ModemHexReportAll", [&] { w.ModemHexReportAll("report", at.x, at.y); }, "Ov"},
        {"ModemMine", [&] { w.ModemMine(at.x, at.y); }, "lg"},
        {"ModemMove", [&] { w.ModemMove(at.x, at.y, target.x, target.y); }, "x"},
        {"ModemOrder", [&] { w.ModemOrder(organisation, target.x, target.y, 0); }, "H"},
        {"ModemAdvance", [&] { w.ModemAdvance(); }, "p"},
        {"ModemRailDamage", [&] { w.ModemRailDamage(at.x, at.y); }, "oC"},
        {"ModemRelease", [&] { w.ModemRelease(first); }, "w"},
        {"ModemStrategy", [&] { w.ModemStrategy(1, 1); }, "N"},
        {"ModemSupplyVariation", [&] { w.ModemSupplyVariation(first); }, "L"},
        {"ModemWithdraw", [&] { w.ModemWithdraw(first); }, "M"},
    };
    for (const Row& row : rows) {
        const size_t mark = texts.size();
        row.act();
        EXPECT_EQ(LettersSince(mark), row.letters) << row.operation;
    }
    // Played on this machine alone, no operation sends anything.
    w.SetPlayMode(ModemMenu::NoMode);
    const size_t mark = texts.size();
    for (const Row& row : rows)
        row.act();
    EXPECT_EQ(LettersSince(mark), "");
    w.SetPlayMode(ModemMenu::RecordBattle);
    ListFreeAll(first);
}

// 'b' goes out only for an objective whose first value is negative.
TEST_F(SenderTableTest, AnObjectiveRecordIsSentOnlyWhenNegative) {
    Control& engine = window->Engine();
    HexPair objective{-1, -1};
    for (int y = 0; y < engine.height && objective.x < 0; ++y)
        for (int x = 0; x < engine.width && objective.x < 0; ++x)
            if (engine.objectives(x, y).type != ObjectiveNone)
                objective = HexPair{x, y};
    ASSERT_GE(objective.x, 0);
    for (const int value : {-1, 0, 5}) {
        engine.objectives(objective.x, objective.y).points = value;
        const size_t mark = texts.size();
        window->ModemHexRecord(objective.x, objective.y);
        EXPECT_EQ(LettersSince(mark), value < 0 ? "b" : "") << value;
    }
}

} // namespace
