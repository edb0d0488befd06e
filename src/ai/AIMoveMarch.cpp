// The march of an organisation to its destination, one unit per step in a fixed order of unit kinds,
// with the step tests that the other movers share.
#include "AIMove.h"
#include "Item.h"
#include "ItemTables.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The stage in which units of the type march; Support takes every type no other stage names.
int MarchStageOf(int type) {
    switch (type) {
    case TypeREC:
        return AIMove::MarchAdvance;
    case TypeINF:
    case TypeARM:
    case TypePAR:
    case TypeCOM:
        return AIMove::MarchMain;
    case TypeENG:
        return AIMove::MarchEngineer;
    case TypeART:
        return AIMove::MarchArtillery;
    case TypeHART:
    case TypeSG:
        return AIMove::MarchHeavyArt;
    case TypeHQ:
        return AIMove::MarchHQ;
    default:
        return AIMove::MarchSupport;
    }
}

bool SameHex(HexPair a, HexPair b) {
    return a.x == b.x && a.y == b.y;
}

// Formatted in one piece: the chain of string additions makes GCC 12 at -O3 warn of overlapping copies
// that cannot happen.
std::string HexText(HexPair hex) {
    // Two 32-bit numbers with sign take at most 22 characters; brackets, comma and the closing
    // zero make 26, which fits.
    char text[32];
    std::snprintf(text, sizeof text, "[%d,%d]", hex.x, hex.y);
    return text;
}

} // namespace

const char* MarchStageName(int stage) {
    // Indexed by the stage constant, so the names must stay in the order of the constants from
    // MarchAdvance to MarchDone.
    static const char* const names[] = {"Advance",   "Main",     "Engineer", "Support",
                                        "Artillery", "HeavyArt", "HQ",       "Done"};
    return stage >= AIMove::MarchAdvance && stage <= AIMove::MarchDone ? names[stage] : "Unknown";
}

// Judges rivers, mines and terrain but not who occupies the hex. BestLineHex gets that test from
// DefensiveValue; another caller has to see to it where it matters.
bool AIMove::CanStepTo(int x, int y, int nx, int ny, MobilitySet mobilities) const {
    TRACE_OP(4, "AIMove::CanStepTo");
    return !HasRiverHexside(x, y, nx, ny) && !HexFlag(nx, ny, HexAnyMines) &&
           TerrainAllows(nx, ny, mobilities);
}

// Searches the order's box for the unit nearest to marchPoint that may march now. The outputs are
// written only when one is found, and on equal distances the first one scanned is kept.
bool AIMove::FindMarchUnit(HexPair& hex, int& position) {
    TRACE_OP(3, "AIMove::FindMarchUnit");
    const Order* order = CurrentOrder();
    if (!order || !order->organisation || order->box.IsEmpty())
        return false;
    const bool ordered = (order->flags & (OrderActive | XHoldOrder | OrderDirect)) != 0;
    int best = width + height;
    bool found = false;
    // The box may reach past the map, so its limits are cut to valid indexes before stacks is
    // read.
    for (int x = std::max(0, order->box.xmin); x <= std::min(width - 1, order->box.xmax); ++x) {
        for (int y = std::max(0, order->box.ymin); y <= std::min(height - 1, order->box.ymax); ++y) {
            int k = 0;
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                ++k;
                const Counter& counter = node->value;
                // Unlike WalkBox, this skips counters with an AI order but not those that have
                // just an AI hold order.
                if ((!ordered && (counter.workFlags & XHasAIOrder)) ||
                    !order->organisation->IsUnderCommand(counter.unit) || !ShouldMarch(counter, x, y))
                    continue;
                const int distance = HexDistance(x, y, marchPoint.x, marchPoint.y);
                if (distance < best) {
                    best = distance;
                    hex = HexPair{x, y};
                    position = k;
                    found = true;
                }
            }
        }
    }
    return found;
}

bool AIMove::IsMarchStage(const UnitItem& unit) const {
    TRACE_OP(4, "AIMove::IsMarchStage");
    return MarchStageOf(unit.type) == marchStage;
}

