/*
 * Edits a set of optional rules held as a bit mask, where box i stands for bit i. The constructor
 * makes the boxes its template allows, OnInitDialog sets them from the mask, and OnDestroy builds
 * the mask again from the boxes. A click does not touch the mask, so Mask() gives the player's
 * choice only after the dialog has closed. In a read-only dialog the boxes still react to clicks,
 * but each click is undone and answered with a message.
 */
#include "RuleDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "GameSettings.h"
#include "Logging.h"
#include "MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr const char* Caption = "Optional Rules Dialog";
// The templates a rule's box is in.
enum : int { Full = 1, Alt = 2, Old = 4, AllTemplates = Full | Alt | Old };

struct Rule {
    const char* label;
    int templates;
};
// A rule's place in this table is its bit number and, plus 101, its control id. Moving or
// inserting a row would therefore change the meaning of existing masks, and the table must keep
// exactly RuleCount rows.
const Rule Rules[RuleDialog::RuleCount] = {
    {"Manual Defensive Fire", AllTemplates},
    {"Automatic Defensive Fire", AllTemplates},
    {"Indirect Fire And Air Strikes By The Map", Full | Alt},
    {"Optional Fire Results", AllTemplates},
    {"Optional Assault Results", AllTemplates},
    {"Locking Zones-Of-Control", Full | Old},
    {"Counterbattery Fire", AllTemplates},
    {"Higher Fatigue Recovery", AllTemplates},
    {"Alternative Indirect Fire Resolution", Full},
    {"Alternative Air Strike Resolution", Full},
    {"Alternative Direct Fire Resolution", Full},
    {"Alternative Assault Resolution", Full},
    {"Artillery Set Up", Full | Alt},
    {"Night Fatigue", AllTemplates},
    {"Recon Spotting", AllTemplates},
    {"No Low Fuel Effects", AllTemplates},
    {"Virtual Supply Trucks", AllTemplates},
    {"Explicit Supply", AllTemplates},
    {"Optional Surrender", AllTemplates},
    {"Programmed Weather", AllTemplates},
    {"Low Visibility Air Effects", AllTemplates},
    {"Nuclear Scenario Termination", Full | Alt},
    {"Limited Air Recon", AllTemplates},
    {"Quality Fatigue Modifier", AllTemplates},
    {"Blocking Helicopter Elimination", Full | Alt},
    {"Delayed Disruption Reporting", AllTemplates},
    {"Optional Amphibious Rules", Full},
    {"Extended Patrolling", Full},
    {"Low Ammo Prevents Firing", AllTemplates},
    {"Use Wireless Intercept", AllTemplates},
};
// The row of "Use Wireless Intercept" in the table above, whose box can appear as electronic
// warfare instead; it must follow that row if the table changes.
constexpr int WirelessRule = 29;
constexpr const char* ElectronicWarfareLabel = "Use Electronic Warfare";
constexpr const char* ElectronicWarfareTip =
    "When selected, there are two effects in the game associated with the Electronic Warfare PDT values. "
    "These values determine your ability to detect enemy HQ units and potentially also the organization "
    "size. Additionally, your HQs may also be subject to enemy jamming effects.";

// The comparison is exact, including upper and lower case; a name that matches neither falls back
// to the full set.
int TemplateOf(const char* name) {
    if (std::strcmp(name, "RuleDialogAlt") == 0)
        return Alt;
    if (std::strcmp(name, "RuleDialogOld") == 0)
        return Old;
    return Full;
}
} // namespace

