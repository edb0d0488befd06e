#pragma once
// "Hex Target Dialog": the hex a special weapon aims at, the firers' own hex or one of its neighbours.
#include "xmfc/SmartDialog.h"

class Map;

class HexTargetDialog : public CSmartDialog {
    Q_OBJECT
public:
    // Directions that lead off the map are not offered.
    HexTargetDialog(QWidget* parent, const Map& map, int x, int y);

    // The direction chosen; DirectionSet::None for the hex itself.
    int Result() const { return result_; }

private:
    int result_;
};
