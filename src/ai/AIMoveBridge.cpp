// The A/I's scheduled bridge commands, engineers for bridges, partisans, objectives, the move-off from
// contaminated hexes and deception units.
#include "AIBridgeCommand.h"
#include "AIMove.h"
#include "CompoundItem.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A counter that builds or holds a bridge.
constexpr uint32_t BridgeWorkFlags = CounterPlotted | CounterHasBridge;
// An engineer marches to a command this many turns before it is due.
constexpr int BridgeLeadTurns = 10;
// Half-width of the window FindEngineer scans, counted in columns and rows, so a hex in a corner
// of the window is accepted whatever its HexDistance.
constexpr int EngineerSearchRange = 50;
// Gives AIClosestUnit and FindAmbushHex a window of at most 13 by 13 hexes, less at the map's
// edge.
constexpr int LocalSearchRange = 6;
// Start value for a nearest search. AIClosestUnit reports success by best having dropped below it,
// so real distances must stay under 1000.
constexpr int NoDistance = 1000;

bool AtHex(HexPair hex, int x, int y) {
    return hex.x == x && hex.y == y;
}

// Types that never go to take an objective: they would stand on it without holding it.
bool HoldsNoObjective(int type) {
    // A type missing from this list counts as able to hold an objective, so a new support type has
    // to be added here to keep AIClosestUnit from sending it.
    switch (type) {
    case TypeART:
    case TypeHART:
    case TypeROC:
    case TypeAA:
    case TypeHAA:
    case TypeMOR:
    case TypeDES:
    case TypeBAT:
    case TypeSUP:
    case TypeGM:
    case TypeSG:
        return true;
    default:
        return false;
    }
}

// The window within the range of (x, y), clamped to the map.
struct SearchWindow {
    // Both ends are inclusive, so loops over the window use <=. With x = 3, range 6 and width 40,
    // x0 is 0 and x1 is 9.
    SearchWindow(int x, int y, int range, int width, int height)
        : x0(std::max(0, x - range)), x1(std::min(width - 1, x + range)), y0(std::max(0, y - range)),
          y1(std::min(height - 1, y + range)) {}
    int x0, x1, y0, y1;
};

} // namespace

// Returns true when an action was carried out, which ends the current AIBridgeOps call; false lets
// it go on to the next command. On success units[0] holds the counter's place in its stack,
// counted from 1.
bool AIMove::AIBridgeBuild(const AIBridgeCommand& command, HexPositions& path, int* units, int& count) {
    TRACE_OP(3, "AIMove::AIBridgeBuild");
    const int x = command.x;
    const int y = command.y;
    const DirectionSet d = command.directions;
    // BridgeUnderWay does more than test: on a match it also marks the builder as assigned, so a
    // later command does not draw that engineer away from its work.
    if (BridgeUnderWay(x, y, d) || OccupyingSide(x, y) == OtherSide(side))
        return false;
    int nx, ny;
    // The same hexside can be bridged from the other bank, so the neighbour is checked with the
    // direction reversed. nx and ny are only read once Adjacent has succeeded.
    if (Adjacent(d, x, y, nx, ny) && BridgeUnderWay(nx, ny, d.Opposite()))
        return false;
    int position = 0;
    HexPair at;
    // The null organisation admits engineers of any formation of the side, and the final true
    // limits the search to units flagged UnitBridgeEngineer.
    if (!FindEngineer(nullptr, x, y, position, at, true))
        return false;
    Counter* engineer = ListedCounter(at.x, at.y, position);
    // The mark is set before the outcome is known, so later FindEngineer calls pass over this
    // counter even when the march or deployment below fails.
    engineer->workFlags |= XAIAssigned;
    units[0] = position;
    count = 1;
    if (!AtHex(at, x, y)) {
        // The danger at the engineer's present hex, not at the bridge site, picks the kind of
        // movement: March above 2, Deploy at 2 or below.
        if (danger(at.x, at.y) > 2) {
            HexPair target{x, y};
            return March(at.x, at.y, target, units, 1, path);
        }
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::AIBridgeBuild", "in %s(), %s Deploy from (%d, %d)",
                   "AIMove::AIBridgeBuild", engineer->unit->name.c_str(), at.x, at.y);
        return Deploy(at.x, at.y, x, y, units, 1, path, false);
    }
    // Leaving travel mode is an action of its own when the bridge cannot follow in this step.
    const bool modeChanged = (engineer->flags & CounterTravel) && DeTruck(position, x, y, path, false);
    // The counter is looked up again by position after DeTruck, and a null result is allowed for,
    // instead of relying on the earlier pointer.
    engineer = ListedCounter(x, y, position);
    // An engineer may arrive early but builds only when the command is due. For a command of turn
    // 15, marching can start on turn 5 and building on turn 15.
    if (engineer && turn >= command.turn && !(engineer->flags & BridgeWorkFlags) &&
        BridgeBuild(x, y, units, 1, d)) {
        // DeTruck was already handed the path, so the hex is added here only when no mode change
        // took place.
        if (!modeChanged)
            ListAppend(path, HexPair{x, y});
        BridgeMessage(units, 1, x, y);
        ReactionCheck(units, 1, x, y);
        return true;
    }
    // Without a bridge, leaving travel mode still counts as the action of this step; if that did
    // not happen either, nothing was done.
    return modeChanged;
}

