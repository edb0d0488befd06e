// The organisation tree over the kit's order of battle: the marks and summaries of its entries, nation
// groups, hidden sides, the objects the entries carry and the pictures with a missing flag.
#include "OrgTree.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "EngineKit.h"
#include "InfoTestSupport.h"
#include "ItemTables.h"
#include "Misc.h"
#include "UnitItem.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace engine_test;

namespace {

using info_test::EnsureApplication;

std::string Text(const QTreeWidgetItem* entry) {
    return entry ? entry->text(0).toStdString() : "<none>";
}

// Pictures of 18 by 12 pixels side by side on white, one per colour. The colour fills columns 2 to
// 15 and rows 2 to 9 of its picture, which leaves a white border of two pixels for the mask to
// remove. Picture 3 starts at x = 54 and is coloured from x = 56 to 69.
QImage Strip(const std::vector<QColor>& colours) {
    QImage strip(18 * static_cast<int>(colours.size()), 12, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (size_t i = 0; i < colours.size(); ++i) {
        for (int x = 2; x < 16; ++x) {
            for (int y = 2; y < 10; ++y)
                strip.setPixelColor(static_cast<int>(i) * 18 + x, y, colours[i]);
        }
    }
    return strip;
}

// Asks the icon for the size the strips are cut to, so x and y are the coordinates within one
// picture: (5, 5) lies in the coloured part of a Strip picture, (0, 0) in its border.
QColor PictureColour(const QIcon& icon, int x, int y) {
    return icon.pixmap(18, 12).toImage().pixelColor(x, y);
}

class OrgTreeTest : public EngineFixture {
protected:
    void SetUp() override {
        // The tree is a widget, and Qt needs the application before the first widget is made.
        EnsureApplication();
        EngineFixture::SetUp();
    }

    // A counter of the unit taken off the map again: for the lists off the map.
    Counter OffMap(int unitId) {
        // The counter is copied out before the list is freed, so the returned value does not
        // depend on the stack. Freeing empties the whole stack at (0, 0), so a test must not keep
        // other counters in that hex.
        Counter counter = Place(*engine, unitId, 0, 0);
        ListFreeAll(engine->stacks(0, 0));
        return counter;
    }

    // All the units given go into one group, so they arrive together; two calls would make two
    // groups.
    void AddReinforcement(int side, std::initializer_list<int> units) {
        Reinforce group;
        for (const int unit : units)
            ListAppend(group.counters, OffMap(unit));
        ListAppend(engine->reinforcements[side], group);
    }

    // The setup runs before Fill, so the options and pictures it sets already hold when the
    // entries are made. The caller owns the tree, which works on the fixture's engine and should
    // be gone before that engine is torn down.
    std::unique_ptr<OrgTree> Filled(const std::function<void(OrgTree&)>& setup = {}) {
        auto tree = std::make_unique<OrgTree>("Forces", engine.get());
        if (setup)
            setup(*tree);
        tree->Fill();
        return tree;
    }

    // Null when the item has no entry in this tree; the tests use that to show that something is
    // left out.
    QTreeWidgetItem* Entry(OrgTree& tree, int itemId) { return tree.FindItem(KitItem(*engine, itemId)); }
};

// Each case changes the battle first and fills a new tree afterwards, so the text is worked out
// from the finished state.
TEST_F(OrgTreeTest, EntriesShowPresenceLossesReinforcementsAndASummary) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        int item;
        const char* text;
    };
    // The setups are only stored here and run in the loop. They reach the engine through the
    // fixture, so they work on the battle set up for their own case and not on the one that stood
    // when the table was built.
    const Case cases[] = {
        {"on the map",
         [&] {
             // The two units stand in different hexes, yet the division's summary covers both of
             // them.
             Place(*engine, KitInfantry0, 2, 2);
             Place(*engine, KitArtillery0, 3, 3);
         },
         KitDivision0, "1st Infantry Division (600 Men, 12 Guns)"},
        {"nothing anywhere", [] {}, KitDivision1, "352nd Infantry Division *** Not Present ***"},
        {"only eliminated men", [&] { ListAppend(engine->eliminated, OffMap(KitInfantry1)); }, KitDivision1,
         "352nd Infantry Division *** Eliminated *** (500 Men)"},
        // Two units of the formation in one group still make one mark.
        {"due as reinforcements",
         [&] {
             AddReinforcement(1, {KitInfantry1, KitArmour1});
         },
         KitDivision1, "352nd Infantry Division *** Reinforcement *** (500 Men, 20 Vehicles)"},
        // The mark goes to the direct parent only.
        {"the army above", [&] { AddReinforcement(1, {KitInfantry1}); }, KitArmy1, "7th Army (500 Men)"},
        {"scheduled",
         [&] {
             // Scheduled groups sit in one list without a side index, unlike the reinforcements,
             // but give the formation the same mark.
             Scheduled group;
             ListAppend(group.counters, OffMap(KitPartisan1));
             ListAppend(engine->scheduled, group);
         },
         KitDivision1, "352nd Infantry Division *** Reinforcement *** (50 Men)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases must not see each other's counters and groups, so the battle is torn down and
        // set up again by hand. The base class is called directly, as the application is there
        // already. The last battle is left to the fixture's own TearDown.
        EngineFixture::TearDown();
        EngineFixture::SetUp();
        c.setup();
        auto tree = Filled();
        EXPECT_EQ(Text(Entry(*tree, c.item)), c.text);
    }
}

TEST_F(OrgTreeTest, NationGroupsKeepOnlyTheNationsWithFormations) {
    auto tree = Filled([](OrgTree& t) { t.SetGroupByNation(true); });
    // The single top-level entry carries the title given to the tree, and the nation groups hang
    // below it.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(Text(root), "Forces");
    const int american = KitItem(*engine, KitArmy0)->nation;
    const int german = KitItem(*engine, KitArmy1)->nation;
    // The groups follow the nation codes.
    ASSERT_EQ(root->childCount(), 2);
    // The expected order is worked out from the two codes, so the test holds whichever nation has
    // the lower one.
    const int first = std::min(american, german);
    EXPECT_EQ(Text(root->child(0)), NationName(first));
    EXPECT_EQ(Text(root->child(1)), NationName(std::max(american, german)));
    EXPECT_TRUE(root->child(0)->isExpanded());
    // A nation group stands for no item of the order of battle, so it carries no object.
    EXPECT_EQ(OrgTree::ObjectOf(root->child(0)), nullptr);
    // The army of the nation whose group comes first: KitArmy1 if the German code is the lower,
    // otherwise KitArmy0.
    const int army = first == german ? KitArmy1 : KitArmy0;
    EXPECT_EQ(Entry(*tree, army)->parent(), root->child(0));
    // Units are left out unless asked for.
    EXPECT_EQ(Entry(*tree, KitInfantry0), nullptr);
}

TEST_F(OrgTreeTest, AHiddenSideIsLeftOutEvenUnderTheOtherSidesFormation) {
    // A German company attached to the American division.
    auto* attached = new UnitItem(KitItem(*engine, KitArmy1)->nation, EchelonC, nullptr);
    // The kit knows nothing of this company, so its fields are filled in by hand before it joins
    // the division.
    attached->id = 90;
    attached->name = "Attached Company";
    attached->type = TypeINF;
    attached->mobility = MobilityFT;
    // The static_cast checks nothing: the item named here has to be a formation.
    ASSERT_TRUE(engine->ob.Add(static_cast<CompoundItem*>(KitItem(*engine, KitDivision0)), attached));

    // Both trees show units. Without that the company would be missing as a unit, and its absence
    // from the second tree would say nothing about the hidden side.
    auto shown = Filled([](OrgTree& t) { t.SetShowUnits(true); });
    EXPECT_NE(shown->FindItem(attached), nullptr);
    EXPECT_NE(Entry(*shown, KitArmy1), nullptr);

    auto hidden = Filled([](OrgTree& t) {
        t.SetShowUnits(true);
        t.SetHideSide(1, true);
    });
    // The company goes while the division's own infantry stays, so the hiding follows the nation
    // of the entry itself and not that of the formation above it.
    EXPECT_EQ(hidden->FindItem(attached), nullptr);
    EXPECT_EQ(Entry(*hidden, KitArmy1), nullptr);
    EXPECT_NE(Entry(*hidden, KitInfantry0), nullptr);
}

TEST_F(OrgTreeTest, EntriesCarryTheirObjectsWithOrWithoutTheItemMap) {
    // The same checks run for both ways of searching, since a caller must get the same answers
    // with the item map as without it.
    for (const bool map : {false, true}) {
        SCOPED_TRACE(map);
        auto tree = Filled([map](OrgTree& t) {
            t.SetShowUnits(true);
            if (map)
                t.CreateItemMap();
        });
        EXPECT_EQ(tree->HasItemMap(), map);
        QTreeWidgetItem* division = Entry(*tree, KitDivision0);
        ASSERT_NE(division, nullptr);
        EXPECT_EQ(OrgTree::ObjectOf(division), KitItem(*engine, KitDivision0));
        EXPECT_EQ(tree->FindItem(nullptr), nullptr);
        tree->setCurrentItem(division);
        EXPECT_EQ(tree->GetSelectedObject(), KitItem(*engine, KitDivision0));

        // Deleting a formation takes its units out of every search.
        ASSERT_NE(Entry(*tree, KitInfantry0), nullptr);
        // The entry pointer must not be used after this, so the checks look the items up again.
        // Only the tree loses the division: the second round fills a new tree from the same engine
        // and expects to find it there.
        tree->DeleteItem(division);
        EXPECT_EQ(Entry(*tree, KitDivision0), nullptr);
        EXPECT_EQ(Entry(*tree, KitInfantry0), nullptr);
    }
}

// The units appear although SetShowUnits is not called. The formations keep their entries as
// parents but carry no object, so a search by item does not find them.
TEST_F(OrgTreeTest, UnitsSelectableOnlyLeavesFormationsWithoutObjects) {
    auto tree = Filled([](OrgTree& t) { t.SetUnitsSelectableOnly(true); });
    EXPECT_NE(Entry(*tree, KitInfantry0), nullptr);
    EXPECT_EQ(Entry(*tree, KitDivision0), nullptr);
    QTreeWidgetItem* unit = Entry(*tree, KitInfantry0);
    ASSERT_NE(unit->parent(), nullptr);
    // The formation's entry cannot be found through its item, so it is reached as the parent of
    // its unit.
    tree->setCurrentItem(unit->parent());
    EXPECT_EQ(tree->GetSelectedObject(), nullptr);
}

TEST_F(OrgTreeTest, TheNamedStripsComeFromTheResources) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The home is an empty folder, so no nation finds a flag there.
    qx::SetGameHomeDirectory(home.path().toStdString());
    auto tree = Filled([](OrgTree& t) { t.LoadImages(18, 12, "Star", "Orgs", qRgb(255, 255, 255)); });
    const std::vector<QIcon>& images = tree->Images();
    // The count is the same as in the test with a flag: a nation without one still takes up its
    // place.
    ASSERT_EQ(images.size(), 72u);
    // Every echelon's picture is drawn; without flags each nation shows the star again.
    for (int i = 1; i < OrgTree::FlagBase; ++i)
        EXPECT_FALSE(images[static_cast<size_t>(i)].pixmap(18, 12).toImage().isNull()) << i;
    // (9, 6) is the middle of the picture, well away from the edges the mask may clear.
    EXPECT_EQ(PictureColour(images[OrgTree::FlagBase], 9, 6), PictureColour(images[0], 9, 6));
}

