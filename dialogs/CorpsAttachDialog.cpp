/*
 * Shows one side's reassignments as sorted rows and edits the engine's own list through them. Fill
 * builds the rows from engine_.reassignments, each carrying the address of its record. OnAdd runs
 * a nested dialog, passes its choice to the engine and refills the rows; OnDelete follows a row's
 * address back to the list node, undoes the record and removes it. A row must not stay once its
 * record has left the list.
 */
#include "CorpsAttachDialog.h"

#include "AddAttachDialog.h"
#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "ScheduleRows.h"

#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int ListId = 1016;
constexpr int AddId = 1014;
constexpr int DeleteId = 1015;
constexpr int Width = 460;
constexpr int Height = 300;

} // namespace

CorpsAttachDialog::CorpsAttachDialog(QWidget* parent, ::Control& engine, int side)
    : CSmartDialog("CorpsAttachDialog", parent, 0.5f, 0.5f, 3), engine_(engine), side_(side) {
    TRACE_OP(1, "CorpsAttachDialog::CorpsAttachDialog");
    setWindowTitle("Corps Attachment Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, 0, "Corps Attachments:", QRect(8, 6, Width - 16, 18));
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 16, Height - 70));
    const int buttonsY = Height - 36;
    reinf::AddButton(*this, IDOK, "OK", QRect(8, buttonsY, 80, 26));
    auto* add = reinf::AddButton(*this, AddId, "Add", QRect(Width / 2 - 88, buttonsY, 80, 26));
    auto* remove = reinf::AddButton(*this, DeleteId, "Delete", QRect(Width / 2 + 8, buttonsY, 80, 26));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width - 88, buttonsY, 80, 26));
    reinf::ConnectStandardButtons(*this);
    connect(add, &QPushButton::clicked, this, [this]() { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this]() { OnDelete(); });
}

CorpsAttachDialog::~CorpsAttachDialog() = default;

void CorpsAttachDialog::Fill() {
    TRACE_OP(1, "CorpsAttachDialog::Fill");
    list_->clear();
    for (const ListNode<OrgReassign>* node = engine_.reassignments.head; node; node = node->next) {
        const OrgReassign& record = node->value;
        // The side comes from the nation of the item, so a record without an item is passed over.
        if (record.item && SideOfNation(record.item->nation) == side_)
            reinf::InsertSorted(*list_, reinf::AttachmentRow(record), reinf::Record(&record));
    }
}

void CorpsAttachDialog::OnAdd() {
    TRACE_OP(1, "CorpsAttachDialog::OnAdd");
    AddAttachDialog add(this, engine_, side_);
    // OK alone is not enough, since the nested dialog can be accepted with one of its lists
    // unselected.
    if (add.DoModal() != IDOK || !add.Unit() || !add.Target())
        return;
    bool replaced = false;
    CharString reason;
    const Units::Attachment outcome =
        engine_.AttachOrganisation(add.Unit(), dynamic_cast<CompoundItem*>(add.Target()), replaced, reason);
    // replaced counts on its own: the rows and changed_ are brought up to date even if the outcome
    // is Default or Refused, and the message below still follows.
    if (replaced || outcome == Units::Attachment::Attached) {
        Fill();
        changed_ = true;
    }
    if (outcome == Units::Attachment::Default)
        MessageBoxX("Corps Attachment is the default", "Corps Attachment Message", MB_OK);
    else if (outcome == Units::Attachment::Refused)
        MessageBoxX(reason.c_str(), "Corps Attachment Message", MB_OK);
}

void CorpsAttachDialog::OnDelete() {
    TRACE_OP(1, "CorpsAttachDialog::OnDelete");
    const int row = reinf::ChosenRow(*list_);
    // A null record, as when there is no row to delete, ends the method with nothing changed.
    OrgReassign* record = reinf::RowRecord<OrgReassign>(*list_, row);
    if (!record)
        return;
    // The row knows only the address of the value, while ListRemove takes the node, so the list is
    // walked to find it. Undo has to come before the removal because it works on the record inside
    // the node, and the break keeps the loop from reading node->next after the node has been
    // removed.
    for (ListNode<OrgReassign>* node = engine_.reassignments.head; node; node = node->next) {
        if (&node->value != record)
            continue;
        node->value.Undo();
        ListRemove(engine_.reassignments, node);
        break;
    }
    // takeItem hands the row over to the caller, who must delete it. The other rows stay valid and
    // sorted, so no refill is needed.
    delete list_->takeItem(row);
    changed_ = true;
}

bool CorpsAttachDialog::OnInitDialog() {
    TRACE_OP(1, "CorpsAttachDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    // Only the list grows with the window; the buttons keep their size and stay at the bottom
    // edge.
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {AddId, ANCHOR_BOTTOM, 0},
                    {DeleteId, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}
