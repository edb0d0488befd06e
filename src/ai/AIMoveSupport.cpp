// Deployment of the units that support a line: engineers, reconnaissance, anti-tank, helicopters,
// artillery and headquarters, with the searches for their hexes.
#include "AIMove.h"
#include "Item.h"
#include "ItemTables.h"
#include "Logging.h"
#include "Misc.h"
#include "PathHex.h"
#include "UnitItem.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Chooses a move or an on-the-spot action for one support unit and leaves the movement itself to
// Deploy. AttackSupporting and DefendSupporting try the unit's roles in a fixed order, and the
// first role that acts ends the attempt; a unit that no role has used goes on to Finish for the
// beach and mode rules. The role methods take their goal from the current order or from a search
// of the map. A failed attempt may still have changed the stack, so the unit pointer serves as the
// stable key and the unit's position is looked up again before the next try.
constexpr uint32_t BridgeWorkFlags = CounterPlotted | CounterHasBridge;

// The 1-based place of the unit's counter in the hex's stack; 0 when it is not there. Movers find
// their counter again by its unit after any call that may have changed the stack.
int PositionOf(const AIMove& engine, int x, int y, const UnitItem* unit) {
    int position = 1;
    for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next, ++position) {
        if (node->value.unit == unit)
            return position;
    }
    return 0;
}

// The result points into the stack's own list node, so it is good only while that node exists.
// Callers fetch it again after a call that may change the stack instead of keeping it.
const Counter* CounterOf(const AIMove& engine, int x, int y, const UnitItem* unit) {
    for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
        if (node->value.unit == unit)
            return &node->value;
    }
    return nullptr;
}

// The current order's destination; (-1, -1) without an order or a destination on the map.
HexPair Destination(const AIMove& engine) {
    const Order* order = engine.CurrentOrder();
    // Callers test just x against -1, so a rejected destination must come back as the default
    // pair. The map check here lets them use the result in hex lookups without a bounds test of
    // their own.
    if (!order || !engine.OnMap(order->destination.x, order->destination.y))
        return HexPair{};
    return order->destination;
}

bool SameHex(HexPair hex, int x, int y) {
    return hex.x == x && hex.y == y;
}

// Whether one of the supply hexes is nearer than the range to the target.
bool SupplyNearer(const std::vector<HexPair>& supplies, int tx, int ty, int range) {
    // The comparison is strict: with a range of 6, a supply hex 5 away from the target counts as
    // nearer, while one exactly 6 away does not.
    return std::any_of(supplies.begin(), supplies.end(),
                       [&](HexPair hex) { return HexDistance(hex.x, hex.y, tx, ty) < range; });
}

// The roles of one supporting unit, tried in their order: each role that applies is logged with its
// word, and an action that acts is logged with its own.
class SupportRoles {
public:
    // The engine and unit are kept by reference, so both must outlive this object. The unit is
    // held rather than its counter because the counter may change place in the stack between
    // roles.
    SupportRoles(AIMove& engine, const char* function, const UnitItem& unit, int x, int y)
        : engine_(engine), function_(function), unit_(unit), x_(x), y_(y) {}

    // The action takes the unit's current position and gives its word when it acted ("" for none),
    // null when it did not.
    template <class Action> bool Try(bool applies, const char* word, Action action) {
        if (!applies)
            return false;
        Log(word);
        // An earlier role may have failed after altering the stack, so a position taken before the
        // chain of roles could name another counter by now.
        const int position = PositionOf(engine_, x_, y_, &unit_);
        // Position 0 means the unit is no longer in this hex; the action is then skipped and the
        // role counts as not having acted.
        const char* done = position ? action(position) : nullptr;
        if (!done)
            return false;
        // An empty word still means success. It ends the chain like any other word and merely
        // leaves out the second log line.
        if (*done)
            Log(done);
        return true;
    }

