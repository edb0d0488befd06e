/*
 * Lays out by hand the small dialogs for one hex or the whole map and moves values between their
 * controls and plain members. The constructors create the controls and register them by id, and
 * the values given are shown before the person can edit them. Where a dialog has its own OnOK, the
 * base class may close it only once its fields have been read within their ranges. OnDestroy then
 * reads the controls again into the members behind the getters, so the getters hold no edited
 * value before it has run.
 */
#include "HexDialogs.h"

#include "Auxiliary.h"
#include "HexCoorDialog.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReinfDialogParts.h"
#include "ScenarioFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

namespace edit {
namespace {
// The most characters taken from an edit of the objective dialog. Nine digits reach 999999999 at
// most, which still fits an int; a sign uses up one of the nine.
constexpr int MaxNumber = 9;
// The hexside dialogs' one layout: 173 x 102 dialog units.
constexpr int SideWidth = 260;
constexpr int SideHeight = 166;
// The boxes stand where their hexsides lie around a hex: Up at the top, Down at the bottom, the left
// ones with their text on the left.
constexpr int BoxPlaces[6][2] = {{105, 10}, {165, 38}, {165, 74}, {105, 100}, {15, 74}, {15, 38}};
// The right-hand boxes end at 165 + 85 = 250, inside the dialog's width of 260.
constexpr int BoxWidth = 85;
constexpr int BoxHeight = 20;

// A name's row in the list is the objective type plus one, so row 0 is type -1. The order must
// follow the type values, because the dialog converts by adding or subtracting one and stores no
// data with the rows.
const char* const TypeNames[] = {"None", "Normal", "Exit", "Surrender", "Exit-Nation"};

// OK, Cancel and Help in a row at the bottom of a dialog laid out by hand.
void AddButtonRow(CSmartDialog& dialog, int width, int top) {
    // Three buttons of 80 and two gaps of 8 take 256, and the rest is split between the sides: a
    // width of 300 gives a left edge of 22, and 260 gives 2. A dialog narrower than 256 would push
    // the row past its left edge.
    const int left = (width - 3 * 80 - 2 * 8) / 2;
    reinf::AddButton(dialog, IDOK, "OK", QRect(left, top, 80, 26));
    reinf::AddButton(dialog, IDCANCEL, "Cancel", QRect(left + 88, top, 80, 26));
    reinf::AddButton(dialog, reinf::HelpId, "Help", QRect(left + 176, top, 80, 26));
    reinf::ConnectStandardButtons(dialog);
}

// Only the edit is registered under the id, which is how Control(id) finds it later; the label
// cannot be looked up. Both are children of the dialog, which deletes them with itself.
QLineEdit* AddEdit(CSmartDialog& dialog, int id, const char* label, const QRect& labelPlace,
                   const QRect& editPlace) {
    auto* text = new QLabel(label, &dialog);
    text->setGeometry(labelPlace);
    auto* edit = new QLineEdit(&dialog);
    edit->setGeometry(editPlace);
    dialog.SetControl(id, edit);
    return edit;
}
} // namespace

// The hex coordinate dialog reads its numbers the same way.
int ReadInteger(const QString& text) {
    return HexCoorDialog::ReadCoordinate(text);
}

// ---- HexsideDialog ----

HexsideDialog::HexsideDialog(Kind kind, DirectionSet current, DirectionSet enabled, QWidget* parent)
    : CSmartDialog(TemplateName(kind), parent, 0.5f, 0.5f, 1), current_(current), enabled_(enabled) {
    TRACE_OP(1, "HexsideDialog::HexsideDialog");
    setWindowTitle(Caption(kind));
    resize(SideWidth, SideHeight);
    // The index is shared by BoxPlaces, boxes_ and DirectionSet::FromIndex, and runs clockwise
    // from the top: 0 is Up, 3 is Down, 4 and 5 are on the left. The control ids follow it from
    // 101 to 106.
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(DirectionName(DirectionSet::FromIndex(i)), this);
        box->setGeometry(BoxPlaces[i][0], BoxPlaces[i][1], BoxWidth, BoxHeight);
        // Up Left and Down Left carry their text on the left, towards the outside of the hex.
        if (i >= 4)
            box->setLayoutDirection(Qt::RightToLeft);
        boxes_[static_cast<size_t>(i)] = box;
        SetControl(FirstBox + i, box);
    }
    // The row starts at 166 - 36 = 130, below the Down box, which ends at 120, and its buttons end
    // at 156.
    AddButtonRow(*this, SideWidth, SideHeight - 36);
}

