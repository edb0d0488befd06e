// The stack cursor behind "Next Stack" and "Prev Stack", deception deployment and small unit queries.
#include "Logging.h"
#include "Scenario.h"
#include "UnitItem.h"

// Looks for a unit in the cursor hex that can assault a neighbouring hex, trying every unit
// against one direction before turning to the next. The result in position is the counter's place
// in the whole stack, because index also advances past units already considered. The unit found
// joins consideredUnits, so a repeat call on the same hex yields a different one.
bool Scenario::AssaultTest(int* position, bool* found) {
    TRACE_OP(1, "Scenario::AssaultTest");
    const int x = cursorX;
    const int y = cursorY;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(d, x, y, nx, ny))
            continue;
        int index = 0;
        for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++index) {
            const Counter& counter = node->value;
            if (FindUnit(consideredUnits, counter.unit))
                continue;
            const bool attacks = CanDefend(nx, ny) && CanAttack(x, y, counter) &&
                                 OccupyingSide(nx, ny) == OtherSide(counter.Side());
            // Runs after each probe, before the result is looked at, so that neither a hit nor a
            // miss leaves assault state behind.
            AssaultReset();
            if (!attacks)
                continue;
            FindOrAddUnit(consideredUnits, counter.unit);
            if (position)
                *position = index;
            if (found)
                *found = true;
            return true;
        }
    }
    // Units are marked as considered only once all directions have failed; marking them inside the
    // loop would hide them from the directions still to be tried.
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
        FindOrAddUnit(consideredUnits, node->value.unit);
    return false;
}

bool Scenario::CanDeployDeception(const Counter& counter, int x1, int y1, int x2, int y2, bool redeploy) {
    TRACE_OP(1, "Scenario::CanDeployDeception");
    const int distance = HexDistance(x1, y1, x2, y2);
    const int owner = counter.Side();
    if (!(counter.unit->flags & UnitDeception))
        return Refuse("Unit is not a Deception Unit");
    // Any owner other than 0 or 1 gets range 0, which leaves only a distance of 0 acceptable.
    const int range = (owner == 0 || owner == 1) ? pdata.deceptionRange[owner] : 0;
    // With a range of 4, a first deployment reaches 12 hexes and a redeployment 8.
    if (distance > (redeploy ? 2 : 3) * range)
        return Refuse("Distance exceeds valid range for deploying Deception Units");
    if (counter.moved > 0)
        return Refuse("Deception Units cannot move and deploy in same turn");
    if (counter.flags & CounterFixed)
        return Refuse("Fixed Deception Units cannot deploy");
    if (redeploy && !IsNewDayMovement())
        return Refuse("Deception Units can only be redeployed on midnight turn");
    return true;
}

// Dispatches to the test of the search; the units passed over are considered.
bool Scenario::CursorTest(int mode, bool assaultSearch, int* position, bool* found) {
    TRACE_OP(4, "Scenario::CursorTest");
    if (assaultSearch)
        return AssaultTest(position, found);
    return mode == 0 ? FireTest(position, found) : MoveTest(position, found);
}

// Steps down the column, then to the bottom of the column before it: with height 10, (3,0) leads
// to (2,9). From (0,0) it goes to (-1,-1), the mark for no current hex. The considered units are
// dropped because they belong to the hex being left.
void Scenario::CursorBack() {
    TRACE_OP(4, "Scenario::CursorBack");
    ListFreeAll(consideredUnits);
    if (cursorY - 1 >= 0) {
        --cursorY;
    } else if (cursorX - 1 >= 0) {
        --cursorX;
        cursorY = height - 1;
    } else {
        cursorX = -1;
        cursorY = -1;
    }
}

// Mirror of CursorBack: with height 10, (2,9) leads to (3,0), and the last hex leads to (-1,-1).
// It must not be called from (-1,-1), where it would give (-1,0); StackSearch sets a starting
// corner first.
void Scenario::CursorForward() {
    TRACE_OP(4, "Scenario::CursorForward");
    ListFreeAll(consideredUnits);
    if (cursorY + 1 < height) {
        ++cursorY;
    } else if (cursorX + 1 < width) {
        ++cursorX;
        cursorY = 0;
    } else {
        cursorX = -1;
        cursorY = -1;
    }
}

