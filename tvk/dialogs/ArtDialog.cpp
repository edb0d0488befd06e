/*
 * Keeps a modeless list of units that can be given indirect fire and reports selection changes
 * through select_. Refill rebuilds the list from the map and shows or hides the window; Update
 * only prunes lines of units that dropped out. OK, Cancel and Close finish by running select_, so
 * that a listener can read SelectedEntry anew. hasUnits_ guards that reading: while it is false
 * SelectedEntry gives null, even if lines are still in the list.
 */
#include "ArtDialog.h"

#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "UnitItem.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
constexpr int PromptId = 103;
constexpr int ListId = 101;
constexpr int FindId = 102;
constexpr int Width = 340;
constexpr int Height = 280;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;
// Enter and the arrows stay with the list; every other key goes to the map.
const int Kept[] = {0x0D, 0x25, 0x26, 0x27, 0x28};
} // namespace

ArtDialog::ArtDialog(QWidget* parent, ::Control& engine)
    : CSmartDialogNonModal(0.75f, 0.75f, 3, parent), engine_(engine) {
    TRACE_OP(1, "ArtDialog::ArtDialog");
    setObjectName("ArtDialog");
    setWindowTitle("Artillery Dialog");
    SetResizable(true);
    resize(Width, Height);
    list_ = new ArtList(&engine, this);
    list_->setGeometry(8, 8, Width - 16, Height - 84);
    list_->setObjectName(QString::number(ListId));
    SetControl(ListId, list_);
    prompt_ = reinf::AddLabel(*this, PromptId, "Select unit and then right-click on map to fire",
                              QRect(8, Height - 70, Width - 16, 24));
    const int buttonsY = Height - 36;
    QPushButton* ok = reinf::AddButton(*this, IDOK, "OK", QRect(8, buttonsY, ButtonWidth, ButtonHeight));
    QPushButton* find = reinf::AddButton(
        *this, FindId, "Find", QRect((Width - ButtonWidth) / 2, buttonsY, ButtonWidth, ButtonHeight));
    QPushButton* help = reinf::AddButton(*this, reinf::HelpId, "Help",
                                         QRect(Width - ButtonWidth - 8, buttonsY, ButtonWidth, ButtonHeight));
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(find, &QPushButton::clicked, this, [this]() { Run(find_); });
    connect(help, &QPushButton::clicked, this, [this]() { reinf::OpenHelp(*this); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { Run(select_); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Run(find_); });
    SetKeptKeys(std::begin(Kept), std::end(Kept));
    // Create comes after the controls, the connections and the kept keys are in place, and the
    // window starts hidden until Refill finds a unit.
    Create();
    ShowWindow(SW_HIDE);
}

ArtDialog::~ArtDialog() = default;

void ArtDialog::Close() {
    TRACE_OP(1, "ArtDialog::Close");
    // Cleared before select_ runs, so the callback already finds no entry, although the list keeps
    // its lines.
    hasUnits_ = false;
    if (isVisible())
        ShowWindow(SW_HIDE);
    Run(select_);
}

bool ArtDialog::Eligible(const Counter& counter) {
    TRACE_OP(4, "ArtDialog::Eligible");
    // A counter without a unit is turned away first, since the flags test reads through the
    // pointer.
    if (!counter.unit || !(counter.unit->flags & UnitIndirectFire) || (counter.flags & CounterSetUp))
        return false;
    if (IsWWI() && (counter.moved != 0 || (counter.flags & CounterDisrupted)))
        return false;
    return engine_.CanFire(counter, false);
}

bool ArtDialog::OnInitDialog() {
    TRACE_OP(1, "ArtDialog::OnInitDialog");
    const bool result = CSmartDialogNonModal::OnInitDialog();
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {PromptId, ANCHOR_BOTTOM | ANCHOR_LEFT, GROW_WIDTH},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {FindId, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}

void ArtDialog::OnCancel() {
    TRACE_OP(1, "ArtDialog::OnCancel");
    {
        // The row is dropped quietly because select_ runs once at the end; without the blocker it
        // could also run before the base class has handled the cancel.
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(-1);
    }
    CSmartDialogNonModal::OnCancel();
    Run(select_);
}

void ArtDialog::OnOK() {
    TRACE_OP(1, "ArtDialog::OnOK");
    {
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(-1);
    }
    CSmartDialogNonModal::OnOK();
    Run(select_);
}

bool ArtDialog::Refill() {
    TRACE_OP(1, "ArtDialog::Refill");
    prompt_->setText(IsWWI() ? "Select unit and then right-click on map to plot (+)"
                             : "Select unit and then right-click on map to fire");
    hasUnits_ = false;
    // The row number is remembered, not the unit: with row 4 selected and 3 lines after the
    // rebuild, row 0 is taken instead.
    const int selected = list_->currentRow();
    {
        const QSignalBlocker quiet(list_);
        list_->Clear();
        for (int x = 0; x < engine_.width; ++x) {
            for (int y = 0; y < engine_.height; ++y) {
                if (engine_.OccupyingSide(x, y) != engine_.side)
                    continue;
                for (const ListNode<Counter>* node = engine_.stacks(x, y).head; node; node = node->next) {
                    if (!Eligible(node->value))
                        continue;
                    list_->AddUnit(x, y, node->value.unit->id);
                    hasUnits_ = true;
                }
            }
        }
        list_->setCurrentRow(selected >= 0 && selected < list_->count() ? selected : 0);
    }
    // AddUnit enters each line without a target, so this Update is what finds the targets and
    // lifts the grey from lines that have one.
    list_->Update();
    ShowWindow(hasUnits_ ? SW_SHOW : SW_HIDE);
    if (hasUnits_)
        Run(select_);
    return hasUnits_;
}

// Both callbacks are optional; an unset one is skipped.
void ArtDialog::Run(const std::unique_ptr<Callbackk>& callback) {
    if (callback)
        callback->Call();
}

const ArtEntry* ArtDialog::SelectedEntry() const {
    // With no current row the list passes -1, which Entry answers with null.
    return hasUnits_ ? list_->Entry(list_->currentRow()) : nullptr;
}

void ArtDialog::SetIconStyle(bool icons) {
    list_->SetIconStyle(icons);
}

void ArtDialog::Update() {
    TRACE_OP(1, "ArtDialog::Update");
    list_->Update();
    // Update can hide the dialog but does not show it again; that takes a Refill.
    if (list_->EntryCount() == 0) {
        hasUnits_ = false;
        ShowWindow(SW_HIDE);
    }
    Run(select_);
}
