#pragma once
// The dialogs of the Hexes menu, each on the hot spot: the six hexsides of a hex (one class for the
// bridge damage, anti-tank ditch or high wall, wired bridge and ferry sets, with their captions), the
// objective, the supply source or SAM site, and the shift of everything on the map. Each reads its
// controls when its window goes, whichever button closed it; the menu uses the values on OK only.
#include "Direction.h"
#include "Objective.h"
#include "xmfc/SmartDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace edit {

// The text of an edit as the C library's integer conversion reads it: leading blanks, a sign and
// digits; text that does not convert gives 0; a number beyond the integers stops at their end.
int ReadInteger(const QString& text);

class HexsideDialog : public CSmartDialog {
    Q_OBJECT
public:
    enum class Kind { BridgeDamage, TankDitch, WiredBridge, Ferry };
    static constexpr int FirstBox = 101;

    // current: the hex's set; enabled: the boxes that may be ticked (a disabled box is never ticked).
    HexsideDialog(Kind kind, DirectionSet current, DirectionSet enabled, QWidget* parent);

    static const char* TemplateName(Kind kind);
    // The caption shown: "Bridge/Wall Damage Dialog", "High Wall Dialog", "Wired Bridge Dialog",
    // "Ferry Dialog".
    static const char* Caption(Kind kind);

    DirectionSet Chosen() const { return chosen_; }
    QCheckBox* Box(int index) const { return boxes_[static_cast<size_t>(index)]; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    DirectionSet current_;
    DirectionSet enabled_;
    DirectionSet chosen_;
    std::array<QCheckBox*, 6> boxes_{};
};

class SetObjectiveDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int NationId = 101;
    static constexpr int ValueId = 102;
    static constexpr int TypeId = 103;
    static constexpr int EndTurnId = 1068;
    static constexpr int StartTurnId = 1069;

    explicit SetObjectiveDialog(const Objective& objective, QWidget* parent);

    // The nations offered: those whose folder lies in the home folder, and always the objective's own.
    static bool Offered(int nation, int own);
    // An objective without a nation or a type is none: value 0, type and nation -1.
    static Objective Normalised(Objective objective);

    const Objective& Result() const { return result_; }
    QComboBox* Nations() const { return nations_; }
    QComboBox* Types() const { return types_; }
    QLineEdit* Edit(int id) const;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    // The value and the turns go through their fields; an end turn before the start is refused.
    void OnOK() override;

private:
    Objective objective_;
    Objective result_;
    QComboBox* nations_ = nullptr;
    QComboBox* types_ = nullptr;
};

// A supply source or a SAM site: a side (None, side 0, side 1) and a value or a range.
class SideValueDialog : public CSmartDialog {
    Q_OBJECT
public:
    enum class Kind { SupplySource, SAMSite };
    static constexpr int NoneId = 101;
    static constexpr int ValueId = 104;

    SideValueDialog(Kind kind, int side, int value, QWidget* parent);

    int Side() const { return side_; }
    int Value() const { return value_; }
    QRadioButton* Button(int side) const { return buttons_[static_cast<size_t>(side + 1)]; }
    QLineEdit* ValueEdit() const { return edit_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    // A supply value or a range outside its field is refused; the dialog stays open.
    void OnOK() override;

private:
    Kind kind_;
    int side_;
    int value_;
    std::array<QRadioButton*, 3> buttons_{};
    QLineEdit* edit_ = nullptr;
};

class ShiftDialog : public CSmartDialog {
    Q_OBJECT
public:
    explicit ShiftDialog(QWidget* parent);

    int DX() const { return dx_; }
    int DY() const { return dy_; }
    QLineEdit* Edit(int id) const;

protected:
    void OnOK() override;

protected:
    void OnDestroy() override;

private:
    int dx_ = 0;
    int dy_ = 0;
};

} // namespace edit
