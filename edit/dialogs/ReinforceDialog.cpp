/*
 * Lets the user edit one scheduled reinforcement on copies, so the engine is read but not changed
 * here. The constructor puts the given values in both shown_ and result_ and builds the controls
 * of the chosen form; OnInitDialog fills them from shown_. CheckResult and OnDestroy both reread
 * the controls into result_, and each reading starts again from shown_, so repeated checks do not
 * build on one another. The table of flag boxes drives building, filling and reading alike, and
 * hexes_ must stay in step with the conditional list, whose entries are read back by index.
 */
#include "ReinforceDialog.h"

#include "FileTextUi.h"
#include "Logging.h"
#include "Misc.h"
#include "Reinforce.h"
#include "ScenarioFields.h"
#include "Scheduled.h"
#include "Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using edit::ReinforceDialog;

struct FlagBox {
    uint32_t bit;
    int id;
    const char* text;
};
// The order here is the order of the boxes in the group. The loops that fill and read the boxes
// test for null, since a form may leave a box out.
constexpr FlagBox FlagBoxes[] = {
    {ReinforceParatroop, ReinforceDialog::ParatroopId, "Paratroop"},
    {ReinforceGlider, ReinforceDialog::GliderId, "Glider"},
    {ReinforceAmphibious, ReinforceDialog::AmphibiousId, "Amphibious"},
    {ReinforceHelicopter, ReinforceDialog::HelicopterId, "Helicopter"},
    {ReinforceCheckDaily, ReinforceDialog::DailyId, "Check Once Daily"},
    {ReinforceInfiltration, ReinforceDialog::InfiltrationId, "Infiltration"},
};
// The entry modes that exclude one another.
constexpr uint32_t EntryModes =
    ReinforceParatroop | ReinforceGlider | ReinforceAmphibious | ReinforceHelicopter;

// Alt has all six boxes, Standard lacks Helicopter, and Old lacks Paratroop, Glider and
// Helicopter, which leaves it three.
bool HasBox(ReinforceDialog::Form form, uint32_t bit) {
    switch (bit) {
    case ReinforceParatroop:
    case ReinforceGlider:
        return form != ReinforceDialog::Form::Old;
    case ReinforceHelicopter:
        return form == ReinforceDialog::Form::Alt;
    default:
        return true;
    }
}

std::string ObjectiveEntry(int x, int y, const Objective& objective) {
    std::string text = QString::asprintf("Hex (%4d, %4d) %s value = %3d", x, y, NationName(objective.nation),
                                         objective.points)
                           .toStdString();
    if (objective.type == ObjectiveSurrender)
        text += " S";
    // A first turn of 1 and a last turn of 0 count as no limit. Turns 3 and 8 give " L3-8", 3 and
    // 0 give " L3", 1 and 8 give " L1-8", and 1 and 0 add nothing.
    if (objective.firstTurn != 1 && objective.lastTurn != 0)
        text += " L" + std::to_string(objective.firstTurn) + "-" + std::to_string(objective.lastTurn);
    else if (objective.firstTurn != 1)
        text += " L" + std::to_string(objective.firstTurn);
    else if (objective.lastTurn != 0)
        text += " L1-" + std::to_string(objective.lastTurn);
    return text;
}

} // namespace

