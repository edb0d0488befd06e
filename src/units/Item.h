#pragma once
// The order-of-battle tree: a node is a formation (CompoundItem) or a unit (UnitItem). Counters and
// scenario records name items by id.
#include "CharString.h"
#include "ItemTables.h"
#include "List.h"

#include <iosfwd>

class Item {
public:
    Item(int nation, int echelon, CompoundItem* parent);
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // Reads the item's body after its nation and token words; false for a bad or truncated text.
    virtual bool Read(std::istream& in) = 0;
    virtual bool Write(std::ostream& out, int depth) const = 0;
    virtual bool IsCommand() const;
    virtual bool IsUnit() const;
    // Adds the strength by strength class; units counts the units that add to it.
    virtual void AddStrength(int tallies[StrengthClassCount], int& units) const;
    virtual Item* Find(int itemId);
    // Appends every item in the subtree whose name holds the pattern or matches it as a wildcard,
    // without regard to case.
    virtual void FindByName(const char* pattern, List<Item*>& found);
    virtual void SetNation(int newNation);
    virtual bool HasHQ() const;
    virtual int MaxId() const;
    virtual void SetMorale(int morale);
    virtual bool IsUpperCase() const;
    virtual int FormationValue() const;
    // Cuts a ":" suffix from the names of the subtree.
    virtual void StripNameSuffix();

    // The nearest enclosing formation that commands and has a headquarters; null when none.
    CompoundItem* CommandItem() const;
    CharString CommandName() const;
    // True for the item itself and everything below it.
    bool Contains(const Item* other) const;
    // The number of formations above the item.
    int Depth() const;
    static void Indent(std::ostream& out, int depth);
    bool IsCompanyOrPlatoon() const;
    bool IsUnderCommand(const Item* other) const;

    int id = -1;
    int nation;
    int echelon;
    CharString name;
    CompoundItem* parent;

protected:
    // The rest of the line after one separating blank; nothing at the line end gives an empty text.
    static bool ReadLineText(std::istream& in, CharString& text);
    // The nation keyword and a blank, for a top-level item or one whose nation is not its parent's.
    void WriteNation(std::ostream& out) const;
};
