/*
 * Runs the dialogs for the available air units, for the dated changes of their availability, and
 * for entering one such change. The first two copy an engine list into a vector when they open,
 * edit the vector and the visible list side by side, and write the whole vector back in OnDestroy.
 * A line's row is its index in the vector, so both have to change together and the list may not be
 * sorted. AirSupportDialog passes its selected units to AirAvailDialog, which opens AddAvailDialog
 * for the date; that date comes back through LastAvailDate.
 */
#include "AirSupportDialog.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "DateLists.h"
#include "FileTextUi.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReinfDialogParts.h"
#include "UnitItem.h"
#include "UnitListDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace edit {
namespace {
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 26;
} // namespace

// The reference leads to one static date shared by all callers. AddAvailDialog writes its choice
// here and OnAdd reads it after the dialog has closed, so the next entry also starts from the date
// used last.
Date& LastAvailDate() {
    static Date last;
    return last;
}

// ---- AirSupportDialog ----

AirSupportDialog::AirSupportDialog(::Control& engine, QWidget* parent)
    : CSmartDialog("AirSupportDialog", parent, 0.5f, 0.5f, 1), engine_(engine) {
    TRACE_OP(1, "AirSupportDialog::AirSupportDialog");
    setWindowTitle("Air Support Dialog");
    constexpr int Width = 560;
    constexpr int Height = 320;
    resize(Width, Height);
    reinf::AddLabel(*this, -1, "Available Air Support:", QRect(8, 6, 300, 18));
    // The list runs from 8 to 452 and the buttons start at 462, which leaves 10 pixels between
    // them; both follow from Width and ButtonWidth.
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 26 - ButtonWidth, Height - 36));
    // Several lines may be picked at once, so the handlers work through SelectedLines rather than
    // the current row.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const int left = Width - 8 - ButtonWidth;
    const std::pair<int, const char*> buttons[] = {
        {IDOK, "OK"},         {IncreaseId, "Increase"},         {DecreaseId, "Decrease"},
        {DeleteId, "Delete"}, {AvailabilityId, "Availability"}, {reinf::HelpId, "Help"}};
    // Each button starts 34 pixels below the one before: 26, 60, 94 and so on.
    int top = 26;
    for (const auto& [id, text] : buttons) {
        reinf::AddButton(*this, id, text, QRect(left, top, ButtonWidth, ButtonHeight));
        top += ButtonHeight + 8;
    }
    reinf::ConnectStandardButtons(*this);
    // The casts need the buttons that the loop above has registered under these ids, so the
    // connections have to come after it.
    connect(static_cast<QPushButton*>(Control(IncreaseId)), &QPushButton::clicked, this,
            [this]() { OnIncrease(); });
    connect(static_cast<QPushButton*>(Control(DecreaseId)), &QPushButton::clicked, this,
            [this]() { OnDecrease(); });
    connect(static_cast<QPushButton*>(Control(DeleteId)), &QPushButton::clicked, this,
            [this]() { OnDelete(); });
    connect(static_cast<QPushButton*>(Control(AvailabilityId)), &QPushButton::clicked, this,
            [this]() { OnAvailability(); });
}

AirSupportDialog::~AirSupportDialog() = default;

std::string AirSupportDialog::EntryText(const Counter& counter) {
    TRACE_OP(4, "AirSupportDialog::EntryText");
    const UnitItem* unit = counter.unit;
    // A counter without a unit gives an empty text, yet it still gets a line, which keeps rows and
    // counters in step.
    if (!unit)
        return "";
    std::string text = std::string(NationName(unit->nation)) + ": " + unit->name.c_str() + " (" +
                       std::to_string(counter.strength) + " " + unit->second.c_str();
    if (unit->type == TypeRA)
        text += " RECON";
    if (unit->type == TypeHBO)
        text += " CARPET";
    if (unit->flags & UnitSingleUse)
        text += " SINGLE USE";
    if (unit->flags & 0x100)
        text += " NIGHT";
    // Climbs from the unit's own formation outward, so the nearest one is named first and the
    // topmost last.
    for (const Item* formation = unit->parent; formation; formation = formation->parent)
        text += std::string(", ") + formation->name.c_str();
    return text + ")";
}

