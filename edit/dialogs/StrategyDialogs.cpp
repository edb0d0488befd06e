/*
 * Edits the scenario's strategies, their operations and the operations' reinforcements in nested
 * modal dialogs, each opening the next from a double-click. Rows carry pointers to records in the
 * engine's lists, so a list is refilled whenever a record it shows is freed. Additions and
 * deletions go straight into those lists, and closing without OK takes none of them back; the
 * opener learns of them through Changed(). Before a strategy or operation is freed the removed
 * callback runs, and afterwards the engine gets the number that went. The two entry dialogs just
 * collect values, which their callers use after DoModal returned IDOK.
 */
#include "StrategyDialogs.h"

#include "Auxiliary.h"
#include "Control.h"
#include "CounterListDialog.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReinfDialogParts.h"
#include "ScenarioFields.h"
#include "ScheduleRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace edit {

namespace {
// Counted in characters of the edit, not in bytes of the converted file text; it bounds both the
// typing and the cut in TrimmedName.
constexpr int MaxName = 255;
constexpr const char* DefaultLine = "[Default Reinforcments]";

// The cut comes before the trimming, so a blank that the cut leaves at the end goes too: 300
// characters with a blank as the 255th give a name of 254.
std::string TrimmedName(const QLineEdit& edit) {
    return qx::ToFileText(edit.text().left(MaxName).trimmed());
}

// Finds the record by its address, not by its content, so two operations of the same name keep
// different numbers. The first record is 1 and the third is 3; 0 means that the record is not in
// the list. Call it before the record is removed.
template <class T> int NumberOf(const List<T>& list, const T* record) {
    int number = 1;
    for (const ListNode<T>* node = list.head; node; node = node->next, ++number)
        if (&node->value == record)
            return number;
    return 0;
}

} // namespace

// Strategy "North" with operation "Raid" gives "North:: Raid". One without the other counts as no
// pair and gives the default line.
std::string AddToText(const Strategy* strategy, const Operation* operation) {
    if (strategy && operation)
        return std::string(strategy->name.c_str()) + ":: " + operation->name.c_str();
    return DefaultLine;
}

// ---- AddStrategyDialog ----

AddStrategyDialog::AddStrategyDialog(const Date& date, QWidget* parent)
    : FormDialog("AddStrategyDialog", "Add Strategy Dialog", parent), shown_(date), date_(date) {
    TRACE_OP(1, "AddStrategyDialog::AddStrategyDialog");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Name", this), 0, 0);
    AddEdit(NameId)->setMaxLength(MaxName);
    AddTextField(NameId, "The strategy's name");
    grid->addWidget(Edit(NameId), 0, 1, 1, 3);
    grid->addWidget(new QLabel("Side", this), 1, 0);
    grid->addWidget(AddCombo(SideId), 1, 1, 1, 3);
    grid->addWidget(new QLabel("Decision Date", this), 2, 0, 1, 4);
    AddDateRow(*grid, 3, DateIds, true);
    grid->addLayout(ButtonRow(true, true), 5, 0, 1, 4);
}

AddStrategyDialog::~AddStrategyDialog() = default;