    // After the roles: a unit leaves the beach, stays on it in travel mode, or changes its modes.
    bool Finish(HexPositions& path, bool allowDigIn) {
        int position = PositionOf(engine_, x_, y_, &unit_);
        if (!position)
            return false;
        if (engine_.LeaveBeach(position, x_, y_, path))
            return true;
        // LeaveBeach can fail after Deploy has tried mode changes, so both the position and the
        // counter are fetched anew before they are used again.
        position = PositionOf(engine_, x_, y_, &unit_);
        const Counter* counter = CounterOf(engine_, x_, y_, &unit_);
        // A unit that is to stay in travel mode on the beach ends here with false, before DeTruck
        // could take it out of that mode.
        if (!counter || engine_.TravelOnBeach(*counter, x_, y_))
            return false;
        return engine_.DeTruck(position, x_, y_, path, allowDigIn);
    }

private:
    void Log(const char* word) const {
        if (qx::_loglevel >= 4)
            LOG_AT(LOG_AI, false, INFO, 0, function_, "%s: Turn [%d] Side [%s] [%s] Index [%d] At [%d,%d] %s",
                   function_, engine_.turn, SideName(engine_.side), unit_.name.c_str(), unit_.id, x_, y_,
                   word);
    }

    AIMove& engine_;
    const char* function_;
    const UnitItem& unit_;
    // Lookups go to this starting hex alone. Once the unit has left it, PositionOf gives 0 and
    // later roles do nothing.
    int x_;
    int y_;
};

bool IsAntiTank(const UnitItem& unit) {
    return unit.type == TypeAT || unit.type == TypeHAA;
}

bool IsAttackHelicopter(const UnitItem& unit) {
    // Both tests are needed: the mobility alone would let in helicopters of other types, and the
    // type alone would let in units that do not fly.
    return unit.mobility == MobilityHEL && unit.type == TypeGM;
}

} // namespace

bool AIMove::ATMovement(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::ATMovement");
    // In a fortification, or with a danger value of 0 to 2, the unit does not look for a new
    // firing position. It can still change its modes, but the last argument keeps it from starting
    // to dig in.
    if (HexFlag(x, y, HexAnyFortification) || danger(x, y) < 3)
        return DeTruck(position, x, y, path, false);
    const HexPair to = FindATPosition(x, y);
    int units[1] = {position};
    return to.x != -1 && Deploy(x, y, to.x, to.y, units, 1, path, false);
}

// Makes up to three tries, from the most to the least purposeful: pull back to the given hex, seek
// cover because the hex is spotted, then seek cover because it is exposed. The position is looked
// up again between tries, since a failed one may have changed the stack.
bool AIMove::ArtMovement(int position, int x, int y, int tx, int ty, HexPositions& path, int limit) {
    TRACE_OP(3, "AIMove::ArtMovement");
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    const UnitItem* unit = counter->unit;
    const int here = danger(x, y);
    int units[1] = {position};
    // Pulled back to a safer destination.
    if (OnMap(tx, ty) && here <= limit && here < danger(tx, ty) &&
        Deploy(x, y, tx, ty, units, 1, path, false))
        return true;
    position = PositionOf(*this, x, y, unit);
    if (!position)
        return false;
    if (SpottedState(x, y) != 0 && SeekCover(position, x, y, path))
        return true;
    position = PositionOf(*this, x, y, unit);
    if (!position || !IsExposed(x, y))
        return false;
    if (qx::_loglevel >= 3)
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::ArtMovement",
               "%s: Turn [%d] Side [%s] Artillery Unit In Danger At [%d,%d]", "AIMove::ArtMovement", turn,
               SideName(side), x, y);
    return SeekCover(position, x, y, path);
}

// Half the soft range is used when it exceeds the contact range; otherwise the contact range,
// capped by the full soft range. With a contact range of 6, a soft range of 20 gives 10, 8 gives 6
// and 4 gives 4.
int AIMove::ArtSafety(const UnitItem& unit) const {
    TRACE_OP(4, "AIMove::ArtSafety");
    const int contact = aiData.ContactRange[side == 1 ? 1 : 0];
    const int half = unit.softRange / 2;
    return half > contact ? half : std::min(unit.softRange, contact);
}