// Works either from the command's own hex with DamageI or, where the neighbour across the hexside
// is an unwired road bridge, from that neighbour with BridgeBuild. The result has the same meaning
// as in AIBridgeBuild.
bool AIMove::AIBridgeDamage(const AIBridgeCommand& command, HexPositions& path, int* units, int& count) {
    TRACE_OP(3, "AIMove::AIBridgeDamage");
    const int x = command.x;
    const int y = command.y;
    const DirectionSet d = command.directions;
    if (bridgeDamage(x, y).Contains(d) || OccupyingSide(x, y) == OtherSide(side))
        return false;
    // Everything from the engineer search onwards uses this hex and not the command's, since the
    // job may shift to the neighbour below.
    HexPair work{x, y};
    bool roadBridge = false;
    int nx, ny;
    if (Adjacent(d, x, y, nx, ny)) {
        if (hexFlags(nx, ny) & HexBridgeDamaged)
            return false;
        if (IsRoadBridge(nx, ny) && !(hexFlags(nx, ny) & HexBridgeWired)) {
            work = HexPair{nx, ny};
            roadBridge = true;
        }
    }
    int position = 0;
    HexPair at;
    // With bridgeOnly false any free TypeENG unit will do, unlike for building, where the bridge
    // engineer flag is required.
    if (!FindEngineer(nullptr, work.x, work.y, position, at, false))
        return false;
    Counter* engineer = ListedCounter(at.x, at.y, position);
    engineer->workFlags |= XAIAssigned;
    units[0] = position;
    count = 1;
    if (!AtHex(at, work.x, work.y))
        return March(at.x, at.y, work, units, 1, path);
    // This branch does not look at command.turn, so it can run as soon as an engineer stands on
    // the hex, up to ten turns before the command is due. Only the DamageI attempt further down
    // waits for the turn.
    if (roadBridge) {
        // IsFreeEngineer accepts a plotted counter on a road bridge hex, so an engineer already
        // busy here can be the one found. It has been marked as assigned by now and is otherwise
        // left alone.
        if ((engineer->flags & CounterPlotted) || !BridgeBuild(work.x, work.y, units, 1, DirectionSet::None))
            return false;
        ListAppend(path, work);
        BridgeMessage(units, 1, work.x, work.y);
        return true;
    }
    // Leaving travel mode is an action of its own when no damage attempt follows in this step.
    const bool modeChanged =
        (engineer->flags & CounterTravel) && DeTruck(position, work.x, work.y, path, false);
    if (turn < command.turn)
        return modeChanged;
    // DamageI reports two kinds of failure: with foiled set the attempt was made and used up the
    // action, so the step still returns true; without it only a mode change can count.
    bool foiled = false;
    if (DamageI(work.x, work.y, units, 1, d, foiled)) {
        if (!modeChanged)
            ListAppend(path, work);
        bridgeDirection = d;
        DamageMessage(units, 1, work.x, work.y);
        return true;
    }
    if (foiled) {
        if (!modeChanged)
            ListAppend(path, work);
        ActionMessage("Damage attempt failed due to Deception", units, 1, work.x, work.y);
        return true;
    }
    return modeChanged;
}

