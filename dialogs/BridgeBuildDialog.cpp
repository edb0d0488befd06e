/*
 * Lays out six radio buttons like the sides of a hex, opens up the permitted ones and turns the
 * one that is on back into a direction when the dialog is torn down. The constructor creates the
 * buttons in index order, OnInitDialog enables and preselects from allowed_, and OnDestroy stores
 * the result in direction_.
 */
#include "BridgeBuildDialog.h"

#include "Logging.h"

#include <QPushButton>
#include <QRadioButton>

namespace {
// The buttons stand where their hexsides lie around a hex: Up at the top, Down at the bottom.
constexpr int ButtonPlaces[6][2] = {{70, 10}, {130, 35}, {130, 65}, {70, 90}, {10, 65}, {10, 35}};
} // namespace

BridgeBuildDialog::BridgeBuildDialog(DirectionSet allowed, QWidget* parent)
    : BridgeBuildDialog("BridgeBuildDialog", "Bridge Build Dialog", allowed, parent) {}

BridgeBuildDialog::BridgeBuildDialog(const char* templateName, const char* caption, DirectionSet allowed,
                                     QWidget* parent)
    : CSmartDialog(templateName, parent, 0.5f, 0.5f, 1), allowed_(allowed) {
    TRACE_OP(1, "BridgeBuildDialog::BridgeBuildDialog");
    setWindowTitle(caption);
    resize(220, 160);
    // The index gives the place, the direction and the id alike: button 2 sits at (130, 65) with
    // id 103.
    for (int i = 0; i < 6; ++i) {
        auto* button = new QRadioButton(DirectionName(DirectionSet::FromIndex(i)), this);
        button->setGeometry(ButtonPlaces[i][0], ButtonPlaces[i][1], 90, 20);
        buttons_[static_cast<size_t>(i)] = button;
        SetControl(FirstButton + i, button);
    }
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setGeometry(10, 122, 90, 26);
    cancel->setGeometry(120, 122, 90, 26);
    ok->setDefault(true);
    // An auto-default button takes over the default role while it has the focus; without it Enter
    // stays with OK.
    cancel->setAutoDefault(false);
    SetControl(1, ok);
    SetControl(2, cancel);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
}

void BridgeBuildDialog::OnDestroy() {
    TRACE_OP(1, "BridgeBuildDialog::OnDestroy");
    // With no button on, direction_ keeps the value it had, Up from the start.
    for (int i = 0; i < 6; ++i) {
        if (buttons_[static_cast<size_t>(i)]->isChecked())
            direction_ = DirectionSet::FromIndex(i);
    }
    CSmartDialog::OnDestroy();
}

// With no direction allowed there is nothing to choose: only Cancel ends the dialog.
bool BridgeBuildDialog::OnInitDialog() {
    TRACE_OP(1, "BridgeBuildDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    bool first = true;
    for (int i = 0; i < 6; ++i) {
        QRadioButton* button = buttons_[static_cast<size_t>(i)];
        const bool enabled = allowed_ != DirectionSet::None && allowed_.Contains(DirectionSet::FromIndex(i));
        button->setEnabled(enabled);
        // Only the first enabled button is switched on: with directions 2 and 4 allowed, the
        // dialog opens on 2.
        if (enabled && first) {
            button->setChecked(true);
            first = false;
        }
    }
    // first is still true here only if no button was enabled.
    Control(1)->setEnabled(!first);
    return result;
}
