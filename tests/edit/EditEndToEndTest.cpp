// The author's whole session on the demo, through the editor window's commands and clicks: a battalion
// moved, a unit placed from the unit dialog, mines and a trench laid, an objective and a supply source
// set, the map shifted, an air unit and an availability change added, the scenario saved. The saved file
// then passes the demo scenario's checks and the game's engine plays it two turns headless.
#include "AirSupportDialog.h"
#include "CountingStreamBuffer.h"
#include "EditTestSupport.h"
#include "HeadlessAI.h"
#include "HexDialogs.h"
#include "ItemTables.h"
#include "OrgTree.h"
#include "Random.h"
#include "ScenarioChecks.h"
#include "UnitDialog.h"
#include "UnitItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
using edittest::WindowFixture;

class EditEndToEndTest : public WindowFixture {
protected:
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        WindowFixture::TearDown();
    }
    Control& Engine() { return window->Engine(); }

    // An empty clear hex whose six neighbours are empty and clear too, not on the edge rows.
    HexPair QuietHex(int fromX) {
        const Control& engine = Engine();
        for (int x = fromX; x < engine.width - 2; ++x)
            for (int y = 2; y < engine.height - 2; ++y) {
                bool quiet = Quiet(x, y);
                for (DirectionSet d = DirectionSet::Up; d.More() && quiet; d.Next()) {
                    int nx = 0;
                    int ny = 0;
                    quiet = engine.Adjacent(d, x, y, nx, ny) && Quiet(nx, ny);
                }
                if (quiet)
                    return {x, y};
            }
        return {};
    }
    bool Quiet(int x, int y) {
        const Control& engine = Engine();
        return !engine.stacks(x, y).head && engine.Terrain(x, y) == TerrainClear &&
               engine.HexFlags(x, y) == 0 && engine.objectives(x, y).type == ObjectiveNone &&
               engine.supplySources(x, y).side == -1;
    }
};