// Moves the counter into the target's hexLists entry, taking it from hexLists on a redeployment
// and from the stack otherwise.
bool Scenario::DeployDeception(const Counter& counter, int x1, int y1, int x2, int y2, bool redeploy) {
    TRACE_OP(1, "Scenario::DeployDeception");
    if (!CanDeployDeception(counter, x1, y1, x2, y2, redeploy))
        return false;
    List<Counter>& from = redeploy ? hexLists(x1, y1) : stacks(x1, y1);
    ListNode<Counter>* node = from.head;
    // The match is by address, so the caller must pass a reference to the listed counter itself;
    // an equal copy is not found and nothing changes.
    while (node && &node->value != &counter)
        node = node->next;
    if (!node)
        return false;
    // Copied before the removal below, since counter refers to the value inside the node being
    // taken out.
    Counter copy = counter;
    // Charging the full allowance uses up the turn's movement, and a moved value above zero makes
    // CanDeployDeception refuse another deployment.
    copy.SetMoved(MovementAllowance(copy));
    copy.flags &= ~(CounterDisrupted | CounterTravel);
    if (redeploy)
        ListRemove(from, node);
    else
        RemoveStackCounter(x1, y1, node);
    ListAppend(hexLists(x2, y2), copy);
    return true;
}

CharString Scenario::DeployDeceptionCmd(const Counter& counter, int x1, int y1, int x2, int y2,
                                        bool redeploy) {
    TRACE_OP(1, "Scenario::DeployDeceptionCmd");
    // An empty string tells the caller that the deployment succeeded.
    if (DeployDeception(counter, x1, y1, x2, y2, redeploy))
        return "";
    return Verdict();
}

Counter* Scenario::FindCounter(int x, int y, int unitId) const {
    TRACE_OP(1, "Scenario::FindCounter");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
        if (node->value.unit && node->value.unit->id == unitId)
            return const_cast<Counter*>(&node->value);
    return nullptr;
}

// Keeps the list free of duplicates; units are compared by pointer, not by content.
ListNode<const UnitItem*>* Scenario::FindOrAddUnit(List<const UnitItem*>& list, const UnitItem* unit) {
    TRACE_OP(4, "Scenario::FindOrAddUnit");
    ListNode<const UnitItem*>* node = FindUnit(list, unit);
    return node ? node : ListAppend(list, unit);
}

ListNode<const UnitItem*>* Scenario::FindUnit(const List<const UnitItem*>& list, const UnitItem* unit) {
    TRACE_OP(4, "Scenario::FindUnit");
    for (ListNode<const UnitItem*>* node = list.head; node; node = node->next)
        if (node->value == unit)
            return node;
    return nullptr;
}

bool Scenario::FireTest(int* position, bool* found) {
    TRACE_OP(1, "Scenario::FireTest");
    const int x = cursorX;
    const int y = cursorY;
    int index = 0;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++index) {
        const Counter& counter = node->value;
        if (FindUnit(consideredUnits, counter.unit))
            continue;
        // Marked before testing, unlike in AssaultTest, because the loops below settle this unit's
        // whole range window in one go.
        FindOrAddUnit(consideredUnits, counter.unit);
        int xmin = 0;
        int xmax = 0;
        int ymin = 0;
        int ymax = 0;
        RangeWindow(counter, x, y, xmin, xmax, ymin, ymax);
        const int enemy = OtherSide(counter.Side());
        for (int tx = xmin; tx <= xmax; ++tx) {
            for (int ty = ymin; ty <= ymax; ++ty) {
                // The side check comes first, so CanFireHex is asked only about enemy-held hexes.
                if (OccupyingSide(tx, ty) != enemy || !CanFireHex(counter, x, y, tx, ty, 0, false))
                    continue;
                if (position)
                    *position = index;
                if (found)
                    *found = true;
                return true;
            }
        }
        // Reached only when this counter had no target, so the next one starts without its
        // blocking hex; a hit returns before the reset.
        ResetBlockingHex();
    }
    return false;
}

