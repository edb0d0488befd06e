/*
 * Shows and changes the releases and withdrawals the engine holds. ReleaseDialog and
 * WithdrawDialog change the engine's lists at once, while the add and modify dialogs gather values
 * and leave storing them to the caller. The rows of the two lists carry pointers to records inside
 * the engine's lists, so when a record is removed its row must go too, or the list be filled
 * again, before that row is used. The value dialogs read their controls in CheckResult and again
 * in OnDestroy, which keeps the result available after closing. A chosen organisation is passed on
 * through select_.
 */
#include "ReleaseDialogs.h"

#include "Auxiliary.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "OrgTree.h"
#include "ReinfDialogParts.h"
#include "ScenarioFields.h"
#include "ScheduleRows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace edit {

namespace {
// The probability a new record starts with; ReadResult passes the same number when it reads the
// edit, so filling and reading agree.
constexpr int ProbabilityShown = 100;

} // namespace

// A probability of 0 or less counts as triggered even with the box clear. With probability 0 and
// just the FIXES box ticked both flags are set; with 50 it is ReleaseFixes alone.
uint32_t ReleaseFlags(bool triggered, bool fixes, int probability) {
    return ((triggered || probability <= 0) ? ReleaseTriggered : 0u) | (fixes ? ReleaseFixes : 0u);
}

// Uses grid rows up to row + 3, so callers put their buttons at row + 4: 5 in OrgDateDialog, 4 in
// RelModifyDialog. Without release the two boxes are not made, and readers must not ask for them.
void AddScheduleControls(FormDialog& dialog, QGridLayout& grid, int row, bool release) {
    dialog.AddDateRow(grid, row, ScheduleDateIds, true);
    grid.addWidget(new QLabel("Probability", &dialog), row + 2, 0);
    grid.addWidget(dialog.AddEdit(ProbabilityId), row + 2, 1);
    dialog.AddField(ProbabilityId, field::Probability);
    if (release) {
        grid.addWidget(dialog.AddBox(TriggeredId, "Is Triggered"), row + 3, 0, 1, 2);
        grid.addWidget(dialog.AddBox(FixesId, "FIXES Organization"), row + 3, 2, 1, 2);
    }
}

// ---- OrgDateDialog ----

OrgDateDialog::OrgDateDialog(const char* templateName, const char* caption, const ::Control& engine,
                             bool release, QWidget* parent, float vertical, float horizontal)
    : FormDialog(templateName, caption, parent, vertical, horizontal), engine_(engine), release_(release),
      tree_(new OrgTree("Organizations", &engine, this)) {
    TRACE_OP(1, "OrgDateDialog::OrgDateDialog");
    tree_->setObjectName(QString::number(TreeId));
    tree_->SetShowUnits(true);
    tree_->setMinimumSize(320, 260);
    SetControl(TreeId, tree_);
    auto* grid = new QGridLayout(this);
    grid->addWidget(tree_, 0, 0, 1, 4);
    AddScheduleControls(*this, *grid, 1, release);
    grid->addLayout(ButtonRow(true, true), 5, 0, 1, 4);
    // Just the release form reports the choice while the dialog is open. select_ is tested when
    // the signal arrives, so it may be set after construction.
    if (release_)
        connect(tree_, &QTreeWidget::currentItemChanged, this, [this]() {
            if (select_)
                select_(tree_->GetSelectedObject());
        });
}

OrgDateDialog::~OrgDateDialog() = default;

CharString OrgDateDialog::CheckResult(int& control) {
    TRACE_OP(1, "OrgDateDialog::CheckResult");
    ReadResult();
    control = result_.formation ? ProbabilityId : TreeId;
    return release_ ? CheckRelease(result_)
                    : CheckWithdrawal(Withdraw(result_.date, result_.probability, result_.formation));
}