// Carries out at most one command per call and is meant to be called repeatedly. The member
// bridgeCommand holds the index of the next command to try, and -1 means the list is done until
// something sets it to 0 or more again.
bool AIMove::AIBridgeOps(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::AIBridgeOps");
    if (side < 0 || !IsAIControlled(side) || phase != MovementPhase || bridgeCommand < 0)
        return false;
    const ListNode<AIBridgeCommand>* node = aiBridgeCommands.head;
    for (int skipped = 0; node && skipped < bridgeCommand; ++skipped)
        node = node->next;
    for (; node; node = node->next) {
        // The index moves on before the command is tried, so a command that acted is not tried
        // again by the next call. With three commands and a start at 0, success on the first
        // leaves 1; reaching the last leaves -1.
        bridgeCommand = node->next ? bridgeCommand + 1 : -1;
        const AIBridgeCommand& command = node->value;
        // The 1LL makes the subtraction 64-bit, so a very low command.turn cannot overflow. On
        // turn 5 a command for turn 15 just qualifies, because 15 - 10 = 5.
        if (command.side == side && turn >= 1LL * command.turn - BridgeLeadTurns && !Superseded(command) &&
            AIBridgeOrder(command, path, units, count))
            return true;
    }
    // Needed for an empty list or an index past its end, where the loop body does not run and
    // would leave the old index standing.
    bridgeCommand = -1;
    return false;
}

bool AIMove::AIBridgeOrder(const AIBridgeCommand& command, HexPositions& path, int* units, int& count) {
    TRACE_OP(3, "AIMove::AIBridgeOrder");
    switch (command.command) {
    case BridgeCommandCode::BridgeBuild:
        return AIBridgeBuild(command, path, units, count);
    case BridgeCommandCode::BridgeUnbuild:
        return AIBridgeRemove(command, path, units, count);
    case BridgeCommandCode::BridgeDamage:
        return AIBridgeDamage(command, path, units, count);
    default:
        return false;
    }
}

// Tries two things in order: once the command is due, take up a bridge laid from the command's
// hex; failing that, bring over a bridge counter that holds the same hexside from the far bank.
// The second part does not wait for the due turn.
bool AIMove::AIBridgeRemove(const AIBridgeCommand& command, HexPositions& path, int* units, int& count) {
    TRACE_OP(3, "AIMove::AIBridgeRemove");
    const int x = command.x;
    const int y = command.y;
    const DirectionSet d = command.directions;
    if (turn >= command.turn) {
        int position = 0;
        for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
            ++position;
            const Counter& counter = node->value;
            // The facing must equal the command's direction, as a stack may hold bridges on other
            // hexsides. A plotted counter is already occupied.
            if (!(counter.flags & CounterHasBridge) || counter.facing != d ||
                (counter.flags & CounterPlotted))
                continue;
            int taken[1] = {position};
            // BridgeBuild also serves for removal here, called with no direction on a counter that
            // already has its bridge. If it refuses, the walk goes on to the next counter in the
            // stack.
            if (BridgeBuild(x, y, taken, 1, DirectionSet::None)) {
                ListAppend(path, HexPair{x, y});
                units[0] = position;
                count = 1;
                BridgeMessage(units, 1, x, y);
                ReactionCheck(units, 1, x, y);
                return true;
            }
        }
    }
    int nx, ny;
    if (!Adjacent(d, x, y, nx, ny) || OccupyingSide(nx, ny) != side)
        return false;
    int position = 0;
    for (const ListNode<Counter>* node = stacks(nx, ny).head; node; node = node->next) {
        ++position;
        // Seen from the neighbour, the same hexside lies in the opposite direction. Only the first
        // match is tried, and the result of its March is final.
        if ((node->value.flags & CounterHasBridge) && node->value.facing == d.Opposite()) {
            units[0] = position;
            count = 1;
            HexPair target{x, y};
            return March(nx, ny, target, units, 1, path);
        }
    }
    return false;
}

