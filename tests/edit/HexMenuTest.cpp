// The Hexes menu in the editor window on the demo: placement modes through clicks on the map, the
// toggles' silent refusals, the hexside dialogs' captions and boxes, the objective, supply-source, SAM
// and shift dialogs, and the modified flag each sets or leaves.
#include "EditTestSupport.h"
#include "HexDialogs.h"
#include "ItemTables.h"
#include "UnitItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
using edittest::WindowFixture;

// Each test starts the window on the demo before it uses these helpers, since they reach the
// engine through window.
class HexMenuTest : public WindowFixture {
protected:
    // An empty hex of the terrain away from the map's edge.
    HexPair EmptyHex(bool builtUp) const {
        // Returns the first match, column by column, so an unchanged map gives the same hex again.
        // No stack, no flags and no objective, supply source or SAM site means a test can compare
        // the hex's flags with exact values. The margin of two keeps the hex's neighbours on the
        // map, which the mine test needs for its click at x + 1.
        const Control& engine = window->Engine();
        for (int x = 2; x < engine.width - 2; ++x)
            for (int y = 2; y < engine.height - 2; ++y)
                if (!engine.stacks(x, y).head && engine.IsBuiltUp(x, y) == builtUp &&
                    engine.HexFlags(x, y) == 0 && engine.Terrain(x, y) != TerrainWater &&
                    engine.objectives(x, y).type == ObjectiveNone && engine.supplySources(x, y).side == -1 &&
                    engine.samSites(x, y).side == -1)
                    return {x, y};
        // A default HexPair, with x at -1, says that no hex qualified; callers test x before they
        // rely on the result.
        return {};
    }
    int Flags(HexPair hex) const { return window->Engine().HexFlags(hex.x, hex.y); }
    bool Checked(int id) {
        // The update comes first so that the tick is read after the action has been brought in
        // line with the current mode.
        window->Commands().Update(id);
        return window->Commands().Action(id)->isChecked();
    }
};

TEST_F(HexMenuTest, APlacementModeIsChosenAndTurnedOffAndTicked) {
    StartOnDemo();
    EXPECT_EQ(window->PlacementMode(), 0);
    window->Commands().Execute(506);
    EXPECT_EQ(window->PlacementMode(), 0xF0);
    EXPECT_TRUE(Checked(506));
    EXPECT_FALSE(Checked(505));
    // Choosing another mode replaces the first rather than adding to it, so 506 loses its tick.
    window->Commands().Execute(505);
    EXPECT_EQ(window->PlacementMode(), HexTrench);
    EXPECT_TRUE(Checked(505));
    EXPECT_FALSE(Checked(506));
    // The same command a second time returns to no mode, which is 0.
    window->Commands().Execute(505);
    EXPECT_EQ(window->PlacementMode(), 0);
    EXPECT_FALSE(Checked(505));
    // The mode belongs to the window and not to the scenario, so choosing one leaves nothing to
    // save.
    EXPECT_FALSE(window->IsModified());
}

TEST_F(HexMenuTest, ALeftClickWithoutAModeChangesNothing) {
    StartOnDemo();
    const HexPair hex = EmptyHex(false);
    ASSERT_NE(hex.x, -1);
    // The whole engine is compared as text, so a change in some other hex would show as well.
    const std::string before = edittest::EngineText(window->Engine());
    LeftClick(hex.x, hex.y);
    // The click is still taken: it moves the hot spot though it paints nothing.
    EXPECT_EQ(HotX(), hex.x);
    EXPECT_EQ(edittest::EngineText(window->Engine()), before);
    EXPECT_FALSE(window->IsModified());
}

TEST_F(HexMenuTest, MinesAreLaidByLeftClicksAndTakenUpByRightClicksInPlaceMode) {
    StartOnDemo();
    const HexPair hex = EmptyHex(false);
    window->Commands().Execute(506);
    std::vector<int> seen;
    // There are four levels and five clicks; the fifth finds HexMines3 and has to leave it as it
    // is.
    for (int i = 0; i < 5; ++i) {
        LeftClick(hex.x, hex.y);
        seen.push_back(Flags(hex));
    }
    EXPECT_TRUE(window->IsModified());
    // This click moves the hot spot one hex away, so the check at the end proves that the right
    // clicks brought it back.
    LeftClick(hex.x + 1, hex.y);
    ASSERT_TRUE(window->PlaceModeFlag());
    // Starts from HexMines3 and steps down to HexMines2, HexMines1 and 0.
    for (int i = 0; i < 3; ++i) {
        RightClick(hex.x, hex.y);
        seen.push_back(Flags(hex));
    }
    // Laying and taking up are not mirror images: laying passes through HexObstacles, while a
    // right click on HexMines1 goes straight to 0.
    EXPECT_EQ(seen, (std::vector<int>{HexObstacles, HexMines1, HexMines2, HexMines3, HexMines3, HexMines2,
                                      HexMines1, 0}));
    EXPECT_EQ(HotX(), hex.x) << "the cleared hex became the hot spot";
    EXPECT_EQ(HotY(), hex.y);
}