// Reads the organisation without a check, so the caller must have made sure there is one, as
// MarchOrg does at its start.
void AIMove::LogMarch(const Order& order) const {
    TRACE_OP(4, "AIMove::LogMarch");
    LOG_AT(LOG_AI, false, INFO, 0, "AIMove::MarchOrg",
           "%s: Turn [%d] Side [%s] Org [%s] Dest [%d,%d] Desc [%s]", "AIMove::MarchOrg", turn,
           SideName(side), order.organisation->name.c_str(), order.destination.x, order.destination.y,
           FlatMessage(stepMessage.c_str()).c_str());
}

// Moves the units towards the target as far as they get and returns whether anything happened. On
// return, path holds the hexes walked and target a new reference point. MarchOrg passes marchPoint
// as the target, so the next unit is chosen and steered by where this one went.
bool AIMove::March(int x, int y, HexPair& target, int* units, int count, HexPositions& path) {
    TRACE_OP(3, "AIMove::March");
    MoveMessage(units, count, x, y);
    const bool modeChanged = ToTravel(units, count, x, y);
    // A reaction to the change into travel mode ends the step on the spot, with the unit's own hex
    // as the path.
    if (modeChanged && MoveReaction(units, count, x, y)) {
        ListAppend(path, HexPair{x, y});
        ToHexMessage(x, y);
        return true;
    }
    const Order* order = CurrentOrder();
    // Hazards are accepted in attack mode and under a direct order.
    const bool avoidHazards = deployMode != 1 && !(order && (order->flags & OrderDirect));
    const bool active = order && (order->flags & OrderActive);
    tripFireSuppressed = false;
    ListFreeAll(path);
    // Zero means a route was found. The slow search runs only if the fast one fails.
    if (FastPath(x, y, target.x, target.y, units, count, path, false, avoidHazards) != 0 &&
        SlowPath(x, y, target.x, target.y, units, count, path, true, avoidHazards) != 0) {
        // No route: the flood's way to the reached hex nearest the target, taken when it gets closer.
        if (active)
            LegacyFastPath(x, y, target.x, target.y, units, count, path, true, avoidHazards);
        // PartialPathCloser also requires an active order, so without one a failed search ends the
        // march here.
        if (!PartialPathCloser(x, y, target.x, target.y, path, active)) {
            ListFreeAll(path);
            return false;
        }
    }
    // The positions follow the moving units from stack to stack; the caller's list stays as given.
    std::vector<int> moving(units, units + count);
    HexPair current{x, y};
    target = current;
    bool refused = false;
    // Marks the last path node actually reached; what lies behind it is cut off after the loop.
    ListNode<HexPair>* walked = nullptr;
    for (ListNode<HexPair>* node = path.head; node; node = node->next) {
        const HexPair next = node->value;
        // The path begins with the hex the units stand on, which is no step but still belongs to
        // the walked part.
        if (SameHex(next, current)) {
            walked = node;
            continue;
        }
        // This test and the next come before the move, so the units stop in the current hex and
        // the refused one is trimmed from the path.
        if (NightStepDisrupts("AIMove::March", current, next, moving.data(), count))
            break;
        if (TooClose(moving.data(), count, current.x, current.y, next.x, next.y))
            break;
        ClearHexMessage(false);
        if (!MoveUnitsI(current.x, current.y, next.x, next.y, moving.data(), count)) {
            refused = true;
            break;
        }
        // In the Advance stage the target trails one hex behind the unit. After a walk from A over
        // B to C it is B, while in the other stages it is C.
        target = marchStage == MarchAdvance ? current : next;
        current = next;
        walked = node;
        // The step has already been made and recorded, so a reaction stops the march in the new
        // hex.
        if (MoveReaction(moving.data(), count, current.x, current.y))
            break;
    }
    TrimPathAfter(path, walked);
    ToHexMessage(current.x, current.y);
    if (refused)
        stepMessage = (std::string(stepMessage.c_str()) + ".\n " + refusalText.c_str()).c_str();
    // Units that leave the map here are done with, so the return comes before MarkMoved looks for
    // them in the stack.
    if (ExitRemove(current.x, current.y, moving.data(), count))
        return true;
    // A change of mode alone counts as an action; without that, a unit still in its first hex has
    // done nothing.
    if (!modeChanged && SameHex(current, HexPair{x, y})) {
        ListFreeAll(path);
        return false;
    }
    if (!interdictionMark)
        MarkMoved(moving.data(), count, current.x, current.y);
    return true;
}

