// The Units menu on the demo battle: the schedule's rows, the placement of arrived groups with its
// refusals, demolitions and messages to the peer, releases and withdrawals, air availability, corps
// attachments, supply variations, deception units and strategies, driven by command id through the
// scripted dialogs.
#include "AddAttachDialog.h"
#include "AirAvailDialog.h"
#include "ArrivedDialog.h"
#include "CompoundItem.h"
#include "CorpsAttachDialog.h"
#include "CounterList.h"
#include "CounterListDialog.h"
#include "DeceptionDialog.h"
#include "Draw.h"
#include "EventPump.h"
#include "GameEvents.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "MapStatus.h"
#include "Random.h"
#include "ReinfDialogParts.h"
#include "ReleaseDialog.h"
#include "ScheduleDialog.h"
#include "StrategyDialog.h"
#include "SupplyVarDialog.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"
#include "UnitListDialog.h"
#include "ViewOperationDialog.h"
#include "ViewStrategyDialog.h"
#include "WithdrawDialog.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

namespace {

// Also records the reinforcement, corps-attachment and hex-list messages.
// The unit commands' messages as the recording sender keeps them, and the placement's: a group as
// "r position", attachments as "K side", a mine attack as "l x y", a run of spotted hexes as "h count".
class ReinfSender : public tvktest::RecordingSender {
public:
    // The base class and this one write to the same log, so their entries stand in it in the order
    // of sending. The log is held by reference and must outlive the sender.
    explicit ReinfSender(std::vector<std::string>& log) : RecordingSender(log), log_(log) {}
    void Write(const std::string& text) override {
        // An empty text counts as a message with the letter blank: it goes to the base class and
        // ends a run of hexes, as does a message with another letter than h, so that the next h
        // starts again at 1.
        const char letter = text.empty() ? ' ' : text[0];
        if (letter != 'h')
            marked_ = 0;
        if (letter == 'r' || letter == 'K' || letter == 'l') {
            // Just the leading numbers are kept, two for l and one for r and K: a text "l 5 7 3"
            // is logged as "l 5 7". Reading stops early when the text holds fewer numbers.
            std::istringstream in(text.substr(1));
            std::string line(1, letter);
            int value = 0;
            for (int n = letter == 'l' ? 2 : 1; n > 0 && in >> value; --n)
                line += " " + std::to_string(value);
            log_.push_back(line);
        } else if (letter == 'h') {
            // A further h takes the place of the run's last entry, so three in a row leave the
            // single line "h 3" and not three lines.
            if (marked_ > 0)
                log_.pop_back();
            log_.push_back("h " + std::to_string(++marked_));
        } else {
            RecordingSender::Write(text);
        }
    }

private:
    std::vector<std::string>& log_;
    int marked_ = 0;
};

// Every draw of the game's random source gives the value while it lives: 0.99 scatters no arrival and
// sets off every demolition whose chance is above it.
class FixedRandom : public Random {
public:
    explicit FixedRandom(double value) : value_(value) { GlobalRandom().Script(this); }
    // The destructor sets no script at all and does not bring back an earlier one, so two of these
    // objects must not live at the same time: the first to go would unhook the other.
    ~FixedRandom() override { GlobalRandom().Script(nullptr); }
    // A copy would, when it ended, take the script away from the object that is still in use.
    FixedRandom(const FixedRandom&) = delete;
    FixedRandom& operator=(const FixedRandom&) = delete;
    double Next() override { return value_; }

private:
    double value_;
};

// The texts are copied out because the tests look at them after the command has returned, when the
// dialog with its list may be gone.
std::vector<std::string> Rows(const QListWidget& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.count(); ++i)
        rows.push_back(list.item(i)->text().toStdString());
    return rows;
}

// Searching backwards from position 0 can match at the start alone, so the rest of the text is not
// scanned. An empty start matches any text.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// The length is compared first: without that, the unsigned subtraction would wrap round for a text
// shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whole entries are compared, so "r 1" does not count "r 12".
int CountOf(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// A test queues its dialog scripts first and then executes the command, since the dialog runs
// inside that call. A dialog opened from within a script takes the next script in the queue, so
// the outer one is queued before the inner one. What a script saw is copied into locals and
// checked after the command returns.
class ReinfMenuTest : public tvktest::WindowFixture {
protected:
    // The delays are globals. They are set to 0 after the base class's set-up, so that these
    // values are the ones in force when the test starts.
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
    }
    void TearDown() override {
        ClearHexMessage(true);
        tvktest::WindowFixture::TearDown();
    }

    // The window gets the sender that writes to sent. Neither sent nor the list of windows is
    // cleared here, so a test that calls this in a loop does it where its checks need it.
    MainWindow& Demo() {
        MainWindow& window = MakeWindow(std::make_unique<ReinfSender>(sent));
        ShowDemo(window);
        return window;
    }

    // The counters of the first scheduled group of the side, as one arrived group at the hex.
    static Reinforce GroupOf(Control& engine, int side, int x, int y, int counters, int scatter = 0) {
        // The counters come from the side's scheduled groups in list order, going on to the next
        // group when one is used up: of 5 asked for, with 3 in the first group, 2 come from the
        // second. A schedule with too few gives a smaller group. The schedule itself is just read.
        Reinforce group;
        for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next) {
            if (node->value.Side() != side)
                continue;
            for (const ListNode<Counter>* c = node->value.counters.head; c && counters > 0; c = c->next) {
                ListAppend(group.counters, c->value);
                --counters;
            }
        }
        group.arrival = HexPair{x, y};
        group.scatter = scatter;
        return group;
    }

    // An empty hex of the map, two hexes away from every unit, wired bridge and hex already used.
    static HexPair EmptyHex(const Control& engine, const std::vector<HexPair>& used = {}) {
        // Looks at the 25 places with offsets from -2 to 2 both ways, the hex itself included.
        // Places off the map do not count against it.
        const auto clearAt = [&](int x, int y) {
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (!engine.OnMap(nx, ny))
                        continue;
                    if (engine.stacks(nx, ny).head || engine.wiredBridges(nx, ny).Value() != 0)
                        return false;
                    for (const HexPair& hex : used)
                        if (hex.x == nx && hex.y == ny)
                            return false;
                }
            return true;
        };
        // Goes down the columns from (2,2) and takes the first clear hex, so the same state gives
        // the same hex. The border of two hexes leaves room on the map beside the result for a
        // unit to move to. A default HexPair comes back when no hex is clear.
        for (int x = 2; x < engine.width - 2; ++x)
            for (int y = 2; y < engine.height - 2; ++y)
                if (clearAt(x, y))
                    return HexPair{x, y};
        return HexPair{};
    }

    // Arrived groups of the side to move at distinct empty hexes.
    static void AddArrivals(Control& engine, int groups, int counters = 1) {
        // A group that waits in the reinforcements stands in no stack, so the map alone would give
        // the same hex again. The hexes already given out are passed on to keep the groups apart.
        std::vector<HexPair> used;
        for (int i = 0; i < groups; ++i) {
            used.push_back(EmptyHex(engine, used));
            ListAppend(engine.reinforcements[engine.side],
                       GroupOf(engine, engine.side, used.back().x, used.back().y, counters));
        }
    }

    // Plain pictures of the panel's terrain sections and of a nation's unit box: room for a few boxes.
    void WritePanelPictures() const {
        // Makes the directory first, since QImage::save does not create one. The ASSERT leaves the
        // lambda and not the test, which then goes on to the next picture with the failure
        // recorded.
        const auto write = [this](const std::string& relative, int w, int h) {
            std::filesystem::create_directories(std::filesystem::path(home + "/" + relative).parent_path());
            QImage picture(w, h, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            ASSERT_TRUE(picture.save(QString::fromStdString(home + "/" + relative), "BMP"));
        };
        write("Info/TerrainV.bmp", 188, 200);
        write("Info/TerrainH.bmp", 200, 125);
        write(std::string(NationKeyword(0)) + "/Unitbox.bmp", 360, 110);
    }

    // Runs the arrived-units dialog with the script.
    void ScriptArrived(std::function<int(ArrivedDialog&)> script) {
        // The cast to a reference throws if another kind of dialog comes up, so a script cannot
        // run on the wrong one. Scripts that place groups themselves return IDCANCEL, because
        // closing with IDOK places the selected row too.
        ui.AnswerDialog([script](QDialog& dialog) { return script(dynamic_cast<ArrivedDialog&>(dialog)); });
    }
};