const char* HexsideDialog::Caption(Kind kind) {
    switch (kind) {
    case Kind::BridgeDamage:
        return "Bridge/Wall Damage Dialog";
    case Kind::TankDitch:
        return "High Wall Dialog";
    case Kind::WiredBridge:
        return "Wired Bridge Dialog";
    default:
        return "Ferry Dialog";
    }
}

void HexsideDialog::OnDestroy() {
    TRACE_OP(1, "HexsideDialog::OnDestroy");
    // Starts from an empty set, so a direction stays only if its box is ticked. If the hex holds
    // Up and Down but only Up is enabled, Down was shown without a tick and is missing from the
    // chosen set.
    chosen_ = DirectionSet();
    for (int i = 0; i < 6; ++i)
        if (boxes_[static_cast<size_t>(i)]->isChecked())
            chosen_ |= DirectionSet::FromIndex(i);
    CSmartDialog::OnDestroy();
}

bool HexsideDialog::OnInitDialog() {
    TRACE_OP(1, "HexsideDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    for (int i = 0; i < 6; ++i) {
        const int direction = DirectionSet::FromIndex(i);
        QCheckBox* box = boxes_[static_cast<size_t>(i)];
        const bool enabled = enabled_.Contains(direction);
        box->setEnabled(enabled);
        // A direction that is set but not enabled is shown without a tick, since the person could
        // not remove a tick from a disabled box.
        box->setChecked(enabled && current_.Contains(direction));
    }
    return result;
}

// The constructor calls this while it is still building the base class, so it has to work without
// any member of the dialog.
const char* HexsideDialog::TemplateName(Kind kind) {
    switch (kind) {
    case Kind::BridgeDamage:
        return "BridgeDamageDialog";
    case Kind::TankDitch:
        return "TankDitchDialog";
    case Kind::WiredBridge:
        return "WiredBridgeDialog";
    default:
        return "FerryDialog";
    }
}

// ---- SetObjectiveDialog ----

SetObjectiveDialog::SetObjectiveDialog(const Objective& objective, QWidget* parent)
    : CSmartDialog("SetObjDialog", parent, 0.5f, 0.5f, 1), objective_(objective), result_(objective) {
    // result_ starts as the objective given, so Result() returns that until OnDestroy replaces it.
    // The types are filled in here because they are fixed; the nations wait for OnInitDialog.
    TRACE_OP(1, "SetObjectiveDialog::SetObjectiveDialog");
    setWindowTitle("Set Objective Dialog");
    constexpr int Width = 300;
    constexpr int Height = 210;
    resize(Width, Height);
    auto* nationLabel = new QLabel("Nation", this);
    nationLabel->setGeometry(10, 12, 80, 20);
    nations_ = new QComboBox(this);
    nations_->setGeometry(100, 10, 190, 24);
    SetControl(NationId, nations_);
    AddEdit(*this, ValueId, "Value", QRect(10, 44, 80, 20), QRect(100, 42, 90, 24));
    auto* typeLabel = new QLabel("Type", this);
    typeLabel->setGeometry(10, 76, 80, 20);
    types_ = new QComboBox(this);
    types_->setGeometry(100, 74, 190, 24);
    for (const char* name : TypeNames)
        types_->addItem(name);
    SetControl(TypeId, types_);
    AddEdit(*this, StartTurnId, "Start Turn", QRect(10, 108, 80, 20), QRect(100, 106, 60, 24));
    AddEdit(*this, EndTurnId, "End Turn", QRect(170, 108, 60, 20), QRect(230, 106, 60, 24));
    AddButtonRow(*this, Width, Height - 40);
}