RuleDialog::RuleDialog(const char* templateName, QWidget* parent, unsigned mask, bool readOnly,
                       bool electronicWarfare)
    : CSmartDialog(templateName, parent, 0.5f, 0.5f, 0), mask_(mask), readOnly_(readOnly),
      electronicWarfare_(electronicWarfare) {
    TRACE_OP(1, "RuleDialog::RuleDialog");
    setWindowTitle(Caption);
    const int kind = TemplateOf(templateName);
    auto* grid = new QGridLayout;
    int placed = 0;
    for (int i = 0; i < RuleCount; ++i) {
        if ((Rules[i].templates & kind) == 0)
            continue;
        const bool altLabel = i == WirelessRule && kind == Alt;
        auto* box = new QCheckBox(altLabel ? ElectronicWarfareLabel : Rules[i].label, this);
        // The clicked signal comes from the user's clicks and not from setChecked, so neither
        // SetBoxes nor the undoing of a click leads back into OnBoxClicked.
        connect(box, &QCheckBox::clicked, this, [this, i](bool checked) { OnBoxClicked(i, checked); });
        // Boxes fill columns of 15 from top to bottom: the box with placed = 16 goes to row 1 of
        // the second column. Counting placed boxes instead of rules leaves no gaps for the skipped
        // ones, and the full template fills two columns exactly.
        grid->addWidget(box, placed % 15, placed / 15);
        SetControl(101 + i, box);
        // Rules without a box keep a null entry here, which the other methods test before they use
        // it.
        boxes_[i] = box;
        ++placed;
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* defaults = buttons->addButton("Default", QDialogButtonBox::ResetRole);
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    SetControl(1, ok);
    SetControl(1023, defaults);
    SetControl(9, help);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(defaults, &QPushButton::clicked, this, [this]() { OnDefault(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

RuleDialog::~RuleDialog() = default;

void RuleDialog::OnBoxClicked(int i, bool checked) {
    TRACE_OP(1, "RuleDialog::OnBoxClicked");
    if (!readOnly_)
        return;
    // The box has already changed when the click is reported, so the opposite of the new state
    // restores the old one. This happens before the message appears, which thus shows over the
    // unchanged box.
    boxes_[i]->setChecked(!checked);
    RefuseChange();
}

void RuleDialog::OnDefault() {
    TRACE_OP(1, "RuleDialog::OnDefault");
    if (readOnly_) {
        RefuseChange();
        return;
    }
    // SetBoxes works from the mask, so the mask has to be replaced first.
    mask_ = DefaultMask;
    SetBoxes();
}

// Cancel too: the mask always reflects the boxes as they were left.
void RuleDialog::OnDestroy() {
    TRACE_OP(1, "RuleDialog::OnDestroy");
    unsigned mask = 0;
    for (int i = 0; i < RuleCount; ++i) {
        const unsigned bit = 1u << i;
        // A rule without a box takes its default whatever mask the caller passed in. With
        // "RuleDialogOld", bit 8 has no box and comes back set, since 0xdd7f00 contains 0x100,
        // while bit 2 comes back clear.
        const bool set = boxes_[i] ? boxes_[i]->isChecked() : (DefaultMask & bit) != 0;
        if (set)
            mask |= bit;
    }
    mask_ = mask;
    CSmartDialog::OnDestroy();
}

void RuleDialog::OnHelp() {
    TRACE_OP(1, "RuleDialog::OnHelp");
    OpenManualAt(manuals::DialogHelp, Caption);
}

bool RuleDialog::OnInitDialog() {
    TRACE_OP(1, "RuleDialog::OnInitDialog");
    CSmartDialog::OnInitDialog();
    SetBoxes();
    return true;
}

void RuleDialog::RefuseChange() {
    TRACE_OP(1, "RuleDialog::RefuseChange");
    MessageBoxX("Optional rules can only be changed at the beginning of a scenario", Caption, MB_OK);
}

void RuleDialog::SetBoxes() {
    TRACE_OP(1, "RuleDialog::SetBoxes");
    const auto& tips = OptionalRuleHelpTexts();
    // The flag changes the label under each template that has this box; the constructor chose it
    // by template alone.
    if (electronicWarfare_ && boxes_[WirelessRule])
        boxes_[WirelessRule]->setText(ElectronicWarfareLabel);
    for (int i = 0; i < RuleCount; ++i) {
        QCheckBox* box = boxes_[i];
        if (!box)
            continue;
        // The help texts are keyed by the bit's value, not by its number: rule 3 is looked up as
        // 8. With 30 rules the highest bit is 29, which still fits a positive int.
        const int bit = 1 << i;
        box->setChecked((mask_ & static_cast<unsigned>(bit)) != 0);
        const auto tip = tips.find(bit);
        if (electronicWarfare_ && i == WirelessRule)
            box->setToolTip(ElectronicWarfareTip);
        else if (tip != tips.end())
            box->setToolTip(QString::fromStdString(tip->second));
    }
}
