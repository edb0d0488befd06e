/*
 * Lists the A/I orders of the engine's current side and hands the player's actions to callbacks:
 * choosing a line, deleting it, closing, Home and End. Refresh() rebuilds the lines from the
 * engine; a line carries its organisation's pointer, and SelectedOrder() turns the current line
 * back into an order by searching the engine. selected_ holds the organisation last reported or
 * set from outside, so select_ runs on a change and not on a repeat. Scenario and replay events
 * hide the window.
 */
#include "OrderDialog.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "FileTextUi.h"
#include "GameFolders.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <string>

namespace {
// Enter, the arrows, Home and End stay with the dialog; every other key goes to the main window.
const int Kept[] = {0x0D, 0x25, 0x26, 0x27, 0x28, 0x24, 0x23};
constexpr int ListId = 102;
constexpr int DeleteId = 1005;
constexpr int HelpId = 9;
constexpr int OrgRole = Qt::UserRole;
constexpr int Width = 420;
constexpr int Height = 300;

QPushButton* Button(QWidget* parent, const char* text, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, 80, 26);
    return button;
}

// The organisation must not be null; FillOrders() skips orders without one. An active order for
// "A" under "B" to (12, 7) reads "A, B => (12, 7)  ACTIVE ".
std::string OrderLine(const Order& order) {
    std::string line = order.organisation->name.c_str();
    if (const Item* parent = order.organisation->parent)
        line += std::string(", ") + parent->name.c_str();
    // A -1 in either coordinate means there is no destination, and the order reads as HOLD
    // whatever its flags say.
    if (order.destination.x == -1 || order.destination.y == -1) {
        line += " => HOLD ";
    } else {
        line +=
            " => (" + std::to_string(order.destination.x) + ", " + std::to_string(order.destination.y) + ") ";
        if (order.flags & XHoldOrder)
            line += " HOLD ";
    }
    // If both flags are set, DIRECT is shown and ACTIVE is left out.
    if (order.flags & OrderDirect)
        line += " DIRECT ";
    else if (order.flags & OrderActive)
        line += " ACTIVE ";
    if (order.flags & XParentOrder)
        line += " PARENT ";
    return line;
}
} // namespace

