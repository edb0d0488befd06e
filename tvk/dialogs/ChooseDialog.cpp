/*
 * Builds a radio group per side, an advantage slider and the buttons, and keeps the two sides
 * consistent. A click on a radio goes through SetMode, the same way a caller sets a mode, so the
 * rule against two automatic sides, unless bothAutomatic_ allows them, holds for both. Mode and
 * Advantage read the widgets directly, so no copy of the choice can fall out of step; the rules
 * are kept apart in ruleMask.
 */
#include "ChooseDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"
#include "Misc.h"
#include "SideChoiceParts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
const char* const ModeTexts[] = {"Manual", "Automatic", "Automatic with FOW"};
const int RadioIds[2][3] = {{102, 104, 105}, {107, 109, 110}};
const int GroupIds[2] = {101, 106};
const int LabelIds[2] = {113, 114};
} // namespace

ChooseDialog::ChooseDialog(unsigned mask, bool bothAutomatic, QWidget* parent)
    : QDialog(parent), ruleMask(mask), bothAutomatic_(bothAutomatic) {
    TRACE_OP(1, "ChooseDialog::ChooseDialog");
    setObjectName("ChooseDialog");
    setWindowTitle("A/I Selection Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    for (int side = 0; side < 2; ++side) {
        auto* group = new QGroupBox(QString(SideName(side)) + " A/I", this);
        group->setObjectName(QString::number(GroupIds[side]));
        auto* column = new QVBoxLayout(group);
        auto* buttons = new QButtonGroup(group);
        for (int mode = Manual; mode <= AutomaticWithFog; ++mode) {
            auto* radio = new QRadioButton(ModeTexts[mode], group);
            radio->setObjectName(QString::number(RadioIds[side][mode]));
            buttons->addButton(radio);
            column->addWidget(radio);
            radios_[side][mode] = radio;
            // clicked is sent for the user's click and not for setChecked, so SetMode can check
            // radios without calling itself again.
            connect(radio, &QRadioButton::clicked, this, [this, side, mode]() { SetMode(side, mode); });
        }
        radios_[side][Manual]->setChecked(true);
        sides->addWidget(group);
    }
    layout->addLayout(sides);
    slider_ = sidechoice::AddAdvantageRow(layout, this, 111, LabelIds);
    auto* row = new QHBoxLayout;
    QPushButton* rules = sidechoice::AddButton(row, 112, "Rules...", this);
    connect(rules, &QPushButton::clicked, this, &ChooseDialog::OnRules);
    QPushButton* ok = sidechoice::AddButton(row, 1, "OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* help = sidechoice::AddButton(row, 9, "Help", this);
    connect(help, &QPushButton::clicked, this, &ChooseDialog::OnHelp);
    layout->addLayout(row);
}

int ChooseDialog::Advantage() const {
    // The slider counts up to the right while the advantage falls: value 0 gives 100, 100 gives 0
    // and 150 gives -50.
    return 100 - slider_->value();
}

int ChooseDialog::Mode(int side) const {
    for (int mode = Manual; mode <= AutomaticWithFog; ++mode)
        if (radios_[side][mode]->isChecked())
            return mode;
    return Manual;
}

void ChooseDialog::OnHelp() {
    TRACE_OP(1, "ChooseDialog::OnHelp");
    OpenManualAt(manuals::DialogHelp, "A/I Selection Dialog");
}

void ChooseDialog::OnRules() {
    TRACE_OP(1, "ChooseDialog::OnRules");
    unsigned mask = ruleMask;
    // The editor works on a copy, so giving up leaves ruleMask as it was even if the editor
    // changed the value.
    if (editRules && editRules(mask))
        ruleMask = mask;
}

void ChooseDialog::SetMode(int side, int mode) {
    TRACE_OP(1, "ChooseDialog::SetMode");
    if (side < 0 || side > 1 || mode < Manual || mode > AutomaticWithFog)
        return;
    radios_[side][mode]->setChecked(true);
    // 1 - side is the other side: side 1 set to Automatic puts side 0 to Manual. Setting a side to
    // Manual leaves the other alone.
    if (mode != Manual && !bothAutomatic_)
        radios_[1 - side][Manual]->setChecked(true);
}