// ---- The schedule ----

TEST_F(ReinfMenuTest, ScheduledRowsShowTheConditionalHexAndTheFogHidesTheOtherSidesChance) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    std::vector<std::string> rows;
    ui.AnswerDialog([&rows](QDialog& dialog) {
        rows = Rows(*dynamic_cast<ScheduleDialog&>(dialog).List());
        return IDOK;
    });
    ASSERT_TRUE(window.Commands().Execute(601));
    // No side is hidden yet, so the list has one row for each scheduled record.
    ASSERT_EQ(rows.size(), static_cast<size_t>(ListCount(engine.scheduled)));
    int brackets = 0;
    for (const std::string& row : rows)
        brackets += row.find("[12,8] ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(brackets, 1) << "only the conditional group has a second hex";
    // The second row shows its arrival hex (11,0) followed by the conditional one in square
    // brackets, while the first row must hold no bracket at all.
    EXPECT_NE(rows[1].find(" at (11,0) [12,8] "), std::string::npos) << rows[1];
    EXPECT_EQ(rows[0].find('['), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("(100%)"), std::string::npos) << rows[0];
    EXPECT_FALSE(StartsWith(rows[0], "* ")) << "not due yet";

    // Setting the hour is enough to make the first group due, with no turn played: the row of the
    // dialog opened next carries the star.
    engine.hour = 10; // the first groups were due at 08:00
    ui.AnswerDialog([&rows](QDialog& dialog) {
        rows = Rows(*dynamic_cast<ScheduleDialog&>(dialog).List());
        return IDOK;
    });
    window.Commands().Execute(601);
    EXPECT_TRUE(StartsWith(rows[0], "* 08:00 22 September 1914 (100%) at (0,20) ")) << rows[0];

    // With this flag set, the rows that stay name side 0 and show question marks for the chance.
    // The first record is asserted to be side 0's, so the loop below has at least one row to look
    // at.
    engine.fogOfWar[1] = true;
    const int side0 = engine.scheduled.head->value.Side();
    ASSERT_EQ(side0, 0);
    ui.AnswerDialog([&rows](QDialog& dialog) {
        rows = Rows(*dynamic_cast<ScheduleDialog&>(dialog).List());
        return IDOK;
    });
    window.Commands().Execute(601);
    for (const std::string& row : rows) {
        // The literal is split between the question marks because two of them followed by a
        // closing bracket form a trigraph, which older C++ modes turn into a square bracket.
        EXPECT_NE(row.find(" (?"
                           "?)"),
                  std::string::npos)
            << "side 1's chances are hidden from side 0: " << row;
        EXPECT_NE(row.find(SideName(0)), std::string::npos) << "side 1's groups are left out: " << row;
    }
    engine.fogOfWar[1] = false;
}

TEST_F(ReinfMenuTest, ScheduledSelectionScrollsAndDoubleClickListsTheListedRecordsUnits) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    engine.fogOfWar[0] = true; // the first records are side 0's
    // Side 0's records are hidden, so row 0 of the dialog is the first record of side 1 and not
    // the head of the list. A dialog that took the row number as an index into the schedule would
    // scroll to the wrong hex and list the wrong units.
    const Scheduled* firstShown = nullptr;
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node && !firstShown; node = node->next)
        if (node->value.Side() == 1)
            firstShown = &node->value;
    ASSERT_NE(firstShown, nullptr);
    std::vector<std::string> units;
    int noRowDialogs = -1;
    // The double click without a row comes first and is measured by the count of dialogs run,
    // which must not change. A dialog opened there would also use up the script that is queued for
    // the unit list.
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& schedule = dynamic_cast<ScheduleDialog&>(dialog);
        const int before = ui.DialogsRun();
        schedule.OnDoubleClick(); // no row selected: nothing opens
        noRowDialogs = ui.DialogsRun() - before;
        schedule.List()->setCurrentRow(0);
        schedule.OnDoubleClick();
        return IDOK;
    });
    ui.AnswerDialog([&units](QDialog& dialog) {
        units = Rows(*dynamic_cast<CounterListDialog&>(dialog).UnitList());
        return IDOK;
    });
    window.Commands().Execute(601);
    EXPECT_EQ(noRowDialogs, 0);
    // Choosing the row alone has scrolled the map to the record's arrival hex.
    EXPECT_EQ(window.View()->CurrentX(), firstShown->arrival.x);
    EXPECT_EQ(window.View()->CurrentY(), firstShown->arrival.y);
    ASSERT_EQ(units.size(), static_cast<size_t>(ListCount(firstShown->counters)));
    const Counter& first = firstShown->counters.head->value;
    // A unit's row starts with its name and its formation's, joined by a comma; what follows them
    // is left open.
    EXPECT_TRUE(
        StartsWith(units[0], std::string(first.unit->name.c_str()) + ", " + first.unit->parent->name.c_str()))
        << units[0];
    engine.fogOfWar[0] = false;
}

