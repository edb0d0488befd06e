#pragma once
// The strength of both sides: one tree per side of the order of battle, each formation and unit with
// what it has present or, once gone, what was eliminated of it; above each tree the side's victory
// points. A side under the A/I's fog of war shows an empty tree and, to the player, no total. The
// editor's author sees the formations only, with what they have present, and both totals.
#include "InfoReader.h"
#include "Units.h"
#include "xmfc/SmartDialog.h"

#include <QIcon>
#include <string>
#include <vector>

class Control;
class Item;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class StrengthDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int Tree0Id = 101;
    static constexpr int Tree1Id = 102;
    static constexpr int Label0Id = 103;
    static constexpr int Label1Id = 104;
    static constexpr int HelpId = 9;
    // The item data role of an entry's order-of-battle item.
    static constexpr int ItemRole = Qt::UserRole;

    StrengthDialog(QWidget* parent, const ::Control& engine, InfoReader reader = InfoReader::Player);
    ~StrengthDialog() override;

    // Inserts the item among the children of parent (the tree's top when null), sorted by text without
    // regard to case, equal texts in the order they came, and the items below it under it.
    void InsertItem(const Item& item, QTreeWidget& tree, QTreeWidgetItem* parent);
    // The item's name with what it has present, or what was eliminated of it.
    std::string ItemText(const Item& item) const;
    QLabel* Label(int side) const { return labels_[side]; }
    QTreeWidget* Tree(int side) const { return trees_[side]; }
    int VictoryPoints(int side) const { return victoryPoints_[side]; }

protected:
    bool OnInitDialog() override;

private:
    void LoadImages();
    void OnHelp();

    const ::Control& engine_;
    InfoReader reader_;
    Units::StrengthTallies present_;
    Units::StrengthTallies eliminated_;
    int victoryPoints_[2] = {0, 0};
    QTreeWidget* trees_[2] = {nullptr, nullptr};
    QLabel* labels_[2] = {nullptr, nullptr};
    std::vector<QIcon> images_;
};