void AirSupportDialog::OnAvailability() {
    TRACE_OP(1, "AirSupportDialog::OnAvailability");
    // Holds pointers to the units for the length of the call. AirAvailDialog makes its own copy of
    // the list, so this one can be freed as soon as the dialog returns.
    List<UnitItem*> units;
    for (const int line : SelectedLines())
        if (counters_[static_cast<size_t>(line)].unit)
            ListAppend(units, counters_[static_cast<size_t>(line)].unit);
    AirAvailDialog dialog(engine_, units, this);
    dialog.DoModal();
    ListFreeAll(units);
    // Once set the flag stays set, even if a later visit to the availability dialog changes
    // nothing.
    changed_ = changed_ || dialog.Changed();
}

void AirSupportDialog::OnDecrease() {
    TRACE_OP(1, "AirSupportDialog::OnDecrease");
    for (const int line : SelectedLines()) {
        Counter& counter = counters_[static_cast<size_t>(line)];
        // Strength stops at 1, so a unit leaves the list only through Delete. A line at its limit
        // is skipped while the other selected lines still change.
        if (counter.strength <= 1)
            continue;
        --counter.strength;
        ShowLine(line);
        changed_ = true;
    }
}

// The line at the first deleted position is selected, or the one before it when the last went.
void AirSupportDialog::OnDelete() {
    TRACE_OP(1, "AirSupportDialog::OnDelete");
    const std::vector<int> lines = SelectedLines();
    if (lines.empty())
        return;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        delete list_->takeItem(*line);
        counters_.erase(counters_.begin() + *line);
    }
    changed_ = true;
    list_->clearSelection();
    const int count = list_->count();
    if (count == 0)
        return;
    // The first deleted row now holds the next line that was kept. Deleting 1 and 3 of five
    // selects row 1 of the three left; deleting row 4 of five gives the smaller of 4 and 3, the
    // new last row.
    const int next = std::min(lines.front(), count - 1);
    list_->item(next)->setSelected(true);
    // NoUpdate moves the current row without disturbing the selection made just before.
    list_->setCurrentRow(next, QItemSelectionModel::NoUpdate);
}

void AirSupportDialog::OnDestroy() {
    TRACE_OP(1, "AirSupportDialog::OnDestroy");
    // The vector holds copies, so the engine's list can be emptied first and then rebuilt in the
    // order of the lines.
    ListFreeAll(engine_.airUnits);
    for (const Counter& counter : counters_)
        ListAppend(engine_.airUnits, counter);
    CSmartDialog::OnDestroy();
}

void AirSupportDialog::OnIncrease() {
    TRACE_OP(1, "AirSupportDialog::OnIncrease");
    for (const int line : SelectedLines()) {
        Counter& counter = counters_[static_cast<size_t>(line)];
        // The upper limit is the counter's own TotalStrength; lines that have reached it are left
        // alone.
        if (counter.strength >= counter.TotalStrength())
            continue;
        ++counter.strength;
        ShowLine(line);
        changed_ = true;
    }
}

bool AirSupportDialog::OnInitDialog() {
    TRACE_OP(1, "AirSupportDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    // Both are cleared together, so opening the dialog again does not add a second set of lines.
    list_->clear();
    counters_.clear();
    for (const ListNode<Counter>* node = engine_.airUnits.head; node; node = node->next) {
        counters_.push_back(node->value);
        list_->addItem(qx::FromFileText(EntryText(node->value).c_str()));
    }
    return result;
}

// The rows come in rising order. OnDelete depends on that, both for removing backwards and for
// taking the front as the lowest row.
std::vector<int> AirSupportDialog::SelectedLines() const {
    std::vector<int> lines;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected())
            lines.push_back(row);
    return lines;
}

void AirSupportDialog::ShowLine(int line) {
    // The item stays and only its text changes, so the line remains selected and the same button
    // can be pressed again.
    list_->item(line)->setText(qx::FromFileText(EntryText(counters_[static_cast<size_t>(line)]).c_str()));
}

// ---- AirAvailDialog ----

