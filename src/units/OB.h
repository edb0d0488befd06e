#pragma once
// The order of battle of a scenario: the top-level items of the tree, an index of its items by id, and
// the reading state that the item readers share while one file is read.
#include "List.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class CompoundItem;
class Item;
class UnitItem;

class OB {
public:
    // The version OB::Write writes; version 1 files carry no formation values.
    static constexpr int NewestVersion = 2;
    // Every id lies below this: ids index tables.
    static constexpr int IdLimit = 100000;
    // Formations nest at most this deep.
    static constexpr int MaxDepth = 64;

    OB();
    ~OB();
    OB(const OB&) = delete;
    OB& operator=(const OB&) = delete;

    // Appends the item with its subtree to the formation (null: the top level) and indexes it; false
    // (nothing changes) when one of its ids is outside 0..IdLimit-1 or taken.
    bool Add(CompoundItem* parent, Item* item);
    // Adds the character codes of a text, or a value, to the running sum (wrapping).
    static void AddTextToSum(const char* text);
    static void AddToSum(int32_t value);
    // True for an id in 0..IdLimit-1 that no item of the file being read has taken yet.
    static bool ClaimId(int id);
    void Clear();
    // Takes the item with its subtree out of the tree and the index and deletes it.
    void Delete(Item* item);
    // The item of that id, through the index; null for an unknown id.
    Item* FindItem(int itemId) const {
        return itemId >= 0 && static_cast<std::size_t>(itemId) < byId_.size()
                   ? byId_[static_cast<std::size_t>(itemId)]
                   : nullptr;
    }
    void FindByName(const char* pattern, List<Item*>& found) const;
    // The unit of that id; null for a formation or an unknown id.
    UnitItem* FindUnit(int itemId) const;
    // A format-version line, then the top-level items to the end of the file. On failure the order of
    // battle is unchanged; bad content raises the data-error flag on its line.
    bool Read(std::istream& in);
    void StripNameSuffixes();
    bool Write(std::ostream& out) const;

    int version;
    int idCount; // highest id + 1
    List<Item*> items;

    static int formatVersion; // of the file being read; the formation reader consults it
    static int32_t runningSum;

private:
    static void DeleteItems(List<Item*>& list);
    // Enters (item) or clears (null) the index slot of every id of the subtree.
    void IndexSubtree(Item* subtree, Item* (*entry)(Item*));
    bool IdsFree(const Item* subtree) const;
    static bool ReadItems(std::istream& in, List<Item*>& list);

    // Every item of the tree by id; filled by Read and Add, emptied by Delete and Clear. Moving an
    // item to another formation keeps its id, so a reassignment leaves the index as it is.
    std::vector<Item*> byId_;
};

// Raises the data-error flag, so that the counting buffer reports the line being read; returns false.
bool RejectData();