TEST_F(HexMenuTest, ATrenchReplacesTheMinesAndAFortKeepsVacated) {
    StartOnDemo();
    const HexPair hex = EmptyHex(false);
    // Written straight into the engine, which gives mines, penetrated and vacated together without
    // a chain of clicks and toggles.
    window->Engine().hexFlags(hex.x, hex.y) = HexMines2 | HexBreach | HexVacated;
    window->Commands().Execute(505);
    LeftClick(hex.x, hex.y);
    // The trench takes away both the mines and HexBreach; HexVacated alone is carried over.
    EXPECT_EQ(Flags(hex), HexTrench | HexVacated);
    window->Commands().Execute(512);
    LeftClick(hex.x, hex.y);
    EXPECT_EQ(Flags(hex), HexFort | HexVacated);
    // The fort replaced the trench instead of covering it, so clearing the fort does not bring the
    // trench back.
    RightClick(hex.x, hex.y);
    EXPECT_EQ(Flags(hex), 0) << "the fort goes with the vacated mark";
}

TEST_F(HexMenuTest, ImpassableWithShiftReachesTheNeighboursOnTheMap) {
    StartOnDemoWithKeys();
    const Control& engine = window->Engine();
    // In the last column two of the six neighbours lie off the map, so Shift has four left to
    // reach.
    const int last = engine.width - 1;
    window->Commands().Execute(513);
    // Shift stays held for the right click too, so clearing reaches the same hexes as painting
    // did.
    keys.shift = true;
    LeftClick(last, 5);
    int marked = 0;
    // Two columns by three rows make six hexes. One of them does not touch the clicked hex,
    // because neighbouring columns are staggered, so five marks are expected and not six.
    for (int x = last - 1; x <= last; ++x)
        for (int y = 4; y <= 6; ++y)
            marked += engine.HexFlag(x, y, HexImpassable) ? 1 : 0;
    EXPECT_EQ(marked, 5) << "the hex and its four neighbours inside the map";
    RightClick(last, 5);
    marked = 0;
    // This count runs over the whole map, so a mark left outside the small block would be found as
    // well.
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            marked += engine.HexFlag(x, y, HexImpassable) ? 1 : 0;
    EXPECT_EQ(marked, 0);
}

TEST_F(HexMenuTest, RefusedTogglesAreSilentAndLeaveTheScenarioUnmarked) {
    StartOnDemo();
    const HexPair clear = EmptyHex(false);
    window->SelectHex(clear.x, clear.y, false);
    // Taken as a starting count, so that beeps made earlier do not matter.
    const int beeps = ui.Beeps();
    // A blank hex that is neither built up nor water meets none of these toggles' conditions:
    // rubble needs a town, vacated a fortification, penetrated mines or obstacles, and the last
    // two a full-hex bridge. Rail damage, 517, is not in the list because EmptyHex does not look
    // at rail lines, where that toggle would succeed.
    for (int id : {514, 515, 516, 519, 521}) {
        window->Commands().Execute(id);
        EXPECT_EQ(Flags(clear), 0) << id;
    }
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(ui.Beeps(), beeps);
    EXPECT_TRUE(ui.Questions().empty());
    // Congestion has no condition. Its success on the same selected hex shows that the refusals
    // above came from the rules and not from a lost selection.
    window->Commands().Execute(524);
    EXPECT_EQ(Flags(clear), HexCongestion);
    EXPECT_TRUE(window->IsModified());

    // A built-up hex is still picked with no flags set, so the rubble cycle below starts from 0.
    const HexPair town = EmptyHex(true);
    ASSERT_NE(town.x, -1) << "the demo has a built-up hex";
    window->SelectHex(town.x, town.y, false);
    std::vector<int> rubble;
    // Three steps make the full cycle: rubble, rubble being cleared, then none.
    for (int i = 0; i < 3; ++i) {
        window->Commands().Execute(514);
        rubble.push_back(Flags(town));
    }
    EXPECT_EQ(rubble, (std::vector<int>{HexRubble, HexRubble | HexClearingRubble, 0}));
}