// Marches one unit per call. The stage is kept between calls and goes up when no unit is left for
// it, so the kinds of units move in the order of the stages. False means that all stages are done.
bool AIMove::MarchOrg(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::MarchOrg");
    Order* order = CurrentOrder();
    if (!order || !order->organisation) {
        marchStage = MarchDone;
        return false;
    }
    while (marchStage != MarchDone) {
        HexPair at;
        int position = 0;
        if (!FindMarchUnit(at, position)) {
            ++marchStage;
            continue;
        }
        marchPoint = MarchTarget(at.x, at.y);
        const HexPair destination = order->destination;
        // Keeps the position as found for MarkMoved, while March receives a separate array that it
        // may write to.
        const int listed[1] = {position};
        // If the destination has a river crossing and this side already holds it, the unit aims at
        // a neighbouring hex instead.
        if (SameHex(marchPoint, destination) && HexHasRiverCrossing(destination.x, destination.y) &&
            OccupyingSide(destination.x, destination.y) == side)
            ShiftOffCrossing(marchPoint, at.x, at.y, listed, 1);
        int moving[1] = {position};
        if (SameHex(marchPoint, at) || !March(at.x, at.y, marchPoint, moving, 1, path)) {
            if (qx::_loglevel >= 4 && stepMessage.Length() > 0)
                LogMarch(*order);
            // A unit that stays is flagged as moved as well, and the loop looks for another one in
            // the same stage.
            MarkMoved(listed, 1, at.x, at.y);
            ListFreeAll(path);
            continue;
        }
        if (path.head) {
            const HexPair last = ListNodeAt(path, 0)->value;
            UpdateAIBox(last.x, last.y, *order);
        }
        // By now March has moved marchPoint to its new reference hex, so nothing is logged when
        // that is still the starting hex.
        if (qx::_loglevel >= 3 && !SameHex(marchPoint, at))
            LogMarch(*order);
        units[0] = position;
        count = 1;
        return true;
    }
    return false;
}

// The march point steers the unit unless the organisation's size, the unit's kind and its distance
// from the enemy name another target; each choice but the march point's is logged with its reason.
HexPair AIMove::MarchTarget(int x, int y) {
    TRACE_OP(3, "AIMove::MarchTarget");
    // Neither the order nor its organisation is checked here; MarchOrg has done so before the
    // call.
    const Order& order = *CurrentOrder();
    const int slot = side == 1 ? 1 : 0;
    const int contact = aiData.ContactRange[slot];
    const int front = aiData.FrontRange[slot];
    const int d = danger(x, y);
    const HexPair here{x, y};
    const HexPair destination = order.destination;
    const bool large = order.organisation->echelon < EchelonD;
    // A hold order does not count here, although FindMarchUnit includes it in its own test.
    const bool ordered = (order.flags & (OrderActive | OrderDirect)) != 0;
    // An empty box or one a single column wide counts as narrow.
    const bool narrow = order.box.IsEmpty() || order.box.xmin == order.box.xmax;
    auto reason = [&](const char* kind, const std::string& text) {
        if (qx::_loglevel < 4)
            return;
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::MarchOrg",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Order Dest [%d,%d] %s Unit At [%d,%d] Danger [%d] %s",
               "AIMove::MarchOrg", turn, SideName(side), order.organisation->name.c_str(),
               order.organisation->id, destination.x, destination.y, kind, x, y, d, text.c_str());
    };
    // Beyond the front range a supporting unit goes to the destination, or to the middle of the line
    // units when the box is wide enough to have one.
    auto far = [&](const char* kind) {
        const HexPair centre = order.CentreOfSecondBox();
        if (centre.x == -1 || centre.y == -1 || narrow) {
            reason(kind, "Moving To Order Dest");
            return destination;
        }
        reason(kind, "Moving To Combat Center " + HexText(centre));
        return centre;
    };
    HexPair closest;
    // A large organisation without such an order sends units of each stage the same way, so the
    // rules by kind below are not reached.
    if (large && !ordered) {
        const HexPair to =
            IsExitHexOf(destination.x, destination.y, side) ? destination : AdvanceToward(x, y);
        reason("HQ", "Moving To " + HexText(to));
        return to;
    }
    if (!large && marchStage == MarchHQ) {
        // Three bands decide. With contact 2 and front 6, a danger of 6 or more sends the HQ to
        // the far target, 2 or less keeps it in place, and 3 to 5 lets it follow the closest unit,
        // unless that unit is itself within contact range.
        if (d >= front)
            return far("HQ");
        if (d <= contact) {
            reason("HQ", "Not Moving");
            return here;
        }
        if (!FindClosestUnit(x, y, closest))
            return marchPoint;
        if (danger(closest.x, closest.y) <= contact) {
            reason("HQ", "Not Moving To Closest Unit");
            return here;
        }
        reason("HQ", "Moving To Closest Unit" + HexText(closest));
        return closest;
    }
    if (marchStage == MarchArtillery || marchStage == MarchHeavyArt) {
        if (d >= front)
            return far("Artillery");
        // The search is for the unit closest to the destination, not to the artillery. If there is
        // none, the artillery stays where it is.
        if (contact < d && FindClosestUnit(destination.x, destination.y, closest)) {
            reason("Artillery", "Moving To " + HexText(closest));
            return closest;
        }
        reason("Artillery", "Not Moving");
        return here;
    }
    if (marchStage == MarchSupport) {
        if (d < front && contact < d) {
            if (!narrow && FindClosestUnit(destination.x, destination.y, closest)) {
                reason("Support", "Moving To " + HexText(closest));
                return closest;
            }
            reason("Support", "Moving To Order Dest");
            return destination;
        }
        if (d <= contact) {
            reason("Support", "Not Moving");
            return here;
        }
        // Both nearer bands have returned above, so danger is at or beyond the front range here.
        return far("Support");
    }
    // A unit at least as near to the destination as the march point goes straight there: at 4
    // hexes against 5 it takes the destination, at 7 it follows the march point.
    if (HexDistance(x, y, destination.x, destination.y) <=
        HexDistance(marchPoint.x, marchPoint.y, destination.x, destination.y))
        return destination;
    return marchPoint;
}

