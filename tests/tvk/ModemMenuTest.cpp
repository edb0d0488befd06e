// The multi-player layer: the play modes' answers, the action messages between two engines, the
// recording log read back and the pace of a replay.
#include "ModemMenu.h"

#include "AIMenuFixture.h"
#include "BattleStateSupport.h"
#include "CompoundItem.h"
#include "FakeSession.h"
#include "ManualClock.h"
#include "MapStatus.h"
#include "PhaseDialog.h"

#include <fstream>
#include <gtest/gtest.h>

using tvktest::AIMenuFixture;
using tvktest::FirstDifference;
using tvktest::NormalState;
using tvktest::WindowFixture;

class ModemMenuModes : public WindowFixture {};

TEST_F(ModemMenuModes, ModeSideAndEndDecideLocalControlAndTheStatusSuffix) {
    MainWindow& window = ShowDemo(MakeWindow());
    struct Case {
        int mode;
        int localSide;
        bool toMove; // the local side is the side to move
        bool ended;
        bool control;
        const char* suffix;
    };
    // Modes 0 and 4 keep the control and add no word about it, whichever side moves. Modes 1, 2, 3
    // and 5 give it to the side to move. The end of the battle takes it away in mode 3 but not in
    // mode 5, and in modes 0, 3 and 5 it shows " (Completed)".
    const Case cases[] = {
        {0, 0, false, false, true, ""},
        {0, 1, true, true, true, " (Completed)"},
        {4, 0, false, false, true, ""},
        {1, 0, true, false, true, " (Local Control)"},
        {1, 0, false, false, false, " (Remote Control)"},
        {2, 1, false, false, false, " (Remote Control)"},
        {5, 0, true, false, true, " (Local Control)"},
        {5, 1, false, false, false, " (Remote Control)"},
        {5, 0, true, true, true, " (Completed)"},
        {3, 0, true, false, true, " (Local Control)"},
        {3, 0, true, true, false, " (Completed)"},
        {3, 1, false, true, false, " (Completed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " side " + std::to_string(c.localSide));
        window.SetPlayMode(c.mode);
        const int toMove = window.Engine().side;
        // The local side is derived from the side the engine has to move, so the cases hold
        // whichever side that is.
        window.SetLocalSide(c.toMove ? toMove : OtherSide(toMove));
        // The window is shared by the cases, so Startup is needed to take back the end that an
        // earlier case has marked.
        if (c.ended)
            window.MarkCompleted();
        else
            window.Startup();
        EXPECT_EQ(window.IsLocalControl(), c.control);
        CharString status;
        window.GetStatusText(status);
        const std::string text = status.c_str();
        const std::string suffix = c.suffix;
        // The length is checked first, because the subtraction would wrap around for a text
        // shorter than the suffix.
        EXPECT_TRUE(text.size() >= suffix.size() &&
                    text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
            << text;
        // An empty suffix fits the end of every text, so the check above proves nothing for it.
        // Here no bracketed word may appear at all.
        if (suffix.empty()) {
            EXPECT_EQ(text.find(" ("), std::string::npos) << text;
        }
    }
    window.SetPlayMode(0);
}

// A key text is the network session's: read from a recording or a turn file it changes nothing.
TEST_F(ModemMenuModes, AKeyTextOutsideANetworkSessionLeavesTheKeyAsItWas) {
    MainWindow& window = ShowDemo(MakeWindow());
    for (const int mode :
         {ModemMenu::NoMode, ModemMenu::PlayByEmail, ModemMenu::RecordBattle, ModemMenu::HotSeat}) {
        SCOPED_TRACE(mode);
        window.SetPlayMode(mode);
        // Set again in each round, so every mode starts with a key that the text could have
        // replaced.
        window.SetKey("kept");
        window.Dispatch("kfrom a file");
        EXPECT_EQ(window.Key(), "kept");
    }
    window.SetPlayMode(ModemMenu::NetworkCaller);
    window.Dispatch("kfrom the host");
    // Everything behind the letter is the key, blanks included.
    EXPECT_EQ(window.Key(), "from the host");
    window.SetPlayMode(ModemMenu::NoMode);
}

// The assaulted hex is spotted for the side that is not moving, whichever side moves; the mover's
// spotting of it stays as it was.
TEST_F(ModemMenuModes, AnAssaultSpotsItsHexForTheSideNotMovingOnly) {
    MainWindow& window = ShowDemo(MakeWindow());
    Control& engine = window.Engine();
    const int x = 2;
    const int y = 3;
    for (const int mover : {0, 1}) {
        SCOPED_TRACE(mover);
        engine.side = mover;
        for (const int before : {0, 1}) {
            // The mover's own mark is tried with both values, so a reader that set or cleared it
            // would be caught by one of them. The other side's mark starts at 0 each time, so the
            // 1 has to come from the message.
            engine.spotted[mover](x, y) = before;
            engine.spotted[1 - mover](x, y) = 0;
            window.Dispatch("a" + std::to_string(x) + " " + std::to_string(y) + " 0");
            EXPECT_EQ(engine.spotted[1 - mover](x, y), 1);
            EXPECT_EQ(engine.spotted[mover](x, y), before);
        }
    }
}

// A command report names its side: only the machine that plays that side shows it.
TEST_F(ModemMenuModes, ACommandReportIsShownOnlyWhereItsSideIsTheLocalSide) {
    MainWindow& window = ShowDemo(MakeWindow());
    Control& engine = window.Engine();
    for (int side = 0; side < 2; ++side)
        engine.UnsetAI(side);
    window.SetPlayMode(ModemMenu::NetworkCaller);
    struct Case {
        int local;
        int reported;
        bool shown;
    };
    for (const Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 1, true}, Case{1, 0, false}}) {
        SCOPED_TRACE("local side " + std::to_string(c.local) + ", report for side " +
                     std::to_string(c.reported));
        window.SetLocalSide(c.local);
        // A known text goes in first. If the report is not for this side, the same text must still
        // be there, which also tells a skipped report from one that emptied the dialog.
        window.Phases()->SetText("an earlier report");
        const std::string report = "report for side " + std::to_string(c.reported);
        // The text starts with the side's number and a blank, and the report is what follows: "1
        // report for side 1" shows "report for side 1" on the machine that plays side 1.
        window.ReadCommandReport(std::to_string(c.reported) + " " + report);
        EXPECT_EQ(std::string(window.Phases()->Text().c_str()), c.shown ? report : "an earlier report");
    }
    window.SetPlayMode(ModemMenu::NoMode);
}

