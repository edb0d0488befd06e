/*
 * Shows a scenario's header in one of three forms and builds the changed header from the controls.
 * The constructor lays out the controls by id, OnInitDialog fills them and records in shown_ how
 * each edit and list looks, and Edited compares against that record. ReadControls takes a new
 * value only from an edited control and otherwise the one in read_, the untouched copy of the
 * header as it came in. It runs in OnOK before the check of the whole header and once more in
 * OnDestroy; the results gather in header_.
 */
#include "HeaderDialog.h"

#include "DateLists.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReinfDialogParts.h"
#include "ScenarioFields.h"
#include "xmfc/FileDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

namespace {

constexpr int TitleId = 101;
constexpr int YearId = 102;
constexpr int MonthId = 103;
constexpr int DayId = 104;
constexpr int HourId = 105;
constexpr int SideId = 106;
constexpr int TurnsId = 107;
constexpr int VisibilityId = 108;
constexpr int VisibilityMaxId = 109;
constexpr int VisibilityMinId = 110;
constexpr int ConditionId = 111;
constexpr int WorstId = 112;
constexpr int BestId = 113;
constexpr int SupplyIds[2] = {114, 115};
constexpr int VictoryIds[4] = {116, 117, 118, 119};
constexpr int SupplyLabelIds[2] = {120, 121};
constexpr int AIFileId = 122;
constexpr int BrowseId = 3;
constexpr int StormId = 1066;
constexpr int EarlyEndId = 1067;
constexpr int CorpsId = 1068;
// The longest title that OnOK accepts after an edit, and the most characters ReadEdit takes from a
// number edit.
constexpr int MaxText = 255;

// Label and edit of side 0, then of side 1, for each group of per-side limits of the modern form.
struct PairIds {
    const char* group;
    int label0;
    int edit0;
    int label1;
    int edit1;
};
constexpr PairIds MissileIds{"Guided Missile Experience", 1027, 1028, 1029, 1030};
// From here on the two labels are numbered before the two edits, unlike in MissileIds, so the ids
// do not rise in the order of the fields: label0 is 1031, edit0 1033, label1 1032, edit1 1034.
constexpr PairIds PersistentIds{"Persistent Chemical Limits", 1031, 1033, 1032, 1034};
constexpr PairIds NonPersistentIds{"Non-Persistent Chemical Limits", 1039, 1041, 1040, 1042};
constexpr PairIds NuclearIds{"Tactical Nuke Limits", 1043, 1045, 1044, 1046};
constexpr PairIds MineIds{"Artillery Mine Limits", 1035, 1037, 1036, 1038};

// Every number edit of the three forms and its field; a form without the edit skips it.
struct EditField {
    int id;
    FieldRange range;
};
// OnInitDialog and OnOK both walk this table. A number edit left out of it gets no entry in
// shown_, so Edited stays false for it and ReadEdit returns the old value whatever was typed. The
// order here is also the order in which OnOK checks the fields, and so decides which refusal comes
// first.
constexpr EditField EditFields[] = {
    {TurnsId, field::Turn.Named("Turns")},
    {VisibilityId, field::Visibility.Named("Current visibility")},
    {VisibilityMinId, field::Visibility.Named("Minimum visibility")},
    {VisibilityMaxId, field::Visibility.Named("Maximum visibility")},
    {VictoryIds[0], field::Points.Named("Major Defeat")},
    {VictoryIds[1], field::Points.Named("Minor Defeat")},
    {VictoryIds[2], field::Points.Named("Minor Victory")},
    {VictoryIds[3], field::Points.Named("Major Victory")},
    {SupplyIds[0], field::Supply.Named("Supply level")},
    {SupplyIds[1], field::Supply.Named("Supply level")},
    {MissileIds.edit0, field::Limit.Named("Guided Missile Experience")},
    {MissileIds.edit1, field::Limit.Named("Guided Missile Experience")},
    {PersistentIds.edit0, field::Limit.Named("Persistent Chemical Limit")},
    {PersistentIds.edit1, field::Limit.Named("Persistent Chemical Limit")},
    {NonPersistentIds.edit0, field::Limit.Named("Non-Persistent Chemical Limit")},
    {NonPersistentIds.edit1, field::Limit.Named("Non-Persistent Chemical Limit")},
    {NuclearIds.edit0, field::Limit.Named("Tactical Nuke Limit")},
    {NuclearIds.edit1, field::Limit.Named("Tactical Nuke Limit")},
    {MineIds.edit0, field::Limit.Named("Artillery Mine Limit")},
    {MineIds.edit1, field::Limit.Named("Artillery Mine Limit")},
};

// A per-side edit names its side: the two of a pair have one label.
std::string FieldLabel(const EditField& edit) {
    // The supply edits have no PairIds constant of their own; the group text and label ids are not
    // used here. Id 1028, for instance, is edit0 of MissileIds and gives "Guided Missile
    // Experience of " with the name of side 0.
    const PairIds supply{"", 0, SupplyIds[0], 0, SupplyIds[1]};
    for (const PairIds& pair : {supply, MissileIds, PersistentIds, NonPersistentIds, NuclearIds, MineIds}) {
        if (edit.id == pair.edit0 || edit.id == pair.edit1)
            return std::string(edit.range.label) + " of " + SideName(edit.id == pair.edit0 ? 0 : 1);
    }
    return edit.range.label;
}

QLabel* Labelled(QWidget* parent, const char* text) {
    return new QLabel(text, parent);
}

} // namespace

