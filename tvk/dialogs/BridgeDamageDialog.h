#pragma once
// "Bridge Damage Dialog": the hexside next to the hot spot whose bridge, ferry or anti-tank ditch the
// engineers try to damage.
#include "BridgeBuildDialog.h"

class Control;

class BridgeDamageDialog : public BridgeBuildDialog {
    Q_OBJECT
public:
    BridgeDamageDialog(const ::Control& engine, int x, int y, QWidget* parent);

    // The directions of (x, y) with something to damage that is not damaged already.
    static DirectionSet Targets(const ::Control& engine, int x, int y);
};
