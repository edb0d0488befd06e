/*
 * Lets the player choose how each side is played, how large the advantage is and which rules
 * apply. The constructor builds the controls, and a click on a radio button goes through SetMode,
 * which keeps the two sides compatible. Modes and advantage live in the widgets and are worked out
 * when Mode or Advantage is called; ruleMask alone is stored apart, and OnRules updates it.
 */
#include "ChooseDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"
#include "Misc.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
const char* const ModeTexts[] = {"Manual", "Automatic", "Automatic with FOW"};
// Indexed by side, then by mode, so the modes must run from 0 to 2 in the order of ModeTexts: side
// 1 with fog gets the object name "110".
const int RadioIds[2][3] = {{102, 104, 105}, {107, 109, 110}};
const int GroupIds[2] = {101, 106};
const int LabelIds[2] = {113, 114};

QPushButton* AddButton(QBoxLayout* row, int id, const char* text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    row->addWidget(button);
    return button;
}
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
            // setChecked does not emit clicked, so SetMode can check buttons itself without being
            // called again.
            connect(radio, &QRadioButton::clicked, this, [this, side, mode]() { SetMode(side, mode); });
        }
        radios_[side][Manual]->setChecked(true);
        sides->addWidget(group);
    }
    layout->addLayout(sides);
    layout->addWidget(new QLabel("Advantage", this), 0, Qt::AlignHCenter);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("111");
    slider_->setRange(0, 200);
    slider_->setTickInterval(10);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setValue(100);
    layout->addWidget(slider_);
    auto* ends = new QGridLayout;
    for (int side = 0; side < 2; ++side) {
        auto* label = new QLabel(SideName(side), this);
        label->setObjectName(QString::number(LabelIds[side]));
        ends->addWidget(label, 0, side * 2, side == 0 ? Qt::AlignLeft : Qt::AlignRight);
        ends->addWidget(new QLabel("100", this), 1, side * 2, side == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    ends->addWidget(new QLabel("0", this), 1, 1, Qt::AlignHCenter);
    layout->addLayout(ends);
    auto* row = new QHBoxLayout;
    QPushButton* rules = AddButton(row, 112, "Rules...", this);
    connect(rules, &QPushButton::clicked, this, &ChooseDialog::OnRules);
    QPushButton* ok = AddButton(row, 1, "OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* help = AddButton(row, 9, "Help", this);
    connect(help, &QPushButton::clicked, this, &ChooseDialog::OnHelp);
    layout->addLayout(row);
}

int ChooseDialog::Advantage() const {
    // The left end carries side 0's name, so a positive result favours that side: slider 0 gives
    // 100, the middle at 100 gives 0 and the right end at 200 gives -100.
    return 100 - slider_->value();
}

// The caller must pass 0 or 1 as the side.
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
    // The editor works on a copy, which is taken over only when it returns true; a false answer,
    // or no editor set, leaves ruleMask as it was.
    unsigned mask = ruleMask;
    if (editRules && editRules(mask))
        ruleMask = mask;
}

void ChooseDialog::SetMode(int side, int mode) {
    TRACE_OP(1, "ChooseDialog::SetMode");
    if (side < 0 || side > 1 || mode < Manual || mode > AutomaticWithFog)
        return;
    radios_[side][mode]->setChecked(true);
    // Unless both sides may be automatic, an automatic choice sends the other side back to Manual:
    // with side 1 automatic, choosing Automatic for side 0 makes side 1 Manual. Choosing Manual
    // leaves the other side alone, so both can be Manual.
    if (mode != Manual && !bothAutomatic_)
        radios_[1 - side][Manual]->setChecked(true);
}
