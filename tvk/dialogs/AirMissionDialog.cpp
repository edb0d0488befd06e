/*
 * Offers the ready air units of the side to move and keeps the chosen one's place in the engine's
 * list as the result. Fill writes that place into each row, AirList uses it to find the unit when
 * it draws, and OnDestroy reads it back from the selected row. OK is disabled when the A/I runs
 * the side.
 */
#include "AirMissionDialog.h"

#include "AirList.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "UnitItem.h"

#include <QPushButton>

namespace {
constexpr int ListId = 101;
constexpr int Width = 460;
constexpr int Height = 300;
constexpr uint32_t UnitNight = 0x100;
} // namespace

AirMissionDialog::AirMissionDialog(QWidget* parent, ::Control& engine, int x, int y)
    : CSmartDialog("AirMissionDialog", parent, 0.5f, 0.5f, 3), engine_(engine) {
    TRACE_OP(1, "AirMissionDialog::AirMissionDialog");
    setWindowTitle("Air Mission Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, 0, "Available Air Support:", QRect(8, 6, Width - 16, 18));
    list_ = new AirList(engine, x, y, this);
    list_->setGeometry(8, 26, Width - 16, Height - 70);
    list_->setObjectName(QString::number(ListId));
    // The list is made here directly, so its number has to be registered by hand.
    SetControl(ListId, list_);
    const int buttonsY = Height - 36;
    reinf::AddButton(*this, IDOK, "OK", QRect(8, buttonsY, 80, 26));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect(Width / 2 - 40, buttonsY, 80, 26));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width - 88, buttonsY, 80, 26));
    reinf::ConnectStandardButtons(*this);
}

AirMissionDialog::~AirMissionDialog() = default;

// Strength 4, kind K, attacks 8 and 6, defence 3, fatigue 20 and one formation P give "A (4 K
// 8/6/3 Fatigue 20, P)" for a unit named A. The bracket closes after the formations.
std::string AirMissionDialog::EntryText(const Counter& air) {
    TRACE_OP(4, "AirMissionDialog::EntryText");
    const UnitItem& unit = *air.unit;
    std::string text = std::string(unit.name.c_str()) + " (" + std::to_string(air.strength) + " " +
                       unit.second.c_str() + " " + std::to_string(unit.hardAttack) + "/" +
                       std::to_string(unit.softAttack) + "/" + std::to_string(unit.defence);
    if (unit.type == TypeRA)
        text += " RECON";
    if (unit.type == TypeHBO)
        text += " CARPET";
    if (unit.flags & UnitSingleUse)
        text += " SINGLE USE";
    if (unit.flags & UnitNight)
        text += " NIGHT";
    if (air.fatigue != 0)
        text += " Fatigue " + std::to_string(air.fatigue);
    // Climbs from the direct parent to the top formation, so the smallest is named first.
    for (const CompoundItem* formation = unit.parent; formation; formation = formation->parent)
        text += std::string(", ") + formation->name.c_str();
    return text + ")";
}

void AirMissionDialog::Fill() {
    TRACE_OP(1, "AirMissionDialog::Fill");
    list_->clear();
    int position = 0;
    for (const ListNode<Counter>* node = engine_.airUnits.head; node; node = node->next) {
        // Counted before the filter, so that skipped units keep their numbers: if only the first
        // and third units are ready, rows 0 and 1 carry 1 and 3.
        ++position;
        const Counter& air = node->value;
        // The unit is tested first because its nation is read next.
        if (air.unit && SideOfNation(air.unit->nation) == engine_.side && engine_.AirUnitReady(air))
            reinf::AppendRow(*list_, EntryText(air), position);
    }
}

void AirMissionDialog::OnDestroy() {
    TRACE_OP(1, "AirMissionDialog::OnDestroy");
    const QListWidgetItem* chosen = list_->currentItem();
    // A list can have a current item that is not selected, and that counts as no choice. The row
    // is translated into the engine's position, since the two differ once units have been skipped.
    result_ = chosen && chosen->isSelected() ? list_->ItemPosition(list_->row(chosen)) : 0;
    CSmartDialog::OnDestroy();
}

bool AirMissionDialog::OnInitDialog() {
    TRACE_OP(1, "AirMissionDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    Control(IDOK)->setEnabled(!engine_.IsAIControlled(engine_.side));
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {IDCANCEL, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}

void AirMissionDialog::OnOK() {
    TRACE_OP(1, "AirMissionDialog::OnOK");
    // A disabled button sends no click; the test stops calls that arrive by another way.
    if (Control(IDOK)->isEnabled())
        CSmartDialog::OnOK();
}
