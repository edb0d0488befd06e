#pragma once
// "Bridge Build Dialog": the hexside of the hot spot on which the engineers work, one radio button per
// direction, only the given directions enabled.
#include "Direction.h"
#include "xmfc/SmartDialog.h"

#include <array>

class QRadioButton;

class BridgeBuildDialog : public CSmartDialog {
    Q_OBJECT
public:
    // Control ids of the six buttons, Up to Up Left clockwise.
    static constexpr int FirstButton = 101;

    BridgeBuildDialog(DirectionSet allowed, QWidget* parent);

    // The chosen direction: the button that was on when the dialog went.
    int Direction() const { return direction_; }
    DirectionSet Allowed() const { return allowed_; }
    QRadioButton* Button(int index) const { return buttons_[static_cast<size_t>(index)]; }

protected:
    BridgeBuildDialog(const char* templateName, const char* caption, DirectionSet allowed, QWidget* parent);
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    DirectionSet allowed_;
    int direction_ = DirectionSet::Up;
    std::array<QRadioButton*, 6> buttons_{};
};