// Finds a counter of the side to move within the local window. The outputs hex and position are
// written only on a find, so callers must check the result before using them.
bool AIMove::AIClosestUnit(int x, int y, int leastDanger, HexPair& hex, int& position) const {
    TRACE_OP(4, "AIMove::AIClosestUnit");
    int best = NoDistance;
    const SearchWindow window(x, y, LocalSearchRange, width, height);
    for (int hx = window.x0; hx <= window.x1; ++hx) {
        for (int hy = window.y0; hy <= window.y1; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            // Equal distance is let through, so on a tie the counter met last wins. Of two
            // suitable hexes at distance 2, the one scanned later is returned, and within one
            // stack the last suitable counter.
            if (OccupyingSide(hx, hy) != side || distance > best || danger(hx, hy) < leastDanger)
                continue;
            int j = 0;
            for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
                ++j;
                const Counter& counter = node->value;
                if (!counter.unit || HoldsNoObjective(counter.unit->type) || (counter.workFlags & XAIMoved))
                    continue;
                hex = HexPair{hx, hy};
                position = j;
                best = distance;
            }
        }
    }
    return best < NoDistance;
}

bool AIMove::AIDeception(HexPositions& path, HexPositions& hexList) {
    TRACE_OP(2, "AIMove::AIDeception");
    // deceptionPending stays set after a success, so the next call scans again from the first hex.
    // It is cleared only when a whole scan deploys nothing.
    if (side < 0 || !IsAIControlled(side) || pdata.deceptionRange[side == 1 ? 1 : 0] == 0 ||
        !deceptionPending)
        return false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (DeployDeceptionUnits(x, y, hexList) || RedeployDeception(x, y, hexList)) {
                ListAppend(path, HexPair{x, y});
                return true;
            }
        }
    }
    deceptionPending = false;
    return false;
}

// Moves one counter per call and restarts the scan each time. The XAIMoved mark keeps counters
// already handled from being picked again, which is what lets the repeated calls come to an end.
bool AIMove::AIMoveOffWMD(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::AIMoveOffWMD");
    if (side < 0 || !IsAIControlled(side) || !pending[PendingWMD])
        return false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!(hexFlags(x, y) & HexAnyContamination) || OccupyingSide(x, y) != side)
                continue;
            if (qx::_loglevel >= 2)
                LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::AIMoveOffWMD", "in %s(), (%d, %d)",
                       "AIMove::AIMoveOffWMD", x, y);
            // A contaminated hex with an objective is not vacated, whatever the objective's type.
            if (objectives(x, y).type != ObjectiveNone)
                continue;
            int k = 0;
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                ++k;
                Counter& counter = node->value;
                if ((counter.workFlags & XAIMoved) || HasActiveOrder(counter))
                    continue;
                // Marked before a target is sought, so a counter with nowhere to go, or whose
                // deployment fails, is not tried again on the next scan.
                counter.workFlags |= XAIMoved;
                const HexPair target = NearPassableHex(x, y);
                if (target.x == -1)
                    continue;
                if (qx::_loglevel >= 2)
                    LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::AIMoveOffWMD", "in %s(), (%d, %d) ---> (%d, %d)",
                           "AIMove::AIMoveOffWMD", x, y, target.x, target.y);
                units[0] = k;
                count = 1;
                // Returning at once also ends the walk over a stack that the deployment may have
                // changed, where k and node could no longer be relied on.
                if (Deploy(x, y, target.x, target.y, units, 1, path, false))
                    return true;
            }
        }
    }
    pending[PendingWMD] = false;
    return false;
}

// Same one-move-per-call pattern as AIMoveOffWMD, limited to TypePRT units without an active
// order. A partisan that stays put is marked too, so its hex is judged once and not on every call.
bool AIMove::AIMovePartisans(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::AIMovePartisans");
    if (side < 0 || !IsAIControlled(side) || !pending[PendingPartisans])
        return false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!HasPartisan(x, y, side))
                continue;
            int k = 0;
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                ++k;
                Counter& counter = node->value;
                if (!counter.unit || counter.unit->type != TypePRT || (counter.workFlags & XAIMoved) ||
                    HasActiveOrder(counter))
                    continue;
                counter.workFlags |= XAIMoved;
                // Exactly 1 keeps the partisan where it is, ahead of any look at the hex's value.
                if (danger(x, y) == 1) {
                    if (qx::_loglevel >= 2)
                        LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::AIMovePartisans",
                               "in %s(), (%d, %d) - In Contact", "AIMove::AIMovePartisans", x, y);
                    continue;
                }
                // A hex worth 5 or more is good enough to stay in, so the costlier FindAmbushHex
                // runs only for partisans on hexes worth 4 or less.
                if (PartisanHexValue(x, y) >= 5) {
                    if (qx::_loglevel >= 2)
                        LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::AIMovePartisans",
                               "in %s(), (%d, %d) - In Ambush", "AIMove::AIMovePartisans", x, y);
                    continue;
                }
                const HexPair target = FindAmbushHex(x, y, *counter.unit);
                if (target.x == -1)
                    continue;
                if (qx::_loglevel >= 2)
                    LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::AIMovePartisans",
                           "in %s(), (%d, %d) ---> (%d, %d)", "AIMove::AIMovePartisans", x, y, target.x,
                           target.y);
                units[0] = k;
                count = 1;
                if (Deploy(x, y, target.x, target.y, units, 1, path, false))
                    return true;
            }
        }
    }
    pending[PendingPartisans] = false;
    return false;
}

