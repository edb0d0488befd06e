/*
 * Lists the scenario's A/I orders in a window that stays open while the main window works, and
 * lets the person delete, modify or step them; two modal forms ask for an order's turns and
 * destination. Row r of the list, entry r of shown_ and node r + 1 of the engine's list stand for
 * the same order. Code outside the dialog can change the engine's list, so handlers first compare
 * it with shown_ through CatchUp and drop their action if the rows had to be rebuilt. After a
 * change of its own the dialog brings rows and copies back in step, then runs the callbacks.
 */
#include "PreOrderDialog.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "ScenarioFields.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstdlib>

namespace edit {

namespace {
// Enter and the four arrows stay with the dialog; every other key goes to the main window.
const int Kept[] = {0x0D, 0x25, 0x26, 0x27, 0x28};

// Reads leading digits and stops at the first other character: "12abc" gives 12, and an empty edit
// gives 0.
int Converted(const QLineEdit& edit) {
    return std::atoi(edit.text().toLatin1().constData());
}

// The end turn of an order is 0 for none or lies from its turn on.
CharString CheckTurns(int turn, int endTurn) {
    // An empty text means the turns are accepted. Turn 5 with end turn 3 is refused; 5 with 5
    // passes, as does 5 with 0.
    if (endTurn == 0 || endTurn >= turn)
        return "";
    return ("End Turn must be 0 or lie between the Turn and " + std::to_string(PreOrder::MaxTurn)).c_str();
}

// Numbers count from 1. A number below 1 gives null without a search, so an order whose strategy
// is 0 names none.
template <class T> const T* Numbered(const List<T>& list, int number) {
    const ListNode<T>* node = number >= 1 ? ListNodeAt(list, number) : nullptr;
    return node ? &node->value : nullptr;
}
} // namespace

// Formations are compared by pointer, so two with the same name stay apart, and a formation that
// has gone is never followed. Orders alike in these fields cannot be told apart, and searches that
// use this take the first.
bool SameOrder(const PreOrder& a, const PreOrder& b) {
    return a.formation == b.formation && a.x == b.x && a.y == b.y && a.startTurn == b.startTurn &&
           a.strategy == b.strategy && a.operation == b.operation && a.direct == b.direct &&
           a.endTurn == b.endTurn;
}

// ---- TurnDialog ----

TurnDialog::TurnDialog(QWidget* parent) : FormDialog("TurnDialog", "A/I Order Turn Dialog", parent) {
    TRACE_OP(1, "TurnDialog::TurnDialog");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Turn A/I order applies to:", this), 0, 0);
    grid->addWidget(AddEdit(TurnId), 0, 1);
    grid->addWidget(new QLabel("Turn A/I order expires:", this), 1, 0);
    grid->addWidget(AddEdit(EndTurnId), 1, 1);
    grid->addLayout(ButtonRow(true, false), 2, 0, 1, 2);
    // The two fields limit each number by itself; how the turns relate to each other is left to
    // CheckResult.
    AddField(TurnId, field::OrderTurn);
    AddField(EndTurnId, field::EndTurn);
}

TurnDialog::~TurnDialog() = default;

// Names the End Turn edit as the one at fault even when the text returned is empty, so the caller
// must go by the text. It reads the edits directly because turn_ and endTurn_ are not filled until
// OnDestroy.
CharString TurnDialog::CheckResult(int& control) {
    TRACE_OP(1, "TurnDialog::CheckResult");
    control = EndTurnId;
    return CheckTurns(Converted(*Edit(TurnId)), Converted(*Edit(EndTurnId)));
}

bool TurnDialog::OnInitDialog() {
    TRACE_OP(1, "TurnDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    // The form starts with an order from turn 1 that does not expire.
    Edit(TurnId)->setText("1");
    Edit(EndTurnId)->setText("0");
    return result;
}

void TurnDialog::OnDestroy() {
    TRACE_OP(1, "TurnDialog::OnDestroy");
    turn_ = Converted(*Edit(TurnId));
    endTurn_ = Converted(*Edit(EndTurnId));
    FormDialog::OnDestroy();
}

// ---- ModOrderDialog ----

ModOrderDialog::ModOrderDialog(const PreOrder& order, QWidget* parent)
    : FormDialog("ModOrderDialog", "A/I Order Modify Dialog", parent), shown_(order), result_(order) {
    TRACE_OP(1, "ModOrderDialog::ModOrderDialog");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Turn A/I order applies to:", this), 0, 0);
    grid->addWidget(AddEdit(TurnId), 0, 1);
    grid->addWidget(new QLabel("Turn A/I order expires:", this), 1, 0);
    grid->addWidget(AddEdit(EndTurnId), 1, 1);
    grid->addWidget(new QLabel("Location", this), 2, 0);
    grid->addWidget(AddEdit(LocationId), 2, 1);
    grid->addWidget(AddBox(DirectId, "Direct?"), 3, 0, 1, 2);
    grid->addLayout(ButtonRow(true, false), 4, 0, 1, 2);
    AddField(TurnId, field::OrderTurn);
    AddField(EndTurnId, field::EndTurn);
    AddHexField(LocationId, "Location");
}

ModOrderDialog::~ModOrderDialog() = default;

CharString ModOrderDialog::CheckResult(int& control) {
    TRACE_OP(1, "ModOrderDialog::CheckResult");
    control = EndTurnId;
    return CheckTurns(Converted(*Edit(TurnId)), Converted(*Edit(EndTurnId)));
}

bool ModOrderDialog::OnInitDialog() {
    TRACE_OP(1, "ModOrderDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    FillNumber(TurnId, shown_.startTurn);
    FillNumber(EndTurnId, shown_.endTurn);
    // Two numbers with a blank between them, the form in which the location is read back; an order
    // without a destination shows "-1 -1".
    Edit(LocationId)->setText(QString::asprintf("%d %d", shown_.x, shown_.y));
    Box(DirectId)->setChecked(shown_.direct);
    return result;
}

// A location that is not two numbers keeps the order's destination.
void ModOrderDialog::OnDestroy() {
    TRACE_OP(1, "ModOrderDialog::OnDestroy");
    // Set to the old destination first, because ReadPair may leave them untouched.
    int x = shown_.x;
    int y = shown_.y;
    ReadPair(LocationId, x, y);
    result_ = PreOrder(shown_.formation, x, y, Converted(*Edit(TurnId)), Converted(*Edit(EndTurnId)));
    // Without a destination the order is always direct, whatever the box shows: "-1 -1" with the
    // box clear still gives true.
    result_.direct = x == -1 || y == -1 || Box(DirectId)->isChecked();
    FormDialog::OnDestroy();
}

// ---- PreOrderDialog ----

PreOrderDialog::PreOrderDialog(QWidget* parent) : CSmartDialogNonModal(1.0f, 1.0f, 1, parent) {
    TRACE_OP(1, "PreOrderDialog::PreOrderDialog");
    setObjectName("PreOrderDialog");
    setWindowTitle("A/I Order Dialog");
    SetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("A/I Orders:", this));
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(ListId));
    list_->setMinimumSize(460, 200);
    SetControl(ListId, list_);
    layout->addWidget(list_);
    auto* filter = new QGroupBox("Filter Map Display", this);
    auto* filterLayout = new QHBoxLayout(filter);
    auto* all = new QRadioButton("All Orders", filter);
    auto* current = new QRadioButton("Current Formation", filter);
    SetControl(AllOrdersId, all);
    SetControl(CurrentFormationId, current);
    filterLayout->addWidget(all);
    filterLayout->addWidget(current);
    layout->addWidget(filter);
    auto* buttons = new QHBoxLayout;
    const std::pair<int, const char*> named[] = {{IDOK, "OK"},
                                                 {DeleteId, "Delete"},
                                                 {ModifyId, "Modify"},
                                                 {StrategyId, "Strategy"},
                                                 {reinf::HelpId, "Help"}};
    for (const auto& [id, text] : named) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(id));
        // Only OK may be the default button. Otherwise Qt would let Enter press whichever button
        // has the focus, Delete included.
        button->setAutoDefault(id == IDOK);
        button->setDefault(id == IDOK);
        SetControl(id, button);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(static_cast<QPushButton*>(Control(IDOK)), &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(static_cast<QPushButton*>(Control(DeleteId)), &QPushButton::clicked, this,
            [this]() { OnDelete(); });
    connect(static_cast<QPushButton*>(Control(ModifyId)), &QPushButton::clicked, this,
            [this]() { OnModify(); });
    connect(static_cast<QPushButton*>(Control(StrategyId)), &QPushButton::clicked, this,
            [this]() { OnStrategy(); });
    connect(static_cast<QPushButton*>(Control(reinf::HelpId)), &QPushButton::clicked, this,
            [this]() { reinf::OpenHelp(*this); });
    // This also fires when code moves the row, so the code here that changes the list blocks its
    // signals first.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { OnSelChange(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnOK(); });
    // clicked comes only from the person, not from setChecked, so SetFilter and Show can set the
    // buttons without calling back into SetFilter.
    connect(all, &QRadioButton::clicked, this, [this]() { SetFilter(false); });
    connect(current, &QRadioButton::clicked, this, [this]() { SetFilter(true); });
    SetKeptKeys(std::begin(Kept), std::end(Kept));
    // The handler captures this, so the subscription kept in newScenario_ must not outlive the
    // dialog.
    newScenario_ = GameEvents::Instance().Subscribe(GameEvents::NewScenario, [this](const Scenario*) {
        // The lines named the orders of the scenario that went.
        shown_.clear();
        const QSignalBlocker quiet(list_);
        list_->clear();
        HideDialog();
    });
    // The window is created at once but stays hidden, so the dialog can exist before there is any
    // order to show.
    Create();
    ShowWindow(SW_HIDE);
}

PreOrderDialog::~PreOrderDialog() = default;

// Returns true if the rows had to be rebuilt. Callers then give up what they were doing, since the
// row the person chose may now stand for another order. The selection callback gets null here,
// even though Refill may keep a row selected.
bool PreOrderDialog::CatchUp() {
    if (!Stale())
        return false;
    Refill();
    if (selection_)
        selection_(*this, nullptr, filter_);
    return true;
}

void PreOrderDialog::changeEvent(QEvent* event) {
    CSmartDialogNonModal::changeEvent(event);
    // Activation changes both when the window gains focus and when it loses it; only the gain
    // matters, as the orders may have changed while the person worked elsewhere.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CatchUp();
}

// Rebuilds the rows and shown_ together from the engine's list, which keeps their indexes equal.
// The selection is lost and no signal tells of it, so callers that need a row call Select
// afterwards.
void PreOrderDialog::Fill() {
    TRACE_OP(1, "PreOrderDialog::Fill");
    const QSignalBlocker quiet(list_);
    list_->clear();
    shown_.clear();
    if (!engine_)
        return;
    for (const ListNode<PreOrder>* node = engine_->preOrders.head; node; node = node->next) {
        shown_.push_back(node->value);
        list_->addItem(qx::FromFileText(FormatLine(*engine_, node->value)));
    }
}

// A direct order of 1st Corps in 2nd Army to 12, 7 for turns 3 to 8 reads "1st Corps, 2nd Army =>
// (12, 7) Turn = 3, End Turn = 8 (Direct)". An order without a formation starts at the arrow.
std::string PreOrderDialog::FormatLine(const Units& engine, const PreOrder& order) {
    std::string line;
    if (order.formation) {
        line = order.formation->name.c_str();
        if (order.formation->parent)
            line += std::string(", ") + order.formation->parent->name.c_str();
    }
    line += " => ";
    if (order.x != -1 && order.y != -1) {
        line += "(" + std::to_string(order.x) + ", " + std::to_string(order.y) + ")" +
                " Turn = " + std::to_string(order.startTurn);
        if (order.endTurn != 0)
            line += ", End Turn = " + std::to_string(order.endTurn);
        if (order.direct && order.startTurn != order.endTurn)
            line += " (Direct)";
    } else if (order.startTurn == order.endTurn) {
        // No destination and equal turns mean no order at all, as with turn 4 and end turn 4; with
        // any other end turn the formation holds.
        line += "NO ORDER Turn = " + std::to_string(order.startTurn);
    } else {
        line += "HOLD Turn = " + std::to_string(order.startTurn);
        if (order.endTurn != 0)
            line += ", End Turn = " + std::to_string(order.endTurn);
        if (order.direct)
            line += " (Direct)";
    }
    // The strategy is looked up in the engine's list and the operation within that strategy. If
    // either number finds nothing, the line ends without the names.
    if (order.strategy >= 0 && order.operation >= 0) {
        const Strategy* strategy = Numbered(engine.strategies, order.strategy);
        const Operation* operation = strategy ? Numbered(strategy->operations, order.operation) : nullptr;
        if (operation)
            line += std::string(" (") + strategy->name.c_str() + ", " + operation->name.c_str() + ")";
    }
    return line;
}

void PreOrderDialog::HideDialog() {
    TRACE_OP(1, "PreOrderDialog::HideDialog");
    // The close callback runs even if the window is already hidden, as can happen when a new
    // scenario arrives, so it must bear being called again.
    if (close_)
        close_();
    if (isVisible())
        ShowWindow(SW_HIDE);
}

void PreOrderDialog::OnCancel() {
    TRACE_OP(1, "PreOrderDialog::OnCancel");
    if (close_)
        close_();
    CSmartDialogNonModal::OnCancel();
}

void PreOrderDialog::OnDelete() {
    TRACE_OP(1, "PreOrderDialog::OnDelete");
    // Taken before SelectedOrder, which may rebuild the list; in that case it returns null and
    // this row is not used.
    const int row = reinf::ChosenRow(*list_);
    if (!SelectedOrder())
        return;
    ListRemove(engine_->preOrders, ListNodeAt(engine_->preOrders, row + 1));
    {
        // Taking the item moves the current row. Unblocked, that signal would reach OnSelChange
        // while shown_ still holds the deleted order, and CatchUp would treat the dialog's own
        // deletion as a change from outside.
        const QSignalBlocker quiet(list_);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete list_->takeItem(row);
        shown_.erase(shown_.begin() + row);
    }
    changed_ = true;
    // The next order moves up into the same row. Deleting row 4 of five leaves four, and min(4, 3)
    // selects the new last row; deleting the only order gives -1, no selection.
    Select(std::min(row, list_->count() - 1));
    RunSelection();
    if (change_)
        change_();
}

void PreOrderDialog::OnModify() {
    TRACE_OP(1, "PreOrderDialog::OnModify");
    const PreOrder* selected = SelectedOrder();
    if (!selected)
        return;
    // A copy, because the node behind the pointer can go while the modal dialog runs, and
    // RemovePreOrder needs the old values afterwards.
    const PreOrder old = *selected;
    ModOrderDialog modify(old, this);
    if (modify.DoModal() != IDOK)
        return;
    // The list may have changed while the modal dialog ran.
    if (CatchUp())
        return;
    const PreOrder& changed = modify.Result();
    // Checked before anything is removed, so a refused change leaves the old order in place.
    const CharString refusal = CheckPreOrder(*engine_, changed);
    if (refusal.Length() > 0) {
        MessageBoxX(refusal.c_str(), "A/I Order Modify Dialog", MB_OK);
        return;
    }
    engine_->RemovePreOrder(old);
    engine_->AddPreOrder(changed);
    Fill();
    // AddPreOrder decides where the order goes, so its row is searched for by content instead of
    // reusing the old one; row 0 serves if no line matches.
    int row = 0;
    for (size_t i = 0; i < shown_.size(); ++i)
        if (SameOrder(shown_[i], changed)) {
            row = static_cast<int>(i);
            break;
        }
    Select(shown_.empty() ? -1 : row);
    RunSelection();
    changed_ = true;
    if (change_)
        change_();
}

void PreOrderDialog::OnOK() {
    TRACE_OP(1, "PreOrderDialog::OnOK");
    // OK only hides the window; the changes are already in the engine, and the dialog object stays
    // for the next time.
    HideDialog();
}

void PreOrderDialog::OnSelChange() {
    TRACE_OP(2, "PreOrderDialog::OnSelChange");
    // CatchUp has already run the selection callback when it returns true.
    if (CatchUp())
        return;
    RunSelection();
}

void PreOrderDialog::OnStrategy() {
    TRACE_OP(1, "PreOrderDialog::OnStrategy");
    const int row = reinf::ChosenRow(*list_);
    PreOrder* order = SelectedOrder();
    if (!order)
        return;
    // From here shown_ no longer matches the engine, so Fill has to come before RunSelection or
    // any callback that could lead to CatchUp.
    engine_->StepStrategy(*order);
    Fill();
    Select(row);
    changed_ = true;
    if (change_)
        change_();
    RunSelection();
}

void PreOrderDialog::Refill() {
    TRACE_OP(1, "PreOrderDialog::Refill");
    const int row = list_->currentRow();
    Fill();
    // The row is kept by its number, not by its order: row 5 is dropped when only three orders
    // remain, and -1 stays -1.
    Select(row < list_->count() ? row : -1);
}

// Must run only while the rows match the engine's list, since it finds the order by row alone.
// With no row or no engine the callback gets null; otherwise the pointer leads into the engine's
// list and lasts only as long as that node.
void PreOrderDialog::RunSelection() {
    if (!selection_)
        return;
    const int row = list_->currentRow();
    const ListNode<PreOrder>* node = engine_ && row >= 0 ? ListNodeAt(engine_->preOrders, row + 1) : nullptr;
    selection_(*this, node ? &node->value : nullptr, filter_);
}

void PreOrderDialog::Select(int row) {
    // Keeps OnSelChange from running, so the callback is not called twice; callers that want it
    // call RunSelection themselves.
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(row);
}

// Gives null when no row is chosen, when there is no engine, or when the rows were out of date and
// have just been rebuilt. A caller that gets a pointer may therefore rely on engine_ and on the
// row.
PreOrder* PreOrderDialog::SelectedOrder() {
    const int row = reinf::ChosenRow(*list_);
    if (row < 0 || !engine_)
        return nullptr;
    if (CatchUp())
        return nullptr;
    ListNode<PreOrder>* node = ListNodeAt(engine_->preOrders, row + 1);
    return node ? &node->value : nullptr;
}

// Any of the three may be empty; each is tested before it is called.
void PreOrderDialog::SetCallbacks(SelectionCallback selection, Callback change, Callback close) {
    selection_ = std::move(selection);
    change_ = std::move(change);
    close_ = std::move(close);
}

void PreOrderDialog::SetFilter(bool currentFormation) {
    TRACE_OP(1, "PreOrderDialog::SetFilter");
    static_cast<QRadioButton*>(Control(CurrentFormationId))->setChecked(currentFormation);
    static_cast<QRadioButton*>(Control(AllOrdersId))->setChecked(!currentFormation);
    if (currentFormation == filter_)
        return;
    // Set before CatchUp, which passes the filter to the selection callback itself; RunSelection
    // is needed only if nothing was rebuilt.
    filter_ = currentFormation;
    if (!CatchUp())
        RunSelection();
}

// Selects no row and runs no callback; ShowOrder adds both. Changes count from here, as changed_
// is cleared. The leading colons pick the engine's class, because inside the dialog the plain name
// means the method that finds a control.
void PreOrderDialog::Show(::Control* engine) {
    TRACE_OP(1, "PreOrderDialog::Show");
    engine_ = engine;
    Fill();
    filter_ = true;
    static_cast<QRadioButton*>(Control(CurrentFormationId))->setChecked(true);
    static_cast<QRadioButton*>(Control(AllOrdersId))->setChecked(false);
    changed_ = false;
}

void PreOrderDialog::ShowOrder(::Control* engine, const PreOrder& order) {
    TRACE_OP(1, "PreOrderDialog::ShowOrder");
    Show(engine);
    // If no line matches the order, the first row is selected, or none when the list is empty.
    int row = shown_.empty() ? -1 : 0;
    for (size_t i = 0; i < shown_.size(); ++i)
        if (SameOrder(shown_[i], order)) {
            row = static_cast<int>(i);
            break;
        }
    Select(row);
    RunSelection();
}

bool PreOrderDialog::Stale() const {
    // Without an engine, any lines still shown are out of date.
    if (!engine_)
        return !shown_.empty();
    size_t i = 0;
    for (const ListNode<PreOrder>* node = engine_->preOrders.head; node; node = node->next, ++i)
        if (i >= shown_.size() || !SameOrder(node->value, shown_[i]))
            return true;
    // The loop notices an engine list that is longer or differs; this catches a shorter one. With
    // three lines shown and only the first two orders left, i ends at 2 and the result is true.
    return i != shown_.size();
}

} // namespace edit