TEST_F(ReinfMenuTest, UnitListMarksTravelBeforeRail) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Works on a copy so that the flags can be changed without touching the engine's schedule. The
    // copy's nodes are freed by hand at the end of the test.
    List<Counter> counters;
    ListCopy(counters, engine.scheduled.head->value.counters);
    for (ListNode<Counter>* node = counters.head; node; node = node->next)
        node->value.flags &= ~static_cast<uint32_t>(CounterTravel | CounterRail);
    // The flags are cleared on all the counters above, so the marks come from here alone: the
    // first has both and must show (T), the second has rail and must show (R), and the third has
    // neither and must not end in a bracket. The group therefore needs at least three counters.
    counters.head->value.flags |= CounterTravel | CounterRail;
    counters.head->next->value.flags |= CounterRail;
    std::vector<std::string> rows;
    ui.AnswerDialog([&rows](QDialog& dialog) {
        rows = Rows(*dynamic_cast<CounterListDialog&>(dialog).UnitList());
        return IDOK;
    });
    // The dialog is made here and not by a command, so it is still there after DoModal and its
    // list can be asked for the first row's counter.
    CounterListDialog dialog(&window, engine, counters);
    dialog.DoModal();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(EndsWith(rows[0], " (T)")) << rows[0];
    EXPECT_TRUE(EndsWith(rows[1], " (R)")) << rows[1];
    EXPECT_FALSE(EndsWith(rows[2], ")")) << rows[2];
    EXPECT_EQ(dialog.UnitList()->ItemUnit(0)->flags & CounterTravel, static_cast<uint32_t>(CounterTravel));
    ListFreeAll(counters);
}

// ---- Arrivals ----

TEST_F(ReinfMenuTest, PlaceAllSendsEachGroupAsTheFirstAndClosesTheDialog) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Three groups of two counters: the second counter is what puts the dots at the end of a row.
    AddArrivals(engine, 3, 2);
    ASSERT_EQ(ListCount(engine.reinforcements[engine.side]), 3);
    std::vector<std::string> rows;
    bool open = true;
    ScriptArrived([&](ArrivedDialog& dialog) {
        rows = Rows(*dialog.List());
        // PlaceAll closes the dialog itself, so the script sees it hidden before it returns. The
        // IDCANCEL that follows no longer counts, and CheckArrived answers true.
        dialog.PlaceAll();
        open = dialog.isVisible();
        return IDCANCEL;
    });
    EXPECT_TRUE(window.CheckArrived()) << "the dialog was closed with OK";
    EXPECT_FALSE(open);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[0].find(", ..."), std::string::npos) << rows[0];
    // A placed group leaves the list and the next one moves up, so the position sent is 1 three
    // times and not 1, 2, 3.
    EXPECT_EQ(CountOf(sent, "r 1"), 3);
    EXPECT_EQ(engine.reinforcements[engine.side].head, nullptr);
    // Six counters in three groups give three x entries, one for a group and not one for a
    // counter.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& s) { return s[0] == 'x'; }), 3);
}

// Clicks the box of the unit at the stack index, as a person does; false when no box shows it.
bool ClickBox(HexInfo& panel, int index) {
    // At the left or right the boxes are looked for down the panel at x 1, otherwise along it at y
    // 1.
    const bool vertical = panel.Position() == HexInfo::Left || panel.Position() == HexInfo::Right;
    for (int p = 0; p < (vertical ? panel.height() : panel.width()); ++p) {
        const int px = vertical ? 1 : p;
        const int py = vertical ? p : 1;
        // A pixel must lie in the unit area before its index is asked for. The press and the
        // release fall on the same pixel, and the search ends there, so a box is clicked once and
        // its selection changes once.
        if (panel.InUnitArea(px, py) &&
            (vertical ? panel.UnitIndexAtY(py) : panel.UnitIndexAtX(px)) == index) {
            panel.LeftButtonDown(px, py);
            panel.LeftButtonUp(px, py);
            return true;
        }
    }
    return false;
}

// A group placed with Place All that is larger than the panel shows: the person deselects every shown
// box but one, and the move, by a right click as by a drag, takes that one unit alone, not the placed
// units out of sight.
TEST_F(ReinfMenuTest, OneUnitOfAStackPlacedWithPlaceAllMovesAlone) {
    enum class Gesture { RightClick, Drag };
    for (const Gesture gesture : {Gesture::RightClick, Gesture::Drag}) {
        SCOPED_TRACE(gesture == Gesture::Drag ? "drag" : "right click");
        const FixedRandom still(0.99);
        WritePanelPictures();
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        engine.phase = MovementPhase;
        // The stacking limit is raised far above the group's size, so that it cannot be the reason
        // for a refusal.
        engine.pdata.maxStacking = 1000000;
        HexInfo& panel = *window.Panel();
        ASSERT_GT(panel.Capacity(), 1);
        // Two more than the panel can show: with room for 4 boxes, 6 units are placed and 2 stay
        // out of sight. These are the ones that must not come along with the move.
        const int placed = panel.Capacity() + 2;
        const HexPair hex = EmptyHex(engine);
        ListAppend(engine.reinforcements[engine.side], GroupOf(engine, engine.side, hex.x, hex.y, placed));
        ScriptArrived([](ArrivedDialog& dialog) {
            dialog.PlaceAll();
            return IDCANCEL;
        });
        window.CheckArrived();
        ASSERT_EQ(ListCount(engine.stacks(hex.x, hex.y)), placed);
        ASSERT_EQ(panel.ShownIndices().size(), static_cast<size_t>(panel.Capacity()));
        // The selection is copied before the clicks because a click changes it. Boxes that are not
        // selected are left alone, since a click would select them, and index 0 is kept as the
        // unit to move.
        const std::vector<int> selectedShown = panel.SelectedIndices();
        for (const int index : panel.ShownIndices()) {
            if (index != 0 && std::count(selectedShown.begin(), selectedShown.end(), index) == 1) {
                ASSERT_TRUE(ClickBox(panel, index)) << index;
            }
        }
        // Just the head of the stack is selected now, so its id, read before the move, is the one
        // to find on the target hex.
        ASSERT_EQ(panel.SelectedIndices(), std::vector<int>{0});
        const int moving = engine.stacks(hex.x, hex.y).head->value.unit->id;
        // EmptyHex looked at this neighbour too and found no unit there, so the count of 1 after
        // the move is the moved unit alone.
        const HexPair to{hex.x, hex.y + 1};
        Draw& view = *window.View();
        // The hex centre is given in map pixels and the mouse position in view pixels, so the
        // scroll offset is taken off: a centre at 500 with the map scrolled by 300 is clicked at
        // 200.
        const auto at = [&view](HexPair h) {
            return QPoint(view.HexCentreX(h.x, h.y) - view.ScrollPixelX(),
                          view.HexCentreY(h.x, h.y) - view.ScrollPixelY());
        };
        // The drag starts on the stack's hex and ends on the target. The right click names the
        // target alone, so the unit to move comes from the panel's selection.
        if (gesture == Gesture::Drag) {
            view.OnLButtonDown(at(hex));
            view.OnLButtonUp(at(to));
        } else {
            view.OnRButtonDown(at(to));
        }
        ASSERT_EQ(ListCount(engine.stacks(to.x, to.y)), 1) << window.StatusBar()->PaneText(0).toStdString();
        EXPECT_EQ(engine.stacks(to.x, to.y).head->value.unit->id, moving);
        EXPECT_EQ(ListCount(engine.stacks(hex.x, hex.y)), placed - 1);
    }
}