// Sends one counter per call to an empty objective not belonging to the side. Pending stays set
// until a full scan deploys nothing.
bool AIMove::AIOccupyObjective(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::AIOccupyObjective");
    if (side < 0 || !IsAIControlled(side) || !pending[PendingObjectives])
        return false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Objective& objective = objectives(x, y);
            if (objective.type == ObjectiveNone || SideOfNation(objective.nation) == side)
                continue;
            // The objective must be of one of two types, have no counters on it, have a danger
            // value above 2 and pass IsReached.
            if ((objective.type != ObjectiveNormal && objective.type != ObjectiveSurrender) ||
                StackCount(x, y) != 0 || danger(x, y) <= 2 || !IsReached(x, y))
                continue;
            if (qx::_loglevel >= 2)
                LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::AIOccupyObjective", "in %s(), Objective (%d, %d)",
                       "AIMove::AIOccupyObjective", x, y);
            HexPair from;
            int position = 0;
            // The objective's own danger value is the floor for the unit's present hex: with 4 at
            // the objective, a unit standing on a hex of 3 is passed over.
            if (!AIClosestUnit(x, y, danger(x, y), from, position)) {
                if (qx::_loglevel >= 2)
                    LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::AIOccupyObjective",
                           "in %s(), No friendly non-support units nearby", "AIMove::AIOccupyObjective");
                continue;
            }
            // The position comes straight from a successful AIClosestUnit, so it names a listed
            // counter. The mark stays if the deployment fails, and the next objective then gets
            // another unit.
            ListedCounter(from.x, from.y, position)->workFlags |= XAIMoved;
            units[0] = position;
            count = 1;
            if (Deploy(from.x, from.y, x, y, units, 1, path, false))
                return true;
        }
    }
    pending[PendingObjectives] = false;
    return false;
}

// Tests for a counter that is plotted or holds a bridge with exactly this facing. The mark it sets
// is why the method is not const.
bool AIMove::BridgeUnderWay(int x, int y, DirectionSet direction) {
    TRACE_OP(4, "AIMove::BridgeUnderWay");
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if ((node->value.flags & BridgeWorkFlags) && node->value.facing == direction) {
            node->value.workFlags |= XAIAssigned;
            return true;
        }
    }
    return false;
}

// Marks bridge holders as moved, so that the methods which skip XAIMoved leave them in place. It
// therefore only helps if it runs before them.
void AIMove::CheckBridges() {
    TRACE_OP(2, "AIMove::CheckBridges");
    if (!pending[PendingBridgeHolding])
        return;
    // Cleared at the start, unlike the other pending flags, because a single call covers the whole
    // map and has no early return.
    pending[PendingBridgeHolding] = false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                Counter& counter = node->value;
                // Holders with an active order, or on a hex with a danger value of 1 or less, are
                // left unmarked.
                if (!counter.unit || counter.Side() != side || !(counter.flags & CounterHasBridge) ||
                    HasActiveOrder(counter) || danger(x, y) <= 1)
                    continue;
                counter.workFlags |= XAIMoved;
                if (qx::_loglevel >= 2)
                    LOG_AT(LOG_AI, false, DEBUG, 0, "AIMove::CheckBridges", "in %s(), Hold Bridge %d %d (%d)",
                           "AIMove::CheckBridges", x, y, danger(x, y));
            }
        }
    }
}