bool Scenario::MoveTest(int* position, bool* found) {
    TRACE_OP(1, "Scenario::MoveTest");
    int index = 0;
    for (const ListNode<Counter>* node = stacks(cursorX, cursorY).head; node; node = node->next, ++index) {
        const Counter& counter = node->value;
        if (FindUnit(consideredUnits, counter.unit))
            continue;
        FindOrAddUnit(consideredUnits, counter.unit);
        // Only a counter that has not moved at all qualifies; one with part of its movement spent
        // is passed over.
        if (counter.moved == 0 && CheckMobile(counter)) {
            if (position)
                *position = index;
            if (found)
                *found = true;
            return true;
        }
    }
    return false;
}

HexPair Scenario::NextStack(int mode, int* position, bool* found) {
    TRACE_OP(1, "Scenario::NextStack");
    return StackSearch(mode, position, found, true);
}

// Averages the coordinates of the matching occupied hexes, each counted once however many units it
// holds. Division drops the fraction: (2,3) and (5,4) give (3,3), which need not be an occupied
// hex.
HexPair Scenario::OrgCentre(const Item* organisation) const {
    TRACE_OP(1, "Scenario::OrgCentre");
    long long sumX = 0;
    long long sumY = 0;
    int n = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (ForcesInHex(x, y) && HexHasOrgMember(x, y, organisation)) {
                sumX += x;
                sumY += y;
                ++n;
            }
        }
    }
    // With no match, a given organisation yields (-1,-1), while a null one yields the usable hex
    // (0,0).
    if (n == 0)
        return organisation ? HexPair{-1, -1} : HexPair{0, 0};
    const HexPair centre{static_cast<int>(sumX / n), static_cast<int>(sumY / n)};
    if (organisation || !ForcesInHex(centre.x, centre.y))
        return centre;
    // Without an organisation an empty hex is preferred, so the first free neighbour is taken; if
    // there is none, the occupied centre is returned after all.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        HexPair free;
        if (Adjacent(d, centre.x, centre.y, free.x, free.y) && !ForcesInHex(free.x, free.y))
            return free;
    }
    return centre;
}

HexPair Scenario::PrevStack(int mode, int* position, bool* found) {
    TRACE_OP(1, "Scenario::PrevStack");
    return StackSearch(mode, position, found, false);
}

void Scenario::RangeWindow(const Counter& counter, int x, int y, int& xmin, int& xmax, int& ymin,
                           int& ymax) const {
    TRACE_OP(1, "Scenario::RangeWindow");
    ClampWindow(x, y, counter.unit->MaxRange(), xmin, xmax, ymin, ymax);
}

// A search in the Assault phase probes assaults and so cancels the planned one.
HexPair Scenario::StackSearch(int mode, int* position, bool* found, bool forward) {
    TRACE_OP(1, "Scenario::StackSearch");
    const bool assaultSearch = Phased() && phase == AssaultPhase;
    // (-1,-1) means no search is under way, so it starts at the first or last hex. As a failed
    // search also ends there, the next call wraps round to the start.
    if (cursorX == -1 && cursorY == -1) {
        cursorX = forward ? 0 : width - 1;
        cursorY = forward ? 0 : height - 1;
    } else if (!position) {
        forward ? CursorForward() : CursorBack();
    }
    while (cursorX != -1) {
        // Only hexes held by the side to play are tested. A hit leaves the cursor in place, ready
        // for the next call.
        if (OccupyingSide(cursorX, cursorY) == side && CursorTest(mode, assaultSearch, position, found))
            break;
        forward ? CursorForward() : CursorBack();
    }
    return {cursorX, cursorY};
}

// Returns an index into positions, not the stack position itself: for positions {4, 7} where only
// 7 qualifies, the result is 1. On -1, kind is left untouched.
int Scenario::WeaponChoice(const int* positions, int count, int x, int y, int& kind) const {
    TRACE_OP(1, "Scenario::WeaponChoice");
    if (OccupyingSide(x, y) != side || count <= 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        // The order of the tests matters only within one counter; across counters the first that
        // qualifies wins, whatever its kind. A negative limit rules a kind out, while zero still
        // allows it.
        if ((counter->flags2 & CounterChemical) && persistentChemicalLimit[side] >= 0)
            kind = 1;
        else if ((counter->flags2 & CounterNPChemical) && nonPersistentChemicalLimit[side] >= 0)
            kind = 2;
        else if ((counter->flags2 & CounterNuclear) && nuclearLimit[side] >= 0)
            kind = 3;
        else
            continue;
        return i;
    }
    return -1;
}
