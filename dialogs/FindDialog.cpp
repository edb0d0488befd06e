/*
 * Searches the engine's order of battle by name and lets the player take one of the hits. OnSearch
 * collects them in found_ and adds a row for each one that may be shown, with the item's address
 * as row data. Selecting a row leads to OnSelChange, which copies the name into the edit, stores
 * the item and calls the preview. OnOK checks the text before closing, and OnDestroy settles
 * chosen_ from the selection that is left.
 */
#include "FindDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "FileTextUi.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "ReinfDialogParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int ListId = 1201;
constexpr int EditId = 1202;
constexpr int SearchId = 1203;
constexpr int StaticId = -1;
constexpr int Width = 380;
constexpr int Height = 320;
} // namespace

FindDialog::FindDialog(const ::Control& engine, QWidget* parent)
    : CSmartDialog("FindDialog", parent, 0.5f, 0.5f, 3), engine_(engine) {
    TRACE_OP(1, "FindDialog::FindDialog");
    setWindowTitle("Find Unit Dialog");
    SetResizable(true);
    resize(Width, Height);
    auto* results = new QLabel("Search results", this);
    results->setGeometry(10, 8, 200, 16);
    list_ = new QListWidget(this);
    list_->setGeometry(10, 26, Width - 20, 190);
    auto* prompt = new QLabel("Enter search string:", this);
    prompt->setGeometry(10, 224, 150, 16);
    edit_ = new QLineEdit(this);
    edit_->setGeometry(10, 242, Width - 20, 22);
    auto* ok = new QPushButton("OK", this);
    auto* search = new QPushButton("Search", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    ok->setGeometry(10, 280, 75, 26);
    search->setGeometry(95, 280, 75, 26);
    cancel->setGeometry(180, 280, 75, 26);
    help->setGeometry(Width - 85, 280, 75, 26);
    // A focused auto-default button would take the default role away from Search, and Enter would
    // then press that button instead of searching.
    for (QPushButton* button : {ok, cancel, help})
        button->setAutoDefault(false);
    search->setDefault(true);
    SetControl(ListId, list_);
    SetControl(StaticId, prompt);
    SetControl(EditId, edit_);
    SetControl(1, ok);
    SetControl(SearchId, search);
    SetControl(2, cancel);
    SetControl(9, help);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(search, &QPushButton::clicked, this, [this]() { OnSearch(); });
    connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this]() { OnSelChange(SelectedRow()); });
    // The first click of the pair has already selected the row, so OK finds it as the choice.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this]() { OnOK(); });
}

FindDialog::~FindDialog() {
    ListFreeAll(found_);
}

// Giving list_ as the parent appends the row, so the rows follow the order of found_. The address
// is stored as an integer, and RowItem turns it back into a pointer.
void FindDialog::AddFound(Item* item) {
    TRACE_OP(4, "FindDialog::AddFound");
    auto* row = new QListWidgetItem(qx::FromFileText(item->name.c_str()), list_);
    row->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
}

// The choice is worked out afresh, so an item stored earlier by OnSelChange is dropped if its row
// is no longer selected or the text has been emptied.
void FindDialog::OnDestroy() {
    TRACE_OP(1, "FindDialog::OnDestroy");
    // With a search text but no row selected there is nothing to take: no row means no unit.
    chosen_ = edit_->text().isEmpty() ? nullptr : RowItem(SelectedRow());
    CSmartDialog::OnDestroy();
}

void FindDialog::OnHelp() {
    TRACE_OP(1, "FindDialog::OnHelp");
    reinf::OpenHelp(*this);
}

bool FindDialog::OnInitDialog() {
    TRACE_OP(1, "FindDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {StaticId, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {EditId, ANCHOR_BOTTOM | ANCHOR_LEFT, GROW_WIDTH},
                    {1, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {SearchId, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {2, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {9, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    edit_->setFocus();
    return result;
}

// A letter the order of battle cannot hold would be searched for as "?": it is named instead.
void FindDialog::OnOK() {
    TRACE_OP(1, "FindDialog::OnOK");
    if (!RefusesUnheld(EditId, "The search text"))
        CSmartDialog::OnOK();
}

void FindDialog::OnSearch() {
    TRACE_OP(1, "FindDialog::OnSearch");
    // Emptied before the checks, so that a refused or empty text leaves no old results standing.
    list_->clear();
    if (RefusesUnheld(EditId, "The search text"))
        return;
    // The limit counts characters as typed, before they are converted to the form used in the
    // files.
    const std::string text = qx::ToFileText(edit_->text().left(MaxSearchText));
    if (text.empty())
        return;
    engine_.ob.FindByName(text.c_str(), found_);
    for (ListNode<Item*>* node = found_.head; node; node = node->next) {
        const int side = SideOfNation(node->value->nation);
        // Hits of a side for which IsAIFogOfWar holds are left out of the results. It is asked
        // only for sides 0 and 1; an item of any other side is listed without the question.
        if (side < 0 || side > 1 || !engine_.IsAIFogOfWar(side))
            AddFound(node->value);
    }
    // Selecting row 0 runs OnSelChange through the selection signal, so a successful search at
    // once replaces the typed text with the full name of the first hit and previews it.
    if (list_->count() > 0)
        list_->setCurrentRow(0);
}

// A change to no row (the list emptied, the selection lost) chooses nothing.
void FindDialog::OnSelChange(int row) {
    TRACE_OP(2, "FindDialog::OnSelChange");
    Item* item = RowItem(row);
    if (!item)
        return;
    edit_->setText(list_->item(row)->text());
    // Stored before the preview is called, so ChosenUnit already gives this item while the
    // callback runs.
    chosen_ = item;
    if (preview_)
        preview_->Call(item);
}

// A row past the end is covered too, as QListWidget::item gives null for it, so callers need to
// test only the result.
Item* FindDialog::RowItem(int row) const {
    const QListWidgetItem* entry = row >= 0 ? list_->item(row) : nullptr;
    return entry ? reinterpret_cast<Item*>(entry->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// The empty case is caught before front(), which needs at least one entry; RowItem maps the -1 to
// no item.
int FindDialog::SelectedRow() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

// A callback set earlier is destroyed by the assignment. Null turns the preview off, since
// OnSelChange tests for it.
void FindDialog::SetPreviewCallback(std::unique_ptr<Callbackk1<Item*>> callback) {
    preview_ = std::move(callback);
}