// Nothing of the counter is read after the deployment: it takes the counter out of its list.
bool AIMove::DeployDeceptionTo(const Counter& counter, int x, int y, HexPositions& hexList, bool redeploy) {
    TRACE_OP(4, "AIMove::DeployDeceptionTo");
    // The second search, with 2 in place of 1, runs only when the first finds no target. An x of
    // -1 stands for no hex.
    HexPair target = DeceptionTarget(counter, x, y, redeploy, 1);
    if (target.x == -1)
        target = DeceptionTarget(counter, x, y, redeploy, 2);
    // DeployDeceptionCmd answers with text when it refuses, so an empty result means success.
    if (target.x == -1 || DeployDeceptionCmd(counter, x, y, target.x, target.y, redeploy).Length() != 0)
        return false;
    DeployDeceptionMessage(x, y);
    ListAppend(hexList, target);
    return true;
}

bool AIMove::DeployDeceptionUnits(int x, int y, HexPositions& hexList) {
    TRACE_OP(4, "AIMove::DeployDeceptionUnits");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const UnitItem* unit = node->value.unit;
        // When the deployment succeeds the method returns at once, because the node has left the
        // list and its next link must not be followed. After a refusal the walk goes on.
        if (unit && SideOfNation(unit->nation) == side && (unit->flags & UnitDeception) &&
            DeployDeceptionTo(node->value, x, y, hexList, false))
            return true;
    }
    return false;
}

// Picks a neighbour across a river for the engineer and starts the bridge from (x, y). The
// position is the engineer's place in that hex's stack, counted from 1.
bool AIMove::EngineerBridge(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::EngineerBridge");
    HexPair bridgeTo;
    // Each later pass gives up one wish: firm ground first, then a hex free of mines.
    for (int pass = 1; pass <= 3 && bridgeTo.x == -1; ++pass) {
        // The river crossing and the distance from friendly bridges are demanded in all three
        // passes. Poor ground is allowed from pass 2 and mines in pass 3, so a mined hex on firm
        // ground is chosen only if no unmined one qualifies.
        bridgeTo = ChooseNeighbour(x, y, [&](DirectionSet, int nx, int ny) {
            return RiverCrossing(x, y, nx, ny) && (pass > 1 || !IsPoorGround(nx, ny)) &&
                   (pass > 2 || !(hexFlags(nx, ny) & HexAnyMines)) && !NearFriendlyBridge(x, y, nx, ny);
        });
    }
    if (bridgeTo.x == -1)
        return false;
    int units[1] = {position};
    if (!BridgeBuild(x, y, units, 1, DirectionSet(x, y, bridgeTo.x, bridgeTo.y)))
        return false;
    ListAppend(path, HexPair{x, y});
    BridgeMessage(units, 1, x, y);
    ReactionCheck(units, 1, x, y);
    return true;
}

// Every hex of the window gets a value that is either its own hex value or -1 (no safe way there), so a
// way is sought only for the hexes that could still win, best first.
HexPair AIMove::FindAmbushHex(int x, int y, const UnitItem& unit) {
    TRACE_OP(4, "AIMove::FindAmbushHex");
    struct Candidate {
        HexPair hex;
        int value;
        int distance;
        bool needsWay;
    };
    std::vector<Candidate> candidates;
    const SearchWindow window(x, y, LocalSearchRange, width, height);
    for (int hx = window.x0; hx <= window.x1; ++hx) {
        for (int hy = window.y0; hy <= window.y1; ++hy) {
            // Occupied hexes, the partisan's own included, and hexes with a danger value of 1 or
            // less are worth -1.
            const int value =
                OccupyingSide(hx, hy) != -1 || danger(hx, hy) <= 1 ? -1 : PartisanHexValue(hx, hy);
            candidates.push_back(Candidate{HexPair{hx, hy}, value, HexDistance(x, y, hx, hy), value > 0});
        }
    }
    // These pointers refer into candidates, which must not grow from here on, or they would
    // dangle.
    std::vector<const Candidate*> ways;
    for (const Candidate& candidate : candidates) {
        if (candidate.needsWay)
            ways.push_back(&candidate);
    }
    // The scan's own preference: the greater value, then the nearer, then the first met.
    std::stable_sort(ways.begin(), ways.end(), [](const Candidate* a, const Candidate* b) {
        // Values 7 at distance 4, 7 at distance 2 and 3 at distance 1 are tried as 7 at 2, 7 at 4,
        // then 3 at 1. The stable sort keeps scan order for full ties.
        return a->value != b->value ? a->value > b->value : a->distance < b->distance;
    });
    for (const Candidate* candidate : ways) {
        // Since the list is sorted, the first hex with a way is the best one and the remaining
        // ways need not be worked out.
        if (PartisanTargetValue(x, y, candidate->hex.x, candidate->hex.y, unit) > 0)
            return candidate->hex;
    }
    HexPair best;
    int bestValue = -1;
    int bestDistance = NoDistance;
    for (const Candidate& candidate : candidates) {
        // Reaching this point means that no positive hex had a way, so they all drop to -1. A free
        // hex worth 0 then beats them, and among equals the nearest wins.
        const int value = candidate.needsWay ? -1 : candidate.value;
        if (value > bestValue || (value == bestValue && candidate.distance < bestDistance)) {
            best = candidate.hex;
            bestValue = value;
            bestDistance = candidate.distance;
        }
    }
    return best;
}