// The positions must belong to the stack at x, y as it is now; one without a counter is skipped.
void AIMove::MarkMoved(const int* units, int count, int x, int y) {
    TRACE_OP(4, "AIMove::MarkMoved");
    for (int each = 0; each < count; ++each) {
        if (Counter* counter = ListedCounter(x, y, units[each]))
            counter->workFlags |= XAIMoved;
    }
}

// Joins the mobility kinds of all the units into one bit set, so that a group can be tested at
// once.
AIMove::MobilitySet AIMove::MobilityList(const int* units, int count, int x, int y) const {
    TRACE_OP(4, "AIMove::MobilityList");
    MobilitySet mobilities = 0;
    for (int each = 0; each < count; ++each) {
        if (const Counter* counter = ListedCounter(x, y, units[each]))
            mobilities |= MobilityBit(counter->unit->mobility);
    }
    return mobilities;
}

// The comparison is strict: a partial way that ends as far from the target as it began is not
// taken.
bool AIMove::PartialPathCloser(int x, int y, int tx, int ty, const HexPositions& path, bool active) const {
    TRACE_OP(4, "AIMove::PartialPathCloser");
    const ListNode<HexPair>* last = path.head ? ListNodeAt(path, 0) : nullptr;
    return active && last && HexDistance(last->value.x, last->value.y, tx, ty) < HexDistance(x, y, tx, ty);
}

void AIMove::ShiftOffCrossing(HexPair& target, int x, int y, const int* units, int count) const {
    TRACE_OP(3, "AIMove::ShiftOffCrossing");
    const MobilitySet mobilities = MobilityList(units, count, x, y);
    const HexPair chosen = ChooseNeighbour(target.x, target.y, [&](DirectionSet, int nx, int ny) {
        return CanStepTo(target.x, target.y, nx, ny, mobilities);
    });
    // If no neighbour can be entered, the target stays on the crossing.
    if (chosen.x != -1)
        target = chosen;
}

// Each mobility in the set must be able to enter, and a move cost of 0 means it cannot. With costs
// 2 and 0 for two kinds the group is refused. An empty set passes on any valid terrain.
bool AIMove::TerrainAllows(int x, int y, MobilitySet mobilities) const {
    TRACE_OP(4, "AIMove::TerrainAllows");
    const int terrain = HexTerrain(x, y);
    if (terrain < 0 || terrain >= Pdata::Terrains)
        return false;
    for (int mobility = 0; mobility < Pdata::Mobilities; ++mobility) {
        if ((mobilities & MobilityBit(mobility)) && pdata.moveCost[terrain][mobility] == 0)
            return false;
    }
    return true;
}
