// The artillery dialog on the demo battle: who may open it when, plotting and withdrawing fire with the
// target marks of the side, the refusals that leave no plan, a stale line whose unit has moved, the
// plans resolved at the Defensive Fire phase, and fire at once outside the plotting era.
#include "ArtDialog.h"
#include "Draw.h"
#include "MapStatus.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the artillery dialog and the window's fire calls on a demo battle, then checks three
// things that must agree: the plotted flag and target on each gun's counter, the plot marks on the
// hexes, and the messages recorded by the sender. A test sets up the window and phase, opens the
// dialog to learn which guns it lists, and plants an enemy counter those guns may fire at. It then
// fires by unit id and hex, as the dialog's lines name a gun. The title era is shared beyond a
// single window, so the fixture puts it back after each test. The recorded messages pile up until
// a test clears them just before the action it measures.
constexpr int ArtilleryDialogId = 316;

// Holds a list line's hex and unit id by value, so a test can still name the gun by its old hex
// after the list has dropped that line.
struct Gun {
    HexPair hex;
    int unitId = 0;
};

class UnitsArtilleryTest : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        // Read before a test can change the era, so that TearDown has the original value to
        // restore.
        savedEra = TitleEra();
    }
    void TearDown() override {
        // The windows go before the era is restored, so none of the fixture's windows sees the era
        // change under it.
        windows.clear();
        SetTitleEra(savedEra);
        tvktest::WindowFixture::TearDown();
    }

    // The demo in its Offensive Fire phase, every message recorded, no action delay.
    MainWindow& Demo() {
        MainWindow& window = ShowDemo(MakeWindow(std::make_unique<tvktest::FullSender>(sent)));
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        GameSettings::Instance().onmap.Set(true);
        // The phase is assigned directly instead of being reached with the Next command, so no
        // phase has to be played through. The era is left as it stands: the plotting tests that
        // call no SetTitleEra depend on the fixture starting in an era that plots.
        window.Engine().phase = OffensiveFirePhase;
        return window;
    }

    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }

    // The guns the dialog lists once opened.
    static std::vector<Gun> OpenDialog(MainWindow& window) {
        // The command returns true even when the dialog refuses to open, as the era test shows, so
        // this check alone doesn't prove there are guns. Callers must check the returned list
        // themselves.
        EXPECT_TRUE(window.Commands().Execute(ArtilleryDialogId));
        std::vector<Gun> guns;
        const ArtList& list = *window.ArtilleryDialog()->List();
        for (int line = 0; line < list.EntryCount(); ++line)
            guns.push_back(Gun{HexPair{list.Entry(line)->x, list.Entry(line)->y}, list.Entry(line)->unitId});
        return guns;
    }

    // Returns the top counter of the first enemy-held hex, scanning column by column, or null when
    // the other side holds no hex. The pointer leads into the engine's own stack, so PlaceTarget
    // copies the counter before it changes any stacks.
    static const Counter* EnemyCounter(const Control& engine) {
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                if (engine.OccupyingSide(x, y) == OtherSide(engine.side))
                    return engine.TopCounter(x, y);
        return nullptr;
    }

    // An empty hex that every gun may fire at once a spotted copy of an enemy counter stands there.
    static std::optional<HexPair> PlaceTarget(Control& engine, const std::vector<Gun>& guns) {
        const Counter* source = EnemyCounter(engine);
        // An empty gun list has to be turned away here, because all_of is true for an empty range
        // and the first empty hex would then be accepted.
        if (!source || guns.empty())
            return std::nullopt;
        const Counter enemy = *source;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                // Taking only empty hexes is what lets the undo below free the whole stack without
                // losing a real unit.
                if (engine.stacks(x, y).head)
                    continue;
                ListAppend(engine.stacks(x, y), enemy);
                engine.spotted[engine.side](x, y) = 1;
                const bool allMay = std::all_of(guns.begin(), guns.end(), [&](const Gun& gun) {
                    int position = Position(engine, gun);
                    // FireCmd answers with the text of a refusal, so a length of zero means the
                    // shot is allowed. It takes positions counted from 1, passed as an array of
                    // one.
                    return engine.FireCmd(gun.hex.x, gun.hex.y, &position, 1, x, y, 0).Length() == 0;
                });
                if (allMay)
                    return HexPair{x, y};
                // Undoes the failed attempt before the next hex is tried, so at most one planted
                // enemy is on the map when the search ends.
                ListFreeAll(engine.stacks(x, y));
                engine.spotted[engine.side](x, y) = 0;
            }
        return std::nullopt;
    }

    // Counts from 1 at the head of the stack, as the engine's calls expect: a gun in the second
    // node gives 2. Zero means the unit is no longer in that hex.
    static int Position(const Control& engine, const Gun& gun) {
        int position = 1;
        for (const ListNode<Counter>* node = engine.stacks(gun.hex.x, gun.hex.y).head; node;
             node = node->next, ++position)
            if (node->value.unit && node->value.unit->id == gun.unitId)
                return position;
        return 0;
    }

    // The gun must still stand in its recorded hex, since the result is dereferenced without a
    // check. After a move, look the unit up by its new hex instead, as the stale line test does.
    static Counter& CounterOf(Control& engine, const Gun& gun) {
        return *engine.FindCounter(gun.hex.x, gun.hex.y, gun.unitId);
    }

    // Each side has its own mark flag, and this reads the one of the side to move, so the answer
    // depends on engine.side at the time of the call.
    static bool Marked(const Control& engine, HexPair hex) {
        return engine.HexFlag(hex.x, hex.y, engine.side == 0 ? HexPlotMark0 : HexPlotMark1);
    }

    static int MarkedHexes(const Control& engine, int side) {
        int marked = 0;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                marked += engine.HexFlag(x, y, side == 0 ? HexPlotMark0 : HexPlotMark1) ? 1 : 0;
        return marked;
    }

    // Builds a message as the sender records it, with single spaces between the parts:
    // Line("state", {3, 4}) gives "state 3 4".
    static std::string Line(const char* kind, std::initializer_list<int> values) {
        std::string line = kind;
        for (const int value : values)
            line += " " + std::to_string(value);
        return line;
    }

    int Sent(const std::string& line) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), line));
    }
    int SentStarting(const std::string& start) const {
        // rfind with position 0 can match only at the start of the string, which makes it a prefix
        // test.
        return static_cast<int>(std::count_if(
            sent.begin(), sent.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
    }

    int savedEra = 0;
};

TEST_F(UnitsArtilleryTest, TheDialogOpensOnlyInTheFirePhasesOfItsEra) {
    struct Case {
        const char* name;
        int era;
        int phase;
        const char* refusal; // none: the dialog opens
    };
    const Case cases[] = {
        {"plotting era, Movement", 2, MovementPhase,
         "Artillery dialog only available in Offensive Fire phase"},
        {"plotting era, Defensive Fire", 2, DefensiveFirePhase,
         "Artillery dialog only available in Offensive Fire phase"},
        {"plotting era, Offensive Fire", 2, OffensiveFirePhase, nullptr},
        {"other era, Assault", 0, AssaultPhase, "Artillery dialog only available in fire phase"},
        {"other era, Defensive Fire", 0, DefensiveFirePhase, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& window = Demo();
        SetTitleEra(c.era);
        window.Engine().phase = c.phase;
        // Move mode is switched on first so that all three outcomes show: a refusal leaves it on,
        // an open dialog turns it off, and closing the dialog brings it back.
        window.SetMode(true);
        ASSERT_TRUE(window.Commands().Execute(ArtilleryDialogId));
        ArtDialog& dialog = *window.ArtilleryDialog();
        if (c.refusal) {
            EXPECT_EQ(Status(window), c.refusal);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_TRUE(window.IsMoveMode());
            windows.clear();
            continue;
        }
        ASSERT_TRUE(dialog.isVisible()) << Status(window);
        ASSERT_GT(dialog.List()->EntryCount(), 0);
        EXPECT_NE(dialog.List()->item(0)->text().toStdString().find(" at ("), std::string::npos);
        EXPECT_TRUE(window.View()->ArtilleryModeOn());
        EXPECT_FALSE(window.IsMoveMode()) << "right clicks fire while the dialog is open";
        ASSERT_NE(window.SelectedArtEntry(), nullptr);
        // OK leaves the map as it was.
        QMetaObject::invokeMethod(&dialog, "accept");
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(window.SelectedArtEntry(), nullptr);
        EXPECT_FALSE(window.View()->ArtilleryModeOn());
        EXPECT_TRUE(window.IsMoveMode());
        windows.clear();
    }
}

TEST_F(UnitsArtilleryTest, PlottingTwiceWithdrawsAndTheMarkStaysWhileAnotherUnitPlotsTheHex) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    std::vector<Gun> guns = OpenDialog(window);
    ASSERT_GE(guns.size(), 2u) << "the demo's side to move has two guns";
    // Cutting the list to two means the target has to suit only these guns, not every gun the
    // dialog lists.
    guns.resize(2);
    const std::optional<HexPair> target = PlaceTarget(engine, guns);
    ASSERT_TRUE(target);
    const Gun& first = guns[0];
    const Gun& second = guns[1];

    window.ArtilleryFire(first.unitId, first.hex, *target);
    EXPECT_TRUE(CounterOf(engine, first).flags & CounterPlotted) << Status(window);
    EXPECT_EQ(CounterOf(engine, first).plotted.x, target->x);
    EXPECT_TRUE(Marked(engine, *target));
    // Nothing was cleared beforehand, so this also proves that showing the demo, opening the
    // dialog and planting the target sent no messages.
    EXPECT_EQ(sent, (std::vector<std::string>{Line("state", {target->x, target->y}),
                                              Line("marked", {first.hex.x, first.hex.y})}));
    EXPECT_NE(window.ArtilleryDialog()->List()->item(0)->text().toStdString().find(" (+)"),
              std::string::npos);

    window.ArtilleryFire(second.unitId, second.hex, *target);
    sent.clear();
    // Firing again at the hex already plotted is the withdrawal; there is no separate call for it.
    window.ArtilleryFire(first.unitId, first.hex, *target);
    EXPECT_FALSE(CounterOf(engine, first).flags & CounterPlotted);
    EXPECT_EQ(CounterOf(engine, first).plotted.x, -1);
    EXPECT_TRUE(Marked(engine, *target)) << "the second gun still plots the hex";
    // Withdrawing sends the pair in the reverse order of plotting, the gun's hex first. The
    // target's state goes out even though its mark stays for the second gun.
    EXPECT_EQ(sent, (std::vector<std::string>{Line("marked", {first.hex.x, first.hex.y}),
                                              Line("state", {target->x, target->y})}));

    window.ArtilleryFire(second.unitId, second.hex, *target);
    EXPECT_FALSE(Marked(engine, *target));
    EXPECT_EQ(MarkedHexes(engine, engine.side), 0);
}

TEST_F(UnitsArtilleryTest, ARefusedFireLeavesNoPlanAndSendsNothing) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::vector<Gun> guns = OpenDialog(window);
    ASSERT_FALSE(guns.empty());
    const Gun& gun = guns[0];
    struct Case {
        const char* name;
        HexPair target;
    };
    // The gun's own hex, and the far corner of the map, beyond any gun's reach or sight.
    const HexPair corner =
        gun.hex.x < engine.width / 2 ? HexPair{engine.width - 1, engine.height - 1} : HexPair{0, 0};
    for (const Case& c : {Case{"own hex", gun.hex}, Case{"beyond reach", corner}}) {
        SCOPED_TRACE(c.name);
        sent.clear();
        window.ArtilleryFire(gun.unitId, gun.hex, c.target);
        EXPECT_FALSE(Status(window).empty()) << "the refusal is shown";
        EXPECT_FALSE(CounterOf(engine, gun).flags & CounterPlotted);
        EXPECT_EQ(MarkedHexes(engine, engine.side), 0);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(UnitsArtilleryTest, AStaleLineWhoseUnitHasMovedIsDroppedWithoutFire) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::vector<Gun> guns = OpenDialog(window);
    ASSERT_FALSE(guns.empty());
    const std::optional<HexPair> target = PlaceTarget(engine, guns);
    ASSERT_TRUE(target);
    const Gun gun = guns[0];
    // The gun leaves its hex behind the dialog's back.
    int position = Position(engine, gun);
    HexPair to{-1, -1};
    // Adjacent writes the neighbour into the variable the loop tests, so an occupied neighbour is
    // reset to -1 to keep the search going. The target hex can't be chosen, because it already
    // holds the planted enemy.
    for (DirectionSet d = DirectionSet::Up; d.More() && to.x < 0; d.Next())
        if (engine.Adjacent(d, gun.hex.x, gun.hex.y, to.x, to.y) && engine.stacks(to.x, to.y).head)
            to = HexPair{-1, -1};
    ASSERT_GE(to.x, 0);
    // Moves the unit in the engine only, so the dialog's line still carries the old hex when the
    // fire call comes.
    engine.MoveStack(gun.hex.x, gun.hex.y, to.x, to.y, &position, 1);
    sent.clear();

    window.ArtilleryFire(gun.unitId, gun.hex, *target);
    const ArtList& list = *window.ArtilleryDialog()->List();
    for (int line = 0; line < list.EntryCount(); ++line)
        EXPECT_FALSE(list.Entry(line)->unitId == gun.unitId && list.Entry(line)->x == gun.hex.x &&
                     list.Entry(line)->y == gun.hex.y);
    // Looked up by the new hex, since the gun is gone from the one recorded in the copy.
    EXPECT_FALSE(engine.FindCounter(to.x, to.y, gun.unitId)->flags & CounterPlotted);
    EXPECT_EQ(MarkedHexes(engine, engine.side), 0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(UnitsArtilleryTest, PlansFireOnceInTheDefensiveFirePhaseAndLeaveNoMarks) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    std::vector<Gun> guns = OpenDialog(window);
    ASSERT_GE(guns.size(), 2u);
    guns.resize(2);
    const std::optional<HexPair> target = PlaceTarget(engine, guns);
    ASSERT_TRUE(target);
    for (const Gun& gun : guns)
        window.ArtilleryFire(gun.unitId, gun.hex, *target);
    ASSERT_TRUE(Marked(engine, *target));
    sent.clear();

    // The phase is still Offensive Fire here, so the call must leave both plans and the mark
    // untouched.
    window.ResolvePlannedFire();
    EXPECT_TRUE(sent.empty()) << "plans wait for the Defensive Fire phase";
    EXPECT_TRUE(Marked(engine, *target));

    engine.phase = DefensiveFirePhase;
    window.ResolvePlannedFire();
    EXPECT_EQ(SentStarting("fire "), 2) << "one shot per plan";
    for (const Gun& gun : guns) {
        // One message per origin hex holds only while the two guns stand in different hexes; two
        // guns sharing a hex would each count both shots.
        EXPECT_EQ(SentStarting(Line("fire", {gun.hex.x, gun.hex.y, target->x, target->y})), 1);
        EXPECT_EQ(Sent(Line("o", {gun.hex.x, gun.hex.y})), 1);
        const Counter* counter = engine.FindCounter(gun.hex.x, gun.hex.y, gun.unitId);
        ASSERT_NE(counter, nullptr);
        EXPECT_FALSE(counter->flags & CounterPlotted);
        EXPECT_EQ(counter->plotted.x, -1);
        EXPECT_EQ(counter->moved, 0);
    }
    EXPECT_EQ(MarkedHexes(engine, engine.side), 0);

    sent.clear();
    window.ResolvePlannedFire();
    EXPECT_TRUE(sent.empty()) << "a plan fires once";
}

TEST_F(UnitsArtilleryTest, OutsideThePlottingEraTheGunFiresAtOnce) {
    MainWindow& window = Demo();
    SetTitleEra(0);
    Control& engine = window.Engine();
    const std::vector<Gun> guns = OpenDialog(window);
    ASSERT_FALSE(guns.empty());
    const Gun gun = guns[0];
    // Only this gun has to reach the target, so the search isn't narrowed by the other guns in the
    // list.
    const std::optional<HexPair> target = PlaceTarget(engine, std::vector<Gun>{gun});
    ASSERT_TRUE(target);
    sent.clear();

    window.ArtilleryFire(gun.unitId, gun.hex, *target);
    EXPECT_EQ(SentStarting(Line("fire", {gun.hex.x, gun.hex.y, target->x, target->y})), 1) << Status(window);
    EXPECT_EQ(SentStarting("o "), 0) << "nothing is plotted";
    EXPECT_FALSE(CounterOf(engine, gun).flags & CounterPlotted);
    EXPECT_EQ(MarkedHexes(engine, engine.side), 0);
    EXPECT_EQ(window.ReportParent(), static_cast<QWidget*>(&window)) << "the report owner is back";
}

// Not a check: the window with the dialog open and a plotted mark, written for the record.
TEST_F(UnitsArtilleryTest, SnapshotOfTheDialogWithAPlottedMark) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::vector<Gun> guns = OpenDialog(window);
    ASSERT_FALSE(guns.empty());
    const std::optional<HexPair> target = PlaceTarget(engine, std::vector<Gun>{guns[0]});
    ASSERT_TRUE(target);
    window.ArtilleryFire(guns[0].unitId, guns[0].hex, *target);
    window.MoveToHex(target->x, target->y, true);
    // Lets pending layout and paint events run before the widgets are grabbed.
    QApplication::processEvents();
    ArtDialog& dialog = *window.ArtilleryDialog();
    QImage shot = window.grab().toImage();
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter painter(&shot);
        // Grabbing the window leaves out the separate dialog, so it is drawn in at its offset from
        // the window: with the window at (100, 50) and the dialog at (400, 200), it lands at (300,
        // 150).
        painter.drawPixmap(dialog.geometry().topLeft() - window.geometry().topLeft(), dialog.grab());
    }
    const QString snapshots = QCoreApplication::applicationDirPath() + "/snapshots";
    // Saving an image doesn't create folders, so the path must exist first.
    QDir().mkpath(snapshots);
    const QString path = snapshots + "/artillery-dialog.png";
    ASSERT_TRUE(shot.save(path));
    std::printf("snapshot: %s\n", path.toStdString().c_str());
}

} // namespace