// A null organisation means no limit by formation. As with AIClosestUnit, position and hex are
// written only when an engineer is found.
bool AIMove::FindEngineer(const Item* organisation, int x, int y, int& position, HexPair& hex,
                          bool bridgeOnly) const {
    TRACE_OP(3, "AIMove::FindEngineer");
    int best = INT_MAX;
    const SearchWindow window(x, y, EngineerSearchRange, width, height);
    for (int hx = window.x0; hx <= window.x1; ++hx) {
        for (int hy = window.y0; hy <= window.y1; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            // Equal distance is skipped here, so the first hex scanned wins a tie. Within that hex
            // the walk does not stop: free engineers at places 2 and 5 give 5.
            if (distance >= best)
                continue;
            int g = 0;
            for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
                ++g;
                // The last argument tells whether the engineer would have to travel, which rules
                // out fixed counters unless they are already on the hex.
                if (!IsFreeEngineer(organisation, node->value, hx, hy, bridgeOnly, distance > 0))
                    continue;
                best = distance;
                hex = HexPair{hx, hy};
                position = g;
            }
        }
    }
    return best != INT_MAX;
}

bool AIMove::FindOrgEngineer(int x, int y, int& position, HexPair& hex) const {
    TRACE_OP(3, "AIMove::FindOrgEngineer");
    const Order* order = CurrentOrder();
    // Without a current order the organisation is null, and the search widens to the whole side.
    return FindEngineer(order ? order->organisation : nullptr, x, y, position, hex, true);
}

bool AIMove::HasActiveOrder(const Counter& counter) const {
    TRACE_OP(4, "AIMove::HasActiveOrder");
    const int owner = counter.Side();
    // The owner indexes orders below, so any other value has to be turned away first.
    if (owner != 0 && owner != 1)
        return false;
    for (const Item* item = counter.unit; item; item = item->parent) {
        // The search climbs from the unit through its parents, and the nearest item with an order
        // decides. An inactive order low down therefore hides an active one above it. A counter
        // without a unit yields false.
        if (const Order* order = OrderSet::Find(item, orders[owner]))
            return (order->flags & OrderActive) != 0;
    }
    return false;
}

bool AIMove::HexBridgeWork(int x, int y) const {
    TRACE_OP(4, "AIMove::HexBridgeWork");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& counter = node->value;
        if (counter.unit && (counter.unit->flags & UnitBridgeEngineer) && (counter.flags & BridgeWorkFlags))
            return true;
    }
    return false;
}

// Only the side to move's own engineers: the search window may reach across the front.
bool AIMove::IsFreeEngineer(const Item* organisation, const Counter& counter, int x, int y, bool bridgeOnly,
                            bool away) const {
    TRACE_OP(4, "AIMove::IsFreeEngineer");
    const UnitItem* unit = counter.unit;
    // The organisation test is skipped when it is null; otherwise the unit must be under its
    // command.
    if (!unit || counter.Side() != side || (organisation && !organisation->IsUnderCommand(unit)))
        return false;
    if ((bridgeOnly && !(unit->flags & UnitBridgeEngineer)) || unit->type != TypeENG)
        return false;
    // A plotted engineer normally has work already, but on a road bridge hex it still counts, and
    // AIBridgeDamage makes its own check for that case.
    if ((counter.workFlags & XAIAssigned) || ((counter.flags & CounterPlotted) && !IsRoadBridge(x, y)))
        return false;
    if ((counter.flags & CounterFixed) && away)
        return false;
    return !(counter.flags & (CounterHasBridge | CounterBroken));
}