TEST_F(HexMenuTest, TheHexsideDialogsAreOneClassWithFourCaptions) {
    StartOnDemo();
    const Control& engine = window->Engine();
    // A hex with a river side and no bridge, for the ferry dialog.
    HexPair river;
    DirectionSet riverSides;
    // The outermost rows and columns are left out because the ferry dialog also offers sides that
    // face off the map, and the enabled boxes would then not equal riverSides. Both loop
    // conditions watch river.x, so the search ends at the first match.
    for (int x = 1; x < engine.width - 1 && river.x == -1; ++x)
        for (int y = 1; y < engine.height - 1 && river.x == -1; ++y) {
            const DirectionSet sides = engine.HexsideFeature(x, y, FeatureRiver);
            DirectionSet bridges;
            // The three bridge weights are joined into one set, since a bridge of any weight on a
            // river side takes that side out of the ferry dialog.
            for (int feature : {FeatureLtBridge, FeatureMedBridge, FeatureHvyBridge})
                bridges |= engine.HexsideFeature(x, y, feature);
            if (!sides.IsEmpty() && bridges.IsEmpty() &&
                engine.HexsideFeature(x, y, FeatureCanal).IsEmpty()) {
                river = {x, y};
                riverSides = sides;
            }
        }
    ASSERT_NE(river.x, -1) << "the demo's river";
    window->SelectHex(river.x, river.y, false);
    std::vector<std::string> captions;
    std::vector<int> enabled;
    // The order of these ids fixes the order of the captions and enabled sets compared below.
    for (int id : {518, 522, 520, 523}) {
        ui.AnswerDialog([&](QDialog& dialog) {
            auto& sides = static_cast<edit::HexsideDialog&>(dialog);
            captions.push_back(dialog.windowTitle().toStdString());
            // Folds the enabled boxes into one direction mask, so that it can be compared with
            // riverSides.Value().
            int set = 0;
            for (int i = 0; i < 6; ++i)
                if (sides.Box(i)->isEnabled())
                    set |= DirectionSet::FromIndex(i);
            enabled.push_back(set);
            return IDCANCEL;
        });
        window->Commands().Execute(id);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Bridge/Wall Damage Dialog", "High Wall Dialog",
                                                  "Wired Bridge Dialog", "Ferry Dialog"}));
    // The two middle dialogs differ although they share a class: a high wall may go on all six
    // sides, while the wired bridge dialog has nothing to offer because the chosen hex has no
    // bridge.
    EXPECT_EQ(enabled, (std::vector<int>{DirectionSet::All, DirectionSet::All, 0, riverSides.Value()}));
    EXPECT_FALSE(window->IsModified()) << "Cancel changes nothing";

    // OK stores the ticked ferry sides, mirrored onto the neighbour.
    const int side = riverSides.Value() & -riverSides.Value();
    // side is the lowest set bit of riverSides, hence a single direction: a value of 6 would give
    // 6 & -6 = 2. Boxes are numbered by index and not by bit, so DirectionIndex converts it.
    ui.AnswerDialog([side](QDialog& dialog) {
        static_cast<edit::HexsideDialog&>(dialog).Box(DirectionIndex(side))->setChecked(true);
        return IDOK;
    });
    window->Commands().Execute(523);
    EXPECT_EQ(engine.ferries(river.x, river.y).Value(), side);
    int nx = 0;
    int ny = 0;
    // Fills nx and ny with the hex across that side; the comparison after it means nothing unless
    // this succeeds.
    ASSERT_TRUE(engine.Adjacent(side, river.x, river.y, nx, ny));
    // The two hexes name their shared side from opposite ends, so a ferry on Down here must be
    // stored as Up there.
    EXPECT_EQ(engine.ferries(nx, ny), DirectionSet(side).Opposite());
    EXPECT_TRUE(window->IsModified());
}

