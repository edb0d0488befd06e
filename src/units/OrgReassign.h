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
    // changes) unless the item stands in the old parent and the move makes no cycle.
    bool Apply();
    // Three ids: the item, its old parent and its new parent. Both parents must be formations and
    // neither may lie inside the item.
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