bool AIMove::AttackSupporting(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::AttackSupporting");
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    const UnitItem& unit = *counter->unit;
    const HexPair to = Destination(*this);
    int units[1] = {position};
    // An exit hex as destination comes before the roles, so a unit that can head off the map does
    // so instead of stopping for bridge, mine or ditch work.
    if (to.x != -1 && IsExitHexOf(to.x, to.y, side) && Deploy(x, y, to.x, to.y, units, 1, path, false))
        return true;
    // Whether the unit can clear mines as it stands when that role comes to be tried.
    auto canClear = [&] {
        // The counter is looked up when this runs, not captured, because the roles tried earlier
        // may have changed the stack or the counter's state.
        const Counter* now = CounterOf(*this, x, y, &unit);
        return now && CanClear(*now);
    };
    const int safety = HQSafety(unit);
    // The buffer lives in this method because Try logs the returned word after the action has
    // finished. Its 40 characters hold the text with even the longest int, which needs 29 with the
    // terminator.
    char hqWord[40];
    std::snprintf(hqWord, sizeof hqWord, "HQ Move Safety [%d]", safety);
    SupportRoles roles(*this, "AIMove::AttackSupporting", unit, x, y);
    // The chain stops at the first role that acts, so the order is a priority. A unit of type
    // TypeENG with the bridge flag tries bridge work first, then ditches, then mine clearing, and
    // takes on a later task only when the ones before it came to nothing.
    if (roles.Try((unit.flags & UnitBridgeEngineer) != 0, "Bridge Engineer",
                  [&](int k) { return BridgeEngineerMove(k, x, y, path) ? "Bridge Ops" : nullptr; }) ||
        roles.Try(unit.type == TypeREC, "Recon Unit",
                  [&](int k) { return SupportToDest(k, x, y, path) ? "Recon Move" : nullptr; }) ||
        roles.Try(unit.type == TypeHQ, "HQ Unit",
                  [&](int k) {
                      return HQMovement(k, x, y, to.x, to.y, path, safety) ? static_cast<const char*>(hqWord)
                                                                           : nullptr;
                  }) ||
        roles.Try(unit.type == TypeENG, "Engineer Unit",
                  [&](int k) { return DitchOps(k, x, y, path) ? "Ditch Ops" : nullptr; }) ||
        roles.Try(canClear(), "Can Mine Clear",
                  [&](int k) -> const char* {
                      if (MineClearMove(k, x, y, path))
                          return "Mine Clearing";
                      // The failed mine move may have shifted the stack, and k would then name the
                      // wrong counter for the rail work.
                      k = PositionOf(*this, x, y, &unit);
                      return k && RailDamageMove(k, x, y, path) ? "Rail Damage Ops" : nullptr;
                  }) ||
        roles.Try(IsAntiTank(unit), "AT Unit",
                  [&](int k) -> const char* {
                      int atUnits[1] = {k};
                      // A unit with a range of 1 or less is not sent to the order's destination
                      // here; it goes straight on to ATMovement, which searches for a position
                      // itself.
                      if (unit.MaxRange() > 1 && to.x != -1 &&
                          Deploy(x, y, to.x, to.y, atUnits, 1, path, false))
                          return "AT Deployment";
                      k = PositionOf(*this, x, y, &unit);
                      return k && ATMovement(k, x, y, path) ? "AT Movement" : nullptr;
                  }) ||
        roles.Try(IsAttackHelicopter(unit), "Helicopter Unit",
                  [&](int k) { return HelicopterMove(k, x, y, path) ? "Helicopter Movement" : nullptr; }))
        return true;
    return roles.Finish(path, false);
}

bool AIMove::BridgeEngineerMove(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::BridgeEngineerMove");
    const Order* order = CurrentOrder();
    const Counter* counter = ListedCounter(x, y, position);
    // Bridging needs an active order and a river crossing in the unit's present hex. Without them
    // the method does not even try to move, and the caller's next role gets its turn.
    if (!counter || !order || !(order->flags & OrderActive) || !HexHasRiverCrossing(x, y))
        return false;
    const UnitItem* unit = counter->unit;
    const HexPair to = Destination(*this);
    int units[1] = {position};
    // Moving on towards the destination comes first. Bridge work starts here only when the unit is
    // already at the destination, has none, or could not set out.
    if (to.x != -1 && !SameHex(to, x, y) && Deploy(x, y, to.x, to.y, units, 1, path, false))
        return true;
    position = PositionOf(*this, x, y, unit);
    counter = ListedCounter(x, y, position);
    // Either flag in BridgeWorkFlags is enough to hold back a new attempt, so work already plotted
    // or a bridge already carried by the counter is left alone.
    return counter && !(counter->flags & BridgeWorkFlags) && EngineerBridge(position, x, y, path);
}

