#pragma once
// "New Scenario Dialog": the side this machine plays in a new game between two machines, whether the
// opponent is hidden by the fog of war, the advantage and the optional rules. It has no Cancel: its
// values count however it closes.
#include <QDialog>
#include <functional>

class QCheckBox;
class QRadioButton;
class QSlider;

class NewModemDialog : public QDialog {
    Q_OBJECT
public:
    NewModemDialog(unsigned ruleMask, QWidget* parent);

    // 100 at the slider's left end, -100 at its right end.
    int Advantage() const;
    bool Fog() const;
    int LocalSide() const;
    void OnHelp();
    void OnRules();
    QCheckBox* FogBox() const { return fog_; }
    QRadioButton* SideRadio(int side) const { return sides_[side]; }
    QSlider* Slider() const { return slider_; }

    unsigned ruleMask;
    // Edits the rule mask; true on OK. The window that opens the dialog sets it.
    std::function<bool(unsigned&)> editRules;

private:
    QRadioButton* sides_[2] = {};
    QCheckBox* fog_ = nullptr;
    QSlider* slider_ = nullptr;
};