TEST_F(EditEndToEndTest, AnAuthorsSessionIsSavedAndTheGamePlaysIt) {
    const std::vector<int> air = edittest::AddAirUnits(home, {"MF 2"});
    ASSERT_EQ(air.size(), 1u);
    std::filesystem::create_directories(HomePath("French"));
    StartOnDemoWithKeys();
    Control& engine = Engine();
    edit::LastAvailDate() = Date();

    // 1. A battalion of the side moving first steps into an empty hex by a right click in move mode.
    HexPair from;
    for (int x = 1; x < engine.width - 1 && from.x == -1; ++x)
        for (int y = 1; y < engine.height - 1 && from.x == -1; ++y) {
            const Counter* top = engine.TopCounter(x, y);
            if (top && top->Side() == 0 && top->unit->type == TypeINF && Quiet(x, y - 1))
                from = {x, y};
        }
    ASSERT_NE(from.x, -1);
    UnitItem* battalion = engine.TopCounter(from.x, from.y)->unit;
    LeftClick(from.x, from.y);
    const int top = 0;
    window->UpdateHex(from.x, from.y, &top, 1);
    window->Commands().Execute(1801); // move mode
    RightClick(from.x, from.y - 1);
    ASSERT_NE(engine.TopCounter(from.x, from.y - 1), nullptr);
    EXPECT_EQ(engine.TopCounter(from.x, from.y - 1)->unit, battalion);
    window->Commands().Execute(1801); // place mode again

    // Quiet hexes for the company, the minefield and the trench.
    const HexPair camp = QuietHex(2);
    ASSERT_NE(camp.x, -1);
    const HexPair minefield = QuietHex(camp.x + 3);
    ASSERT_NE(minefield.x, -1);
    const HexPair trench = QuietHex(minefield.x + 3);
    ASSERT_NE(trench.x, -1);

    // 2. A machine-gun company leaves the map for the unit dialog and is placed again from its tree.
    HexPair company;
    for (int x = 1; x < engine.width - 1 && company.x == -1; ++x)
        for (int y = 1; y < engine.height - 1 && company.x == -1; ++y) {
            const Counter* counter = engine.TopCounter(x, y);
            if (counter && counter->Side() == 0 && counter->unit->type == TypeMG && !counter->attached.head)
                company = {x, y};
        }
    ASSERT_NE(company.x, -1);
    UnitItem* machineGuns = engine.TopCounter(company.x, company.y)->unit;
    LeftClick(company.x, company.y);
    window->UpdateHex(company.x, company.y, &top, 1);
    ui.AnswerBox(IDYES);
    window->Commands().Execute(325);
    OrgTree& tree = window->AvailableUnits()->Tree();
    ASSERT_NE(tree.FindItem(machineGuns), nullptr);
    tree.setCurrentItem(tree.FindItem(machineGuns));
    RightClick(camp.x, camp.y);
    ASSERT_NE(engine.TopCounter(camp.x, camp.y), nullptr);
    EXPECT_EQ(engine.TopCounter(camp.x, camp.y)->unit, machineGuns);
    EXPECT_EQ(tree.FindItem(machineGuns), nullptr);

    // 3. Mines x 1 and a trench on quiet hexes, by left clicks in their placement modes.
    window->Commands().Execute(506);
    LeftClick(minefield.x, minefield.y);
    LeftClick(minefield.x, minefield.y);
    window->Commands().Execute(505);
    LeftClick(trench.x, trench.y);
    window->Commands().Execute(505);
    EXPECT_EQ(engine.HexFlags(minefield.x, minefield.y), HexMines1);
    EXPECT_EQ(engine.HexFlags(trench.x, trench.y), HexTrench);

    // 4. An objective of the French on the trench, a French supply source on the minefield.
    LeftClick(trench.x, trench.y);
    ui.AnswerDialog([](QDialog& dialog) {
        auto& objective = static_cast<edit::SetObjectiveDialog&>(dialog);
        objective.Nations()->setCurrentIndex(objective.Nations()->findText("French"));
        objective.Edit(edit::SetObjectiveDialog::ValueId)->setText("75");
        objective.Types()->setCurrentIndex(1);
        return IDOK;
    });
    window->Commands().Execute(501);
    LeftClick(minefield.x, minefield.y);
    ui.AnswerDialog([](QDialog& dialog) {
        auto& source = static_cast<edit::SideValueDialog&>(dialog);
        source.Button(0)->setChecked(true);
        source.ValueEdit()->setText("60");
        return IDOK;
    });
    window->Commands().Execute(502);
    EXPECT_EQ(engine.objectives(trench.x, trench.y).points, 75);
    EXPECT_EQ(engine.supplySources(minefield.x, minefield.y).side, 0);

    // 5. Everything on the map one row down, then back: the shift moves what stands on the map, not the
    // map itself, so a wired bridge kept one row down would name a side without a bridge. Nothing
    // stands on the last row, so the shift back restores every hex.
    for (int x = 0; x < engine.width; ++x)
        ASSERT_EQ(engine.stacks(x, engine.height - 1).head, nullptr) << x;
    const std::string unshifted = edittest::EngineText(engine);
    for (const char* dy : {"1", "-1"}) {
        ui.AnswerDialog([dy](QDialog& dialog) {
            static_cast<edit::ShiftDialog&>(dialog).Edit(102)->setText(dy);
            return IDOK;
        });
        window->Commands().Execute(525);
        if (dy[0] != '1')
            continue;
        EXPECT_EQ(engine.TopCounter(from.x, from.y)->unit, battalion) << "the battalion moved one row down";
        EXPECT_EQ(engine.HexFlags(trench.x, trench.y + 1), HexTrench);
        EXPECT_EQ(engine.objectives(trench.x, trench.y + 1).points, 75);
        EXPECT_EQ(engine.supplySources(minefield.x, minefield.y + 1).value, 60);
    }
    EXPECT_EQ(edittest::EngineText(engine), unshifted);

    // 6. The escadrille into the air list, and a change that makes it available on the second day.
    tree.setCurrentItem(tree.FindItem(engine.ob.FindUnit(air[0])));
    RightClick(camp.x, camp.y);
    ASSERT_EQ(ListCount(engine.airUnits), 1);
    ui.AnswerDialog([](QDialog& dialog) {
        auto& support = static_cast<edit::AirSupportDialog&>(dialog);
        support.Lines()->item(0)->setSelected(true);
        static_cast<QPushButton*>(support.Control(edit::AirSupportDialog::AvailabilityId))->click();
        return IDOK;
    });
    ui.AnswerDialog([](QDialog& dialog) {
        static_cast<QPushButton*>(
            static_cast<edit::AirAvailDialog&>(dialog).Control(edit::AirAvailDialog::AddId))
            ->click();
        return IDOK;
    });
    ui.AnswerDialog([](QDialog& dialog) {
        auto& add = static_cast<edit::AddAvailDialog&>(dialog);
        add.List(edit::AddAvailDialog::YearId)
            ->setCurrentIndex(add.List(edit::AddAvailDialog::YearId)->findData(1914));
        add.List(edit::AddAvailDialog::MonthId)->setCurrentIndex(8);
        add.List(edit::AddAvailDialog::DayId)->setCurrentIndex(22);
        add.List(edit::AddAvailDialog::HourId)->setCurrentIndex(6);
        add.Available()->setChecked(true);
        return IDOK;
    });
    window->Commands().Execute(203);
    ASSERT_EQ(ListCount(engine.airAvailability), 1);
    EXPECT_TRUE(engine.airAvailability.head->value.available);

    // 7. Saved where it was read.
    ASSERT_TRUE(window->IsModified());
    window->OnFileSave();
    EXPECT_FALSE(window->IsModified());
    EXPECT_TRUE(ui.Exhausted());
    const std::string saved = test_support::ReadText(HomePath(edittest::DemoScenario));

    // The saved scenario reads back and passes the demo scenario's checks.
    auto check = std::make_unique<Control>();
    {
        std::istringstream file(saved);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        ASSERT_TRUE(check->Scenario::Read(in)) << "fails at or before line " << counting.ReportLine();
    }
    test_support::ExpectCountersStandWhereTheyMay(*check);
    test_support::ExpectRecordsNameHexesAndUnits(*check);
    EXPECT_EQ(check->HexFlags(minefield.x, minefield.y), HexMines1);
    EXPECT_EQ(check->objectives(trench.x, trench.y).nation, NationFromKeyword("French"));
    EXPECT_EQ(ListCount(check->airUnits), 1);
    EXPECT_EQ(ListCount(check->airAvailability), 1);
    EXPECT_EQ(edittest::EngineText(*check), edittest::EngineText(engine)) << "written as edited";

    // The game's engine plays it two turns with both sides under the A/I.
    SetRandomSeed(11);
    qx::SetFreshSeedSource([fresh = 11u]() mutable { return fresh += 7919; });
    test_support::HeadlessRun run;
    run.turns = 2;
    const test_support::HeadlessRecord record = test_support::PlayHeadless(saved, run);
    ASSERT_TRUE(record.opened);
    EXPECT_EQ(record.capHits, 0);
    EXPECT_FALSE(record.ended);
    EXPECT_EQ(record.phases, 2 * 2 * 4) << "two turns of two sides in four phases";
    EXPECT_FALSE(record.steps.empty());
}

} // namespace