TEST_F(OrgTreeTest, PicturesAreStripsThenFlagsAndAMissingFlagKeepsTheLaterIndices) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qx::SetGameHomeDirectory(home.path().toStdString());
    // Only nation 1 has a flag; white is the mask.
    QImage flag(18, 12, QImage::Format_RGB32);
    // All but one pixel is white. After masking only (5, 5) is left in blue, and a pixel such as
    // (1, 1) has to be transparent.
    flag.fill(Qt::white);
    flag.setPixelColor(5, 5, Qt::blue);
    // A nation's flag is looked for under the home, in the folder named by the nation's keyword.
    const QString flagFolder = home.path() + "/" + NationKeyword(1);
    ASSERT_TRUE(QDir().mkpath(flagFolder));
    ASSERT_TRUE(flag.save(flagFolder + "/Flag.bmp", "BMP"));

    const QImage star = Strip({Qt::red});
    std::vector<QColor> orgs;
    // The colours differ only in red, by steps of ten, so a picture cut one place off is noticed:
    // picture 3 has red 30, its neighbours 20 and 40.
    for (int i = 0; i < 12; ++i)
        orgs.push_back(QColor(10 * i, 100, 50));
    const QImage orgStrip = Strip(orgs);
    auto tree = Filled([&](OrgTree& t) {
        t.LoadImages(18, 12, star, &orgStrip, qRgb(255, 255, 255));
        t.SetShowUnits(true);
    });
    const std::vector<QIcon>& images = tree->Images();
    ASSERT_EQ(images.size(), 72u);
    EXPECT_EQ(PictureColour(images[0], 5, 5), QColor(Qt::red));
    EXPECT_EQ(PictureColour(images[0], 0, 0).alpha(), 0);
    // Index 0 is the star, so the picture at place n of the strip has index n + 1.
    EXPECT_EQ(PictureColour(images[1 + 3], 5, 5), orgs[3]);
    // Nations 0 and 2 have no flag and get the red star, while nation 1 between them keeps its own
    // index. If a missing flag were skipped, each later nation would show the flag of another.
    EXPECT_EQ(PictureColour(images[OrgTree::FlagBase + 0], 5, 5), QColor(Qt::red));
    EXPECT_EQ(PictureColour(images[OrgTree::FlagBase + 1], 5, 5), QColor(Qt::blue));
    EXPECT_EQ(PictureColour(images[OrgTree::FlagBase + 1], 1, 1).alpha(), 0);
    EXPECT_EQ(PictureColour(images[OrgTree::FlagBase + 2], 5, 5), QColor(Qt::red));

    // A top-level formation shows its flag, the entries below their echelon's picture, a unit of another
    // nation than its formation its own flag.
    auto* attached = new UnitItem(KitItem(*engine, KitArmy1)->nation, EchelonC, nullptr);
    attached->id = 90;
    attached->name = "Attached Company";
    ASSERT_TRUE(engine->ob.Add(static_cast<CompoundItem*>(KitItem(*engine, KitDivision0)), attached));
    // The company joined after the first filling, so the tree is filled again to give it an entry.
    tree->Fill();
    EXPECT_EQ(tree->FindItem(attached)->data(0, OrgTree::ImageRole).toInt(),
              OrgTree::FlagBase + attached->nation);
    const Item* army = KitItem(*engine, KitArmy0);
    EXPECT_EQ(Entry(*tree, KitArmy0)->data(0, OrgTree::ImageRole).toInt(), OrgTree::FlagBase + army->nation);
    // The echelon is raised by one because the star takes index 0.
    EXPECT_EQ(Entry(*tree, KitDivision0)->data(0, OrgTree::ImageRole).toInt(), EchelonD + 1);
    EXPECT_EQ(Entry(*tree, KitInfantry0)->data(0, OrgTree::ImageRole).toInt(),
              KitItem(*engine, KitInfantry0)->echelon + 1);

    // Grouped by nation, the groups show the flags and the top-level formations their echelon.
    tree->SetGroupByNation(true);
    // The grouping changes which entries exist, so it takes another filling. The army's parent is
    // then its nation's group.
    tree->Fill();
    EXPECT_EQ(Entry(*tree, KitArmy0)->parent()->data(0, OrgTree::ImageRole).toInt(),
              OrgTree::FlagBase + army->nation);
    EXPECT_EQ(Entry(*tree, KitArmy0)->data(0, OrgTree::ImageRole).toInt(), EchelonA + 1);
}

