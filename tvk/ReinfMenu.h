#pragma once
// The Units menu's scheduled events: reinforcements, releases and withdrawals.
#include "AIMenu.h"

class Strategy;

class ReinfMenu : public AIMenu {
    Q_OBJECT
public:
    explicit ReinfMenu(WindowServices services);
    ~ReinfMenu() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;

    // The arrived units of the side to move offered for placement at the start of its phase; true when
    // the player chose a group to place first.
    virtual bool CheckArrived();
    // A person's choice among a strategy's operations at its decision point: the operation's 1-based
    // position, 0 when none was chosen.
    virtual int ChooseOperation(Strategy& strategy);
    // The counters in the unit list dialog, shown modally (the Info menu's removed units).
    virtual void ShowCounterList(const List<Counter>& counters);
};
