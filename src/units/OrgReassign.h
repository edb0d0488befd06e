#pragma once
// An item moved from one formation to another (a corps attachment).
#include <iosfwd>

class CompoundItem;
class Item;
class OB;

class OrgReassign {
public:
    OrgReassign();

    // Moves the item from the old parent to the end of the new parent's children; false (nothing
    // changes) unless the item stands in the old parent, the move makes no loop and nests no
    // formation deeper than an order of battle may.
    bool Apply();
    // True when the new parent lies inside the item.
    bool MakesLoop() const;
    // True when a formation of the item would stand deeper under that parent than OB::MaxDepth allows.
    bool NestsTooDeep(const CompoundItem* to) const;
    // Three ids: the item, its old parent and its new parent; fails when one names no item. A parent
    // that is a unit reads as none.
    bool Read(std::istream& in, const OB& ob);
    // Moves the item back; false (nothing changes) unless it stands in the new parent.
    bool Undo();
    bool Write(std::ostream& out) const;

    Item* item = nullptr;
    CompoundItem* oldParent = nullptr;
    CompoundItem* newParent = nullptr;

private:
    bool Move(CompoundItem* from, CompoundItem* to);
};
