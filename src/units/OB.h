#pragma once
// The order of battle of a scenario: the top-level items of the tree, and the reading state that the
// item readers share while one file is read.
#include "List.h"

#include <cstdint>
#include <iosfwd>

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

    // Adds the character codes of a text, or a value, to the running sum (wrapping).
    static void AddTextToSum(const char* text);
    static void AddToSum(int32_t value);
    // True for an id in 0..IdLimit-1 that no item of the file being read has taken yet.
    static bool ClaimId(int id);
    void Clear();
    Item* FindItem(int itemId) const;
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
    static bool ReadItems(std::istream& in, List<Item*>& list);
};

// Raises the data-error flag, so that the counting buffer reports the line being read; returns false.
bool RejectData();