TEST_F(ReinfMenuTest, RefusedGroupShowsOneErrorStaysListedAndStopsPlaceAll) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    AddArrivals(engine, 2);
    // The first group's hex is the enemy's.
    Reinforce& first = engine.reinforcements[engine.side].head->value;
    // The hex given here does not matter, as just the group's counter is used. It goes on the
    // arrival hex after AddArrivals has run, because EmptyHex would not have chosen a hex with a
    // unit on it.
    Reinforce enemy = GroupOf(engine, 1 - engine.side, 0, 0, 1);
    engine.PlaceCounter(enemy.counters.head->value, first.arrival.x, first.arrival.y);
    ScriptArrived([](ArrivedDialog& dialog) {
        dialog.PlaceAll();
        return IDCANCEL;
    });
    // Nothing of a refused group is reported placed: no arrival is told to the peer or announced.
    int reinforced = 0;
    // Counts the announcements: a refused group must cause none, and no x entry may reach the peer
    // either.
    const auto token =
        GameEvents::Instance().Subscribe(GameEvents::Reinforced, [&](const Scenario*) { ++reinforced; });
    // The refusal leaves the dialog open, so this time the script's IDCANCEL is the result and the
    // answer is false.
    EXPECT_FALSE(window.CheckArrived());
    EXPECT_EQ(reinforced, 0);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& s) { return s[0] == 'x'; }), 0);
    int errors = 0;
    // The second group's hex is free, so it would be placed if Place All went on. One error, two
    // groups still waiting and no "r 1" show together that it stopped at the first.
    for (const auto& question : ui.Questions())
        errors += question.caption == "Reinforcement Error" ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ListCount(engine.reinforcements[engine.side]), 2) << "Place All stopped at the refused group";
    EXPECT_EQ(CountOf(sent, "r 1"), 0);
    EXPECT_EQ(window.View()->CurrentX(), first.arrival.x);
}

TEST_F(ReinfMenuTest, DemolitionTriggeredEndsTheGroupAndNotTriggeredGoesOn) {
    // The group has two counters, and left is how many still wait afterwards. The chances lie on
    // either side of the fixed draw of 0.99: 100 goes off after the first counter and leaves 1,
    // while 0 lets both through and leaves 0.
    struct Case {
        int chance;
        const char* shown;
        int left;
    };
    for (const Case& c : {Case{100, "Demolition Triggered", 1}, Case{0, "Demolition not Triggered", 0}}) {
        SCOPED_TRACE(c.shown);
        const FixedRandom still(0.99);
        sent.clear();
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const HexPair hex = EmptyHex(engine);
        // The group has a scatter of 1, but the fixed draw keeps it on its hex, which the checks
        // on the message, the stack and the sent entry rely on. The bridge is wired after the hex
        // is chosen, since EmptyHex passes over wired ones.
        ListAppend(engine.reinforcements[engine.side], GroupOf(engine, engine.side, hex.x, hex.y, 2, 1));
        engine.pdata.wiredBridgeSide = engine.side;
        engine.pdata.smallBridgeWiredValue = c.chance;
        engine.wiredBridges(hex.x, hex.y) = DirectionSet(DirectionSet::Up);
        ScriptArrived([](ArrivedDialog& dialog) {
            dialog.List()->setCurrentRow(0);
            dialog.DoubleClick();
            return IDCANCEL;
        });
        window.CheckArrived();
        EXPECT_EQ(std::string(window.View()->Message().c_str()), c.shown);
        EXPECT_EQ(window.View()->MessageHex(), QPoint(hex.x, hex.y));
        // A group that was placed whole is gone from the list, so a null head stands for no
        // counters left.
        const ListNode<Reinforce>* group = engine.reinforcements[engine.side].head;
        EXPECT_EQ(group ? ListCount(group->value.counters) : 0, c.left);
        // The group's own message goes out when it is used up, not when the demolition stops it
        // halfway.
        EXPECT_EQ(CountOf(sent, "r 1"), c.left == 0 ? 1 : 0);
        EXPECT_GE(CountOf(sent, "x " + std::to_string(hex.x) + " " + std::to_string(hex.y) + " " +
                                    std::to_string(hex.x) + " " + std::to_string(hex.y)),
                  1)
            << "the counter placed by the same call is sent like any";
        // The counters on the hex and those still waiting add up to the two of the group.
        EXPECT_EQ(ListCount(engine.stacks(hex.x, hex.y)), 2 - c.left);
    }
}

// A group placed on mines its units set off is attacked at once, like units that move in; without mines
// nothing is attacked.
TEST_F(ReinfMenuTest, AGroupPlacedOnMinesIsAttackedByThem) {
    for (const bool mined : {true, false}) {
        SCOPED_TRACE(mined ? "mined" : "clear");
        sent.clear();
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        // The last checks look for the attack's report as a message on the hex, so the setting is
        // turned on before the group is placed.
        GameSettings::Instance().onmap.Set(true);
        const HexPair hex = EmptyHex(engine);
        ListAppend(engine.reinforcements[engine.side], GroupOf(engine, engine.side, hex.x, hex.y, 1));
        if (mined)
            engine.SetHexFlag(hex.x, hex.y, HexMines3);
        ScriptArrived([](ArrivedDialog& dialog) {
            dialog.List()->setCurrentRow(0);
            dialog.DoubleClick();
            return IDCANCEL;
        });
        window.CheckArrived();
        ASSERT_EQ(ListCount(engine.stacks(hex.x, hex.y)), 1);
        // Asserted in both passes: without mines the missing attack must come from the clear hex,
        // and not from a unit that would not set mines off anyway.
        ASSERT_TRUE(engine.SetsOffMines(engine.stacks(hex.x, hex.y).head->value, hex.x, hex.y));
        const std::string at = std::to_string(hex.x) + " " + std::to_string(hex.y);
        // A placement is sent as a move whose start and end are the same hex, so the coordinates
        // stand twice in the entry.
        const auto placed = std::find(sent.begin(), sent.end(), "x " + at + " " + at);
        const auto attacked = std::find(sent.begin(), sent.end(), "l " + at);
        ASSERT_NE(placed, sent.end());
        EXPECT_EQ(attacked != sent.end(), mined);
        // Without an attack the second iterator is the end of the log, which lies behind any entry
        // found, so the comparison holds in both passes.
        EXPECT_LT(placed, attacked) << "the attack follows the placement";
        EXPECT_EQ(window.View()->MessageHex() == QPoint(hex.x, hex.y), mined) << "the report is on the map";
        EXPECT_EQ(CountOf(sent, "r 1"), 1) << "the group is placed whole";
    }
}