TEST_F(HexMenuTest, AnObjectiveIsSetAndRemovedThroughItsDialog) {
    // A nation's folder in the home folder makes it offered.
    std::filesystem::create_directories(HomePath("French"));
    StartOnDemo();
    const HexPair hex = EmptyHex(false);
    window->SelectHex(hex.x, hex.y, false);
    std::vector<std::string> nations;
    ui.AnswerDialog([&nations](QDialog& dialog) {
        auto& objective = static_cast<edit::SetObjectiveDialog&>(dialog);
        // The whole list is gathered, so the comparison below also proves that no further nation
        // is offered.
        for (int i = 0; i < objective.Nations()->count(); ++i)
            nations.push_back(objective.Nations()->itemText(i).toStdString());
        objective.Nations()->setCurrentIndex(objective.Nations()->findText("French"));
        objective.Edit(edit::SetObjectiveDialog::ValueId)->setText("150");
        // Index 1 is stored as ObjectiveNormal and index 0 as ObjectiveNone, as the checks below
        // show.
        objective.Types()->setCurrentIndex(1);
        objective.Edit(edit::SetObjectiveDialog::EndTurnId)->setText("12");
        return IDOK;
    });
    window->Commands().Execute(501);
    EXPECT_EQ(nations, (std::vector<std::string>{"-- None --", "French"}));
    const Objective& set = window->Engine().objectives(hex.x, hex.y);
    EXPECT_EQ(set.nation, NationFromKeyword("French"));
    EXPECT_EQ(set.points, 150);
    EXPECT_EQ(set.type, ObjectiveNormal);
    // The test never fills in the first turn; 1 is what a new objective gets.
    EXPECT_EQ(set.firstTurn, 1);
    EXPECT_EQ(set.lastTurn, 12);
    EXPECT_TRUE(window->View()->ShowsObjectives());

    // Type None removes it, whatever the value.
    ui.AnswerDialog([](QDialog& dialog) {
        static_cast<edit::SetObjectiveDialog&>(dialog).Types()->setCurrentIndex(0);
        return IDOK;
    });
    window->Commands().Execute(501);
    const Objective& removed = window->Engine().objectives(hex.x, hex.y);
    EXPECT_EQ(removed.type, ObjectiveNone);
    EXPECT_EQ(removed.points, 0);
    EXPECT_EQ(removed.nation, -1);
    // Removal resets the type, points and nation but leaves the last turn from the first dialog in
    // place.
    EXPECT_EQ(removed.lastTurn, 12);
}

// The fault: an objective whose nation had no folder opened with no nation chosen, and OK removed it.
TEST_F(HexMenuTest, AnObjectiveWhoseNationHasNoFolderKeepsItsNation) {
    StartOnDemo();
    Control& engine = window->Engine();
    HexPair held;
    for (int x = 0; x < engine.width && held.x == -1; ++x)
        for (int y = 0; y < engine.height && held.x == -1; ++y)
            if (engine.objectives(x, y).type != ObjectiveNone && engine.objectives(x, y).nation >= 0)
                held = {x, y};
    ASSERT_NE(held.x, -1) << "the demo has objectives";
    // A copy, not a reference: after refers to the same entry once OK has been handled, and a
    // reference here would compare that entry with itself.
    const Objective before = engine.objectives(held.x, held.y);
    // The case depends on this folder being absent. The folder goes by the nation's keyword, while
    // the list shows its name.
    ASSERT_FALSE(std::filesystem::exists(HomePath(NationKeyword(before.nation))));
    window->SelectHex(held.x, held.y, false);
    std::string shown;
    ui.AnswerDialog([&shown](QDialog& dialog) {
        shown = static_cast<edit::SetObjectiveDialog&>(dialog).Nations()->currentText().toStdString();
        // OK without touching a control, so whatever the dialog opened with is what gets stored.
        return IDOK;
    });
    window->Commands().Execute(501);
    EXPECT_EQ(shown, NationName(before.nation));
    const Objective& after = engine.objectives(held.x, held.y);
    EXPECT_EQ(after.nation, before.nation);
    EXPECT_EQ(after.type, before.type);
    EXPECT_EQ(after.points, before.points);
}

