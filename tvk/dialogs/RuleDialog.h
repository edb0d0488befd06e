#pragma once
// The optional rules of a scenario as check boxes, one per rule bit, each with the rule's help text as
// its tip. The title's template decides which rules have a box; a rule without one comes back as its
// default. Read-only, as the Settings menu shows it, a click changes nothing and says why.
#include "xmfc/SmartDialog.h"

#include <array>

class QCheckBox;

class RuleDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int RuleCount = 30;
    static constexpr unsigned DefaultMask = 0xdd7f00;

    // templateName: "RuleDialog", "RuleDialogAlt" or "RuleDialogOld"; another name gives the full one.
    RuleDialog(const char* templateName, QWidget* parent, unsigned mask, bool readOnly,
               bool electronicWarfare);
    ~RuleDialog() override;

    // The box of rule bit i (box id 101 + i); none when the template has no such box.
    QCheckBox* Box(int i) const { return boxes_[i]; }
    // After the dialog has closed: the boxes' rules, and the defaults of the rules without a box.
    unsigned Mask() const { return mask_; }
    void OnDefault();

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void OnBoxClicked(int i, bool checked);
    void OnHelp();
    static void RefuseChange();
    void SetBoxes();

    unsigned mask_;
    bool readOnly_;
    bool electronicWarfare_;
    std::array<QCheckBox*, RuleCount> boxes_{};
};