// Gives null for an id whose control is not a line edit, such as NationId. The callers here use
// the result unchecked, so they may pass only the ids of the three edits.
QLineEdit* SetObjectiveDialog::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

Objective SetObjectiveDialog::Normalised(Objective objective) {
    // Either one missing clears both along with the points: nation 3 with 50 points but no type
    // comes back as nation -1 with 0 points. The turns are kept.
    if (objective.nation == -1 || objective.type == ObjectiveNone) {
        objective.points = 0;
        objective.type = ObjectiveNone;
        objective.nation = -1;
    }
    return objective;
}

bool SetObjectiveDialog::Offered(int nation, int own) {
    if (nation == own)
        return true;
    // With an error code, exists() returns false instead of throwing when the path cannot be
    // examined, and the nation is then simply not offered.
    std::error_code ignored;
    return std::filesystem::exists(qx::ResolvePath(NationKeyword(nation)), ignored);
}

void SetObjectiveDialog::OnDestroy() {
    TRACE_OP(1, "SetObjectiveDialog::OnDestroy");
    // Begins as a copy of the objective given, so that whatever the dialog does not show is
    // carried over.
    Objective read = objective_;
    // With no row selected, currentData() is invalid and toInt() would turn it into 0, which is a
    // real nation; the index test gives -1 instead.
    read.nation = nations_->currentIndex() >= 0 ? nations_->currentData().toInt() : -1;
    read.points = ReadInteger(Edit(ValueId)->text().left(MaxNumber));
    read.type = types_->currentIndex() - 1;
    read.firstTurn = ReadInteger(Edit(StartTurnId)->text().left(MaxNumber));
    read.lastTurn = ReadInteger(Edit(EndTurnId)->text().left(MaxNumber));
    result_ = Normalised(read);
    CSmartDialog::OnDestroy();
}