OrderDialog::OrderDialog(QWidget* parent) : CSmartDialogNonModal(0.75f, 2.0f / 3.0f, 3, parent) {
    TRACE_OP(1, "OrderDialog::OrderDialog");
    setObjectName("OrderDialog");
    setWindowTitle("A/I Order Dialog");
    SetResizable(true);
    resize(Width, Height);
    auto* label = new QLabel("A/I Orders for the current side:", this);
    label->setGeometry(8, 6, Width - 16, 18);
    list_ = new QListWidget(this);
    list_->setGeometry(8, 26, Width - 16, Height - 70);
    const int buttonsY = Height - 36;
    QPushButton* ok = Button(this, "OK", 8, buttonsY);
    ok->setDefault(true);
    QPushButton* remove = Button(this, "Delete", (Width - 80) / 2, buttonsY);
    QPushButton* help = Button(this, "Help", Width - 88, buttonsY);
    SetControl(ListId, list_);
    SetControl(IDOK, ok);
    SetControl(DeleteId, remove);
    SetControl(HelpId, help);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(remove, &QPushButton::clicked, this, [this]() { OnDelete(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { OnSelChange(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnOK(); });
    SetKeptKeys(std::begin(Kept), std::end(Kept));
    GameEvents::GameEventsBase& events = GameEvents::Instance();
    newScenario_ = events.Subscribe(GameEvents::NewScenario, [this](const Scenario*) {
        // Dropped, like the lines, before HideDialog() runs close_, so the callback meets nothing
        // left from the old battle.
        selected_ = nullptr;
        // The lines name organisations of the battle that was closed.
        const QSignalBlocker quiet(list_);
        list_->clear();
        HideDialog();
    });
    newReplay_ = events.Subscribe(GameEvents::NewReplay, [this](const Scenario*) { HideDialog(); });
    endScenario_ = events.Subscribe(GameEvents::EndScenario, [this](const Scenario*) { HideDialog(); });
    // The window is created once here and stays hidden until ShowDialog().
    Create();
    ShowWindow(SW_HIDE);
}

OrderDialog::~OrderDialog() = default;

void OrderDialog::FillOrders(int side) {
    TRACE_OP(2, "OrderDialog::FillOrders");
    if (!engine_ || side < 0 || side > 1)
        return;
    for (const ListNode<Order>* node = engine_->orders[side].head; node; node = node->next) {
        if (!node->value.organisation)
            continue;
        auto* line = new QListWidgetItem(qx::FromFileText(OrderLine(node->value)));
        line->setData(OrgRole, QVariant::fromValue(static_cast<void*>(node->value.organisation)));
        // Inserting at the top reverses the order: A, B, C in the engine's list appear as C, B, A.
        list_->insertItem(0, line);
    }
}

void OrderDialog::HideDialog() {
    TRACE_OP(1, "OrderDialog::HideDialog");
    // Runs even if the window is already hidden, so close_ has to cope with being called when
    // nothing was open.
    Run(close_);
    if (isVisible())
        ShowWindow(SW_HIDE);
}

void OrderDialog::OnCancel() {
    TRACE_OP(1, "OrderDialog::OnCancel");
    Run(close_);
    CSmartDialogNonModal::OnCancel();
}

void OrderDialog::OnDelete() {
    TRACE_OP(1, "OrderDialog::OnDelete");
    // The callback runs while the line is still current, so it can ask SelectedOrder() which order
    // is meant. The row is read afterwards because the callback may have changed the list.
    Run(delete_);
    const int row = list_->currentRow();
    if (row < 0)
        return;
    // The line goes with no line chosen in its place, as nobody chose one.
    const QSignalBlocker quiet(list_);
    delete list_->takeItem(row);
    list_->setCurrentRow(-1);
}

void OrderDialog::OnHelp() {
    TRACE_OP(1, "OrderDialog::OnHelp");
    OpenManualAt(manuals::User, "A/I Order Dialog");
}

bool OrderDialog::OnInitDialog() {
    TRACE_OP(1, "OrderDialog::OnInitDialog");
    const bool result = CSmartDialogNonModal::OnInitDialog();
    // The list is the one item with grow flags, so it takes up the space gained by resizing, while
    // the buttons are anchored to the bottom.
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {DeleteId, ANCHOR_BOTTOM, 0},
                    {HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}

void OrderDialog::OnOK() {
    TRACE_OP(1, "OrderDialog::OnOK");
    Run(close_);
    CSmartDialogNonModal::OnOK();
}

void OrderDialog::OnSelChange() {
    TRACE_OP(2, "OrderDialog::OnSelChange");
    // The organisation comes by way of a live order, so a line whose order no longer exists counts
    // as no choice.
    const Item* organisation = SelectedOrg();
    if (organisation == selected_)
        return;
    selected_ = organisation;
    if (!busy_)
        Run(select_);
}

bool OrderDialog::PreTranslateMessage(QKeyEvent* event) {
    TRACE_OP(2, "OrderDialog::PreTranslateMessage");
    // Returning true ends the key's handling, so the list does not jump to its first or last line.
    // Both keys must also stay in Kept, or they would go to the main window.
    if (event->key() == Qt::Key_Home) {
        Run(home_);
        return true;
    }
    if (event->key() == Qt::Key_End) {
        Run(end_);
        return true;
    }
    return CSmartDialogNonModal::PreTranslateMessage(event);
}

void OrderDialog::Refresh(::Control* engine) {
    TRACE_OP(1, "OrderDialog::Refresh");
    // Stored before FillOrders(), which reads it, and used later by SelectedOrder(). Passing null
    // leaves an empty list.
    engine_ = engine;
    // Rebuilding the list is no choice of the player's: the remembered organisation stays.
    const QSignalBlocker quiet(list_);
    list_->clear();
    // Under AI fog of war for the current side the list stays empty, so its orders are not
    // revealed.
    if (engine_ && !engine_->IsAIFogOfWar(engine_->side))
        FillOrders(engine_->side);
}

// Gives the pointer as it was stored, or null for row -1; SelectedOrder() matches it against the
// engine's orders before it is read.
Item* OrderDialog::RowOrg(const QListWidget& list, int row) {
    const QListWidgetItem* line = row >= 0 ? list.item(row) : nullptr;
    return line ? static_cast<Item*>(line->data(OrgRole).value<void*>()) : nullptr;
}

void OrderDialog::Run(const std::unique_ptr<Callbackk>& callback) {
    if (callback)
        callback->Call();
}

Order* OrderDialog::SelectedOrder() const {
    TRACE_OP(2, "OrderDialog::SelectedOrder");
    const Item* organisation = RowOrg(*list_, list_->currentRow());
    if (!engine_ || !organisation)
        return nullptr;
    // Only pointers are compared: the organisation is looked up, never read, until an order has it.
    for (OrderSet& orders : engine_->orders)
        if (Order* order = OrderSet::Find(organisation, orders))
            return order;
    return nullptr;
}

Item* OrderDialog::SelectedOrg() const {
    const Order* order = SelectedOrder();
    return order ? order->organisation : nullptr;
}

// Shows a choice made elsewhere without reporting it back: the signals are blocked, so select_
// does not run. If several lines name the organisation, the lowest becomes current; if none does,
// the current line stays.
void OrderDialog::SelectOrg(const Item* organisation) {
    TRACE_OP(2, "OrderDialog::SelectOrg");
    if (busy_)
        return;
    busy_ = true;
    {
        const QSignalBlocker quiet(list_);
        for (int row = 0; row < list_->count(); ++row)
            if (organisation && RowOrg(*list_, row) == organisation)
                list_->setCurrentRow(row);
    }
    // Set by hand because OnSelChange() was kept out, and set even when no line matched, so later
    // changes are compared with this organisation.
    selected_ = organisation;
    busy_ = false;
}

void OrderDialog::ShowDialog(::Control* engine) {
    TRACE_OP(1, "OrderDialog::ShowDialog");
    // Filling comes before showing, so the window appears with its lines; a window already visible
    // is just refreshed.
    Refresh(engine);
    if (!isVisible())
        ShowWindow(SW_SHOW);
}
