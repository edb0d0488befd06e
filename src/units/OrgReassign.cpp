#include "OrgReassign.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "OB.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

CompoundItem* AsFormation(Item* item) {
    return item && !item->IsUnit() ? static_cast<CompoundItem*>(item) : nullptr;
}

// The levels of formations in the item's subtree, the item counted: 0 for a unit.
int FormationLevels(const Item* item) {
    if (item->IsUnit())
        return 0;
    int below = 0;
    for (const ListNode<Item*>* node = static_cast<const CompoundItem*>(item)->children.head; node;
         node = node->next)
        below = std::max(below, FormationLevels(node->value));
    return below + 1;
}

} // namespace

OrgReassign::OrgReassign() {
    TRACE_OP(2, "OrgReassign::OrgReassign");
}

bool OrgReassign::Apply() {
    TRACE_OP(1, "OrgReassign::Apply");
    return Move(oldParent, newParent);
}

bool OrgReassign::MakesLoop() const {
    TRACE_OP(1, "OrgReassign::MakesLoop");
    return item && newParent && item->Contains(newParent);
}

bool OrgReassign::Move(CompoundItem* from, CompoundItem* to) {
    TRACE_OP(1, "OrgReassign::Move");
    if (!item || !from || !to || item->parent != from || item->Contains(to) || NestsTooDeep(to))
        return false;
    for (ListNode<Item*>* node = from->children.head; node; node = node->next) {
        if (node->value == item) {
            ListRemove(from->children, node);
            ListAppend(to->children, item);
            item->parent = to;
            return true;
        }
    }
    return false;
}

// The order of battle's reader refuses formations nested deeper than OB::MaxDepth: a move must not
// build what a file may not hold.
bool OrgReassign::NestsTooDeep(const CompoundItem* to) const {
    TRACE_OP(1, "OrgReassign::NestsTooDeep");
    return item && to && to->Depth() + FormationLevels(item) >= OB::MaxDepth;
}

bool OrgReassign::Read(std::istream& in, const OB& ob) {
    TRACE_OP(1, "OrgReassign::Read");
    int itemId = -1;
    int oldId = -1;
    int newId = -1;
    if (!(in >> itemId >> oldId >> newId))
        return false;
    Item* moved = ob.FindItem(itemId);
    Item* from = ob.FindItem(oldId);
    Item* to = ob.FindItem(newId);
    if (!moved || !from || !to)
        return RejectData();
    item = moved;
    // A unit named as a parent, or a parent inside the item, is a stale record from an older order of
    // battle: it reads, and Apply leaves the tree alone.
    oldParent = AsFormation(from);
    newParent = AsFormation(to);
    return true;
}

bool OrgReassign::Undo() {
    TRACE_OP(1, "OrgReassign::Undo");
    return Move(newParent, oldParent);
}

bool OrgReassign::Write(std::ostream& out) const {
    TRACE_OP(1, "OrgReassign::Write");
    out << (item ? item->id : -1) << ' ' << (oldParent ? oldParent->id : -1) << ' '
        << (newParent ? newParent->id : -1);
    return out.good();
}