bool SetObjectiveDialog::OnInitDialog() {
    TRACE_OP(1, "SetObjectiveDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    nations_->clear();
    nations_->addItem("-- None --", -1);
    for (int nation = 0; nation < NationCount; ++nation)
        if (Offered(nation, objective_.nation))
            nations_->addItem(NationName(nation), nation);
    // The objective's own nation is found even if its folder is missing, because Offered lets it
    // through. A nation of -1 finds the None row.
    nations_->setCurrentIndex(nations_->findData(objective_.nation));
    Edit(ValueId)->setText(QString::asprintf("%d", objective_.points));
    types_->setCurrentIndex(objective_.type + 1);
    Edit(StartTurnId)->setText(QString::asprintf("%d", objective_.firstTurn));
    Edit(EndTurnId)->setText(QString::asprintf("%d", objective_.lastTurn));
    return result;
}

void SetObjectiveDialog::OnOK() {
    TRACE_OP(1, "SetObjectiveDialog::OnOK");
    // These values only receive what ReadField reads. The chain stops at the first field that
    // fails, and returning without the base call keeps the dialog open.
    int first = 1;
    int last = 0;
    int points = 0;
    if (!ReadField(ValueId, field::Points.Named("Value"), points) ||
        !ReadField(StartTurnId, field::Turn.Named("Start Turn"), first) ||
        !ReadField(EndTurnId, field::EndTurn, last))
        return;
    // An end turn of 0 passes with any start. With a start of 5, an end of 5 passes and an end of
    // 3 is refused.
    if (last != 0 && last < first) {
        Refuse(EndTurnId, "End Turn must be 0 or lie between the Start Turn and " +
                              CharString(std::to_string(PreOrder::MaxTurn).c_str()));
        return;
    }
    CSmartDialog::OnOK();
}

// ---- SideValueDialog ----

SideValueDialog::SideValueDialog(Kind kind, int side, int value, QWidget* parent)
    : CSmartDialog(kind == Kind::SupplySource ? "SetSourceDialog" : "SetSiteDialog", parent, 0.5f, 0.5f, 1),
      kind_(kind), side_(side), value_(value) {
    TRACE_OP(1, "SideValueDialog::SideValueDialog");
    setWindowTitle(kind == Kind::SupplySource ? "Supply Source Dialog" : "SAM Site Dialog");
    constexpr int Width = 280;
    constexpr int Height = 170;
    resize(Width, Height);
    auto* group = new QGroupBox("Side", this);
    group->setGeometry(10, 8, 130, 110);
    auto* column = new QVBoxLayout(group);
    // The two side names only stand in until OnInitDialog writes the names from SideName over
    // them.
    const char* const names[] = {"None", "Allied", "Axis"};
    for (int i = 0; i < 3; ++i) {
        // The buttons share the group box as parent, which is what makes Qt let only one of them
        // be checked.
        auto* button = new QRadioButton(names[i], group);
        column->addWidget(button);
        buttons_[static_cast<size_t>(i)] = button;
        SetControl(NoneId + i, button);
    }
    edit_ = AddEdit(*this, ValueId, kind == Kind::SupplySource ? "Value" : "Range", QRect(155, 30, 110, 20),
                    QRect(155, 52, 110, 24));
    AddButtonRow(*this, Width, Height - 40);
}

void SideValueDialog::OnDestroy() {
    TRACE_OP(1, "SideValueDialog::OnDestroy");
    // buttons_ is indexed by side plus one, so button 1 is side 0 and button 2 is side 1; anything
    // else is -1, and the value then becomes 0 whatever the edit holds.
    side_ = buttons_[1]->isChecked() ? 0 : buttons_[2]->isChecked() ? 1 : -1;
    value_ = side_ == -1 ? 0 : ReadInteger(edit_->text());
    CSmartDialog::OnDestroy();
}

bool SideValueDialog::OnInitDialog() {
    TRACE_OP(1, "SideValueDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    buttons_[1]->setText(SideName(0));
    buttons_[2]->setText(SideName(1));
    // A side other than 0 or 1 selects None, which keeps the index within the three buttons.
    const int shown = side_ == 0 || side_ == 1 ? side_ + 1 : 0;
    buttons_[static_cast<size_t>(shown)]->setChecked(true);
    edit_->setText(QString::asprintf("%d", value_));
    return result;
}

void SideValueDialog::OnOK() {
    TRACE_OP(1, "SideValueDialog::OnOK");
    const FieldRange range = kind_ == Kind::SupplySource ? field::Supply.Named("Value") : field::SAMRange;
    int value = 0;
    // With None chosen the edit is not checked, since OnDestroy puts 0 in place of its text.
    if (!buttons_[0]->isChecked() && !ReadField(ValueId, range, value))
        return;
    CSmartDialog::OnOK();
}

// ---- ShiftDialog ----

ShiftDialog::ShiftDialog(QWidget* parent) : CSmartDialog("ShiftDialog", parent, 0.5f, 0.5f, 1) {
    TRACE_OP(1, "ShiftDialog::ShiftDialog");
    setWindowTitle("Shift Dialog");
    constexpr int Width = 280;
    constexpr int Height = 130;
    resize(Width, Height);
    // The starting zeros are set here, so this dialog needs no OnInitDialog of its own; left
    // untouched, it shifts nothing.
    AddEdit(*this, 101, "X Shift", QRect(10, 14, 80, 20), QRect(100, 12, 90, 24))->setText("0");
    AddEdit(*this, 102, "Y Shift", QRect(10, 48, 80, 20), QRect(100, 46, 90, 24))->setText("0");
    AddButtonRow(*this, Width, Height - 40);
}

QLineEdit* ShiftDialog::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

void ShiftDialog::OnDestroy() {
    TRACE_OP(1, "ShiftDialog::OnDestroy");
    dx_ = ReadInteger(Edit(101)->text());
    dy_ = ReadInteger(Edit(102)->text());
    CSmartDialog::OnDestroy();
}

void ShiftDialog::OnOK() {
    TRACE_OP(1, "ShiftDialog::OnOK");
    // Receives both numbers only so that their ranges can be checked; OnDestroy reads the edits
    // again for DX() and DY().
    int shift = 0;
    if (ReadField(101, field::MapShift.Named("X Shift"), shift) &&
        ReadField(102, field::MapShift.Named("Y Shift"), shift))
        CSmartDialog::OnOK();
}

} // namespace edit
