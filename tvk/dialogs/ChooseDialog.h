#pragma once
// "A/I Selection Dialog": which sides of a new local battle the A/I runs, with or without fog of war,
// the advantage and the optional rules. It has no Cancel: its values count however it closes.
#include <QDialog>
#include <functional>

class QRadioButton;
class QSlider;

class ChooseDialog : public QDialog {
    Q_OBJECT
public:
    enum SideMode { Manual = 0, Automatic = 1, AutomaticWithFog = 2 };

    // Both sides may be automatic only in the phase tool's special mode.
    ChooseDialog(unsigned ruleMask, bool bothAutomatic, QWidget* parent);

    // 100 at the slider's left end, -100 at its right end.
    int Advantage() const;
    int Mode(int side) const;
    void OnHelp();
    void OnRules();
    // Sets a side's radios; an automatic side puts the other back to manual unless both may be automatic.
    void SetMode(int side, int mode);
    QSlider* Slider() const { return slider_; }

    unsigned ruleMask;
    // Edits the rule mask; true on OK. The window that opens the dialog sets it.
    std::function<bool(unsigned&)> editRules;

private:
    QRadioButton* radios_[2][3] = {};
    QSlider* slider_ = nullptr;
    bool bothAutomatic_;
};
