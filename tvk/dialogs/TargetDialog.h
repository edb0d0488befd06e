#pragma once
// "Target Dialog": the unit of a target stack that a fire or an air strike aims at.
#include "Counter.h"
#include "xmfc/SmartDialog.h"

#include <vector>

class Control;
class TargetList;

class TargetDialog : public CSmartDialog {
    Q_OBJECT
public:
    // The firers are 1-based stack positions of the firer hex; none when the list is built without them.
    TargetDialog(QWidget* parent, ::Control& engine, HexPair firer, const std::vector<int>& firers,
                 HexPair target);
    ~TargetDialog() override;

    // The chosen unit's stack position from 1; 0 when the chosen line is greyed or none is.
    int Result() const { return result_; }
    void SetIconStyle(bool icons);
    TargetList* UnitList() const { return list_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    TargetList* list_ = nullptr;
    int result_ = 0;
};