// Bridge work of the side to move on one of the three hexsides of a hex that face the direction.
bool AIMove::NearFriendlyBridge(int x, int y, int nx, int ny) const {
    TRACE_OP(4, "AIMove::NearFriendlyBridge");
    const DirectionSet toward(x, y, nx, ny);
    // Without a direction between the two hexes there is no hexside to compare, so no bridge is
    // reported.
    if (toward == DirectionSet::None)
        return false;
    auto laidFrom = [this](int hx, int hy, DirectionSet facing) {
        if (OccupyingSide(hx, hy) != side)
            return false;
        for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
            if ((node->value.flags & BridgeWorkFlags) && node->value.facing == facing)
                return true;
        }
        return false;
    };
    auto onHexside = [&](int hx, int hy, DirectionSet d) {
        // A bridge over one hexside may be laid from either bank, so both hexes are asked, the far
        // one with the reversed direction.
        int ax, ay;
        return laidFrom(hx, hy, d) || (Adjacent(d, hx, hy, ax, ay) && laidFrom(ax, ay, d.Opposite()));
    };
    auto facing = [&](int hx, int hy, DirectionSet d) {
        return onHexside(hx, hy, d) || onHexside(hx, hy, d.Clockwise()) ||
               onHexside(hx, hy, d.CounterClockwise());
    };
    // Looking from both hexes covers the crossing itself and the hexsides next to it on each bank.
    return facing(x, y, toward) || facing(nx, ny, toward.Opposite());
}

// True when bridge work already stands at the order's destination, or when the order's box holds a
// bridge engineer of the organisation that is neither plotted nor holding a bridge.
bool AIMove::OrgBridgeTest() const {
    TRACE_OP(3, "AIMove::OrgBridgeTest");
    const Order* order = CurrentOrder();
    if (!order || !order->organisation)
        return false;
    const HexPair destination = order->destination;
    if (OnMap(destination.x, destination.y) && HexBridgeWork(destination.x, destination.y))
        return true;
    const BoundingBox& box = order->box;
    // Checked before the clamping below, which works on the box's limits as they are.
    if (box.IsEmpty())
        return false;
    for (int x = std::max(0, box.xmin); x <= std::min(width - 1, box.xmax); ++x) {
        for (int y = std::max(0, box.ymin); y <= std::min(height - 1, box.ymax); ++y) {
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                const Counter& counter = node->value;
                if (counter.unit && order->organisation->IsUnderCommand(counter.unit) &&
                    (counter.unit->flags & UnitBridgeEngineer) && !(counter.flags & BridgeWorkFlags))
                    return true;
            }
        }
    }
    return false;
}

bool AIMove::SameHexside(int qx, int qy, DirectionSet qDirection, int px, int py,
                         DirectionSet pDirection) const {
    TRACE_OP(4, "AIMove::SameHexside");
    int nx, ny;
    // Matches only two descriptions from opposite banks. The same hex with the same direction
    // gives false, because the neighbour reached is then not (px, py).
    return Adjacent(qDirection, qx, qy, nx, ny) && nx == px && ny == py &&
           pDirection == qDirection.Opposite();
}

bool AIMove::Superseded(const AIBridgeCommand& command) const {
    TRACE_OP(4, "AIMove::Superseded");
    const ListNode<AIBridgeCommand>* node = aiBridgeCommands.head;
    // Finds the command by address, so the argument must be a reference into aiBridgeCommands. A
    // copy would run off the end and count as not superseded.
    while (node && &node->value != &command)
        node = node->next;
    for (node = node ? node->next : nullptr; node; node = node->next) {
        const AIBridgeCommand& later = node->value;
        // A later entry takes over only once it is due itself. A command of turn 4 with a later
        // one of turn 9 still holds on turn 8 and is dropped from turn 9. The kind of command is
        // not compared.
        if (command.turn < later.turn && later.turn <= turn &&
            SameHexside(later.x, later.y, later.directions, command.x, command.y, command.directions))
            return true;
    }
    return false;
}