bool AIMove::DamageDitch(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::DamageDitch");
    const DirectionSet ditches = tankDitches(x, y);
    const DirectionSet damaged = bridgeDamage(x, y);
    RandomHolder choice;
    int direction = DirectionSet::None;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        // Choose stands last so that it is asked only about directions with a neighbour and an
        // undamaged ditch; a direction that fails the tests uses up no draw. The last direction it
        // accepts is the one taken.
        if (Adjacent(d, x, y, nx, ny) && ditches.Contains(d) && !damaged.Contains(d) && choice.Choose())
            direction = d;
    }
    if (direction == DirectionSet::None)
        return false;
    int units[1] = {position};
    bool deceived = false;
    // On success the path becomes the unit's own hex alone, since nothing has moved, and
    // bridgeDirection records the hexside that was worked on.
    if (DamageI(x, y, units, 1, direction, deceived)) {
        ListFreeAll(path);
        ListAppend(path, HexPair{x, y});
        bridgeDirection = direction;
        DamageMessage(units, 1, x, y);
        return true;
    }
    // A failure through deception is still an attempt made, so it is reported and returned as an
    // action. A plain failure returns false and leaves the path untouched for the next role.
    if (!deceived)
        return false;
    ListFreeAll(path);
    ListAppend(path, HexPair{x, y});
    ActionMessage("Damage attempt failed due to Deception", units, 1, x, y);
    return true;
}

// Unlike BridgeEngineerMove, this asks for a river crossing at the destination rather than
// underfoot, and it does not need an active order.
bool AIMove::DefendBridgeMove(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::DefendBridgeMove");
    const HexPair to = Destination(*this);
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter || to.x == -1 || !HexHasRiverCrossing(to.x, to.y))
        return false;
    if (!SameHex(to, x, y)) {
        int units[1] = {position};
        // The unit sets out only for a crossing that its own side holds and whose spotted state is
        // not 1. Once there, it takes the branch below and works on the bridge instead.
        return OccupyingSide(to.x, to.y) == side && SpottedState(to.x, to.y) != 1 &&
               Deploy(x, y, to.x, to.y, units, 1, path, false);
    }
    return !(counter->flags & BridgeWorkFlags) && EngineerBridge(position, x, y, path);
}

// Follows the same scheme as AttackSupporting with other priorities: no early move to an exit hex,
// ditch work only in an attack posture, no mine-clearing move, and artillery as a role of its own.
// Units left over may dig in, which attacking ones may not.
bool AIMove::DefendSupporting(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::DefendSupporting");
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    const UnitItem& unit = *counter->unit;
    const HexPair to = Destination(*this);
    auto canClear = [&] {
        const Counter* now = CounterOf(*this, x, y, &unit);
        return now && CanClear(*now);
    };
    SupportRoles roles(*this, "AIMove::DefendSupporting", unit, x, y);
    if (roles.Try((unit.flags & UnitBridgeEngineer) != 0, "Bridge Engineer",
                  [&](int k) -> const char* {
                      // Holding the bridge at the destination is tried first. The general engineer
                      // move follows only if that fails, with the position looked up again.
                      if (DefendBridgeMove(k, x, y, path))
                          return "Bridge Ops";
                      k = PositionOf(*this, x, y, &unit);
                      return k && BridgeEngineerMove(k, x, y, path) ? "Bridge Ops" : nullptr;
                  }) ||
        roles.Try(unit.type == TypeREC, "Recon Unit",
                  [&](int k) { return SupportToDest(k, x, y, path) ? "" : nullptr; }) ||
        roles.Try(unit.type == TypeHQ, "HQ Unit",
                  [&](int k) {
                      return HQMovement(k, x, y, to.x, to.y, path, HQSafety(unit)) ? "HQ Move" : nullptr;
                  }) ||
        roles.Try(unit.type == TypeENG && attackPosture, "Engineer Unit",
                  [&](int k) { return DitchOps(k, x, y, path) ? "Ditch Ops" : nullptr; }) ||
        roles.Try(canClear(), "Can Mine Clear",
                  [&](int k) { return RailDamageMove(k, x, y, path) ? "Rail Damage Ops" : nullptr; }) ||
        roles.Try(IsAntiTank(unit), "AT Unit",
                  [&](int k) { return ATMovement(k, x, y, path) ? "AT Movement" : nullptr; }) ||
        roles.Try(IsAttackHelicopter(unit), "Helicopter Unit",
                  [&](int k) { return HelicopterMove(k, x, y, path) ? "Helicopter Movement" : nullptr; }) ||
        roles.Try(unit.type == TypeART || unit.type == TypeHART || unit.type == TypeSG, "Artillery Unit",
                  [&](int k) {
                      // ArtSafety becomes the limit in ArtMovement: pulling back is considered
                      // only while the danger value here is no higher than it.
                      return ArtMovement(k, x, y, to.x, to.y, path, ArtSafety(unit)) ? "Artillery Movement"
                                                                                     : nullptr;
                  }))
        return true;
    return roles.Finish(path, true);
}