TEST_F(ReinfMenuTest, GroupTakenAwayWhileItsChecksRunEndsItsPlacement) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const HexPair hex = EmptyHex(engine);
    ListAppend(engine.reinforcements[engine.side], GroupOf(engine, engine.side, hex.x, hex.y, 3, 1));
    const FixedRandom still(0.99);
    int reinforced = 0;
    // The handler runs in the middle of the placement and takes the group off the list at the
    // first counter. The count goes up after the comparison, so a later call would be counted but
    // would remove nothing more.
    const auto token = GameEvents::Instance().Subscribe(GameEvents::Reinforced, [&](const Scenario*) {
        if (reinforced++ == 0)
            ListRemove(engine.reinforcements[engine.side], engine.reinforcements[engine.side].head);
    });
    ScriptArrived([](ArrivedDialog& dialog) {
        dialog.List()->setCurrentRow(0);
        dialog.DoubleClick();
        return IDCANCEL;
    });
    window.CheckArrived();
    // One of the three counters is on the map, and the group's own message is not sent, because
    // the group was not there to be finished.
    EXPECT_EQ(reinforced, 1) << "no counter is placed after the group went";
    EXPECT_EQ(ListCount(engine.stacks(hex.x, hex.y)), 1);
    EXPECT_EQ(CountOf(sent, "r 1"), 0);
}

TEST_F(ReinfMenuTest, OkPlacesTheRowSelectedAtCloseAndNoRowPlacesNothing) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    AddArrivals(engine, 2);
    const HexPair second = engine.reinforcements[engine.side].head->next->value.arrival;
    ScriptArrived([](ArrivedDialog& dialog) {
        dialog.DoubleClick(); // no row: nothing
        // The row is chosen but not double-clicked, so its placement can come just from closing
        // with IDOK. Positions are sent counting from 1, so row 1 gives "r 2".
        dialog.List()->setCurrentRow(1);
        return IDOK;
    });
    EXPECT_TRUE(window.CheckArrived());
    EXPECT_EQ(CountOf(sent, "r 2"), 1);
    EXPECT_EQ(CountOf(sent, "r 1"), 0);
    EXPECT_EQ(ListCount(engine.stacks(second.x, second.y)), 1);
    EXPECT_EQ(ListCount(engine.reinforcements[engine.side]), 1);
}

TEST_F(ReinfMenuTest, ArrivedUnitsRefusedUnderRemoteControl) {
    MainWindow& window = Demo();
    window.SetPlayMode(ModemMenu::HotSeat);
    // The side to move is made the one that is not played here. The call must refuse with a beep
    // before a dialog opens, which is why no script is queued.
    window.SetLocalSide(1 - window.Engine().side);
    EXPECT_FALSE(window.CheckArrived());
    EXPECT_EQ(ui.DialogsRun(), 0);
    EXPECT_GE(ui.Beeps(), 1);
}

// ---- Releases and withdrawals ----

TEST_F(ReinfMenuTest, ReleaseRowsCountOnlyListedRecordsAndCancelClearsTheUnit) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    ASSERT_EQ(ListCount(engine.releases), 1);
    // The demo's release is copied before the list is freed and serves as the pattern for the new
    // records, which differ from it in formation and flags.
    const Release demo = engine.releases.head->value;
    const int side = SideOfNation(demo.formation->nation);
    // A hidden side's release first, then three of the shown side.
    Item* hidden = nullptr;
    // Ends with the formation of the last withdrawal. That it belongs to the other side than the
    // release is asserted below, before its side is put under fog.
    for (const ListNode<Withdraw>* node = engine.withdrawals.head; node; node = node->next)
        hidden = node->value.formation;
    ASSERT_NE(hidden, nullptr);
    std::vector<Item*> formations;
    // Takes the formation above the first counter of up to three groups of the shown side; three
    // are needed so that row 2 exists while the first record is hidden.
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        if (node->value.Side() == side && formations.size() < 3)
            formations.push_back(node->value.counters.head->value.unit->parent);
    ASSERT_EQ(formations.size(), 3u);
    ListFreeAll(engine.releases);
    Release record = demo;
    record.formation = hidden;
    ListAppend(engine.releases, record);
    for (Item* formation : formations) {
        record = demo;
        record.formation = formation;
        record.flags = ReleaseTriggered | ReleaseFixes;
        ListAppend(engine.releases, record);
    }
    const int hiddenSide = SideOfNation(hidden->nation);
    ASSERT_NE(hiddenSide, side);
    engine.fogOfWar[hiddenSide] = true;
    std::vector<std::string> rows;
    ui.AnswerDialog([&rows](QDialog& dialog) {
        auto& releases = dynamic_cast<ReleaseDialog&>(dialog);
        rows = Rows(*releases.List());
        // The hidden record stands first in the list, so row 2 belongs to the fourth record, the
        // last formation. Taking the row number as an index into the releases would give the third
        // record instead.
        releases.List()->setCurrentRow(2);
        return IDCANCEL;
    });
    window.Commands().Execute(603);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(window.Releases()->Formation(), formations[2]) << "row 3 is the fourth record";
    EXPECT_EQ(window.View()->HighlightOrg(), nullptr) << "Cancel clears the current unit";
    EXPECT_NE(rows[0].find(" (?"
                           "?) FIXES " +
                           std::string(SideName(side)) + " "),
              std::string::npos)
        << rows[0];

    // Without fog the hidden side's record takes row 0 and the others move down by one, so row 1
    // is now the first formation. The chance shows as 50%, with a T for the triggered flag, where
    // question marks stood before.
    engine.fogOfWar[hiddenSide] = false;
    ui.AnswerDialog([&rows](QDialog& dialog) {
        auto& releases = dynamic_cast<ReleaseDialog&>(dialog);
        rows = Rows(*releases.List());
        releases.List()->setCurrentRow(1);
        return IDOK;
    });
    window.Commands().Execute(603);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[1].find(" (50%T) FIXES "), std::string::npos) << rows[1];
    EXPECT_EQ(window.View()->HighlightOrg(), formations[0]) << "OK keeps the last selected formation";
}

TEST_F(ReinfMenuTest, WithdrawalsOfSideZeroComeFirstWhateverTheirDates) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    ASSERT_EQ(ListCount(engine.withdrawals), 1);
    Withdraw later = engine.withdrawals.head->value;
    const int side = SideOfNation(later.formation->nation);
    Withdraw earlier = later;
    // Puts the second record on the other side, so that there is one withdrawal for side 0 and one
    // for side 1 whichever of them the demo's belongs to.
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        if (node->value.Side() == 1 - side)
            earlier.formation = node->value.counters.head->value.unit->parent;
    // The other side's record gets the earlier date and the demo's the later one. The rows are
    // expected by side alone, 0 and then 1.
    earlier.date = Date(1914, 9, 22, 6);
    later.date = Date(1914, 9, 24, 6);
    ListFreeAll(engine.withdrawals);
    ListAppend(engine.withdrawals, later);
    ListAppend(engine.withdrawals, earlier);
    std::vector<std::string> rows;
    ui.AnswerDialog([&rows](QDialog& dialog) {
        rows = Rows(*dynamic_cast<WithdrawDialog&>(dialog).List());
        return IDOK;
    });
    window.Commands().Execute(606);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find(std::string(") ") + SideName(0) + " "), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find(std::string(") ") + SideName(1) + " "), std::string::npos) << rows[1];
}

