/*
 * Builds the choices for a new two-machine game in nested layouts and answers Advantage(), Fog()
 * and LocalSide() straight from the widgets, so the dialog object must still exist when they are
 * called. The rules are the exception: they live in ruleMask, which OnRules() changes through the
 * editRules function supplied by the opener.
 */
#include "NewModemDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"
#include "Misc.h"
#include "SideChoiceParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
const int RadioIds[2] = {101, 102};
const int LabelIds[2] = {108, 109};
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
    // The button group is exclusive, so from here on one side is checked, and LocalSide() can take
    // "not side 0" as side 1.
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
    slider_ = sidechoice::AddAdvantageRow(layout, this, 106, LabelIds);
    auto* row = new QHBoxLayout;
    QPushButton* rules = sidechoice::AddButton(row, 107, "Rules...", this);
    connect(rules, &QPushButton::clicked, this, &NewModemDialog::OnRules);
    QPushButton* ok = sidechoice::AddButton(row, 1, "OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* help = sidechoice::AddButton(row, 9, "Help", this);
    connect(help, &QPushButton::clicked, this, &NewModemDialog::OnHelp);
    layout->addLayout(row);
}

int NewModemDialog::Advantage() const {
    // Moving the slider to the right lowers the advantage: a value of 0 gives 100, 100 gives 0 and
    // 200 gives -100.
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
    // The editor works on a copy, so whatever it changed before being cancelled does not reach
    // ruleMask. While editRules is not set, the button does nothing.
    unsigned mask = ruleMask;
    if (editRules && editRules(mask))
        ruleMask = mask;
}