// The lists are filled here and not in the constructor; side 0 and the date handed in are what
// OnDestroy reads back when the user changes nothing.
bool AddStrategyDialog::OnInitDialog() {
    TRACE_OP(1, "AddStrategyDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    QComboBox* sides = Combo(SideId);
    sides->clear();
    sides->addItem(SideName(0));
    sides->addItem(SideName(1));
    sides->setCurrentIndex(0);
    FillDate(DateIds, shown_);
    return result;
}

// The controls are copied into members before the base class ends the dialog, because the caller
// asks for Name(), Side() and DecisionDate() after DoModal has returned.
void AddStrategyDialog::OnDestroy() {
    TRACE_OP(1, "AddStrategyDialog::OnDestroy");
    name_ = TrimmedName(*Edit(NameId));
    // Qt gives index -1 for a combo without a selection; that becomes side 0.
    side_ = std::max(0, Combo(SideId)->currentIndex());
    date_ = ReadDate(DateIds, shown_);
    FormDialog::OnDestroy();
}

// ---- AddOperationDialog ----

AddOperationDialog::AddOperationDialog(QWidget* parent)
    : FormDialog("AddOperationDialog", "Add Operation Dialog", parent) {
    TRACE_OP(1, "AddOperationDialog::AddOperationDialog");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Name:", this), 0, 0);
    AddEdit(NameId)->setMaxLength(MaxName);
    AddTextField(NameId, "The operation's name");
    grid->addWidget(Edit(NameId), 0, 1);
    grid->addLayout(ButtonRow(true, false), 1, 0, 1, 2);
}

AddOperationDialog::~AddOperationDialog() = default;

void AddOperationDialog::OnDestroy() {
    TRACE_OP(1, "AddOperationDialog::OnDestroy");
    name_ = TrimmedName(*Edit(NameId));
    FormDialog::OnDestroy();
}

// ---- ViewOperationDialog ----

ViewOperationDialog::ViewOperationDialog(::Control& engine, Operation& operation, HexCallback select,
                                         QWidget* parent)
    : FormDialog("ViewOperationDialog", "View Operation Dialog", parent), engine_(engine),
      operation_(operation), select_(std::move(select)) {
    TRACE_OP(1, "ViewOperationDialog::ViewOperationDialog");
    QListWidget* list =
        AddListLayout("Reinforcements (Double-click to view):", ListId, {{DeleteId, "Delete"}}, false);
    // Moving to a row passes the arrival hex of its reinforcement to the callback; a row without a
    // record, or a dialog made without a callback, does nothing.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        const Scheduled* record = reinf::RowRecord<Scheduled>(*List(), row);
        if (record && select_)
            select_(record->arrival.x, record->arrival.y);
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

ViewOperationDialog::~ViewOperationDialog() = default;

void ViewOperationDialog::Fill() {
    TRACE_OP(1, "ViewOperationDialog::Fill");
    // Without the blocker, clearing and refilling could emit currentRowChanged and call the select
    // callback although the user chose nothing.
    const QSignalBlocker quiet(List());
    List()->clear();
    for (const ListNode<Scheduled>* node = operation_.scheduled.head; node; node = node->next)
        reinf::AppendRow(*List(), reinf::ScheduledRow(engine_, node->value, {reinf::ScheduleMark::None}),
                         reinf::Record(&node->value));
}

void ViewOperationDialog::OnDelete() {
    TRACE_OP(1, "ViewOperationDialog::OnDelete");
    // With no row chosen the record is null, so the question below is asked only about a real
    // reinforcement.
    const Scheduled* record = reinf::RowRecord<Scheduled>(*List(), reinf::ChosenRow(*List()));
    if (!record)
        return;
    if (MessageBoxX("OK to delete selected reinforcement?", "Delete Reinforcement", MB_OKCANCEL) != IDOK)
        return;
    // Frees the record that the row still points at, so Fill must follow before any row is read
    // again. The operation itself stays, so neither the removed callback nor a renumbering is
    // needed here.
    RemoveRecord(operation_.scheduled, record);
    changed_ = true;
    Fill();
}

void ViewOperationDialog::OnDoubleClick() {
    TRACE_OP(1, "ViewOperationDialog::OnDoubleClick");
    const Scheduled* record = reinf::RowRecord<Scheduled>(*List(), reinf::ChosenRow(*List()));
    if (!record)
        return;
    CounterListDialog units(this, engine_, record->counters);
    units.DoModal();
}

bool ViewOperationDialog::OnInitDialog() {
    TRACE_OP(1, "ViewOperationDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    return result;
}

// ---- ViewStrategyDialog ----

ViewStrategyDialog::ViewStrategyDialog(::Control& engine, Strategy& strategy, int number, Operation* chosen,
                                       HexCallback select, RemovedCallback removed, QWidget* parent)
    : FormDialog("ViewStrategyDialog", "View Strategy Dialog", parent), engine_(engine), strategy_(strategy),
      number_(number), chosen_(chosen), select_(std::move(select)), removed_(std::move(removed)) {
    TRACE_OP(1, "ViewStrategyDialog::ViewStrategyDialog");
    QListWidget* list = AddListLayout("Operations (Double-click to view):", ListId,
                                      {{AddId, "Add"}, {DeleteId, "Delete"}}, true);
    // Keeps the choice in step with the list: moving to no row makes it null. Fill blocks this
    // signal, so a refill leaves chosen_ as it was.
    connect(list, &QListWidget::currentRowChanged, this,
            [this](int row) { chosen_ = reinf::RowRecord<Operation>(*List(), row); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
    connect(Button(AddId), &QPushButton::clicked, this, [this]() { OnAdd(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

ViewStrategyDialog::~ViewStrategyDialog() = default;

// Rebuilds the rows from the strategy and selects chosen_ again. The caller must set chosen_ to a
// live operation or null first, as it is matched by address.
void ViewStrategyDialog::Fill() {
    TRACE_OP(1, "ViewStrategyDialog::Fill");
    // clear() moves the current row away; unblocked, that signal would overwrite chosen_ before
    // the loop could look for it.
    const QSignalBlocker quiet(List());
    List()->clear();
    for (const ListNode<Operation>* node = strategy_.operations.head; node; node = node->next) {
        reinf::AppendRow(*List(), reinf::OperationRow(node->value), reinf::Record(&node->value));
        if (&node->value == chosen_)
            List()->setCurrentRow(List()->count() - 1);
    }
}

void ViewStrategyDialog::OnAdd() {
    TRACE_OP(1, "ViewStrategyDialog::OnAdd");
    AddOperationDialog add(this);
    if (add.DoModal() != IDOK)
        return;
    // The operation goes to the end of the list, so no earlier operation changes its number and
    // the engine needs no call. The choice points at the record inside the list, not at the
    // temporary it was made from.
    chosen_ = &ListAppend(strategy_.operations, Operation(add.Name().c_str()))->value;
    changed_ = true;
    Fill();
}

void ViewStrategyDialog::OnDelete() {
    TRACE_OP(1, "ViewStrategyDialog::OnDelete");
    const Operation* operation = reinf::RowRecord<Operation>(*List(), reinf::ChosenRow(*List()));
    if (!operation)
        return;
    if (MessageBoxX("OK to delete selected operation?", "Operation Dialog", MB_OKCANCEL) != IDOK)
        return;
    // Taken while the operation is still in the list; after RemoveRecord the search would give 0.
    const int number = NumberOf(strategy_.operations, operation);
    // The holder of the current pair must drop it while both pointers are still valid.
    if (removed_)
        removed_(&strategy_, operation);
    RemoveRecord(strategy_.operations, operation);
    // Both numbers count from 1: deleting the third operation of strategy 2 passes 2 and 3. The
    // call follows the removal, so the engine already holds the shorter list.
    engine_.OperationRemoved(number_, number);
    chosen_ = nullptr;
    changed_ = true;
    Fill();
}

void ViewStrategyDialog::OnDoubleClick() {
    TRACE_OP(1, "ViewStrategyDialog::OnDoubleClick");
    Operation* operation = reinf::RowRecord<Operation>(*List(), reinf::ChosenRow(*List()));
    if (!operation)
        return;
    ViewOperationDialog view(engine_, *operation, select_, this);
    view.DoModal();
    // A deletion in the nested dialog changes the operation that this row describes, so the row
    // text is made anew and the change is handed up to the opener.
    if (!view.Changed())
        return;
    changed_ = true;
    Fill();
}

bool ViewStrategyDialog::OnInitDialog() {
    TRACE_OP(1, "ViewStrategyDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    return result;
}

// ---- StrategyDialog ----

StrategyDialog::StrategyDialog(::Control& engine, Strategy* strategy, Operation* operation, QWidget* parent)
    : FormDialog("StrategyDialog", "Strategy Dialog", parent, ListFraction, ListFraction), engine_(engine),
      chosenStrategy_(strategy), chosenOperation_(operation) {
    TRACE_OP(1, "StrategyDialog::StrategyDialog");
    QListWidget* list = AddListLayout("Available strategies (Double-click to view):", ListId,
                                      {{AddId, "Add"}, {DeleteId, "Delete"}}, true);
    Button(IDOK)->setText("OK");
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) { OnSelection(row); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
    connect(Button(AddId), &QPushButton::clicked, this, [this]() { OnAdd(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

StrategyDialog::~StrategyDialog() = default;

void StrategyDialog::Fill() {
    TRACE_OP(1, "StrategyDialog::Fill");
    // Selecting row 0 below would otherwise reach OnSelection and clear the chosen pair before its
    // row is added.
    const QSignalBlocker quiet(List());
    List()->clear();
    // The default line has a null record and takes row 0, which makes the row of each strategy
    // equal to its number counted from 1. The deletion and the double-click rely on this.
    reinf::AppendRow(*List(), DefaultLine, reinf::Record<Strategy>(nullptr));
    List()->setCurrentRow(0);
    for (const ListNode<Strategy>* node = engine_.strategies.head; node; node = node->next) {
        reinf::AppendRow(*List(), reinf::StrategyRow(node->value), reinf::Record(&node->value));
        if (&node->value == chosenStrategy_)
            List()->setCurrentRow(List()->count() - 1);
    }
}

void StrategyDialog::OnAdd() {
    TRACE_OP(1, "StrategyDialog::OnAdd");
    // The engine is passed where a date is expected, so the new strategy's decision date starts at
    // the date the engine holds.
    AddStrategyDialog add(engine_, this);
    if (add.DoModal() != IDOK)
        return;
    const Strategy strategy(add.Name().c_str(), add.Side(), add.DecisionDate());
    chosenStrategy_ = &ListAppend(engine_.strategies, strategy)->value;
    // A new strategy comes without a chosen operation, and one left from another strategy would
    // make a false pair.
    chosenOperation_ = nullptr;
    changed_ = true;
    Fill();
}

void StrategyDialog::OnDelete() {
    TRACE_OP(1, "StrategyDialog::OnDelete");
    const int row = reinf::ChosenRow(*List());
    if (row < 0)
        return;
    if (MessageBoxX("OK to delete selected strategy?", "Strategy Dialog", MB_OKCANCEL) != IDOK)
        return;
    const Strategy* strategy = reinf::RowRecord<Strategy>(*List(), row);
    if (!strategy)
        return;
    // A null operation tells the callback that the whole strategy goes, with the operations in it.
    // It runs before the removal because the pointer is dead afterwards.
    if (removed_)
        removed_(strategy, nullptr);
    RemoveRecord(engine_.strategies, strategy);
    chosenStrategy_ = nullptr;
    chosenOperation_ = nullptr;
    changed_ = true;
    // The row read before the removal is still the old number: with three strategies, deleting the
    // second passes 2.
    engine_.StrategyRemoved(row);
    Fill();
}

void StrategyDialog::OnDoubleClick() {
    TRACE_OP(1, "StrategyDialog::OnDoubleClick");
    const int row = reinf::ChosenRow(*List());
    Strategy* strategy = reinf::RowRecord<Strategy>(*List(), row);
    if (!strategy)
        return;
    // The chosen operation is handed on only when it belongs to the opened strategy; for another
    // one the view starts without a choice.
    ViewStrategyDialog view(engine_, *strategy, row, strategy == chosenStrategy_ ? chosenOperation_ : nullptr,
                            select_, removed_, this);
    const int result = view.DoModal();
    // OK takes over the view's choice, and without an operation the strategy is dropped as well,
    // so the pair is whole or empty. Any other result keeps the former choice, unless the view
    // deleted its operation; the pair is then looked up in the engine, since the pointer may be
    // dead.
    if (result == IDOK) {
        chosenStrategy_ = strategy;
        chosenOperation_ = view.Chosen();
        if (!chosenOperation_)
            chosenStrategy_ = nullptr;
    } else if (view.Changed() && chosenStrategy_ == strategy &&
               !engine_.HoldsStrategyPair(chosenStrategy_, chosenOperation_)) {
        chosenOperation_ = nullptr;
    }
    if (!view.Changed())
        return;
    changed_ = true;
    Fill();
}

bool StrategyDialog::OnInitDialog() {
    TRACE_OP(1, "StrategyDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    return result;
}

// Runs for the user's moves, not for refills. Another strategy drops the chosen operation, while
// the same one keeps it; the default line counts as a null strategy.
void StrategyDialog::OnSelection(int row) {
    TRACE_OP(2, "StrategyDialog::OnSelection");
    if (row < 0) {
        chosenStrategy_ = nullptr;
        chosenOperation_ = nullptr;
        return;
    }
    Strategy* strategy = reinf::RowRecord<Strategy>(*List(), row);
    if (strategy != chosenStrategy_)
        chosenOperation_ = nullptr;
    chosenStrategy_ = strategy;
}

} // namespace edit
