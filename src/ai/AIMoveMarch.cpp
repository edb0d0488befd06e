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

} // namespace

const char* MarchStageName(int stage) {
    static const char* const names[] = {"Advance",   "Main",     "Engineer", "Support",
                                        "Artillery", "HeavyArt", "HQ",       "Done"};
    return stage >= AIMove::MarchAdvance && stage <= AIMove::MarchDone ? names[stage] : "Unknown";
}

bool AIMove::CanStepTo(int x, int y, int nx, int ny, MobilitySet mobilities) const {
    TRACE_OP(4, "AIMove::CanStepTo");
    return !HasRiverHexside(x, y, nx, ny) && !HexFlag(nx, ny, HexAnyMines) &&
           TerrainAllows(nx, ny, mobilities);
}

bool AIMove::FindMarchUnit(HexPair& hex, int& position) {
    TRACE_OP(3, "AIMove::FindMarchUnit");
    const Order* order = CurrentOrder();
    if (!order || !order->organisation || order->box.IsEmpty())
        return false;
    const bool ordered = (order->flags & (OrderActive | XHoldOrder | OrderDirect)) != 0;
    int best = width + height;
    bool found = false;
    for (int x = std::max(0, order->box.xmin); x <= std::min(width - 1, order->box.xmax); ++x) {
        for (int y = std::max(0, order->box.ymin); y <= std::min(height - 1, order->box.ymax); ++y) {
            int k = 0;
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                ++k;
                const Counter& counter = node->value;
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

bool AIMove::March(int /*x*/, int /*y*/, HexPair& /*target*/, int* /*units*/, int /*count*/,
                   HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::March");
    return false;
}

bool AIMove::MarchOrg(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::MarchOrg");
    return false;
}

void AIMove::MarkMoved(const int* units, int count, int x, int y) {
    TRACE_OP(4, "AIMove::MarkMoved");
    for (int each = 0; each < count; ++each) {
        if (Counter* counter = ListedCounter(x, y, units[each]))
            counter->workFlags |= XAIMoved;
    }
}

AIMove::MobilitySet AIMove::MobilityList(const int* units, int count, int x, int y) const {
    TRACE_OP(4, "AIMove::MobilityList");
    MobilitySet mobilities = 0;
    for (int each = 0; each < count; ++each) {
        if (const Counter* counter = ListedCounter(x, y, units[each]))
            mobilities |= MobilityBit(counter->unit->mobility);
    }
    return mobilities;
}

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
    if (chosen.x != -1)
        target = chosen;
}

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
