#pragma once
// "Alternative Fire Dialog": the kind of fire of a fire mission, or the mission given up. A special kind
// is offered only when the firers may use it from their side's stock.
#include "xmfc/SmartDialog.h"

#include <vector>

class Control;

class AltFireDialog : public CSmartDialog {
    Q_OBJECT
public:
    // The firers are 1-based stack positions of the hex (x, y).
    AltFireDialog(QWidget* parent, const ::Control& engine, int x, int y, const std::vector<int>& firers);

    // The kind of fire of the button pressed; normal fire until one is.
    int Kind() const { return kind_; }

private:
    void AddRow(int button, int label, const char* text, int kind, bool enabled);

    int kind_ = 0;
    int row_ = 0;
};