AirAvailDialog::AirAvailDialog(::Control& engine, const List<UnitItem*>& units, QWidget* parent)
    : CSmartDialog("AirAvailDialog", parent, 0.5f, 0.5f, 1), engine_(engine) {
    TRACE_OP(1, "AirAvailDialog::AirAvailDialog");
    // A copy of its own, since the caller frees its list; the destructor frees this one.
    ListCopy(units_, units);
    setWindowTitle("Air Availability Dialog");
    constexpr int Width = 520;
    constexpr int Height = 280;
    resize(Width, Height);
    reinf::AddLabel(*this, -1, "Air Availability Changes", QRect(8, 6, 300, 18));
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 26 - ButtonWidth, Height - 36));
    const int left = Width - 8 - ButtonWidth;
    const std::pair<int, const char*> buttons[] = {
        {IDOK, "OK"}, {AddId, "Add"}, {DeleteId, "Delete"}, {reinf::HelpId, "Help"}};
    int top = 26;
    for (const auto& [id, text] : buttons) {
        reinf::AddButton(*this, id, text, QRect(left, top, ButtonWidth, ButtonHeight));
        top += ButtonHeight + 8;
    }
    reinf::ConnectStandardButtons(*this);
    connect(static_cast<QPushButton*>(Control(AddId)), &QPushButton::clicked, this, [this]() { OnAdd(); });
    connect(static_cast<QPushButton*>(Control(DeleteId)), &QPushButton::clicked, this,
            [this]() { OnDelete(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this]() { OnListDoubleClick(); });
}

AirAvailDialog::~AirAvailDialog() {
    ListFreeAll(units_);
}

void AirAvailDialog::AddEntryLine(const AirAvail& record) {
    list_->addItem(qx::FromFileText(EntryText(record).c_str()));
}

std::string AirAvailDialog::EntryText(const AirAvail& record) {
    TRACE_OP(4, "AirAvailDialog::EntryText");
    std::string text = std::string(SideName(record.Side())) + " " + record.date.Text() + " " +
                       (record.available ? "AVAIL" : "NOAVAIL");
    // Only the first unit is named, with its direct parent, and ", ..." stands for further ones. A
    // record without units ends after AVAIL or NOAVAIL.
    const ListNode<UnitItem*>* first = record.units.head;
    if (!first || !first->value)
        return text;
    text += std::string(" ") + first->value->name.c_str();
    if (first->value->parent)
        text += std::string(", ") + first->value->parent->name.c_str();
    if (first->next)
        text += ", ...";
    return text;
}

void AirAvailDialog::OnAdd() {
    TRACE_OP(1, "AirAvailDialog::OnAdd");
    // A record needs units to apply to, and they come from the lines selected in the Air Support
    // dialog when this one was opened.
    if (!units_.head) {
        MessageBoxX("No air units have been selected in Air Support dialog", "Add Air Availability", MB_OK);
        return;
    }
    AddAvailDialog add(this);
    if (add.DoModal() != IDOK)
        return;
    // The date is taken from LastAvailDate, which the add dialog fills in its OnDestroy, so this
    // line may only run after DoModal has returned. The record and its line both go to the end,
    // which keeps the rows matched.
    records_.emplace_back(units_, LastAvailDate(), add.BecomesAvailable());
    AddEntryLine(records_.back());
    changed_ = true;
}

void AirAvailDialog::OnDelete() {
    TRACE_OP(1, "AirAvailDialog::OnDelete");
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    const int line = list_->row(selected.front());
    delete list_->takeItem(line);
    // The record at the same index goes with the line; removing just one of them would shift every
    // later row against its record.
    records_.erase(records_.begin() + line);
    changed_ = true;
    const int count = list_->count();
    // The line that moved up is selected, or the new last one: after deleting row 2 of three that
    // is row 1.
    if (count > 0)
        list_->setCurrentRow(std::min(line, count - 1));
}

void AirAvailDialog::OnDestroy() {
    TRACE_OP(1, "AirAvailDialog::OnDestroy");
    // The engine's records are replaced as a whole by the dialog's copies, in the order of the
    // lines.
    ListFreeAll(engine_.airAvailability);
    for (const AirAvail& record : records_)
        ListAppend(engine_.airAvailability, record);
    CSmartDialog::OnDestroy();
}