// ---- Air availability and corps attachments ----

TEST_F(ReinfMenuTest, AirAvailabilityOrdersBySideThenDateAndShowsTheUnitsFormations) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Filled by side while the schedule is walked, so each place ends with the last unit found for
    // that side, and the assertion makes sure that both sides had one.
    UnitItem* units[2] = {};
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        units[node->value.Side()] = node->value.counters.head->value.unit;
    ASSERT_TRUE(units[0] && units[1]);
    ListFreeAll(engine.airAvailability);
    // One record is filled, appended and emptied again for the next use. The rows checked below
    // count on an appended record keeping its own units when the list here is freed.
    AirAvail record;
    record.date = Date(1914, 9, 22, 6);
    ListAppend(record.units, units[1]);
    ListAppend(engine.airAvailability, record); // side 1, earliest
    ListFreeAll(record.units);
    record.date = Date(1914, 9, 23, 6);
    record.available = false;
    ListAppend(record.units, units[0]);
    ListAppend(record.units, units[0]);
    ListAppend(engine.airAvailability, record); // side 0, with more than one unit
    ListFreeAll(record.units);
    ListAppend(engine.airAvailability, AirAvail()); // no units: no side
    std::vector<std::string> rows;
    std::vector<std::string> unitRows;
    ui.AnswerDialog([&rows](QDialog& dialog) {
        auto& air = dynamic_cast<AirAvailDialog&>(dialog);
        rows = Rows(*air.List());
        air.List()->setCurrentRow(0);
        air.OnDoubleClick();
        return IDOK;
    });
    ui.AnswerDialog([&unitRows](QDialog& dialog) {
        unitRows = Rows(*dynamic_cast<UnitListDialog&>(dialog).Rows());
        return IDOK;
    });
    window.Commands().Execute(604);
    // Of three records two are listed: the one without units belongs to no side and gets no row.
    ASSERT_EQ(rows.size(), 2u);
    // Side 0's record comes first although its date, the 23rd, is later than the 22nd of side 1's.
    // The dots at the end stand for its second unit.
    EXPECT_EQ(rows[0], std::string(SideName(0)) + " 06:00 23 September 1914 NOAVAIL " +
                           units[0]->name.c_str() + ", " + units[0]->parent->name.c_str() + ", ...");
    EXPECT_TRUE(StartsWith(rows[1], std::string(SideName(1)) + " ")) << rows[1];
    EXPECT_NE(rows[1].find(" AVAIL "), std::string::npos) << rows[1];
    ASSERT_EQ(unitRows.size(), 2u);
    // A row of the unit list names the unit and then its formations up to the top one, so the
    // expected text follows the parent links until there is none.
    std::string expected = units[0]->name.c_str();
    for (const Item* formation = units[0]->parent; formation; formation = formation->parent)
        expected += std::string(", ") + formation->name.c_str();
    EXPECT_EQ(unitRows[0], expected);
}

TEST_F(ReinfMenuTest, ReattachingUndoesTheFirstAttachmentAndDeleteThenOkSendsK) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // One hour before the night's end hour counts as a new day's turn: with a nightDelta of 6 the
    // hour becomes 5. The assertion checks this, since the dialog is refused at other times.
    engine.hour = engine.pdata.nightDelta - 1;
    ASSERT_TRUE(engine.IsNewDayMovement());
    // Two of the army's formations are made corps, which take attachments too.
    List<Item*> units;
    List<Item*> targets;
    engine.SetOrgTargets(engine.side, units, targets, true);
    std::vector<Item*> children;
    Item* unit = nullptr;
    // The first two formations with a headquarters become the targets, and the first entry not
    // taken as a target becomes the one to attach. That can be a plain unit or a third formation.
    for (const ListNode<Item*>* node = units.head; node; node = node->next) {
        if (children.size() < 2 && !node->value->IsUnit() && node->value->HasHQ())
            children.push_back(node->value);
        else if (!unit)
            unit = node->value;
    }
    // The lists hold pointers, so the formations picked from them stay usable after the nodes are
    // freed.
    ListFreeAll(units);
    ListFreeAll(targets);
    ASSERT_EQ(children.size(), 2u);
    ASSERT_NE(unit, nullptr);
    Item* army = unit->parent;
    children[0]->echelon = EchelonK;
    children[1]->echelon = EchelonK;
    engine.corpsAttachments = true;
    // Finds the row by the record it stands for and not by its text, so equal names cannot mix up
    // two rows. The -1 for a missing record selects no row.
    const auto rowOf = [](const QListWidget& list, const Item* item) {
        for (int row = 0; row < list.count(); ++row)
            if (reinf::RowRecord<Item>(list, row) == item)
                return row;
        return -1;
    };
    std::vector<std::string> attached;
    // This script is queued first, as its dialog is the outer one. The two calls of OnAdd open the
    // add dialog twice, and the two scripts queued below answer them in order, first for one corps
    // and then for the other.
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& corps = dynamic_cast<CorpsAttachDialog&>(dialog);
        corps.OnAdd();
        corps.OnAdd();
        attached = Rows(*corps.List());
        corps.List()->setCurrentRow(0);
        corps.OnDelete();
        return IDOK;
    });
    // The target is captured by value because the loop variable is gone by the time the script
    // runs.
    for (Item* target : {children[0], children[1]})
        ui.AnswerDialog([&, target](QDialog& dialog) {
            auto& add = dynamic_cast<AddAttachDialog&>(dialog);
            add.Units()->setCurrentRow(rowOf(*add.Units(), unit));
            add.Targets()->setCurrentRow(rowOf(*add.Targets(), target));
            return IDOK;
        });
    window.Commands().Execute(607);
    EXPECT_EQ(attached,
              std::vector<std::string>{std::string(unit->name.c_str()) + " => " + children[1]->name.c_str()})
        << "the second attachment replaced the first";
    EXPECT_EQ(unit->parent, army) << "Delete undid the attachment";
    EXPECT_EQ(engine.reassignments.head, nullptr);
    // Two additions, a deletion and the OK make a single message, even though no attachment
    // remains at the end.
    EXPECT_EQ(CountOf(sent, "K " + std::to_string(engine.side)), 1);

    // Attaching to its own formation is the default: a message, and nothing is recorded.
    ui.AnswerDialog([](QDialog& dialog) {
        dynamic_cast<CorpsAttachDialog&>(dialog).OnAdd();
        return IDOK;
    });
    // The unit is back under its army, so choosing the army as the target asks for what already
    // holds. The count of K entries must stay at 1.
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& add = dynamic_cast<AddAttachDialog&>(dialog);
        add.Units()->setCurrentRow(rowOf(*add.Units(), unit));
        add.Targets()->setCurrentRow(rowOf(*add.Targets(), army));
        return IDOK;
    });
    window.Commands().Execute(607);
    EXPECT_TRUE(Asked("Corps Attachment is the default"));
    EXPECT_EQ(engine.reassignments.head, nullptr);
    EXPECT_EQ(CountOf(sent, "K " + std::to_string(engine.side)), 1) << "nothing changed";
}