bool AIMove::DitchOps(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::DitchOps");
    const HexPair to = Destination(*this);
    // The destination itself must have a tank ditch. Standing there, the unit damages one;
    // elsewhere it travels only if its own side holds that hex.
    if (to.x == -1 || tankDitches(to.x, to.y).IsEmpty())
        return false;
    if (SameHex(to, x, y))
        return DamageDitch(position, x, y, path);
    int units[1] = {position};
    return OccupyingSide(to.x, to.y) == side && Deploy(x, y, to.x, to.y, units, 1, path, false);
}

HexPair AIMove::FindATPosition(int x, int y) const {
    TRACE_OP(3, "AIMove::FindATPosition");
    const Order* order = CurrentOrder();
    HexPair found;
    if (!order || order->box.IsEmpty())
        return found;
    // Starting at 9 with a strict comparison limits the search to 8 hexes. Ties keep the first hex
    // found, the one with the lower column and then the lower row.
    int best = 9;
    for (int hx = std::max(0, order->box.xmin); hx <= std::min(width - 1, order->box.xmax); ++hx) {
        for (int hy = std::max(0, order->box.ymin); hy <= std::min(height - 1, order->box.ymax); ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            // The distance test comes first, so the search for soft enemies is made only around
            // hexes that would improve the result.
            if (distance < best && NearSoftEnemy(hx, hy, x, y, order->organisation)) {
                best = distance;
                found = HexPair{hx, hy};
            }
        }
    }
    return found;
}

// Looks for the nearest other hex within 8 that has usable line units and a member of the order's
// organisation, and no mines. The output is written only when one is found, so callers must check
// the result before reading it.
bool AIMove::FindClosestUnit(int x, int y, HexPair& out) const {
    TRACE_OP(3, "AIMove::FindClosestUnit");
    const Order* order = CurrentOrder();
    if (!order || !order->organisation)
        return false;
    const Item* organisation = order->organisation;
    auto holdsMember = [&](int hx, int hy) {
        for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
            if (organisation->IsUnderCommand(node->value.unit))
                return true;
        }
        return false;
    };
    int best = width + height;
    bool found = false;
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, 8, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            // The walk through the stack comes last, after the cheaper tests have ruled a hex out.
            // A hex as far away as the best one so far is skipped: after a find at 5, only 4 or
            // less replaces it.
            if ((hx == x && hy == y) || distance > 8 || distance >= best || HexFlag(hx, hy, HexAnyMines) ||
                !UsableLineUnits(hx, hy, true) || !holdsMember(hx, hy))
                continue;
            best = distance;
            out = HexPair{hx, hy};
            found = true;
        }
    }
    return found;
}

HexPair AIMove::FindSoftTarget(int x, int y) const {
    TRACE_OP(3, "AIMove::FindSoftTarget");
    const int enemy = OtherSide(side);
    HexPair found;
    // One more than the window's radius, so a target exactly 24 hexes away still counts and one at
    // 25 does not.
    int best = 25;
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, 24, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            if (distance < best && OccupyingSide(hx, hy) == enemy && HasTruckUnit(hx, hy)) {
                best = distance;
                found = HexPair{hx, hy};
            }
        }
    }
    return found;
}

