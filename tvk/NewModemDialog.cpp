/*
 * Builds the form shown before a scenario starts and holds its answers: the local side,
 * fog-of-war, an advantage and a mask of rules. The constructor creates and wires every control,
 * and the getters read the widgets when called, so a caller must ask while the dialog still
 * exists. The rule mask has no widget here; it lives in a member that changes only through the
 * editRules callback.
 */
#include "NewModemDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"
#include "Misc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Both arrays are indexed by side, 0 or 1. The numbers become object names, so code that finds a
// widget by name depends on them.
const int RadioIds[2] = {101, 102};
const int LabelIds[2] = {108, 109};

QPushButton* AddButton(QBoxLayout* row, int id, const char* text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    row->addWidget(button);
    return button;
}
} // namespace

NewModemDialog::NewModemDialog(unsigned mask, QWidget* parent) : QDialog(parent), ruleMask(mask) {
    TRACE_OP(1, "NewModemDialog::NewModemDialog");
    setObjectName("NewModemDialog");
    setWindowTitle("New Scenario Dialog");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* local = new QGroupBox("Local Side", this);
    local->setObjectName("104");
    auto* column = new QVBoxLayout(local);
    auto* buttons = new QButtonGroup(local);
    for (int side = 0; side < 2; ++side) {
        sides_[side] = new QRadioButton(SideName(side), local);
        sides_[side]->setObjectName(QString::number(RadioIds[side]));
        buttons->addButton(sides_[side]);
        column->addWidget(sides_[side]);
    }
    // One button must start checked: LocalSide() tests only side 0 and takes anything else as side
    // 1.
    sides_[0]->setChecked(true);
    top->addWidget(local);
    auto* fogGroup = new QGroupBox(this);
    fogGroup->setObjectName("105");
    auto* fogColumn = new QVBoxLayout(fogGroup);
    fog_ = new QCheckBox("Fog-of-War", fogGroup);
    fog_->setObjectName("103");
    fogColumn->addWidget(fog_);
    top->addWidget(fogGroup);
    layout->addLayout(top);
    layout->addWidget(new QLabel("Advantage", this), 0, Qt::AlignHCenter);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("106");
    // The middle, 100, stands for no advantage, which leaves 100 steps towards either side;
    // Advantage() depends on this range.
    slider_->setRange(0, 200);
    slider_->setTickInterval(10);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setValue(100);
    layout->addWidget(slider_);
    auto* ends = new QGridLayout;
    for (int side = 0; side < 2; ++side) {
        auto* label = new QLabel(SideName(side), this);
        label->setObjectName(QString::number(LabelIds[side]));
        // The sides take columns 0 and 2, leaving column 1 for the zero mark.
        ends->addWidget(label, 0, side * 2, side == 0 ? Qt::AlignLeft : Qt::AlignRight);
        ends->addWidget(new QLabel("100", this), 1, side * 2, side == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    ends->addWidget(new QLabel("0", this), 1, 1, Qt::AlignHCenter);
    layout->addLayout(ends);
    auto* row = new QHBoxLayout;
    QPushButton* rules = AddButton(row, 107, "Rules...", this);
    connect(rules, &QPushButton::clicked, this, &NewModemDialog::OnRules);
    QPushButton* ok = AddButton(row, 1, "OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* help = AddButton(row, 9, "Help", this);
    connect(help, &QPushButton::clicked, this, &NewModemDialog::OnHelp);
    layout->addLayout(row);
}

int NewModemDialog::Advantage() const {
    // The scale is turned round: the left end, under side 0, gives 100 - 0 = 100, the middle gives
    // 0 and the right end gives 100 - 200 = -100.
    return 100 - slider_->value();
}

bool NewModemDialog::Fog() const {
    return fog_->isChecked();
}

int NewModemDialog::LocalSide() const {
    return sides_[0]->isChecked() ? 0 : 1;
}

void NewModemDialog::OnHelp() {
    TRACE_OP(1, "NewModemDialog::OnHelp");
    OpenManualAt(manuals::DialogHelp, "New Scenario Dialog");
}

void NewModemDialog::OnRules() {
    TRACE_OP(1, "NewModemDialog::OnRules");
    // The callback works on a copy, so an edit it answers with false leaves ruleMask as it was.
    // Without a callback the button does nothing.
    unsigned mask = ruleMask;
    if (editRules && editRules(mask))
        ruleMask = mask;
}