TEST_F(ReinfMenuTest, CorpsAttachmentsRefusedOutsideANewDaysMovement) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Refused twice for different reasons: first by the phase, through the menu command, and then
    // in the right phase for the side that is not to move, through a direct call.
    engine.phase = DefensiveFirePhase;
    window.Commands().Execute(607);
    EXPECT_EQ(ui.DialogsRun(), 0);
    EXPECT_EQ(CountOf(sent, "K " + std::to_string(engine.side)), 0);
    engine.phase = MovementPhase;
    window.CorpsAttachments(1 - engine.side);
    EXPECT_EQ(ui.DialogsRun(), 0);
}

// ---- Supply variations and deception units ----

TEST_F(ReinfMenuTest, SupplyVariationRowsByKindAndDate) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const SupplyVariation rail = tvktest::RailCapacityVariation();
    ListAppend(engine.supplyVariations, rail);
    SupplyVariation unknown = rail;
    // No side owns this record, so its row must not depend on a side's fog flag, and its name
    // comes out as Unknown.
    unknown.side = -1;
    ListAppend(engine.supplyVariations, unknown);
    // The three records stand in the list as side 1, side 0 and no side, but the rows are expected
    // as no side, side 0 and side 1. The order of the list alone would therefore fail.
    ListPrepend(engine.supplyVariations, tvktest::GlobalCutVariation());
    engine.fogOfWar[0] = false;
    std::vector<std::string> rows;
    ui.AnswerDialog([&rows](QDialog& dialog) {
        rows = Rows(*dynamic_cast<SupplyVarDialog&>(dialog).List());
        return IDOK;
    });
    window.Commands().Execute(605);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "Unknown 75% RAIL CAPACITY Change = 3") << "no side: no fog, and named so";
    EXPECT_EQ(rows[1], std::string(SideName(0)) + " 75% RAIL CAPACITY Change = 3");
    EXPECT_EQ(rows[2],
              std::string(SideName(1)) + " 100% ONE TIME IS GLOBAL Change = -15% Starting 23 September 1914");
}

TEST_F(ReinfMenuTest, DeceptionListsMarkMovedUnitsAndGreyTheDeployedOutsideANewDaysMovement) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Takes the first counter of the side to move. The conditions on all three loops end the
    // search together, so the hex kept is the one where it stands.
    Counter* decoy = nullptr;
    int dx = -1;
    int dy = -1;
    for (int x = 0; x < engine.width && !decoy; ++x)
        for (int y = 0; y < engine.height && !decoy; ++y)
            for (ListNode<Counter>* node = engine.stacks(x, y).head; node && !decoy; node = node->next)
                if (node->value.Side() == engine.side) {
                    decoy = &node->value;
                    dx = x;
                    dy = y;
                }
    ASSERT_NE(decoy, nullptr);
    // The test turns an ordinary unit of the demo into a deception unit, so its flags are kept
    // here and put back at the end.
    const uint32_t savedFlags = decoy->unit->flags;
    decoy->unit->flags |= UnitDeception;
    decoy->moved = 2;
    // The counter stays in its stack and is added to the hex's list as well, so it shows as
    // available and as deployed. It is marked as moved before that, which gives the row its X.
    ListAppend(engine.hexLists(dx, dy), *decoy);
    // The two flags start as the opposite of what the first pass expects, so a script that never
    // ran could not pass for a right answer.
    struct Seen {
        std::vector<std::string> available;
        std::vector<std::string> deployed;
        bool deployedEnabled = false;
        bool deployEnabled = true;
    };
    for (const bool newDay : {true, false}) {
        SCOPED_TRACE(newDay);
        // The first turn of a day begins before the night's end hour.
        engine.hour = newDay ? engine.pdata.nightDelta - 1 : engine.pdata.nightDelta;
        Seen seen;
        ui.AnswerDialog([&seen](QDialog& dialog) {
            auto& deception = dynamic_cast<DeceptionDialog&>(dialog);
            seen.available = Rows(*deception.Available());
            seen.deployed = Rows(*deception.Deployed());
            seen.deployedEnabled = deception.Deployed()->isEnabled();
            seen.deployEnabled = deception.DeployButton()->isEnabled();
            return IDCANCEL;
        });
        window.Commands().Execute(609);
        ASSERT_EQ(seen.available.size(), 1u);
        EXPECT_TRUE(StartsWith(seen.available[0], "X ")) << seen.available[0];
        EXPECT_TRUE(EndsWith(seen.available[0], AtHexText(dx, dy))) << seen.available[0];
        EXPECT_EQ(seen.deployed.size(), 1u);
        // The deployed unit is listed in both passes; what changes with the hour is whether its
        // list can be used.
        EXPECT_EQ(seen.deployedEnabled, newDay);
        EXPECT_FALSE(seen.deployEnabled) << "nothing chosen yet";
    }
    decoy->unit->flags = savedFlags;
}

// A deployed deception unit moves again only in the movement phase of a new day, whatever the dialog
// let through; a unit from a stack is not held to that.
TEST_F(ReinfMenuTest, DeceptionUnitsAreRedeployedOnlyInANewDaysMovement) {
    const std::string refusal = "Deception Unit redeployment is not possible at this time";
    for (const bool newDay : {true, false}) {
        // The four passes cross the time of day with the origin of the unit, and one of them
        // alone, a deployed unit later in the day, must be refused.
        for (const bool redeploy : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << (newDay ? "new day" : "later") << (redeploy ? ", deployed" : ", stack"));
            MainWindow& window = Demo();
            Control& engine = window.Engine();
            HexPair at{-1, -1};
            Counter* decoy = nullptr;
            for (int x = 0; x < engine.width && !decoy; ++x)
                for (int y = 0; y < engine.height && !decoy; ++y)
                    for (ListNode<Counter>* node = engine.stacks(x, y).head; node && !decoy;
                         node = node->next)
                        if (node->value.Side() == engine.side) {
                            decoy = &node->value;
                            at = HexPair{x, y};
                        }
            ASSERT_NE(decoy, nullptr);
            const uint32_t savedFlags = decoy->unit->flags;
            decoy->unit->flags |= UnitDeception;
            // The unit counts as deployed once it is in the hex's list; in the other passes it
            // just stands in its stack and is chosen from the available ones.
            if (redeploy)
                ListAppend(engine.hexLists(at.x, at.y), *decoy);
            engine.hour = newDay ? engine.pdata.nightDelta - 1 : engine.pdata.nightDelta;
            sent.clear();
            ui.AnswerDialog([redeploy](QDialog& dialog) {
                auto& deception = dynamic_cast<DeceptionDialog&>(dialog);
                QListWidget* list = redeploy ? deception.Deployed() : deception.Available();
                // The dialog greys the deployed list outside a new day's movement. Turning it on
                // here gets the choice past the dialog, so that the check behind it is the one
                // tested.
                list->setEnabled(true);
                list->setCurrentRow(0);
                return IDOK;
            });
            window.Commands().Execute(609);
            const std::string status = window.StatusBar()->PaneText(0).toStdString();
            // Compares two truths: the refusal must show in the one forbidden pass and must not
            // show in the three others, whatever else the status bar says there.
            EXPECT_EQ(status == refusal, redeploy && !newDay) << status;
            if (redeploy && !newDay) {
                // A refused unit stays in the list of its hex, and the peer is told nothing.
                EXPECT_EQ(ListCount(engine.hexLists(at.x, at.y)), 1);
                EXPECT_TRUE(sent.empty());
            }
            // The unit is part of this window's game, so its flags are put back before the windows
            // are cleared for the next pass.
            decoy->unit->flags = savedFlags;
            windows.clear();
        }
    }
}