namespace edit {

ReinforceDialog::ReinforceDialog(Form form, const Values& values, const std::string& addTo,
                                 const Units& engine, QWidget* parent)
    : FormDialog(TemplateName(form), "Reinforce Dialog", parent), form_(form), shown_(values),
      result_(values), addTo_(addTo), engine_(engine) {
    TRACE_OP(1, "ReinforceDialog::ReinforceDialog");
    Build();
}

ReinforceDialog::~ReinforceDialog() = default;

void ReinforceDialog::Build() {
    TRACE_OP(1, "ReinforceDialog::Build");
    auto* grid = new QGridLayout(this);
    AddDateRow(*grid, 0, {YearId, MonthId, DayId, HourId}, true);
    const std::pair<const char*, int> edits[] = {{"Probability", ProbabilityId},
                                                 {"Protection", ProtectionId},
                                                 {"Location", LocationId},
                                                 {"Scatter", ScatterId}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(edits[i].first, this), 2 + i / 2, (i % 2) * 2);
        grid->addWidget(AddEdit(edits[i].second), 2 + i / 2, (i % 2) * 2 + 1);
    }
    AddField(ProbabilityId, field::Probability);
    AddField(ProtectionId, field::Protection);
    AddHexField(LocationId, "Location");
    AddField(ScatterId, field::Scatter);
    auto* flags = new QGroupBox("Flags", this);
    auto* flagLayout = new QGridLayout(flags);
    // Counts the boxes made, not the table's entries, so a missing box leaves no gap: in the Old
    // form Infiltration is third and lands in row 1, column 0.
    int placed = 0;
    for (const FlagBox& box : FlagBoxes) {
        if (!HasBox(form_, box.bit))
            continue;
        QCheckBox* check = AddBox(box.id, box.text);
        check->setParent(flags);
        flagLayout->addWidget(check, placed / 2, placed % 2);
        ++placed;
        if (box.bit & EntryModes)
            connect(check, &QCheckBox::toggled, this, [this, id = box.id](bool on) {
                // Unticking is ignored: OnEntryMode unticks the other boxes itself, and the
                // signals from that end here.
                if (on)
                    OnEntryMode(id);
            });
    }
    grid->addWidget(flags, 4, 0, 1, 4);
    grid->addWidget(new QLabel("Add to:", this), 5, 0);
    QLineEdit* addTo = AddEdit(AddToId);
    addTo->setReadOnly(true);
    grid->addWidget(addTo, 5, 1, 1, 3);
    grid->addWidget(new QLabel("Conditional Location", this), 6, 0);
    grid->addWidget(AddCombo(ConditionalId), 6, 1, 1, 3);
    grid->addLayout(ButtonRow(true, true), 7, 0, 1, 4);
}

CharString ReinforceDialog::CheckResult(int& control) {
    TRACE_OP(1, "ReinforceDialog::CheckResult");
    ReadResult();
    // The dialog has no counters, so the trial record carries an empty list; the check sees the
    // other values as just read.
    const Scheduled record(Reinforce(List<Counter>(), result_.protection, result_.scatter, result_.flags,
                                     result_.arrival, result_.conditional),
                           result_.date, result_.probability);
    // Set before the check runs, whatever its outcome: Probability when its value fails its
    // field's test, otherwise Location.
    control = field::Probability.Holds(result_.probability) ? LocationId : ProbabilityId;
    return CheckScheduled(engine_, record);
}

void ReinforceDialog::FillConditional() {
    TRACE_OP(1, "ReinforceDialog::FillConditional");
    QComboBox* list = Combo(ConditionalId);
    list->clear();
    hexes_.clear();
    list->addItem("No conditional location");
    int selected = 0;
    for (int x = 0; x < engine_.width; ++x) {
        for (int y = 0; y < engine_.height; ++y) {
            const Objective& objective = engine_.objectives(x, y);
            if (objective.type != ObjectiveNormal && objective.type != ObjectiveSurrender)
                continue;
            hexes_.push_back({x, y});
            list->addItem(qx::FromFileText(ObjectiveEntry(x, y, objective)));
            // The hex was just added, so the size is its row in the list: the third objective
            // gives 3, as row 0 is the entry for none. A hex that is not listed leaves row 0
            // selected.
            if (shown_.conditional.x == x && shown_.conditional.y == y)
                selected = static_cast<int>(hexes_.size());
        }
    }
    list->setCurrentIndex(selected);
}