// The editor takes units out of the tree as it places them: the next unit follows, and the formation
// its last unit leaves empty goes too, the selection moving up to the army.
TEST_F(OrgTreeTest, RemovingEntriesSelectsTheNextAndDropsEmptiedFormations) {
    // Units must be shown here, as the entries to be removed are units.
    auto tree = Filled([](OrgTree& t) { t.SetShowUnits(true); });
    ASSERT_NE(Entry(*tree, KitDivHQ1), nullptr);
    EXPECT_EQ(tree->SelectAfterRemove(Entry(*tree, KitDivHQ1)), Entry(*tree, KitInfantry1));
    QTreeWidgetItem* selected = nullptr;
    // The loop counts on the ids from KitInfantry1 to KitSingleUse1 being consecutive and each
    // having an entry; a gap would pass null to SelectAfterRemove. Every entry is looked up only
    // when its turn comes, and just the last selection is kept.
    for (int unit = KitInfantry1; unit <= KitSingleUse1; ++unit)
        selected = tree->SelectAfterRemove(Entry(*tree, unit));
    EXPECT_EQ(Entry(*tree, KitDivision1), nullptr);
    EXPECT_EQ(selected, Entry(*tree, KitArmy1));
    // The descent from the army ends on its headquarters, an entry that carries an object, so the
    // selection can be read back by id.
    tree->SelectDeepestChild(Entry(*tree, KitArmy0));
    ASSERT_NE(tree->GetSelectedObject(), nullptr);
    EXPECT_EQ(tree->GetSelectedObject()->id, KitArmyHQ0);
}

} // namespace