// A recording made while the A/I hides side 0 is watched from side 1; otherwise from side 0.
TEST_F(ModemMenuModes, RecordWatchesFromSideOneOnlyWhileTheAIHidesSideZero) {
    MainWindow& window = ShowDemo(MakeWindow());
    Control& engine = window.Engine();
    struct Case {
        bool fog0;
        bool fog1;
        int local;
    };
    // The fog of side 0 decides alone: with it the local side is 1, without it 0, and the fog of
    // side 1 makes no difference either way.
    for (const Case c :
         {Case{true, false, 1}, Case{false, false, 0}, Case{false, true, 0}, Case{true, true, 1}}) {
        SCOPED_TRACE("fog of war " + std::to_string(c.fog0) + std::to_string(c.fog1));
        window.SetPlayMode(ModemMenu::NoMode);
        engine.SetFogOfWar(0, c.fog0);
        engine.SetFogOfWar(1, c.fog1);
        // The window starts on the wrong side in each case, so the right one must have been set by
        // the record command.
        window.SetLocalSide(1 - c.local);
        // The file dialog runs inside the command, so its answer has to be waiting beforehand.
        ui.AnswerFile(home + "/record.btr");
        window.OnModemRecord();
        ASSERT_EQ(window.PlayMode(), ModemMenu::RecordBattle);
        EXPECT_EQ(window.LocalSide(), c.local);
    }
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(ModemMenuModes, LeavingAModeAsksOnlyWhereTheBattleCanBeLost) {
    MainWindow& window = ShowDemo(MakeWindow());
    window.SetModified(true);
    // Recording closes without a question.
    window.SetPlayMode(ModemMenu::RecordBattle);
    EXPECT_TRUE(window.CanLeaveMode());
    EXPECT_EQ(window.PlayMode(), ModemMenu::NoMode);
    EXPECT_TRUE(ui.Questions().empty());
    // A caller never has a battle to save: no question, and its commands never mark it changed.
    window.SetPlayMode(ModemMenu::NetworkCaller);
    // The qualified call goes to the base class and clears the flag directly. The next line uses
    // the window's own SetModified, which must leave the flag clear for a caller.
    window.XCWindow::SetModified(false);
    window.SetModified(true);
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(window.CanClose());
    EXPECT_TRUE(ui.Questions().empty());
    window.SetPlayMode(ModemMenu::HotSeat);
    window.SetModified(true);
    // Cancel means that the mode is not left, so CanLeaveMode is false and HotSeat stays. The
    // question counted below is the first of the whole test.
    ui.AnswerBox(IDCANCEL);
    EXPECT_FALSE(window.CanLeaveMode());
    EXPECT_EQ(window.PlayMode(), ModemMenu::HotSeat);
    EXPECT_EQ(ui.Questions().size(), 1u);
    window.SetPlayMode(ModemMenu::NoMode);
}

// A replay open takes the control away in every mode; the status suffix stays the mode's.
TEST_F(ModemMenuModes, AnOpenReplayLeavesNoLocalControl) {
    MainWindow& window = ShowDemo(MakeWindow());
    const std::string path = home + "/empty.btr";
    test_support::WriteText(path, "");
    for (const int mode : {0, 4, 5}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        window.SetPlayMode(mode);
        // The local side is the side to move, so these modes would have the control. Losing it can
        // only come from the open replay.
        window.SetLocalSide(window.Engine().side);
        window.ModemReplay(path);
        // The test drives the replay by hand. With the timer gone, the empty file is not read
        // until ReplayTimeout is called below, which finds nothing and ends the replay.
        window.KillTimer(ModemMenu::ReplayTimer);
        EXPECT_TRUE(window.IsReplaying());
        EXPECT_FALSE(window.IsLocalControl());
        CharString status;
        window.GetStatusText(status);
        EXPECT_EQ(std::string(status.c_str()).find(" (Local Control)") != std::string::npos, mode == 5);
        window.ReplayTimeout(); // the end of the file ends the replay
        EXPECT_FALSE(window.IsReplaying());
        EXPECT_TRUE(window.IsLocalControl());
    }
    window.SetPlayMode(0);
}

// Which modes ask before they are left with a changed battle; Cancel keeps the mode.
TEST_F(ModemMenuModes, CanLeaveModeAsksByMode) {
    MainWindow& window = ShowDemo(MakeWindow());
    struct Case {
        int mode;
        bool asks;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {4, false}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        window.SetPlayMode(c.mode);
        // Set through the base class, because the window's own SetModified does not mark the
        // battle changed in every mode.
        window.XCWindow::SetModified(true);
        const size_t asked = ui.Questions().size();
        if (c.asks)
            ui.AnswerBox(IDCANCEL);
        EXPECT_EQ(window.CanLeaveMode(), !c.asks);
        EXPECT_EQ(ui.Questions().size(), asked + (c.asks ? 1 : 0));
        // A mode that asks is kept, because the answer was Cancel. One that does not ask is left
        // for mode 0. Mode 0 itself is 0 in both outcomes.
        EXPECT_EQ(window.PlayMode(), c.asks || c.mode == 0 ? c.mode : 0);
    }
    window.XCWindow::SetModified(false);
    window.SetPlayMode(0);
}

TEST_F(ModemMenuModes, ModeMenuMarksOneModeAndScrollToEnemyOnAFreshStart) {
    MainWindow& window = ShowDemo(MakeWindow());
    window.SetPlayMode(ModemMenu::RecordBattle);
    qx::CommandRouter& router = window.Commands();
    for (const int id : {1201, 1202, 1203, 1204, 1205}) {
        // An action takes over its check mark and other state in Update, so this has to run before
        // the action is looked at.
        router.Update(id);
        EXPECT_EQ(router.Action(id)->isChecked(), id == 1205) << id;
    }
    // The toggle is on without being touched, and executing the command once turns it off.
    router.Update(1212);
    EXPECT_TRUE(router.Action(1212)->isChecked());
    router.Execute(1212);
    EXPECT_FALSE(window.ScrollToEnemy());
    // Only the modes and the scroll toggle carry a check box; the other commands are plain, so the menu
    // shows no empty box beside them.
    for (const int id : {1201, 1202, 1203, 1204, 1205, 1212, 1206, 1207, 1208, 1209, 1210, 1211, 1809, 1810,
                         1811, 1812, 1821}) {
        router.Update(id);
        // Ids up to 1205 are the five modes and 1212 is the toggle; for the remaining commands in
        // the list the expected value is false.
        EXPECT_EQ(router.Action(id)->isCheckable(), id <= 1205 || id == 1212) << id;
    }
    window.SetPlayMode(ModemMenu::NoMode);
}

// ---- The messages between two engines ----

class ModemMenuMessages : public WindowFixture {
protected:
    // Builds two windows on the demo: what the writer sends is gathered in texts, and the reader
    // gets it only when a test passes it on. The additions below are made to the writer's battle
    // before it is copied, so that the reader has them too.
    void SetUp() override {
        WindowFixture::SetUp();
        writer = &ShowDemo(MakeWindow(std::make_unique<tvktest::TextSender>(texts)));
        reader = &ShowDemo(MakeWindow());
        reader->SetPlayMode(ModemMenu::NoMode);
        // The demo has no air unit, strategy or pending supply variation: a copy of a map counter flies, and
        // a decision point holds the first scheduled group, and a rail capacity changes.
        Control& a = writer->Engine();
        // Both conditions end the loops once the list has an entry, so a single counter is copied
        // and the air unit's position in the list is 1.
        for (int y = 0; y < a.height && !a.airUnits.head; ++y)
            for (int x = 0; x < a.width && !a.airUnits.head; ++x)
                if (a.stacks(x, y).head)
                    ListAppend(a.airUnits, a.stacks(x, y).head->value);
        tvktest::AddFlankDecision(a, a.side);
        ListAppend(a.supplyVariations, tvktest::RailCapacityVariation());
        // Both ends start from the same battle, as after a full state.
        std::stringstream battle;
        // Writing and reading gives the reader items of its own. The two battles share no
        // pointers, so messages can name a unit only by its id or its position in a list.
        writer->Engine().Write(battle);
        ASSERT_TRUE(reader->Engine().Read(battle));
    }
    // The texts the writer sent since the mark, each read on the reader; false when one was refused.
    bool Deliver(size_t from) {
        // Reads the texts in the order they were sent. A refused one does not end the loop, so
        // each refusal is reported with the start of its text, and the result is true only if none
        // was refused.
        bool all = true;
        for (size_t i = from; i < texts.size(); ++i) {
            const bool read = ReadOne(texts[i]);
            EXPECT_TRUE(read) << texts[i].substr(0, 60);
            all = read && all;
        }
        return all;
    }
    // Cuts off the letter and calls the reader's method for it. The text must hold at least the
    // letter, since substr(1) throws on an empty string. A true result proves little for letters
    // whose reader returns nothing, or for those that go through Dispatch; there the battles have
    // to be compared.
    bool ReadOne(const std::string& text) {
        const std::string rest = text.substr(1);
        switch (text[0]) {
        case 'g':
            return reader->ReadHexState(rest);
        case 'h':
            return reader->ReadHexStateMarked(rest);
        case 'o':
            return reader->ReadHexCommand(rest);
        case 'x':
            return reader->ReadMove(rest);
        case 'v':
            return reader->ReadSideState(rest);
        case 'G':
            return reader->ReadRemoved(rest);
        case 'F':
            return reader->ReadRestored(rest);
        case 'J':
            return reader->ReadUnitRecord(rest);
        case 'B':
            return reader->ReadAirMission(rest);
        case 'i':
            return reader->ReadArrival(rest);
        case 'r':
            return reader->ReadReinforce(rest);
        case 'w':
            return reader->ReadRelease(rest);
        case 'M':
            return reader->ReadWithdraw(rest);
        case 'b':
            return reader->ReadHexRecord(rest);
        case 'L':
            return reader->ReadSupplyVariation(rest);
        case 'K':
            reader->ReadAttachments(rest);
            return true;
        case 'N':
            reader->ReadStrategy(rest);
            return true;
        case 'H':
            reader->ReadOrder(rest);
            return true;
        case 'I':
            reader->ReadDeleteOrder(rest);
            return true;
        default:
            reader->Dispatch(text);
            return true;
        }
    }
    // Grows through the whole test. A test notes its size before it acts and passes on what came
    // after that mark.
    std::vector<std::string> texts;
    MainWindow* writer = nullptr;
    MainWindow* reader = nullptr;
};

TEST_F(ModemMenuMessages, EachLetterWrittenOnOneEngineGivesTheOtherTheSameBattle) {
    Control& a = writer->Engine();
    HexPair occupied{-1, -1};
    for (int y = 0; y < a.height && occupied.x < 0; ++y)
        for (int x = 0; x < a.width && occupied.x < 0; ++x)
            if (a.stacks(x, y).head)
                occupied = HexPair{x, y};
    ASSERT_GE(occupied.x, 0);
    // The neighbour to the right, or to the left in the last column: with a width of 10, x 4 gives
    // 5 and x 9 gives 8.
    HexPair empty{occupied.x + 1 < a.width ? occupied.x + 1 : occupied.x - 1, occupied.y};
    ASSERT_EQ(a.stacks(empty.x, empty.y).head, nullptr);

    struct Row {
        const char* name;
        std::function<void()> act;
    };
    // Each row changes the writer's battle directly and then has the message written, so the
    // reader can learn of the change from the text alone. The rows run one after another on the
    // same two battles and their changes add up.
    const Row rows[] = {
        {"g",
         [&] {
             a.SetHexFlag(occupied.x, occupied.y, HexTrench);
             writer->ModemHexState(occupied.x, occupied.y);
         }},
        {"h",
         [&] {
             a.spotted[0](empty.x, empty.y) = 1;
             writer->ModemHexStateMarked(empty.x, empty.y);
         }},
        {"o",
         [&] {
             // Turns the first counter of the hex, so this row has to come before the move, which
             // takes the contents of the hex away.
             a.stacks(occupied.x, occupied.y).head->value.TurnClockwise();
             writer->ModemHexCommand(occupied.x, occupied.y);
         }},
        {"x",
         [&] {
             a.SwapHexContents(occupied.x, occupied.y, a.stacks(empty.x, empty.y),
                               a.objectives(occupied.x, occupied.y).nation, 0);
             writer->ModemMove(occupied.x, occupied.y, empty.x, empty.y);
         }},
        {"v",
         [&] {
             a.losses[0] += 3;
             writer->SendSideState();
         }},
        {"D",
         [&] {
             a.condition = ConditionMud;
             a.visibility = 4;
             writer->ModemConditions();
         }},
        {"D in a storm",
         [&] {
             // The storm is added to the mud and the visibility of 4 from the row before, so the
             // conditions are written a second time with a ground flag set.
             a.groundFlags |= GroundStorm;
             writer->ModemConditions();
         }},
        {"C",
         [&] {
             a.SetHexFlag(empty.x, empty.y, HexRailCut);
             writer->ModemRailDamage(empty.x, empty.y);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t mark = texts.size();
        row.act();
        ASSERT_GT(texts.size(), mark);
        EXPECT_TRUE(Deliver(mark));
        // Compares the whole battle and not just the hex that was touched. The two were alike
        // after the row before, so a difference found here belongs to this row.
        const std::string diff = FirstDifference(NormalState(a), NormalState(reader->Engine()));
        EXPECT_TRUE(diff.empty()) << diff;
    }
}

namespace {

// The battle with the A/I's orders as a message names them (organisation, destination, flags); their
// boxes are each engine's own working.
std::string BattleState(Control& engine) {
    // Adds a line for each order of both sides to the normal state, in list order; an order
    // without an organisation is written with -1.
    std::ostringstream out;
    out << NormalState(engine);
    for (const OrderSet& side : engine.orders)
        for (const ListNode<Order>* node = side.head; node; node = node->next)
            out << "order " << (node->value.organisation ? node->value.organisation->id : -1) << ' '
                << node->value.destination.x << ' ' << node->value.destination.y << ' '
                << node->value.FlagText().c_str() << '\n';
    return out.str();
}

// The text with its field at the index (counted from 0, blank-separated) replaced.
std::string WithField(const std::string& text, size_t index, const std::string& value) {
    // Walks past one blank for each field to skip, so the text must have that many. WithField("1 1
    // 1 57", 2, "0") gives "1 1 0 57".
    size_t start = 0;
    for (size_t i = 0; i < index; ++i)
        start = text.find(' ', start) + 1;
    const size_t end = text.find_first_of(" \n", start);
    // The field ends at a blank or at a line break, whichever comes first, so the further lines of
    // a longer message stay as they are.
    return text.substr(0, start) + value + (end == std::string::npos ? "" : text.substr(end));
}

} // namespace

// The scheduled, list and order letters: each written on A and read on B leaves both battles alike;
// its bad variants (a position 0, -1 or past the end, a side 2, an unknown unit, a missing field, a
// truncated line) leave B as it was, refused where the reader answers.
TEST_F(ModemMenuMessages, EachListLetterWrittenOnOneEngineGivesTheOtherTheSameBattle) {
    Control& a = writer->Engine();
    Control& b = reader->Engine();
    // The rows below take the head of these lists without looking, so an empty one has to end the
    // test here.
    ASSERT_TRUE(a.airUnits.head);
    ASSERT_TRUE(a.scheduled.head);
    ASSERT_TRUE(a.releases.head);
    ASSERT_TRUE(a.withdrawals.head);
    ASSERT_TRUE(a.supplyVariations.head);
    ASSERT_TRUE(a.strategies.head);
    ASSERT_EQ(FirstDifference(BattleState(a), BattleState(b)), "");
    const int side = a.side;
    const std::string unknown = "999999";
    // The newest text without its letter. It is called while the bad variants are made, after the
    // row has acted, so it is that row's own message.
    auto last = [&]() { return texts.back().substr(1); };
    // Counts from 1, as the messages do. If the side's first group is second in the list, the
    // result is 2. Without such a group the count runs one past the end and the check below fails.
    int scheduledAt = 1;
    for (const ListNode<Scheduled>* node = a.scheduled.head; node && node->value.Side() != side;
         node = node->next)
        ++scheduledAt;
    ASSERT_LE(scheduledAt, ListCount(a.scheduled)) << "a group of the side to move is scheduled";
    HexPair objective{-1, -1};
    for (int y = 0; y < a.height && objective.x < 0; ++y)
        for (int x = 0; x < a.width && objective.x < 0; ++x)
            if (a.objectives(x, y).type != ObjectiveNone)
                objective = HexPair{x, y};
    ASSERT_GE(objective.x, 0);
    // The counter on the objective is preferred. If that hex has none, the loops take the first
    // counter on the map and note its hex in at.
    const Counter* onMap = a.TopCounter(objective.x, objective.y);
    HexPair at{-1, -1};
    for (int y = 0; y < a.height && !onMap; ++y)
        for (int x = 0; x < a.width && !onMap; ++x)
            if ((onMap = a.TopCounter(x, y)))
                at = HexPair{x, y};
    // Still negative means that the loops had nothing to do, because the counter stands on the
    // objective itself.
    if (at.x < 0)
        at = objective;
    ASSERT_NE(onMap, nullptr);
    Item* organisation = onMap->unit->parent;
    // The id is kept apart from the counter, because the 'G' row takes the counter off the map and
    // the 'K' row still needs a number that names a unit.
    const int onMapId = onMap->unit->id;
    ASSERT_NE(organisation, nullptr);

    struct Row {
        const char* name;
        std::function<void()> act;
        std::function<std::vector<std::string>()> bad; // from the good text, before B reads it
        // Where this is false the reader returns nothing, so a bad text is judged by the unchanged
        // battle alone.
        bool answers = true;                           // the reader returns whether it applied
    };
    // The order of the rows matters in places: 'F' restores the unit that 'G' has eliminated, and
    // 'I' deletes the order that 'H' has given.
    const Row rows[] = {
        {"B",
         [&] {
             a.airUnits.head->value.fatigue += 2;
             writer->ModemAirMission(1, 1, 1, a.airUnits.head->value);
         },
         [&] {
             const std::string t = last();
             // The third field is the air unit's position and the fourth its id. There is one air
             // unit, so 0, -1 and 2 all miss the list. With the position right and the id unknown,
             // the text must be refused as well.
             return std::vector<std::string>{"B" + WithField(t, 2, "0"),
                                             "B" + WithField(t, 2, "-1"),
                                             "B" + WithField(t, 2, "2"),
                                             "B" + WithField(t, 3, unknown),
                                             "B1 1",
                                             "B" + t.substr(0, t.size() / 2)};
         }},
        {"J",
         [&] {
             a.airUnits.head->value.strength -= 1;
             List<int> positions;
             ListAppend(positions, 1);
             writer->ModemUnitRecord(positions);
             ListFreeAll(positions);
         },
         [&] {
             const std::string t = last();
             // Here the position is the first field and the id the second, and again position 2
             // lies past the single air unit.
             return std::vector<std::string>{"J" + WithField(t, 0, "0"),
                                             "J" + WithField(t, 0, "-1"),
                                             "J" + WithField(t, 0, "2"),
                                             "J" + WithField(t, 1, unknown),
                                             "J1",
                                             "J" + t.substr(0, t.size() / 2)};
         }},
        {"G",
         [&] {
             // Eliminating changes both the hex and the list of eliminated units, so two messages
             // are needed to bring the reader level. The one for the list goes last, because the
             // bad variants are made from the newest text.
             a.EliminateCounter(at.x, at.y, *onMap);
             writer->ModemHexState(at.x, at.y);
             writer->SendRemoved();
         },
         [&] {
             const std::string t = last();
             return std::vector<std::string>{"G" + WithField(t, 0, unknown), "G",
                                             "G" + t.substr(0, t.size() / 2)};
         }},
        {"F",
         [&] {
             // The unit is dropped from the writer's list and the message names position 1, where
             // the reader still has it.
             ListRemove(a.eliminated, ListNodeAt(a.eliminated, 1));
             List<int> positions;
             ListAppend(positions, 1);
             writer->ModemRestored(positions);
             ListFreeAll(positions);
         },
         [] {
             return std::vector<std::string>{"F0", "F-1", "F"};
         }},
        {"i",
         [&] {
             // The group is applied on the writer first, but the position sent is the one it had
             // before. That is the place where the reader, which has not applied it yet, will find
             // it.
             a.ApplyScheduledGroup(ListNodeAt(a.scheduled, scheduledAt));
             List<int> positions;
             ListAppend(positions, scheduledAt);
             writer->ModemArrivals(positions);
             ListFreeAll(positions);
         },
         [] {
             return std::vector<std::string>{"i0", "i-1", "i"};
         }},
        {"r",
         [&] {
             List<Reinforce>& groups = a.ReinforcementList(-1);
             // The count is taken before the removal, so it is the last group's position in the
             // reader's list, which still has the group.
             const int position = ListCount(groups);
             ListRemove(groups, ListNodeAt(groups, position));
             writer->ModemReinforce(position);
         },
         [&] {
             // The reader's own count plus one is the first position past its end.
             return std::vector<std::string>{
                 "r0", "r-1", "r" + std::to_string(ListCount(b.ReinforcementList(-1)) + 1), "r"};
         }},
        {"w",
         [&] {
             ListRemove(a.releases, a.releases.head);
             List<int> positions;
             ListAppend(positions, 1);
             writer->ModemRelease(positions);
             ListFreeAll(positions);
         },
         [] {
             return std::vector<std::string>{"w0", "w-1", "w"};
         }},
        {"M",
         [&] {
             ListRemove(a.withdrawals, a.withdrawals.head);
             List<int> positions;
             ListAppend(positions, 1);
             writer->ModemWithdraw(positions);
             ListFreeAll(positions);
         },
         [] {
             return std::vector<std::string>{"M0", "M-1", "M"};
         }},
        {"L",
         [&] {
             a.ApplySupplyVariation(a.supplyVariations.head);
             List<int> positions;
             ListAppend(positions, 1);
             writer->ModemSupplyVariation(positions);
             ListFreeAll(positions);
         },
         [&] {
             return std::vector<std::string>{"L0", "L-1",
                                             "L" + std::to_string(ListCount(b.supplyVariations) + 1), "L"};
         }},
        {"N",
         [&] {
             // The choice is carried out here in three steps: the operation is applied, the
             // prepared orders are renumbered and then set. The message holds only the two
             // positions, so the reader has to do the same work to end up alike.
             ListNode<Strategy>* strategy = a.strategies.head;
             a.ApplyStrategy(&strategy->value, &strategy->value.operations.head->value);
             a.RenumberPreOrders(1, 1);
             a.SetPreOrders(a.side);
             writer->ModemStrategy(1, 1);
         },
         [] {
             return std::vector<std::string>{"N0 1", "N-1 1", "N2 1", "N1", "N"};
         },
         false},
        {"K", [&] { writer->ModemAttachments(side); },
         [&] {
             const std::string s = std::to_string(side);
             // A side of 2 or -1, a count below 0, no count at all, an unknown unit, and a known
             // unit whose remaining fields are missing.
             return std::vector<std::string>{"K2 0",
                                             "K-1 0",
                                             "K" + s + " -1",
                                             "K" + s,
                                             "K" + s + " 1 " + unknown + " 1 2",
                                             "K" + s + " 1 " + std::to_string(onMapId)};
         },
         false},
        {"H",
         [&] {
             a.AddOrder(organisation, objective.x, objective.y, true);
             // Without this check the row could pass with no order on either engine, since two
             // empty lists are alike too.
             EXPECT_TRUE(a.orders[0].head || a.orders[1].head) << "the order stands on A";
             writer->ModemOrder(organisation, objective.x, objective.y, 1);
         },
         [&] {
             const std::string id = std::to_string(organisation->id);
             // The column a.width is one past the last, so the hex is off the map although the
             // organisation is known.
             return std::vector<std::string>{"H" + unknown + " 1 1 1",
                                             "H" + id + " " + std::to_string(a.width) + " 0 1",
                                             "H" + id + " 1 1", "H" + id};
         },
         false},
        {"I",
         [&] {
             // Takes back the order of the row above, so the reader must have read that one for
             // this message to have something to delete.
             a.DeleteOrder(organisation);
             writer->ModemDeleteOrder(organisation);
         },
         [] {
             return std::vector<std::string>{"I" + std::string("999999"), "I", "Ix"};
         },
         false},
        {"b",
         [&] {
             a.objectives(objective.x, objective.y).points = -7;
             writer->ModemHexRecord(objective.x, objective.y);
         },
         [&] {
             return std::vector<std::string>{"b" + std::to_string(a.width) + " 0 -7", "b-1 -1 -7",
                                             "b" + std::to_string(objective.x) + " " +
                                                 std::to_string(objective.y)};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t mark = texts.size();
        row.act();
        ASSERT_GT(texts.size(), mark);
        // The writer has already changed, but the reader has not, so this is the state the bad
        // texts must leave. The good message is read after them, which shows that they have not
        // spoiled the reader for it either.
        const std::string before = BattleState(b);
        for (const std::string& text : row.bad()) {
            SCOPED_TRACE(text.substr(0, 40));
            const bool read = ReadOne(text);
            if (row.answers) {
                EXPECT_FALSE(read);
            }
            EXPECT_EQ(FirstDifference(before, BattleState(b)), "");
        }
        // Delivers everything sent since the mark, which for 'G' is the hex and the removal.
        EXPECT_TRUE(Deliver(mark));
        EXPECT_EQ(FirstDifference(BattleState(a), BattleState(b)), "");
    }
}

TEST_F(ModemMenuMessages, BadMessagesAreRefusedAndLeaveTheBattleAsItWas) {
    Control& b = reader->Engine();
    const std::string before = NormalState(b);
    std::ostringstream state;
    // A good state of hex 1,1 is the raw material for the bad texts. Put behind the column b.width
    // it leaves the position as the one thing wrong, and cut in half it has a good position with
    // too little behind it.
    b.WriteHexState(state, 1, 1);
    const std::string s = state.str();
    const std::string offMap = std::to_string(b.width) + " 0 " + s;
    const std::string bad[] = {
        "g" + offMap,
        "g-1 -1 " + s,
        "g1 1",
        "g1 1 " + s.substr(0, s.size() / 2),
        "h" + offMap,
        "o" + offMap,
        "x1 1 " + s + "\n" + offMap, // the second hex off the map: the first stays
        "x1 1 " + s + "\n2 2 " + s.substr(0, 3),
        "x1 1 " + s, // no second line
        "G999999 0 0",
        "Gx",
        "J0",
        "J-1",
        "J99999",
        "B1 1 0",
        "B1 1 -1",
        "B1 1 99999",
        "r0",
        "r-1",
        "r99999",
        "L0",
        "L99999",
        "v",
        "vx",
        "D9 4 0 0",
        "D0 -1 0 0",
        "D0 4 7 0",
        "f1 2 3",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 40));
        ReadOne(text);
        // Each text is tried through the single reader and through Dispatch, and neither way may
        // touch the battle.
        reader->Dispatch(text);
        EXPECT_EQ(FirstDifference(before, NormalState(b)), "");
    }
    for (const char* text : {"G", "F0", "F-1", "w0", "w-1", "M0", "M-1", "i0", "i-1"}) {
        SCOPED_TRACE(text);
        ReadOne(text);
        EXPECT_EQ(FirstDifference(before, NormalState(b)), "");
    }
}

TEST_F(ModemMenuMessages, AnEliminatedUnitIsTakenOnceAndNeverFromTheMap) {
    Control& b = reader->Engine();
    const Counter* onMap = nullptr;
    for (int y = 0; y < b.height && !onMap; ++y)
        for (int x = 0; x < b.width && !onMap; ++x)
            onMap = b.TopCounter(x, y);
    ASSERT_NE(onMap, nullptr);
    std::ostringstream record;
    // The counter writes its own record, so the text is well formed and the refusal can only come
    // from the unit still being on the map.
    onMap->Write(record);
    EXPECT_FALSE(reader->ReadRemoved(record.str())) << "a unit on the map";
    // A copy, because eliminating takes the counter out of the stack that onMap points into. The
    // second record is written from it.
    Counter gone = *onMap;
    int x = 0;
    int y = 0;
    ASSERT_TRUE(b.FindUnitById(gone.unit, x, y));
    b.EliminateCounter(x, y, *onMap);
    const int count = ListCount(b.eliminated);
    std::ostringstream again;
    gone.Write(again);
    EXPECT_FALSE(reader->ReadRemoved(again.str())) << "a unit already eliminated";
    // The same count means that the refused record has not put the unit on the list a second time.
    EXPECT_EQ(ListCount(b.eliminated), count);
}

// The peer's phase message holds the inbound queue on a timer; nothing read behind it runs meanwhile.
TEST_F(ModemMenuMessages, APhaseMessageHoldsTheQueueOnATimerInsteadOfSleeping) {
    Control& b = reader->Engine();
    reader->SetPlayMode(ModemMenu::NetworkCaller);
    // The side to move is the other machine's, so the end of the phase is the peer's to announce.
    reader->SetLocalSide(OtherSide(b.side));
    writer->Engine().SetHexFlag(1, 1, HexTrench);
    const size_t mark = texts.size();
    writer->ModemHexState(1, 1);
    ASSERT_EQ(texts.size(), mark + 1);
    // OnReceive and not Dispatch, since it is the inbound queue that is tested. Reading 'p' starts
    // the hold timer, and the hex state received next has to wait behind it.
    reader->OnReceive("p");
    EXPECT_TRUE(reader->Timers().IsActive(ModemMenu::AdvanceHoldTimer));
    reader->OnReceive(texts.back());
    EXPECT_FALSE(b.HexFlag(1, 1, HexTrench)) << "held behind the phase message";
    // Stopped by hand, so the held text is not read later while the window is being taken down.
    reader->KillTimer(ModemMenu::AdvanceHoldTimer);
    reader->SetPlayMode(ModemMenu::NoMode);
}

TEST_F(ModemMenuMessages, APipeInATextIsWrittenAsAnExclamationMark) {
    writer->ModemHexReport("Bridge | blown", 2, 2);
    ASSERT_FALSE(texts.empty());
    // A bar ends a message in the recording, so one inside the text would cut it short when it is
    // read back.
    EXPECT_EQ(texts.back().find('|'), std::string::npos);
    EXPECT_NE(texts.back().find("Bridge ! blown"), std::string::npos);
}

// ---- Reading the recording log ----

class ModemMenuReplay : public AIMenuFixture {
protected:
    std::string WriteFile(const std::string& name, const std::string& content) {
        const std::string path = home + "/" + name;
        test_support::WriteText(path, content);
        return path;
    }
    // Reads the content as a replay and returns its messages. The timer is stopped so that it does
    // not take messages away from the loop, and text is emptied after each one so that nothing
    // carries over into the next.
    std::vector<std::string> ReadAll(MainWindow& window, const std::string& content) {
        window.ModemReplay(WriteFile("case.btr", content));
        window.KillTimer(ModemMenu::ReplayTimer);
        std::vector<std::string> read;
        std::string text;
        while (window.ReadReplayData(text)) {
            read.push_back(text);
            text.clear();
        }
        window.StopReplay();
        return read;
    }
    std::string OutputFolder() const {
        const std::filesystem::path path = QX_TEST_OUTPUT;
        std::filesystem::create_directories(path);
        return path.string();
    }
};

TEST_F(ModemMenuReplay, ReadReplayDataSplitsTheLogIntoMessages) {
    MainWindow& window = MakeWindow();
    const std::string big(25000, 'a');
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> messages;
    };
    // A message runs to its bar and may cover several lines. What follows the bar on the same line
    // is dropped, and so is a last message without a bar. A bar with nothing before it is still a
    // message, an empty one.
    const Case cases[] = {
        {"lines", "g1 2|\nh3 4|\n", {"g1 2", "h3 4"}},
        {"many lines in one", "s0\nline\nline|\n", {"s0\nline\nline"}},
        {"25000 characters", "m" + big + "|\n", {"m" + big}},
        {"text after the bar", "g1 2| junk\nh3 4|\n", {"g1 2", "h3 4"}},
        {"bar at the end without newline", "g1 2|\nh3 4|", {"g1 2", "h3 4"}},
        {"no final bar", "g1 2|\nh3 4", {"g1 2"}},
        {"empty message", "|\ng1 2|\n", {"", "g1 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(window, c.content), c.messages);
    }
    // A "|" inside a title is written as "!": the message reads back whole.
    const std::string path = home + "/title.btr";
    ASSERT_TRUE(window.OpenLogPath(path));
    window.LogMessage("O1 1 Bridge | blown");
    window.LogMessage("g1 2");
    // Closes the log, so that the file is complete before it is read again.
    window.CloseMode();
    EXPECT_EQ(ReadAll(window, test_support::ReadText(path)),
              (std::vector<std::string>{"O1 1 Bridge ! blown", "g1 2"}));
}

// On the manual clock: an animation's wait takes no real time, and the delays are the timer's alone.
TEST_F(ModemMenuReplay, ThePaceFollowsTheLetterAndTheReader) {
    test_support::ManualClock clock;
    MainWindow& window = DemoWindow();
    window.SetPlayMode(ModemMenu::NoMode);
    // Neither side is the A/I's here, so the pace is that of a battle between people.
    qx::_isai[0] = qx::_isai[1] = false;
    std::ostringstream state;
    window.Engine().WriteHexState(state, 1, 1);
    const std::string good = "1 1 " + state.str();
    struct Case {
        std::string text;
        int delay; // -1: the replay stops
    };
    // With the setting of 400 below, 'x', 'E' and 'l' wait 200, even where 'E' names a hex off the
    // map. A failed 'x', 'g' or 'F' stops the replay, while a bad 'D' lets it go on without a
    // wait.
    const Case cases[] = {
        {"x" + good + "\n" + good, 200},
        {"xoff", -1},
        {"E1 1", 200},
        {"E-5 -5", 200},
        {"l1 1", 200},
        {"g" + good, 0},
        {"g-1 -1", -1},
        {"h" + good, 0},
        {"D0 4 0 0", 0},
        {"Dbad", 0},
        {"Q", 0},
        {"7", 0},
        {"qx", 0},
        {"u1 1 name", 0},
        {"kkey", 0},
        {"F0", -1},
        {"w1", 0},
        {"N1 1", 0},
        {"n0 report", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        // The file holds one good message that is not read, so the replay is open and has
        // something left. The text of the case is handed to Dispatch directly.
        window.ModemReplay(WriteFile("pace.btr", "g" + good + "|\n"));
        // With the timer stopped, an interval found afterwards was set by reading the text.
        window.KillTimer(ModemMenu::ReplayTimer);
        qx::_delay_in_replay = 400;
        const int side = window.LocalSide();
        window.Dispatch(c.text);
        if (c.delay < 0) {
            EXPECT_FALSE(window.IsReplaying());
            // The interval is 0 both for a stopped replay and for one that goes on at once, so
            // IsReplaying is needed to tell the two apart.
            EXPECT_EQ(window.Timers().Interval(ModemMenu::ReplayTimer), 0);
        } else {
            EXPECT_TRUE(window.IsReplaying());
            EXPECT_EQ(window.Timers().Interval(ModemMenu::ReplayTimer), c.delay);
            EXPECT_EQ(ui.WaitCursorDepth(), c.delay > 0 ? 1 : 0) << "the wait cursor shows while it waits";
        }
        EXPECT_EQ(window.LocalSide(), side) << "a file never changes the side";
        // Puts back the timer, the replay and the global delay, since the next case uses the same
        // window. Stopping the replay also has to give back the wait cursor.
        window.KillTimer(ModemMenu::ReplayTimer);
        window.StopReplay();
        EXPECT_EQ(ui.WaitCursorDepth(), 0);
        qx::_delay_in_replay = 0;
    }
}

// A battle recorded while the A/I plays both sides, replayed in a fresh window, ends as it was: every
// change of a hex, a list or a side reached the log.
class ModemMenuBattleReplay : public ModemMenuReplay, public ::testing::WithParamInterface<bool> {};

TEST_P(ModemMenuBattleReplay, ARecordedBattleReplaysToTheSameEnd) {
    const bool onMap = GetParam();
    MainWindow& recorder = DemoWindow(nullptr, true);
    GameSettings::Instance().onmap.Set(onMap);
    // Each of the two runs has a file of its own, so they do not write over each other when they
    // run at the same time.
    const std::string path = OutputFolder() + (onMap ? "/ai-battle.btr" : "/ai-battle-dialogs.btr");
    recorder.SetPlayMode(ModemMenu::NoMode);
    ASSERT_TRUE(recorder.OpenLogPath(path));
    recorder.SetPlayMode(ModemMenu::RecordBattle);
    // The full battle goes into the log first. The viewer starts from a fresh window and has no
    // other source for the opening state.
    recorder.SendAll();
    Control& engine = recorder.Engine();
    // The whole battle: arrivals placed by the A/I, planned fire, new days' conditions, withdrawals.
    for (int phases = 0; phases < 400; ++phases) {
        // One round plays the A/I's part, if the side to move is its own, and then goes on to the
        // next phase. AdvanceNext returns false when there is no more to play. The limit of 400
        // rounds keeps a battle without an end from running on, and the check after the loop then
        // fails.
        if (engine.IsAIControlled(engine.side)) {
            AIMenu::aiPauseAfterOrders = true;
            recorder.RunAI();
            ASSERT_TRUE(RunChain(recorder));
            AIMenu::aiPauseAfterOrders = false;
        }
        if (!recorder.AdvanceNext(true))
            break;
    }
    EXPECT_TRUE(recorder.Completed()) << "the battle was played to its end";
    recorder.CloseMode();
    // The end state is kept as text, to be compared with the viewer's after the replay.
    const std::string recorded = NormalState(engine);

    MainWindow& viewer = ReplayedWindow(path);
    // If the replay were still open, the viewer's battle would be unfinished and the comparison
    // would say nothing.
    ASSERT_FALSE(viewer.IsReplaying()) << "the replay ended";
    const std::string diff = FirstDifference(recorded, NormalState(viewer.Engine()));
    EXPECT_TRUE(diff.empty()) << diff;
}

// One battle with the results on the map, one with the result dialogs; apart, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Results, ModemMenuBattleReplay, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Names the two runs by what they show, in place of the numbers gtest
                             // would give them.
                             return param.param ? "OnMap" : "Dialogs";
                         });

// In network play a message that does not apply is dropped: the battle stays as it was, a warning names
// the letter and the sender, and the status line points at Resync; a replay's error box never shows.
TEST_F(ModemMenuModes, AFailedReaderInNetworkPlayWarnsAndHintsAtResync) {
    MainWindow& window = ShowDemo(MakeWindow());
    auto link = std::make_unique<FakeSession>(2, false);
    link->names[1] = "Host";
    // A reference taken before the move, because link is empty once the window has the session.
    FakeSession& session = *link;
    window.SetPlayMode(ModemMenu::NetworkCaller);
    window.AttachSession(std::move(link));
    std::filesystem::create_directories(home + "/Logs");
    // The log goes to the fixture's own folder, so that the warnings can be read back from the
    // file.
    qx::SetLogPaths("", home + "/Logs/engine.log", "");
    const std::string before = NormalState(window.Engine());
    struct Case {
        std::string text;
        const char* logged; // empty: the reader took the message
    };
    // The texts are given to Dispatch by hand and not received from a member, so the warning names
    // the sender as unknown although the session knows player 1. The one good message is last,
    // because it may change the battle and the state taken above would no longer fit.
    const Case cases[] = {
        {"xoff", "message 'x' from unknown could not be applied"},
        {"g-1 -1", "message 'g' from unknown could not be applied"},
        {"F0", "message 'F' from unknown could not be applied"},
        {"s0\nnot a battle", "message 's' from unknown could not be applied"},
        {"D0 4 0 0", ""},
    };
    size_t seen = 0; // the log's length before the case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Empties the status line, so that a hint from the case before is not taken for this
        // one's.
        window.ShowMessage("");
        window.Dispatch(c.text);
        // Writes out what the log still holds back; without it the file could lack the newest
        // warning.
        qx::FlushLogFiles();
        const std::string whole = test_support::ReadText(home + "/Logs/engine.log");
        // The log grows from case to case. Cutting off what was there before leaves the lines of
        // this message, so a good message is not blamed for an earlier warning.
        const std::string log = whole.substr(seen);
        seen = whole.size();
        const std::string status = window.StatusBar()->PaneText(0).toStdString();
        if (*c.logged) {
            EXPECT_NE(log.find(std::string("WARNING")), std::string::npos) << log;
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
            EXPECT_NE(status.find("Resync with Remote"), std::string::npos) << status;
            EXPECT_EQ(NormalState(window.Engine()), before);
        } else {
            EXPECT_EQ(log.find("could not be applied"), std::string::npos) << log;
            EXPECT_EQ(status.find("Resync"), std::string::npos) << status;
        }
    }
    EXPECT_TRUE(ui.Questions().empty()) << "no replay error box in network play";
    // The caller gives a hint and no more: it does not send a request of its own to the host.
    EXPECT_TRUE(session.sent.empty());
    qx::CloseLogFiles();
    // The log paths belong to the whole program and not to this window, so they are reset for the
    // tests that follow.
    qx::SetLogPaths("", "", "");
    window.AttachSession(nullptr);
    window.SetPlayMode(ModemMenu::NoMode);
}
