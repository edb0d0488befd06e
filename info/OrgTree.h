#pragma once
// The order of battle of the loaded battle as a tree: a root with a title, optionally one group per
// nation, then the formations and, when asked, the units. Each entry shows a small picture and, in its
// text, whether the formation is present, eliminated or due as a reinforcement, followed by a summary
// of its strength. Each entry carries the order-of-battle object it shows, so a selection turns back
// into an object; dialogs place the tree in their windows and derived trees choose other pictures.
#include "Units.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Item;

class OrgTree : public QTreeWidget {
public:
    // The picture of nation n is FlagBase + n when the first two bitmaps hold 1 and 12 pictures.
    static constexpr int FlagBase = 13;
    // The data role of an entry's picture index (-1 without a picture).
    static constexpr int ImageRole = Qt::UserRole + 1;

    explicit OrgTree(const char* title, QWidget* parent = nullptr);
    OrgTree(const char* title, const Units* engine, QWidget* parent = nullptr);
    ~OrgTree() override;
    OrgTree(const OrgTree&) = delete;
    OrgTree& operator=(const OrgTree&) = delete;

    // Entries then find their objects through a hash map, not a walk of the tree.
    void CreateItemMap();
    // Removes the entry and everything below it, with their objects' places in the item map.
    void DeleteItem(QTreeWidgetItem* entry);
    // Rebuilds the whole tree from the engine.
    void Fill();
    // The entry that shows the object; null when none does.
    QTreeWidgetItem* FindItem(const Item* object) const;
    // The object of the current entry; null when there is none or it carries no object.
    Item* GetSelectedObject() const;
    // The picture of an entry: the flag of a unit or formation of another nation than its parent's, the
    // echelon picture inside the tree, the flag at the top level without nation groups; -1 for none.
    virtual int ImageIndex(const Item& item) const;
    // Pictures of width x height: the first strip's, the second strip's (none when null), then one flag
    // per nation from "<keyword>/Flag.bmp", or the first strip's first picture where the flag is missing.
    // Pixels of the mask colour are transparent.
    void LoadImages(int width, int height, const QImage& first, const QImage* second, QRgb mask);
    // The same from the program's bitmap resources by name ("Star", "Orgs"); second may be null.
    void LoadImages(int width, int height, const char* first, const char* second, QRgb mask);
    // The object an entry carries; null for the root, a nation group or a formation that carries none.
    static Item* ObjectOf(const QTreeWidgetItem* entry);
    // The editor takes entries out as their units are placed: the entry (the current one for none) goes
    // with the formations it leaves empty below the top level, and the entry to select next is returned.
    // The walk itself lives in TreeEdit.h, where it is tried without a window.
    QTreeWidgetItem* SelectAfterRemove(QTreeWidgetItem* entry);
    void SelectDeepestChild(QTreeWidgetItem* entry);
    // The entry's picture (and its selected picture) by index; -1 none.
    void SetImage(QTreeWidgetItem* entry, int index) const;
    void SetEngine(const Units* engine);

    // Switches read by the next fill.
    void SetGroupByNation(bool on) { groupByNation = on; }
    void SetHideSide(int side, bool hide);
    void SetShowUnits(bool on) { showUnits = on; }
    void SetUnitsSelectableOnly(bool on) { unitsSelectableOnly = on; }

    // What the last fill and picture load made.
    const std::vector<QIcon>& Images() const { return images; }
    bool HasItemMap() const { return itemMap != nullptr; }
    // The side's strength in victory points, as the last fill counted it.
    int StrengthTotal(int side) const { return side == 0 || side == 1 ? sideTotals[side] : 0; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddItem(Item* item, QTreeWidgetItem* parent);
    // The text of an entry: the name, the marks and the summary.
    std::string EntryText(const Item& item) const;
    void Forget(QTreeWidgetItem* entry);
    static QTreeWidgetItem* FindInSubtree(QTreeWidgetItem* entry, const Item* object);
    bool HasReinforcement(const Item& formation) const;
    bool IsHiddenSide(int nation) const;
    // The formations with a unit among the scheduled groups or a side's reinforcements.
    void NoteReinforcements();

    std::string title;
    const Units* engine = nullptr;
    std::vector<QIcon> images;
    bool imagesLoaded = false;
    std::unique_ptr<std::unordered_map<const Item*, QTreeWidgetItem*>> itemMap;
    bool groupByNation = false;
    bool unitsSelectableOnly = false;
    bool showUnits = false;
    bool hideSide[2] = {false, false};
    bool filledOnShow = false;
    Units::StrengthTallies strength;
    Units::StrengthTallies eliminated;
    int sideTotals[2] = {0, 0};
    std::unordered_set<int> scheduledParents;
    std::unordered_set<int> reinforcedParents[2];
};