TEST_F(HexMenuTest, ASupplySourceAndASAMSiteTakeTheSideAndTheValue) {
    StartOnDemo();
    const HexPair hex = EmptyHex(false);
    window->SelectHex(hex.x, hex.y, false);
    std::vector<std::string> texts;
    ui.AnswerDialog([&texts](QDialog& dialog) {
        auto& source = static_cast<edit::SideValueDialog&>(dialog);
        texts = {dialog.windowTitle().toStdString(), source.Button(0)->text().toStdString(),
                 source.Button(1)->text().toStdString()};
        // The buttons are numbered like the stored side, with -1 for none, so a hex without a
        // source opens on button -1.
        EXPECT_TRUE(source.Button(-1)->isChecked());
        source.Button(1)->setChecked(true);
        source.ValueEdit()->setText("70");
        return IDOK;
    });
    window->Commands().Execute(502);
    EXPECT_EQ(texts, (std::vector<std::string>{"Supply Source Dialog", SideName(0), SideName(1)}));
    EXPECT_EQ(window->Engine().supplySources(hex.x, hex.y).side, 1);
    EXPECT_EQ(window->Engine().supplySources(hex.x, hex.y).value, 70);
    EXPECT_TRUE(window->View()->ShowsSupplySources());

    // A value the reader would refuse keeps the dialog open; None with a value stores (-1, 0).
    ui.AnswerDialog([](QDialog& dialog) {
        auto& source = static_cast<edit::SideValueDialog&>(dialog);
        source.ValueEdit()->setText("2000000");
        return IDOK;
    });
    window->Commands().Execute(502);
    EXPECT_TRUE(Asked("Value must lie between -"));
    // The refused number must not have reached the engine, so the value from the first dialog
    // still stands.
    EXPECT_EQ(window->Engine().supplySources(hex.x, hex.y).value, 70);
    ui.AnswerDialog([](QDialog& dialog) {
        auto& source = static_cast<edit::SideValueDialog&>(dialog);
        source.Button(-1)->setChecked(true);
        source.ValueEdit()->setText("50");
        return IDOK;
    });
    window->Commands().Execute(502);
    EXPECT_EQ(window->Engine().supplySources(hex.x, hex.y).side, -1);
    EXPECT_EQ(window->Engine().supplySources(hex.x, hex.y).value, 0);

    // The same dialog class under another caption; this time the result goes to samSites instead
    // of supplySources.
    ui.AnswerDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "SAM Site Dialog");
        auto& site = static_cast<edit::SideValueDialog&>(dialog);
        site.Button(0)->setChecked(true);
        site.ValueEdit()->setText("4");
        return IDOK;
    });
    window->Commands().Execute(503);
    EXPECT_EQ(window->Engine().samSites(hex.x, hex.y).side, 0);
    EXPECT_EQ(window->Engine().samSites(hex.x, hex.y).value, 4);
}

TEST_F(HexMenuTest, ShiftMovesEverythingOnTheMap) {
    StartOnDemo();
    Control& engine = window->Engine();
    HexPair occupied;
    // The bounds leave room for the shift of 2 columns and 3 rows: y goes up to height - 4, so y +
    // 3 is at most the last row, height - 1. The break leaves the inner loop alone; the outer one
    // ends because occupied.x is no longer -1.
    for (int x = 2; x < engine.width - 4 && occupied.x == -1; ++x)
        for (int y = 0; y < engine.height - 3; ++y)
            if (engine.stacks(x, y).head) {
                occupied = {x, y};
                break;
            }
    ASSERT_NE(occupied.x, -1);
    // Kept as a plain number before the shift, so the stack can be recognised by its first unit at
    // the new place.
    const int id = engine.stacks(occupied.x, occupied.y).head->value.unit->id;
    ui.AnswerDialog([](QDialog& dialog) {
        auto& shift = static_cast<edit::ShiftDialog&>(dialog);
        EXPECT_EQ(shift.Edit(101)->text().toStdString(), "0");
        // Edit 101 moves along x and 102 along y, so the stack is looked for at x + 2, y + 3.
        shift.Edit(101)->setText("2");
        shift.Edit(102)->setText("3");
        return IDOK;
    });
    window->Commands().Execute(525);
    ASSERT_NE(engine.stacks(occupied.x + 2, occupied.y + 3).head, nullptr);
    EXPECT_EQ(engine.stacks(occupied.x + 2, occupied.y + 3).head->value.unit->id, id);
    EXPECT_TRUE(window->IsModified());

    // Cancel shifts nothing; text that does not convert shifts by 0.
    const std::string before = edittest::EngineText(engine);
    ui.AnswerDialog(IDCANCEL);
    window->Commands().Execute(525);
    ui.AnswerDialog([](QDialog& dialog) {
        static_cast<edit::ShiftDialog&>(dialog).Edit(101)->setText("east");
        return IDOK;
    });
    window->Commands().Execute(525);
    // The text was taken after the first shift, so this one comparison covers both the cancelled
    // dialog and the one given "east".
    EXPECT_EQ(edittest::EngineText(engine), before);
}

} // namespace