int ReinforceDialog::FlagBoxId(Form form, uint32_t bit) {
    // HasBox answers true for bits it does not know, so the table is searched first and an unknown
    // bit falls through to 0.
    for (const FlagBox& box : FlagBoxes)
        if (box.bit == bit)
            return HasBox(form, bit) ? box.id : 0;
    return 0;
}

ReinforceDialog::Form ReinforceDialog::FormOfTitle() {
    return IsWWI() ? Form::Old : IsModern() ? Form::Alt : Form::Standard;
}

bool ReinforceDialog::OnInitDialog() {
    TRACE_OP(1, "ReinforceDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    FillDate({YearId, MonthId, DayId, HourId}, shown_.date);
    FillNumber(ProbabilityId, shown_.probability);
    FillNumber(ProtectionId, shown_.protection);
    FillNumber(ScatterId, shown_.scatter);
    Edit(LocationId)->setText(QString::asprintf("%d %d", shown_.arrival.x, shown_.arrival.y));
    for (const FlagBox& box : FlagBoxes)
        if (QCheckBox* check = Box(box.id)) {
            // Without the blocker, ticking one entry mode would untick the others through
            // OnEntryMode, and merely showing a record could alter its flags.
            const QSignalBlocker quiet(check);
            check->setChecked((shown_.flags & box.bit) != 0);
        }
    Edit(AddToId)->setText(qx::FromFileText(addTo_));
    FillConditional();
    return result;
}

// Read whichever button closed the dialog; the command uses it only after OK.
void ReinforceDialog::OnDestroy() {
    TRACE_OP(1, "ReinforceDialog::OnDestroy");
    ReadResult();
    FormDialog::OnDestroy();
}

void ReinforceDialog::OnEntryMode(int id) {
    TRACE_OP(2, "ReinforceDialog::OnEntryMode");
    for (const FlagBox& box : FlagBoxes)
        if ((box.bit & EntryModes) && box.id != id)
            if (QCheckBox* check = Box(box.id))
                check->setChecked(false);
}

void ReinforceDialog::ReadResult() {
    TRACE_OP(2, "ReinforceDialog::ReadResult");
    result_.date = ReadDate({YearId, MonthId, DayId, HourId}, shown_.date);
    result_.probability = ReadNumber(ProbabilityId, shown_.probability);
    result_.protection = ReadNumber(ProtectionId, shown_.protection);
    result_.scatter = ReadNumber(ScatterId, shown_.scatter);
    result_.arrival = shown_.arrival;
    ReadPair(LocationId, result_.arrival.x, result_.arrival.y);
    // Bits start as kept and are dropped once a box is found for them. In the Old form, Paratroop
    // with Check Once Daily becomes Paratroop alone when the daily box is unticked; ticking
    // Amphibious as well drops Paratroop too.
    uint32_t kept = shown_.flags;
    uint32_t ticked = 0;
    for (const FlagBox& box : FlagBoxes) {
        if (const QCheckBox* check = Box(box.id)) {
            kept &= ~box.bit;
            if (check->isChecked())
                ticked |= box.bit;
        }
    }
    // A ticked entry mode is the group's only one: the hidden modes go with it.
    if (ticked & EntryModes)
        kept &= ~EntryModes;
    result_.flags = kept | ticked;
    const int entry = Combo(ConditionalId)->currentIndex();
    // Row 2 gives hexes_[1]. Row 0 and the -1 of a list without a selection both give the default
    // pair.
    result_.conditional = entry >= 1 && entry <= static_cast<int>(hexes_.size())
                              ? hexes_[static_cast<size_t>(entry - 1)]
                              : HexPair{};
}

// Works from its argument alone, because the constructor calls it for the base class before form_
// is set.
const char* ReinforceDialog::TemplateName(Form form) {
    switch (form) {
    case Form::Alt:
        return "ReinforceDialogAlt";
    case Form::Old:
        return "ReinforceDialogOld";
    default:
        return "ReinforceDialog";
    }
}

} // namespace edit