// ---- Strategies ----

TEST_F(ReinfMenuTest, StrategiesListShownSidesAndChooseOperationTakesTheSelectedRow) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // The same strategy is listed for side 1 and, as a copy, for side 0. Fog over side 0 must
    // leave one row.
    Strategy strategy = tvktest::FlankStrategy(engine, 1);
    ListAppend(engine.strategies, strategy);
    Strategy hidden = strategy;
    hidden.side = 0;
    ListAppend(engine.strategies, hidden);
    engine.fogOfWar[0] = true;
    std::vector<std::string> rows;
    std::vector<std::string> operations;
    std::vector<std::string> entries;
    // Three dialogs open one inside the other, from the strategy to its operation to the
    // operation's entries, so the scripts are queued from the outermost in. The first two
    // double-click without choosing a row, which works because the dialogs open with one selected.
    ui.AnswerDialog([&rows](QDialog& dialog) {
        auto& strategies = dynamic_cast<StrategyDialog&>(dialog);
        rows = Rows(*strategies.List());
        strategies.OnDoubleClick();
        return IDOK;
    });
    ui.AnswerDialog([&operations](QDialog& dialog) {
        auto& view = dynamic_cast<ViewStrategyDialog&>(dialog);
        operations = Rows(*view.List());
        view.OnDoubleClick();
        return IDOK;
    });
    ui.AnswerDialog([&entries](QDialog& dialog) {
        auto& view = dynamic_cast<ViewOperationDialog&>(dialog);
        entries = Rows(*view.Rows());
        view.Rows()->setCurrentRow(0);
        return IDOK;
    });
    window.Commands().Execute(610);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::string(SideName(1)) + ": Flank 12:00 22 September 1914 (2 Operations)");
    EXPECT_EQ(operations, (std::vector<std::string>{"North (1 Reinforcements)", "South (0 Reinforcements)"}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("(100%)"), std::string::npos) << "the chance shows under fog: " << entries[0];
    // Choosing the entry has scrolled the map to the arrival hex of the first scheduled group, the
    // reinforcement named by the operation.
    const HexPair arrival = engine.scheduled.head->value.arrival;
    EXPECT_EQ(window.View()->CurrentX(), arrival.x);
    EXPECT_EQ(window.View()->CurrentY(), arrival.y);

    int firstSelected = -1;
    ui.AnswerDialog([&firstSelected](QDialog& dialog) {
        auto& view = dynamic_cast<ViewStrategyDialog&>(dialog);
        firstSelected = view.List()->currentRow();
        view.List()->setCurrentRow(1);
        return IDOK;
    });
    // The result counts from 1: row 1, chosen by the script over the row 0 selected at the start,
    // gives 2. This leaves 0 to mean that no operation was chosen, as with the row cleared below.
    EXPECT_EQ(window.ChooseOperation(engine.strategies.head->value), 2);
    EXPECT_EQ(firstSelected, 0);
    ui.AnswerDialog([](QDialog& dialog) {
        dynamic_cast<ViewStrategyDialog&>(dialog).List()->setCurrentRow(-1);
        return IDOK;
    });
    EXPECT_EQ(window.ChooseOperation(engine.strategies.head->value), 0);
    engine.fogOfWar[0] = false;
}

// ---- The pump ----

TEST_F(ReinfMenuTest, EveryUnitsCommandIsRefusedWhileTheEventPumpRuns) {
    MainWindow& window = Demo();
    std::vector<int> ran;
    bool busySeen = false;
    // A timer with no delay fires while PumpEvents handles events, so the commands run from inside
    // the pump. A command that is accepted adds its id to the list, which names it when the check
    // fails.
    QTimer::singleShot(0, &window, [&] {
        busySeen = qx::PumpBusy();
        for (int id : {601, 602, 603, 604, 605, 606, 607, 609, 610})
            if (window.Commands().Execute(id))
                ran.push_back(id);
    });
    // One call may return before the timer has fired, so the pump is run until the callback was
    // seen, at most 20 times.
    for (int i = 0; i < 20 && !busySeen; ++i)
        qx::PumpEvents();
    // Checked first, since the empty list below would also come from a callback that never ran.
    ASSERT_TRUE(busySeen);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(ui.DialogsRun(), 0);
}

// ---- Help ----

TEST_F(ReinfMenuTest, HelpOpensTheUserManualAtEachDialogsCaption) {
    MainWindow& window = Demo();
    Touch("Manuals/user.pdf");
    std::vector<std::string> opened;
    // The hook takes the call in place of a document viewer and answers that the document was
    // opened. Just the file name is kept from the path, so the directory of the test's home does
    // not matter.
    qx::SetOpenDocumentHook([&opened](const std::string& path, const std::string& destination) {
        opened.push_back(std::filesystem::path(path).filename().string() + " " + destination);
        return true;
    });
    const std::pair<int, const char*> commands[] = {
        {601, "Scheduled Dialog"},      {602, "Arrived Dialog"},          {603, "Release Dialog"},
        {606, "Withdrawal Dialog"},     {604, "Air Availability Dialog"}, {605, "Supply Variation Dialog"},
        {609, "Deception Unit Dialog"}, {610, "Strategy Dialog"}};
    for (const auto& [id, caption] : commands) {
        SCOPED_TRACE(caption);
        opened.clear();
        ui.AnswerDialog([](QDialog& dialog) {
            // The help button is found by its object name, and the dialog is still open when the
            // click reaches it; the dialog is cancelled afterwards so that nothing is carried out.
            dialog.findChild<QPushButton*>("9")->click();
            return IDCANCEL;
        });
        window.Commands().Execute(id);
        // The whole list is compared, so one click must open the manual once, with the dialog's
        // caption as the destination.
        EXPECT_EQ(opened, std::vector<std::string>{std::string("user.pdf ") + caption});
    }
    // The hook refers to a local of this test, so it is taken off before that local goes out of
    // scope.
    qx::SetOpenDocumentHook(nullptr);
}

} // namespace