// Follows naval steps from hex to hex until the danger value falls below the limit, no step is
// left, or 100 rounds have passed. With a limit of 4 and values 7, 6, 5, 3 along the way, it stops
// at the 3.
bool AIMove::FindStandoffHex(int limit, int x, int y, HexPair& out) const {
    TRACE_OP(3, "AIMove::FindStandoffHex");
    HexPair current{x, y};
    for (int steps = 0; steps < 100; ++steps) {
        out = current;
        if (danger(current.x, current.y) < limit)
            break;
        // The second kind of step is asked for only when the first finds none. The cap on rounds
        // ends the walk even if the steps lead in a circle.
        HexPair next = NavalStep(current.x, current.y, false);
        if (next.x == -1)
            next = NavalStep(current.x, current.y, true);
        if (next.x == -1)
            break;
        current = next;
    }
    // The output is written in either case, but it is a real gain only if its value is below the
    // starting one. A start already under the limit therefore gives false.
    return danger(out.x, out.y) < danger(x, y);
}

// One pass over the map notes the own supply hexes and the own hexes short of supply, so that each
// candidate is checked against the few supply hexes instead of a window of the map around it (a hex
// nearer than r lies within r columns and rows, so the window adds nothing).
bool AIMove::FindSupplyTarget(int x, int y, HexPair& out) const {
    TRACE_OP(3, "AIMove::FindSupplyTarget");
    std::vector<HexPair> supplies;
    std::vector<HexPair> lacking;
    for (int hx = 0; hx < width; ++hx) {
        for (int hy = 0; hy < height; ++hy) {
            if (OccupyingSide(hx, hy) != side)
                continue;
            // The two tests are independent, so one hex can enter both lists. Such a hex has a
            // supply at distance 0 and is passed over below, unless it is the starting hex itself.
            if (HexHasSupplyUnit(hx, hy))
                supplies.push_back(HexPair{hx, hy});
            if (HexHasLowSupply(hx, hy))
                lacking.push_back(HexPair{hx, hy});
        }
    }
    for (const HexPair target : lacking) {
        // Takes the first hex in column and row order to which no own supply is nearer than the
        // asking hex, not the closest one. At a distance of 6, another supply 4 away rules the
        // target out; one also 6 away does not.
        if (!SupplyNearer(supplies, target.x, target.y, HexDistance(x, y, target.x, target.y))) {
            out = target;
            return true;
        }
    }
    return false;
}

bool AIMove::FindUnloadHex(int limit, const int* units, int count, int tx, int ty, int x, int y,
                           HexPair& out) {
    TRACE_OP(3, "AIMove::FindUnloadHex");
    std::vector<PathHex> reachable;
    ReachableHexes(x, y, units, count, reachable);
    // The search starts from the present distance, so a hex must bring the units strictly closer
    // to the target to be chosen. If none does, the output stays as it was.
    int best = HexDistance(x, y, tx, ty);
    bool found = false;
    for (const PathHex& hex : reachable) {
        // This ends the whole search, not just this hex: entries after the first one below the
        // limit are not looked at. The result thus depends on the order in which ReachableHexes
        // lists them.
        if (danger(hex.x, hex.y) < limit)
            break;
        const int distance = HexDistance(hex.x, hex.y, tx, ty);
        if (distance < best) {
            best = distance;
            out = HexPair{hex.x, hex.y};
            found = true;
        }
    }
    return found;
}

