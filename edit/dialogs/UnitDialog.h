#pragma once
// The units the scenario does not use yet, as a tree of the order of battle beside the map; units are
// placed from it and leave it. A unit that the scenario uses twice is reported as an error.
#include "ResizingDialog.h"

class Counter;
class Date;
class OrgTree;
class Operation;
class Strategy;
class UnitItem;
class Units;

namespace edit {

class UnitDialog : public CResizingDialog {
public:
    explicit UnitDialog(Units* engine, QWidget* parent = nullptr);
    ~UnitDialog() override;

    bool OnInitDialog() override;
    // Fills the tree with the whole order of battle, then takes out every unit the scenario uses: on the
    // map and in the hexes' deception lists, in scheduled groups, in the sides' reinforcement groups, in
    // the air list, and in the operations other than the alternatives of the given strategy. Supply units
    // too: the reader takes every unit in one place only.
    void Rebuild(const Strategy* strategy, const Operation* operation);
    // After the selected unit was placed: its entry goes, and the next deepest one is selected.
    void RemoveSelected();
    void RemoveUnit(const UnitItem* unit, int x, int y, const Date& date, bool report);
    void RemoveUnitAndAttached(const Counter& counter, int x, int y, const Date& date, bool report);

    OrgTree& Tree() const { return *tree_; }

private:
    Units* engine_;
    OrgTree* tree_;
    const Strategy* strategy_ = nullptr;
    const Operation* operation_ = nullptr;
};

} // namespace edit