bool OrgDateDialog::OnInitDialog() {
    TRACE_OP(1, "OrgDateDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    tree_->LoadImages(18, 12, "Star", "Orgs", qRgb(255, 255, 255));
    {
        // Filling can change the current item, and select_ must not run for a choice the user did
        // not make. The inner scope ends the blocking before the user takes over.
        const QSignalBlocker quiet(tree_);
        tree_->Fill();
    }
    FillDate(ScheduleDateIds, engine_);
    FillNumber(ProbabilityId, ProbabilityShown);
    return result;
}

void OrgDateDialog::OnDestroy() {
    TRACE_OP(1, "OrgDateDialog::OnDestroy");
    ReadResult();
    FormDialog::OnDestroy();
}

void OrgDateDialog::ReadResult() {
    TRACE_OP(2, "OrgDateDialog::ReadResult");
    result_.formation = tree_->GetSelectedObject();
    result_.date = ReadDate(ScheduleDateIds, engine_);
    result_.probability = ReadNumber(ProbabilityId, ProbabilityShown);
    // The withdrawal form has no boxes, so Box is not called for it and its flags are 0.
    result_.flags =
        release_ ? ReleaseFlags(Box(TriggeredId)->isChecked(), Box(FixesId)->isChecked(), result_.probability)
                 : 0;
}

RelAddDialog::RelAddDialog(const ::Control& engine, QWidget* parent)
    : OrgDateDialog("RelAddDialog", "Add Release Dialog", engine, true, parent, ListFraction, ListFraction) {
    TRACE_OP(1, "RelAddDialog::RelAddDialog");
}

WithAddDialog::WithAddDialog(const ::Control& engine, QWidget* parent)
    : OrgDateDialog("WithAddDialog", "Add Withdrawal Dialog", engine, false, parent, 0.5f, 0.5f) {
    TRACE_OP(1, "WithAddDialog::WithAddDialog");
}

Withdraw WithAddDialog::Withdrawal() const {
    const Release& chosen = Result();
    return Withdraw(chosen.date, chosen.probability, chosen.formation);
}

// ---- RelModifyDialog ----

RelModifyDialog::RelModifyDialog(const Release& release, QWidget* parent)
    : FormDialog("RelModifyDialog", "Modify Release Dialog", parent), shown_(release), result_(release) {
    TRACE_OP(1, "RelModifyDialog::RelModifyDialog");
    auto* grid = new QGridLayout(this);
    AddScheduleControls(*this, *grid, 0, true);
    grid->addLayout(ButtonRow(true, true), 4, 0, 1, 4);
}

RelModifyDialog::~RelModifyDialog() = default;

CharString RelModifyDialog::CheckResult(int& control) {
    TRACE_OP(1, "RelModifyDialog::CheckResult");
    ReadResult();
    control = ProbabilityId;
    return CheckRelease(result_);
}

bool RelModifyDialog::OnInitDialog() {
    TRACE_OP(1, "RelModifyDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    FillDate(ScheduleDateIds, shown_.date);
    FillNumber(ProbabilityId, shown_.probability);
    Box(TriggeredId)->setChecked((shown_.flags & ReleaseTriggered) != 0);
    Box(FixesId)->setChecked((shown_.flags & ReleaseFixes) != 0);
    return result;
}

void RelModifyDialog::OnDestroy() {
    TRACE_OP(1, "RelModifyDialog::OnDestroy");
    ReadResult();
    FormDialog::OnDestroy();
}

// Leaves formation alone: the dialog has no tree, so the organisation copied by the constructor
// stays. The date and probability are read against shown_, not against an earlier reading.
void RelModifyDialog::ReadResult() {
    TRACE_OP(2, "RelModifyDialog::ReadResult");
    result_.date = ReadDate(ScheduleDateIds, shown_.date);
    result_.probability = ReadNumber(ProbabilityId, shown_.probability);
    result_.flags =
        ReleaseFlags(Box(TriggeredId)->isChecked(), Box(FixesId)->isChecked(), result_.probability);
}

// ---- ReleaseDialog ----

ReleaseDialog::ReleaseDialog(::Control& engine, QWidget* parent)
    : FormDialog("ReleaseDialog", "Release Dialog", parent, ListFraction, ListFraction), engine_(engine) {
    TRACE_OP(1, "ReleaseDialog::ReleaseDialog");
    QListWidget* list = AddListLayout(nullptr, ListId, {{ModifyId, "Modify"}, {DeleteId, "Delete"}}, true);
    // A row that yields no record is ignored here; clearing the choice is left to OnDelete and
    // OnModify.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        const Release* record = reinf::RowRecord<Release>(*List(), row);
        if (record)
            Select(record->formation);
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });
    connect(Button(ModifyId), &QPushButton::clicked, this, [this]() { OnModify(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

ReleaseDialog::~ReleaseDialog() = default;

void ReleaseDialog::Fill() {
    TRACE_OP(1, "ReleaseDialog::Fill");
    // Clearing and adding rows can move the current row, and the handler would then report
    // organisations the user did not choose.
    const QSignalBlocker quiet(List());
    List()->clear();
    for (const ListNode<Release>* node = engine_.releases.head; node; node = node->next)
        reinf::AppendRow(*List(), reinf::ReleaseRow(engine_, node->value), reinf::Record(&node->value));
}

void ReleaseDialog::OnDelete() {
    TRACE_OP(1, "ReleaseDialog::OnDelete");
    const int row = reinf::ChosenRow(*List());
    const Release* record = reinf::RowRecord<Release>(*List(), row);
    if (!record)
        return;
    // The row number is fetched before this, as the record is gone afterwards. The row must follow
    // at once, since its pointer no longer leads to a release.
    RemoveRecord(engine_.releases, record);
    reinf::DropRow(*List(), row);
    changed_ = true;
    // Comes last, so it overrides a choice reported while the row was dropped.
    Select(nullptr);
}

bool ReleaseDialog::OnInitDialog() {
    TRACE_OP(1, "ReleaseDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    changed_ = false;
    return result;
}

void ReleaseDialog::OnModify() {
    TRACE_OP(1, "ReleaseDialog::OnModify");
    const Release* record = reinf::RowRecord<Release>(*List(), reinf::ChosenRow(*List()));
    if (!record)
        return;
    RelModifyDialog modify(*record, this);
    if (modify.DoModal() != IDOK)
        return;
    // Tested before anything is removed, so a refusal leaves the engine and the rows as they were.
    const CharString refusal = CheckRelease(modify.Result());
    if (refusal.Length() > 0) {
        MessageBoxX(refusal.c_str(), "Release Modification Error", MB_OK);
        return;
    }
    // The record must not be used after this line, but modify holds its own copy. The changed
    // release goes in anew at a place InsertRelease decides, so all the rows are filled again
    // rather than one replaced.
    RemoveRecord(engine_.releases, record);
    engine_.InsertRelease(modify.Result());
    changed_ = true;
    Fill();
    Select(nullptr);
}

void ReleaseDialog::Select(Item* organisation) {
    if (select_)
        select_(organisation);
}

// ---- WithdrawDialog ----

WithdrawDialog::WithdrawDialog(::Control& engine, QWidget* parent)
    : FormDialog("WithdrawDialog", "Withdrawal Dialog", parent, ListFraction, ListFraction), engine_(engine) {
    TRACE_OP(1, "WithdrawDialog::WithdrawDialog");
    QListWidget* list = AddListLayout("Withdrawals:", ListId, {{AddId, "Add"}, {DeleteId, "Delete"}}, true);
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        const Withdraw* record = reinf::RowRecord<Withdraw>(*List(), row);
        if (record && select_)
            select_(record->formation);
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });
    connect(Button(AddId), &QPushButton::clicked, this, [this]() { OnAdd(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

WithdrawDialog::~WithdrawDialog() = default;

void WithdrawDialog::OnAdd() {
    TRACE_OP(1, "WithdrawDialog::OnAdd");
    WithAddDialog add(engine_, this);
    // Cancelling, or confirming without an organisation, ends here without a message.
    if (add.DoModal() != IDOK || !add.Result().formation)
        return;
    const Withdraw withdrawal = add.Withdrawal();
    const CharString refusal = CheckWithdrawal(withdrawal);
    if (refusal.Length() > 0) {
        MessageBoxX(refusal.c_str(), "Withdrawal Error", MB_OK);
        return;
    }
    // The row must point to the record inside the new node, not to the local withdrawal, which
    // ends with this method. Both the engine's list and the rows grow at the end, so their orders
    // still match without a refill.
    const ListNode<Withdraw>* added = ListAppend(engine_.withdrawals, withdrawal);
    reinf::AppendRow(*List(), reinf::WithdrawalRow(engine_, added->value), reinf::Record(&added->value));
    changed_ = true;
}

void WithdrawDialog::OnDelete() {
    TRACE_OP(1, "WithdrawDialog::OnDelete");
    const int row = reinf::ChosenRow(*List());
    const Withdraw* record = reinf::RowRecord<Withdraw>(*List(), row);
    if (!record)
        return;
    RemoveRecord(engine_.withdrawals, record);
    reinf::DropRow(*List(), row);
    changed_ = true;
    if (select_)
        select_(nullptr);
}

bool WithdrawDialog::OnInitDialog() {
    TRACE_OP(1, "WithdrawDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    // Stays in force until the method returns, so select_ is not called for rows added while the
    // dialog opens.
    const QSignalBlocker quiet(List());
    List()->clear();
    for (const ListNode<Withdraw>* node = engine_.withdrawals.head; node; node = node->next)
        reinf::AppendRow(*List(), reinf::WithdrawalRow(engine_, node->value), reinf::Record(&node->value));
    changed_ = false;
    return result;
}

} // namespace edit
