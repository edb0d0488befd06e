// Pictures of every Units and Info dialog on the demo battle, saved beside the test binary under
// snapshots/<caption>.png, each taken once the dialog shows its caption and rows.
#include "CompoundItem.h"
#include "PhaseDialog.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeWidget>
#include <cstdio>
#include <string>

namespace {

// The rows and tree items the dialog shows; for a dialog with neither, its labels that hold a figure.
int ShownRows(const QWidget& dialog) {
    int rows = 0;
    const QList<QListWidget*> lists = dialog.findChildren<QListWidget*>();
    const QList<QTreeWidget*> trees = dialog.findChildren<QTreeWidget*>();
    for (const QListWidget* list : lists)
        rows += list->count();
    for (const QTreeWidget* tree : trees)
        rows += tree->topLevelItemCount();
    if (lists.isEmpty() && trees.isEmpty())
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            rows += label->text().contains(QRegularExpression("[0-9]")) ? 1 : 0;
    return rows;
}

std::string Save(QWidget& widget, const QString& name) {
    const QString snapshots = QCoreApplication::applicationDirPath() + "/snapshots";
    QDir().mkpath(snapshots);
    const QString path = snapshots + "/" + name + ".png";
    if (!widget.grab().save(path))
        return {};
    std::printf("snapshot: %s\n", path.toStdString().c_str());
    return path.toStdString();
}

class DialogSnapshots : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
    }

    // Runs the command, grabs the dialog it shows and checks its caption and whether it shows rows. The
    // picture is named by the caption and the suffix.
    void Grab(MainWindow& window, int id, const std::string& expected, bool rowsExpected,
              const QString& suffix = QString()) {
        std::string caption;
        int rows = -1;
        std::string saved;
        ui.AnswerDialog([&](QDialog& dialog) {
            QApplication::processEvents();
            caption = dialog.windowTitle().toStdString();
            rows = ShownRows(dialog);
            saved = Save(dialog, dialog.windowTitle() + suffix);
            return IDCANCEL;
        });
        const int before = ui.DialogsRun();
        window.Commands().Execute(id);
        ASSERT_EQ(ui.DialogsRun(), before + 1);
        EXPECT_EQ(caption, expected);
        EXPECT_EQ(rows > 0, rowsExpected) << rows;
        EXPECT_FALSE(saved.empty());
    }
};

