#pragma once
// "Unit List Dialog": the units of one reinforcement group, with their icons or symbols.
#include "Counter.h"
#include "List.h"
#include "xmfc/SmartDialog.h"

class Control;
class CounterList;

class CounterListDialog : public CSmartDialog {
    Q_OBJECT
public:
    CounterListDialog(QWidget* parent, const ::Control& engine, const List<Counter>& counters);
    ~CounterListDialog() override;

    void SetIconStyle(bool icons);
    CounterList* UnitList() const { return list_; }

protected:
    bool OnInitDialog() override;

private:
    CounterList* list_ = nullptr;
};