bool AirAvailDialog::OnInitDialog() {
    TRACE_OP(1, "AirAvailDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    list_->clear();
    records_.clear();
    for (const ListNode<AirAvail>* node = engine_.airAvailability.head; node; node = node->next) {
        records_.push_back(node->value);
        AddEntryLine(node->value);
    }
    return result;
}

void AirAvailDialog::OnListDoubleClick() {
    TRACE_OP(1, "AirAvailDialog::OnListDoubleClick");
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    // The clicked row is also the index of the record whose units are listed.
    UnitListDialog units(this, records_[static_cast<size_t>(list_->row(selected.front()))].units);
    units.DoModal();
}

// ---- AddAvailDialog ----

AddAvailDialog::AddAvailDialog(QWidget* parent) : CSmartDialog("AddAvailDialog", parent, 0.5f, 0.5f, 1) {
    TRACE_OP(1, "AddAvailDialog::AddAvailDialog");
    const TitleRow& title = TitleTableRow(RunningTitleIndex());
    firstYear_ = title.firstYear;
    lastYear_ = title.lastYear;
    Date& last = LastAvailDate();
    // The remembered date may lie outside the years of the running title; it then starts over at 1
    // January of the first year, hour 12, so that the year list can show it.
    if (last.year < firstYear_ || last.year > lastYear_)
        last = Date(firstYear_, 1, 1, 12);
    setWindowTitle("Add Availability Dialog");
    constexpr int Width = 380;
    constexpr int Height = 150;
    resize(Width, Height);
    const std::pair<int, const char*> lists[] = {
        {YearId, "Year"}, {MonthId, "Month"}, {DayId, "Day"}, {HourId, "Hour"}};
    // Month and hour boxes are 100 wide, year and day 70, each followed by a gap of 8. The left
    // edges come to 8, 86, 194 and 272, and the last box ends at 372 of 380.
    int left = 8;
    for (const auto& [id, text] : lists) {
        reinf::AddLabel(*this, -1, text, QRect(left, 8, 80, 18));
        auto* list = new QComboBox(this);
        list->setGeometry(left, 28, id == MonthId || id == HourId ? 100 : 70, 24);
        SetControl(id, list);
        left += id == MonthId || id == HourId ? 108 : 78;
    }
    box_ = new QCheckBox("Becomes Available", this);
    box_->setGeometry(8, 66, 200, 20);
    SetControl(AvailableId, box_);
    // Three buttons 80 wide with gaps of 14, centred: with a width of 380 they run from 56 to 324.
    const int top = Height - 36;
    reinf::AddButton(*this, IDOK, "OK", QRect(Width / 2 - 134, top, 80, 26));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect(Width / 2 - 40, top, 80, 26));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width / 2 + 54, top, 80, 26));
    reinf::ConnectStandardButtons(*this);
}

// Gives null for an id that is not a combo box. Callers use the result untested, so they may pass
// only the four list ids made in the constructor.
QComboBox* AddAvailDialog::List(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

void AddAvailDialog::OnDestroy() {
    TRACE_OP(1, "AddAvailDialog::OnDestroy");
    Date& last = LastAvailDate();
    // The new date is built completely before it is assigned, so the old year, month, day and hour
    // are still there when they are passed to Selected.
    last =
        Date(datelists::Selected(*List(YearId), last.year), datelists::Selected(*List(MonthId), last.month),
             datelists::Selected(*List(DayId), last.day), datelists::Selected(*List(HourId), last.hour));
    available_ = box_->isChecked();
    CSmartDialog::OnDestroy();
}

bool AddAvailDialog::OnInitDialog() {
    TRACE_OP(1, "AddAvailDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    const Date& last = LastAvailDate();
    datelists::FillYears(*List(YearId), firstYear_, lastYear_, last.year);
    datelists::FillMonths(*List(MonthId), last.month);
    // The days depend on the month, so the remembered month is passed along with the day.
    // FollowMonth is called once both lists hold their entries.
    datelists::FillDays(*List(DayId), last.month, last.day);
    datelists::FillHours(*List(HourId), last.hour);
    datelists::FollowMonth(*List(MonthId), *List(DayId));
    // Unlike the date, the mark is not remembered: each entry starts as not available.
    box_->setChecked(false);
    return result;
}

} // namespace edit