TEST_F(DialogSnapshots, UnitsAndInfoDialogsOfTheDemo) {
    MainWindow& window = ShowDemo(MakeWindow());
    Control& engine = window.Engine();
    // An arrived group of the side to move and a removed unit, so that those lists have a row.
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        if (node->value.Side() == engine.side && node->value.counters.head) {
            Reinforce group;
            ListAppend(group.counters, node->value.counters.head->value);
            group.arrival = node->value.arrival;
            ListAppend(engine.reinforcements[engine.side], group);
            ListAppend(engine.exited, node->value.counters.head->value);
            break;
        }
    engine.hour = engine.pdata.nightDelta - 1; // a new day's movement, for the corps attachments
    engine.corpsAttachments = true;
    // The demo holds no air availability, attachment, supply variation, deception unit or strategy.
    ASSERT_EQ(engine.airAvailability.head, nullptr);
    ASSERT_EQ(engine.reassignments.head, nullptr);
    ASSERT_EQ(engine.supplyVariations.head, nullptr);
    ASSERT_EQ(engine.strategies.head, nullptr);
    struct Case {
        int id;
        const char* caption;
        bool rows;
    };
    const Case cases[] = {{601, "Scheduled Dialog", true},         {602, "Arrived Dialog", true},
                          {603, "Release Dialog", true},           {606, "Withdrawal Dialog", true},
                          {604, "Air Availability Dialog", false}, {607, "Corps Attachment Dialog", false},
                          {605, "Supply Variation Dialog", false}, {609, "Deception Unit Dialog", false},
                          {610, "Strategy Dialog", false},         {701, "Strength Dialog", true},
                          {702, "Objectives Dialog", true},        {703, "Supply Sources Dialog", true},
                          {704, "Unit List Dialog", true},         {705, "Victory Dialog", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Grab(window, c.id, c.caption, c.rows);
    }
}

// The dialogs the demo leaves empty, grabbed again with records added to the battle: an air
// availability change, a corps attachment, supply variations, a deployed decoy and a strategy.
TEST_F(DialogSnapshots, UnitsDialogsWithRecords) {
    MainWindow& window = ShowDemo(MakeWindow());
    Control& engine = window.Engine();
    const int side = engine.side;
    UnitItem* units[2] = {};
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        units[node->value.Side()] = node->value.counters.head->value.unit;
    ASSERT_TRUE(units[0] && units[1]);

    AirAvail air;
    air.date = Date(1914, 9, 22, 12);
    ListAppend(air.units, units[side]);
    ListAppend(air.units, units[side]);
    ListAppend(engine.airAvailability, air);

    // A formation with a headquarters of the side becomes a corps, and a unit of another formation is
    // attached to it.
    engine.hour = engine.pdata.nightDelta - 1;
    engine.corpsAttachments = true;
    List<Item*> candidates;
    List<Item*> targets;
    engine.SetOrgTargets(side, candidates, targets, true);
    Item* unit = nullptr;
    CompoundItem* corps = nullptr;
    for (const ListNode<Item*>* node = candidates.head; node; node = node->next)
        if (!unit && node->value->IsUnit())
            unit = node->value;
    for (const ListNode<Item*>* node = candidates.head; node && unit && !corps; node = node->next)
        if (!node->value->IsUnit() && node->value->HasHQ() && node->value != unit->parent)
            corps = dynamic_cast<CompoundItem*>(node->value);
    ListFreeAll(candidates);
    ListFreeAll(targets);
    ASSERT_TRUE(unit && corps);
    corps->echelon = EchelonK;
    OrgReassign attachment;
    attachment.item = unit;
    attachment.oldParent = unit->parent;
    attachment.newParent = corps;
    ASSERT_TRUE(attachment.Apply());
    ListAppend(engine.reassignments, attachment);

    ListAppend(engine.supplyVariations, tvktest::RailCapacityVariation());
    ListAppend(engine.supplyVariations, tvktest::GlobalCutVariation());

    // The side's first counter on the map is a decoy, also deployed at its hex.
    bool decoy = false;
    for (int x = 0; x < engine.width && !decoy; ++x)
        for (int y = 0; y < engine.height && !decoy; ++y)
            for (ListNode<Counter>* node = engine.stacks(x, y).head; node && !decoy; node = node->next)
                if (node->value.Side() == side) {
                    node->value.unit->flags |= UnitDeception;
                    ListAppend(engine.hexLists(x, y), node->value);
                    decoy = true;
                }
    ASSERT_TRUE(decoy);

    ListAppend(engine.strategies, tvktest::FlankStrategy(engine, side));

    struct Case {
        int id;
        const char* caption;
    };
    const Case cases[] = {{604, "Air Availability Dialog"},
                          {607, "Corps Attachment Dialog"},
                          {605, "Supply Variation Dialog"},
                          {609, "Deception Unit Dialog"},
                          {610, "Strategy Dialog"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Grab(window, c.id, c.caption, true, " with rows");
    }
}

// The command report is the phase window's page of reports, shown modeless.
TEST_F(DialogSnapshots, CommandReport) {
    MainWindow& window = ShowDemo(MakeWindow());
    ASSERT_TRUE(window.Commands().Execute(706));
    QApplication::processEvents();
    QWidget* phases = window.Phases();
    ASSERT_NE(phases, nullptr);
    ASSERT_TRUE(phases->isVisible());
    EXPECT_FALSE(phases->windowTitle().isEmpty());
    EXPECT_GT(ShownRows(*phases), 0);
    EXPECT_FALSE(Save(*phases, phases->windowTitle()).empty());
}

// The report is a message box: the same caption and text, shown in a box of its own, make the picture.
TEST_F(DialogSnapshots, WeatherReport) {
    MainWindow& window = ShowDemo(MakeWindow());
    window.Commands().Execute(707);
    ASSERT_EQ(ui.Questions().size(), 1u);
    const auto& report = ui.Questions()[0];
    EXPECT_EQ(report.caption, "Weather Report");
    EXPECT_NE(report.text.find("Current Weather: "), std::string::npos) << report.text;
    EXPECT_NE(report.text.find("Tomorrow's Forecast: "), std::string::npos) << report.text;
    std::printf("weather text:\n%s\n", report.text.c_str());
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(report.caption),
                    QString::fromStdString(report.text), QMessageBox::Ok, &window);
    box.show();
    QApplication::processEvents();
    EXPECT_FALSE(Save(box, box.windowTitle()).empty());
}

} // namespace