namespace edit {

// The header is copied twice: header_ takes the changes, read_ stays as it came in and supplies
// the value of each field that was not edited. TemplateName gets the form as an argument because
// it runs before form_ is set.
HeaderDialog::HeaderDialog(Form form, const ScenarioHeader& header, QWidget* parent)
    : CSmartDialog(TemplateName(form), parent, 0.5f, 0.5f, 1), form_(form), header_(header), read_(header) {
    TRACE_OP(1, "HeaderDialog::HeaderDialog");
    // The running title decides which years the date list offers and how many conditions there
    // are; OnInitDialog uses both when it fills the lists.
    const TitleRow& title = TitleTableRow(RunningTitleIndex());
    firstYear_ = title.firstYear;
    lastYear_ = title.lastYear;
    highestCondition_ = title.highestCondition;
    setWindowTitle("Header Dialog");
    Build();
}

// Registering the edit under its id is what lets Edit, Edited and ReadEdit find it later.
QLineEdit* HeaderDialog::AddEdit(int id) {
    TRACE_OP(2, "HeaderDialog::AddEdit");
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    SetControl(id, edit);
    return edit;
}

QComboBox* HeaderDialog::AddList(int id) {
    TRACE_OP(2, "HeaderDialog::AddList");
    auto* list = new QComboBox(this);
    // The lists are filled as the dialog shows: each takes the width of its longest entry then.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setObjectName(QString::number(id));
    SetControl(id, list);
    return list;
}

// Here row is a running cell number in a grid three cells wide, not a grid row: cell 0 lands at
// row 0, column 0 and cell 5 at row 1, column 2. The label texts set here are replaced by the side
// names in FillPair.
void HeaderDialog::AddPair(QGridLayout& grid, int row, const char* group, int label0, int edit0, int label1,
                           int edit1) {
    TRACE_OP(2, "HeaderDialog::AddPair");
    auto* box = new QGroupBox(group, this);
    auto* layout = new QGridLayout(box);
    const int labels[2] = {label0, label1};
    const int edits[2] = {edit0, edit1};
    for (int side = 0; side < 2; ++side) {
        auto* label = Labelled(box, side == 0 ? "Allied" : "Axis");
        SetControl(labels[side], label);
        layout->addWidget(label, side, 0);
        layout->addWidget(AddEdit(edits[side]), side, 1);
    }
    grid.addWidget(box, row / 3, row % 3);
}

void HeaderDialog::Build() {
    TRACE_OP(1, "HeaderDialog::Build");
    auto* grid = new QGridLayout(this);
    auto* title = new QHBoxLayout;
    title->addWidget(Labelled(this, "Title"));
    // The whole title shows, a longer one of an older file too: only an edited one is held to the limit.
    title->addWidget(AddEdit(TitleId));
    grid->addLayout(title, 0, 0, 1, 3);

    auto* date = new QGroupBox("Date", this);
    auto* dateLayout = new QGridLayout(date);
    const char* dateLabels[] = {"Year", "Month", "Day", "Hour"};
    // Relies on the ids of year, month, day and hour being consecutive and in the order of
    // dateLabels: YearId + 2 is DayId.
    for (int i = 0; i < 4; ++i) {
        dateLayout->addWidget(Labelled(date, dateLabels[i]), 0, i);
        dateLayout->addWidget(AddList(YearId + i), 1, i);
    }
    dateLayout->addWidget(Labelled(date, "First Side"), 2, 0);
    dateLayout->addWidget(AddList(SideId), 2, 1);
    dateLayout->addWidget(Labelled(date, "Turns"), 2, 2);
    dateLayout->addWidget(AddEdit(TurnsId), 2, 3);
    grid->addWidget(date, 1, 0, 1, 2);

    auto* visibility = new QGroupBox("Visibility", this);
    auto* visibilityLayout = new QGridLayout(visibility);
    const std::pair<const char*, int> visibilities[] = {
        {"Current", VisibilityId}, {"Minimum", VisibilityMinId}, {"Maximum", VisibilityMaxId}};
    for (int i = 0; i < 3; ++i) {
        visibilityLayout->addWidget(Labelled(visibility, visibilities[i].first), i, 0);
        visibilityLayout->addWidget(AddEdit(visibilities[i].second), i, 1);
    }
    grid->addWidget(visibility, 1, 2);

    auto* conditions = new QGroupBox("Conditions", this);
    auto* conditionLayout = new QGridLayout(conditions);
    const std::pair<const char*, int> lists[] = {
        {"Current", ConditionId}, {"Best", BestId}, {"Worst", WorstId}};
    for (int i = 0; i < 3; ++i) {
        conditionLayout->addWidget(Labelled(conditions, lists[i].first), i, 0);
        conditionLayout->addWidget(AddList(lists[i].second), i, 1);
    }
    auto* storm = new QCheckBox("Is Currently Storming", conditions);
    SetControl(StormId, storm);
    conditionLayout->addWidget(storm, 3, 0, 1, 2);
    grid->addWidget(conditions, 2, 0);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. The
    // handlers can therefore move the other two lists without setting each other off.
    connect(List(ConditionId), &QComboBox::activated, this, [this]() { OnConditionCurrent(); });
    connect(List(BestId), &QComboBox::activated, this, [this]() { OnConditionBest(); });
    connect(List(WorstId), &QComboBox::activated, this, [this]() { OnConditionWorst(); });

    auto* victory = new QGroupBox("Victory Levels", this);
    auto* victoryLayout = new QGridLayout(victory);
    const char* victoryLabels[] = {"Major Defeat", "Minor Defeat", "Minor Victory", "Major Victory"};
    for (int i = 0; i < 4; ++i) {
        victoryLayout->addWidget(Labelled(victory, victoryLabels[i]), i, 0);
        victoryLayout->addWidget(AddEdit(VictoryIds[i]), i, 1);
    }
    auto* earlyEnd = new QCheckBox("Early Scenario Termination", victory);
    SetControl(EarlyEndId, earlyEnd);
    victoryLayout->addWidget(earlyEnd, 4, 0, 1, 2);
    grid->addWidget(victory, 2, 1);

    auto* pairs = new QGridLayout;
    AddPair(*pairs, 0, "Supply Levels", SupplyLabelIds[0], SupplyIds[0], SupplyLabelIds[1], SupplyIds[1]);
    // Supply takes cell 0 in all forms; the counter is raised before use, so the five modern
    // groups fill cells 1 to 5.
    if (form_ == Form::Modern)
        for (int i = 0; const PairIds& p : {MissileIds, PersistentIds, NonPersistentIds, NuclearIds, MineIds})
            AddPair(*pairs, ++i, p.group, p.label0, p.edit0, p.label1, p.edit1);
    grid->addLayout(pairs, 3, 0, 1, 3);
    if (form_ == Form::FirstWorldWar) {
        auto* corps = new QCheckBox("Corps Attachments Allowed", this);
        SetControl(CorpsId, corps);
        grid->addWidget(corps, 2, 2);
    }

    auto* aiFile = new QHBoxLayout;
    aiFile->addWidget(Labelled(this, "AI File"));
    aiFile->addWidget(AddEdit(AIFileId));
    // The name can only be changed through the browse button, which writes it to header_ itself;
    // ReadControls does not read this edit.
    Edit(AIFileId)->setReadOnly(true);
    auto* browse = new QPushButton("...", this);
    browse->setAutoDefault(false);
    SetControl(BrowseId, browse);
    connect(browse, &QPushButton::clicked, this, [this]() { OnBrowseAIFile(); });
    aiFile->addWidget(browse);
    grid->addLayout(aiFile, 4, 0, 1, 3);

    grid->addLayout(reinf::StandardButtonRow(*this), 5, 0, 1, 3);
}

// Null when the form has no such control or the id belongs to another kind of widget. FillEdit,
// ShownState and ReadEdit depend on that to pass over fields that a form lacks.
QLineEdit* HeaderDialog::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

// A control without an entry in shown_ counts as unedited, which covers the fields missing from
// the current form. Typing a value and then restoring the old text counts as unedited too.
bool HeaderDialog::Edited(int id) const {
    TRACE_OP(2, "HeaderDialog::Edited");
    const auto shown = shown_.find(id);
    return shown != shown_.end() && ShownState(id) != shown->second;
}

void HeaderDialog::FillEdit(int id, int value) {
    TRACE_OP(2, "HeaderDialog::FillEdit");
    if (QLineEdit* edit = Edit(id))
        edit->setText(QString::asprintf("%d", value));
}

// On a form without this group the lookups give null and nothing happens, so OnInitDialog can call
// it for each group without asking which form is shown.
void HeaderDialog::FillPair(int label0, int edit0, int label1, int edit1, const int (&values)[2]) {
    TRACE_OP(2, "HeaderDialog::FillPair");
    if (auto* label = qobject_cast<QLabel*>(Control(label0)))
        label->setText(SideName(0));
    if (auto* label = qobject_cast<QLabel*>(Control(label1)))
        label->setText(SideName(1));
    FillEdit(edit0, values[0]);
    FillEdit(edit1, values[1]);
}

HeaderDialog::Form HeaderDialog::FormOfTitle() {
    TRACE_OP(1, "HeaderDialog::FormOfTitle");
    // The modern test comes first and wins if both tests should hold.
    return IsModern() ? Form::Modern : IsWWI() ? Form::FirstWorldWar : Form::Standard;
}

QComboBox* HeaderDialog::List(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

void HeaderDialog::OnBrowseAIFile() {
    TRACE_OP(1, "HeaderDialog::OnBrowseAIFile");
    // With no file named yet, the folder alone proposes the A/I files of Data.
    const char* proposed = header_.aiFile.Length() > 0 ? header_.aiFile.c_str() : "Data\\";
    XCFileOpenDialog dialog("Data", "ai", proposed, 0x100C, "AI Files (*.ai)|*.ai|", this);
    // The game reads the A/I file by its name from Data: one chosen elsewhere would be another file.
    if (dialog.DoModal() != IDOK ||
        !ChosenInFolder(dialog, "Data", "A scenario takes its A/I files from that folder, by name",
                        "File Error"))
        return;
    // Stored at once rather than when the dialog closes. The edit only mirrors the name, and the
    // stored name is also what the next browse proposes.
    header_.aiFile = dialog.GetFileName();
    Edit(AIFileId)->setText(QString::fromLatin1(header_.aiFile.c_str()));
}

// The three handlers keep best <= current <= worst by list index, and the list just chosen wins.
// With best 1, current 2 and worst 3, choosing 4 as best moves both others to 4.
void HeaderDialog::OnConditionBest() {
    TRACE_OP(1, "HeaderDialog::OnConditionBest");
    const int best = List(BestId)->currentIndex();
    if (List(WorstId)->currentIndex() < best)
        SetCondition(WorstId, best);
    if (List(ConditionId)->currentIndex() < best)
        SetCondition(ConditionId, best);
}

// At most one neighbour has to give way: with best 1 and worst 3, choosing 0 lowers best to 0,
// while choosing 5 raises worst to 5.
void HeaderDialog::OnConditionCurrent() {
    TRACE_OP(1, "HeaderDialog::OnConditionCurrent");
    const int current = List(ConditionId)->currentIndex();
    if (current < List(BestId)->currentIndex())
        SetCondition(BestId, current);
    if (List(WorstId)->currentIndex() < current)
        SetCondition(WorstId, current);
}

// The mirror of OnConditionBest: with best 1 and current 2, choosing 0 as worst brings both down
// to 0.
void HeaderDialog::OnConditionWorst() {
    TRACE_OP(1, "HeaderDialog::OnConditionWorst");
    const int worst = List(WorstId)->currentIndex();
    if (worst < List(BestId)->currentIndex())
        SetCondition(BestId, worst);
    if (worst < List(ConditionId)->currentIndex())
        SetCondition(ConditionId, worst);
}

// The controls must be read before the base class call, which ends the dialog's handling of its
// window.
void HeaderDialog::OnDestroy() {
    TRACE_OP(1, "HeaderDialog::OnDestroy");
    ReadControls();
    CSmartDialog::OnDestroy();
}

// The order matters: the controls are filled first, and only then is their state recorded. A value
// set after the recording would look like an edit by the author.
bool HeaderDialog::OnInitDialog() {
    TRACE_OP(1, "HeaderDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Edit(TitleId)->setText(qx::FromFileText(header_.title.c_str()));
    const Phase& start = header_.start;
    // The stored start date is passed along with the range of the title, and the day list needs
    // the month as well to know which days to offer.
    datelists::FillYears(*List(YearId), firstYear_, lastYear_, start.year);
    datelists::FillMonths(*List(MonthId), start.month);
    datelists::FillDays(*List(DayId), start.month, start.day);
    datelists::FillHours(*List(HourId), start.hour);
    datelists::FollowMonth(*List(MonthId), *List(DayId));
    List(SideId)->addItem(SideName(0));
    List(SideId)->addItem(SideName(1));
    List(SideId)->setCurrentIndex(start.side);
    FillEdit(TurnsId, start.lastTurn);
    FillPair(SupplyLabelIds[0], SupplyIds[0], SupplyLabelIds[1], SupplyIds[1], header_.supplyLevel);
    FillPair(MissileIds.label0, MissileIds.edit0, MissileIds.label1, MissileIds.edit1,
             header_.missileExperience);
    FillPair(PersistentIds.label0, PersistentIds.edit0, PersistentIds.label1, PersistentIds.edit1,
             header_.persistentChemicalLimit);
    FillPair(NonPersistentIds.label0, NonPersistentIds.edit0, NonPersistentIds.label1, NonPersistentIds.edit1,
             header_.nonPersistentChemicalLimit);
    FillPair(NuclearIds.label0, NuclearIds.edit0, NuclearIds.label1, NuclearIds.edit1, header_.nuclearLimit);
    FillPair(MineIds.label0, MineIds.edit0, MineIds.label1, MineIds.edit1, header_.artilleryMineLimit);
    for (int i = 0; i < 4; ++i)
        FillEdit(VictoryIds[i], header_.victoryLevels[i]);
    FillEdit(VisibilityId, header_.visibility);
    FillEdit(VisibilityMinId, header_.visibilityMin);
    FillEdit(VisibilityMaxId, header_.visibilityMax);
    // The highest condition is itself an entry, so a highest condition of 5 gives six entries, and
    // an entry's index is the condition's number.
    for (int id : {ConditionId, BestId, WorstId})
        for (int c = 0; c <= highestCondition_; ++c)
            List(id)->addItem(ConditionName(c));
    List(ConditionId)->setCurrentIndex(header_.condition);
    List(BestId)->setCurrentIndex(header_.bestCondition);
    List(WorstId)->setCurrentIndex(header_.worstCondition);
    static_cast<QCheckBox*>(Control(StormId))->setChecked(header_.storm);
    static_cast<QCheckBox*>(Control(EarlyEndId))->setChecked(header_.earlyTermination);
    // Only the FirstWorldWar form has this box; on the others the lookup gives null.
    if (auto* corps = qobject_cast<QCheckBox*>(Control(CorpsId)))
        corps->setChecked(header_.corpsAttachments);
    Edit(AIFileId)->setText(QString::fromLatin1(header_.aiFile.c_str()));
    // Filled after the layout first measured them, the lists would keep the width of their first look.
    for (int id : {YearId, MonthId, DayId, HourId, SideId, ConditionId, BestId, WorstId})
        List(id)->setMinimumWidth(List(id)->sizeHint().width());
    // Each list whose changes ReadControls should notice must be named here; without a recorded
    // state its selection would be ignored. The check boxes are absent because they are read
    // directly.
    for (int id : {TitleId, YearId, MonthId, DayId, HourId, SideId, ConditionId, BestId, WorstId})
        shown_[id] = ShownState(id);
    // Edits that the current form lacks get no entry, so they count as unedited and their fields
    // keep the values read.
    for (const EditField& edit : EditFields) {
        if (Edit(edit.id))
            shown_[edit.id] = ShownState(edit.id);
    }
    return result;
}

// Checks run from the single field to the whole header, and the first refusal returns before the
// base class closes the dialog. Only edited fields are checked one by one, so an old value outside
// today's range does not stop an author who left it alone.
void HeaderDialog::OnOK() {
    TRACE_OP(1, "HeaderDialog::OnOK");
    if (Edited(TitleId)) {
        if (RefusesUnheld(TitleId, "The title"))
            return;
        // A title of 255 letters passes, one of 256 is refused.
        const int letters = static_cast<int>(Edit(TitleId)->text().size());
        if (letters > MaxText) {
            Refuse(TitleId, ("The title has " + std::to_string(letters) + " letters: a title holds at most " +
                             std::to_string(MaxText) + ".")
                                .c_str());
            return;
        }
    }
    for (const EditField& edit : EditFields) {
        int value = 0;
        // Kept in a local variable so that the text behind c_str() lives until ReadField has
        // returned.
        const std::string label = FieldLabel(edit);
        if (Edited(edit.id) && !ReadField(edit.id, edit.range.Named(label.c_str()), value))
            return;
    }
    // Check judges header_, so the controls have to be read into it first. The values parsed in
    // the loop above served only for the range check and are dropped.
    ReadControls();
    // An empty text means that the header is accepted. The refusal passes 0, which is not the id
    // of a control here, as it need not concern one field alone.
    const CharString refusal = header_.Check(&read_);
    if (refusal.Length() > 0) {
        Refuse(0, refusal.c_str());
        return;
    }
    CSmartDialog::OnOK();
}

// Can run repeatedly: each fallback comes from read_, not from header_, so a field that was
// edited, refused and then set back returns to its original value. The A/I file name is left as
// OnBrowseAIFile stored it.
void HeaderDialog::ReadControls() {
    TRACE_OP(1, "HeaderDialog::ReadControls");
    header_.title = Edited(TitleId) ? CharString(qx::ToFileText(Edit(TitleId)->text()).c_str()) : read_.title;
    const Phase& old = read_.start;
    // The date is one value: as long as none of its lists changed, it stays as the scenario holds it,
    // a day the month's list does not offer too.
    const bool dateEdited = Edited(YearId) || Edited(MonthId) || Edited(DayId) || Edited(HourId);
    // One changed list is enough for all four to be read, each with the old part as its fallback.
    const Date date = !dateEdited ? static_cast<const Date&>(old)
                                  : Date(datelists::Selected(*List(YearId), old.year),
                                         datelists::Selected(*List(MonthId), old.month),
                                         datelists::Selected(*List(DayId), old.day),
                                         datelists::Selected(*List(HourId), old.hour));
    // The start is built anew with the movement phase, whatever phase was read. The last turn is
    // not among the arguments, so it has to be set after this line.
    header_.start = Phase(ReadList(SideId, old.side), MovementPhase, date);
    header_.start.lastTurn = ReadEdit(TurnsId, old.lastTurn);
    for (int i = 0; i < 4; ++i)
        header_.victoryLevels[i] = ReadEdit(VictoryIds[i], read_.victoryLevels[i]);
    ReadPair(SupplyIds[0], SupplyIds[1], read_.supplyLevel, header_.supplyLevel);
    ReadPair(MissileIds.edit0, MissileIds.edit1, read_.missileExperience, header_.missileExperience);
    ReadPair(PersistentIds.edit0, PersistentIds.edit1, read_.persistentChemicalLimit,
             header_.persistentChemicalLimit);
    ReadPair(NonPersistentIds.edit0, NonPersistentIds.edit1, read_.nonPersistentChemicalLimit,
             header_.nonPersistentChemicalLimit);
    ReadPair(NuclearIds.edit0, NuclearIds.edit1, read_.nuclearLimit, header_.nuclearLimit);
    ReadPair(MineIds.edit0, MineIds.edit1, read_.artilleryMineLimit, header_.artilleryMineLimit);
    header_.visibility = ReadEdit(VisibilityId, read_.visibility);
    header_.visibilityMin = ReadEdit(VisibilityMinId, read_.visibilityMin);
    header_.visibilityMax = ReadEdit(VisibilityMaxId, read_.visibilityMax);
    header_.earlyTermination = static_cast<QCheckBox*>(Control(EarlyEndId))->isChecked();
    header_.storm = static_cast<QCheckBox*>(Control(StormId))->isChecked();
    // The lists hold conditions in order from 0, so the index read is the condition itself.
    header_.condition = ReadList(ConditionId, read_.condition);
    header_.bestCondition = ReadList(BestId, read_.bestCondition);
    header_.worstCondition = ReadList(WorstId, read_.worstCondition);
    const auto* corps = qobject_cast<QCheckBox*>(Control(CorpsId));
    // Without the box, on the other two forms, attachments are set to allowed regardless of the
    // header that came in.
    header_.corpsAttachments = corps ? corps->isChecked() : true;
}

// Parses without the range of the field, because the ranges are enforced in OnOK through
// ReadField. A missing or unedited control gives the fallback, which leaves the modern limits
// intact when another form is shown.
int HeaderDialog::ReadEdit(int id, int fallback) const {
    TRACE_OP(2, "HeaderDialog::ReadEdit");
    const QLineEdit* edit = Edit(id);
    int value = fallback;
    if (edit && Edited(id))
        field::AnyInteger.Read(edit->text().left(MaxText).toStdString(), value);
    return value;
}

int HeaderDialog::ReadList(int id, int fallback) const {
    TRACE_OP(2, "HeaderDialog::ReadList");
    const int index = List(id)->currentIndex();
    // A list without a selection has index -1. This can happen when the stored value is beyond the
    // entries: condition 7 in a list ending at 5 shows nothing, counts as unedited and comes back
    // as 7.
    return Edited(id) && index >= 0 ? index : fallback;
}

// The old pair and the new one are separate arrays, read from read_ and written to header_, so
// neither side's fallback is touched by the writing.
void HeaderDialog::ReadPair(int edit0, int edit1, const int (&read)[2], int (&values)[2]) const {
    TRACE_OP(2, "HeaderDialog::ReadPair");
    values[0] = ReadEdit(edit0, read[0]);
    values[1] = ReadEdit(edit1, read[1]);
}

void HeaderDialog::SetCondition(int id, int condition) {
    TRACE_OP(2, "HeaderDialog::SetCondition");
    List(id)->setCurrentIndex(condition);
}

// Brings edits and lists to one comparable form: an edit gives its text, a list its index as text,
// so entry 3 is "3" and no selection is "-1". A control that is neither gives an empty string.
QString HeaderDialog::ShownState(int id) const {
    TRACE_OP(2, "HeaderDialog::ShownState");
    if (const QLineEdit* edit = Edit(id))
        return edit->text();
    const QComboBox* list = List(id);
    return list ? QString::number(list->currentIndex()) : QString();
}

const char* HeaderDialog::TemplateName(Form form) {
    TRACE_OP(2, "HeaderDialog::TemplateName");
    switch (form) {
    case Form::Modern:
        return "HeaderDialogAlt";
    case Form::FirstWorldWar:
        return "HeaderDialogOld";
    case Form::Standard:
        // Leaves the switch for the shared return below, so the function has a result for each
        // path.
        break;
    }
    return "HeaderDialog";
}

} // namespace edit