bool AIMove::HQMovement(int position, int x, int y, int /*tx*/, int /*ty*/, HexPositions& path, int safety) {
    TRACE_OP(3, "AIMove::HQMovement");
    const Order* order = CurrentOrder();
    const Counter* counter = ListedCounter(x, y, position);
    if (!order || !counter)
        return false;
    const UnitItem* unit = counter->unit;
    const int slot = side == 1 ? 1 : 0;
    const int here = danger(x, y);
    auto log = [&](const char* what) {
        if (qx::_loglevel >= 4)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::HQMovement",
                   "%s: Turn [%d] Side [%s] HQ At [%d,%d] Danger [%d] Safety [%d] %s", "AIMove::HQMovement",
                   turn, SideName(side), x, y, here, safety, what);
    };
    // An HQ that is unspotted and beyond contact range stays where it is; the later steps are for
    // one that has been spotted or is too near.
    if (SpottedState(x, y) == 0 && here > aiData.ContactRange[slot]) {
        log("Unspotted");
        return false;
    }
    auto seekCover = [&] {
        const int k = PositionOf(*this, x, y, unit);
        if (!k || !SeekCover(k, x, y, path))
            return false;
        log("Seek Cover");
        return true;
    };
    auto seekFriendly = [&] {
        const int k = PositionOf(*this, x, y, unit);
        // Joining friendly units is tried only by an HQ alone in its hex. One that already shares
        // a stack goes without this step.
        if (!k || StackCount(x, y) != 1 || !HQToOrgHex(k, x, y, path, true))
            return false;
        log("Seek Friendly");
        return true;
    };
    const bool large = order->organisation && order->organisation->echelon < EchelonD;
    // Echelons below EchelonD seek cover first and friends second; the others, and orders without
    // an organisation, do it the other way round. Whichever comes second runs only if the first
    // failed.
    if (large ? seekCover() || seekFriendly() : seekFriendly() || seekCover())
        return true;
    const int distance = aiData.FallbackDistance[slot];
    int units[1] = {PositionOf(*this, x, y, unit)};
    // Falling back is the last resort, for a danger value below the fallback distance: with a
    // distance of 5, an HQ at 4 falls back and one at 5 stays.
    if (here >= distance || !units[0] || !Fallback(x, y, units, 1, distance, path))
        return false;
    char what[40];
    std::snprintf(what, sizeof what, "Fallback Dist [%d] Fallback", distance);
    log(what);
    return true;
}

// The larger of half the soft range and the contact range. With a contact range of 6, soft ranges
// of 20 and 4 give 10 and 6; ArtSafety would give 4 for the second, as it caps the result by the
// unit's range.
int AIMove::HQSafety(const UnitItem& unit) const {
    TRACE_OP(4, "AIMove::HQSafety");
    return std::max(unit.softRange / 2, aiData.ContactRange[side == 1 ? 1 : 0]);
}

bool AIMove::HasATUnit(int x, int y) const {
    TRACE_OP(4, "AIMove::HasATUnit");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        // Narrower than IsAntiTank: a unit of type TypeHAA does not count here.
        if (node->value.unit->type == TypeAT)
            return true;
    }
    return false;
}

bool AIMove::HasTruckUnit(int x, int y) const {
    TRACE_OP(4, "AIMove::HasTruckUnit");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if (node->value.unit->mobility == MobilityTRK)
            return true;
    }
    return false;
}

bool AIMove::HelicopterMove(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::HelicopterMove");
    const HexPair to = FindSoftTarget(x, y);
    int units[1] = {position};
    // The target hex is held by the enemy, so it gives the move its direction. Deploy refuses to
    // set out when the very first step would enter such a hex.
    return to.x != -1 && Deploy(x, y, to.x, to.y, units, 1, path, false);
}

bool AIMove::LeaveBeach(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::LeaveBeach");
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter || HexTerrain(x, y) != TerrainBeach || danger(x, y) <= 1)
        return false;
    // A mine-clearing unit stays on a beach that still has mines or obstacles, even when other
    // units would be told to leave.
    if ((counter->unit->flags & UnitMineClear) && HexFlag(x, y, HexMinesOrObstacles))
        return false;
    const HexPair to = Destination(*this);
    int units[1] = {position};
    return to.x != -1 && Deploy(x, y, to.x, to.y, units, 1, path, false);
}

bool AIMove::MineClearMove(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::MineClearMove");
    // A unit already standing on mines or obstacles is not drawn away to another field.
    if (HexFlag(x, y, HexMinesOrObstacles))
        return false;
    const HexPair chosen = ChooseInWindow(x, y, 5, [this](int hx, int hy) { return NeedsClearing(hx, hy); });
    int units[1] = {position};
    return chosen.x != -1 && Deploy(x, y, chosen.x, chosen.y, units, 1, path, false);
}

// True when no own supply hex lies strictly nearer to the target than the given hex, the same rule
// that FindSupplyTarget applies. A hex at equal distance does not count against it, and a range of
// 0 gives true.
bool AIMove::NearestSupply(int x, int y, int tx, int ty) const {
    TRACE_OP(4, "AIMove::NearestSupply");
    const int range = HexDistance(x, y, tx, ty);
    int xmin, xmax, ymin, ymax;
    ClampWindow(tx, ty, range, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            if (HexDistance(hx, hy, tx, ty) < range && OccupyingSide(hx, hy) == side &&
                HexHasSupplyUnit(hx, hy))
                return false;
        }
    }
    return true;
}
