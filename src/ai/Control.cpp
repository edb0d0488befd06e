/*
 * Keeps, for each side, whether the computer plays it, its fog of war and its orders, on top of
 * the battle state in the base classes. The danger grid depends on the side, so it is brought up
 * to date for the side to move before orders are worked out from it. AddOrder builds a single
 * order and draws its front line by walking the danger contour. Write and Read share one layout:
 * the base state, two lines of flags, then the orders of side 0 and side 1.
 */
#include "Control.h"

#include "CompoundItem.h"
#include "CountingStreamBuffer.h"
#include "FileText.h"
#include "Item.h"
#include "LeftOut.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

namespace {

// Half the length of the line an organisation forms, by echelon.
constexpr int FrontHalfLength[EchelonCount] = {60, 30, 15, 7, 3, 2, 1, 0, 5, 3, 3, 3};

bool IsNoHex(const HexPair& hex) {
    return hex.x == -1 && hex.y == -1;
}

// An order of the computer's that a saved battle names but cannot keep, in plain words.
void NoteOrderLeftOut(int number, int forSide, int line, const Item* organisation, int id) {
    TRACE_OP(4, "NoteOrderLeftOut");
    const std::string named =
        organisation ? filetext::ToUtf8(organisation->name.c_str()) + " (" + std::to_string(id) + ")"
                     : std::to_string(id);
    // The tests run in the same order as in ReadOrders, so the reason given matches the one
    // logged; OrderSide is not reached for a null organisation.
    const std::string why = !organisation ? "the order of battle has no organisation " + named
                            : AI::OrderSide(organisation) != forSide ? named + " belongs to the other side"
                                                                     : named + " has an order already";
    qx::NoteLeftOut("The computer's order " + std::to_string(number) + " of side " + std::to_string(forSide) +
                    " at line " + std::to_string(line) + " was left out: " + why + ".");
}

} // namespace

Control::Control() {
    TRACE_OP(1, "Control::Control");
}

Control::~Control() {
    TRACE_OP(1, "Control::~Control");
}

// Builds an order from where the organisation's units stand now and hands it to AIMove. An
// organisation the order of battle does not know under its id, or a destination off the map, is
// logged and ignored; (-1, -1) passes as no destination.
void Control::AddOrder(Item* organisation, int x, int y, bool replace) {
    TRACE_OP(2, "Control::AddOrder");
    if (!organisation || ob.FindItem(organisation->id) != organisation) {
        LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "Control::AddOrder",
               "%s: order for an unknown organisation %d", "Control::AddOrder",
               organisation ? organisation->id : -1);
        return;
    }
    if (!OnMap(x, y) && !IsNoHex(HexPair{x, y})) {
        LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "Control::AddOrder",
               "%s: destination %d,%d of organisation %d is off the map", "Control::AddOrder", x, y,
               organisation->id);
        return;
    }
    const int orgSide = OrderSide(organisation);
    // The front line below reads the danger grid, which has to be the one for the organisation's
    // side. A side without orders gets a fresh build too, because Read leaves the grids alone when
    // the side to move has neither A/I nor orders.
    if (orgSide != side || !orders[orgSide].head)
        RebuildGridsFor(orgSide);
    BoundingBox box;
    Counter hq;
    HexPair hqAt;
    // Only an HQ directly under the organisation counts; one belonging to a lower formation widens
    // the box but is not taken as hq.
    auto take = [&](const Counter& counter, int cx, int cy) {
        if (!InOrgOfSide(organisation, counter))
            return;
        box.Extend(cx, cy);
        if (counter.unit->type == TypeHQ && counter.unit->parent == organisation) {
            hq = counter;
            hqAt = {cx, cy};
        }
    };
    for (int hx = 0; hx < width; ++hx) {
        for (int hy = 0; hy < height; ++hy) {
            for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next)
                take(node->value, hx, hy);
        }
    }
    // Units yet to arrive are placed at their arrival hex, so that a formation still off the map
    // gets a box as well.
    for (const ListNode<Reinforce>* group = reinforcements[orgSide].head; group; group = group->next) {
        for (const ListNode<Counter>* node = group->value.counters.head; node; node = node->next)
            take(node->value, group->value.arrival.x, group->value.arrival.y);
    }
    Order order(organisation, x, y, box.xmin, box.xmax, box.ymin, box.ymax, hq, hqAt.x, hqAt.y, 0);
    if (order.HasDestination()) {
        RandomHolder random;
        SetFrontLine(order, random);
    }
    AIMove::AddNewOrder(order, replace);
    // Puts back the grids of the side to move, which the rebuild above replaced.
    if (orgSide != side)
        RebuildGridsFor(side);
}

void Control::Clear() {
    TRACE_OP(1, "Control::Clear");
    AIMove::Clear();
    for (int each = 0; each < 2; ++each) {
        aiOn[each] = 0;
        fogOfWar[each] = false;
        ListFreeAll(orders[each]);
    }
    ForgetPendingState();
}

// Starts at a random side and goes clockwise.
DirectionSet Control::ContourDirection(int x, int y, DirectionSet exclude, RandomHolder& random) const {
    TRACE_OP(4, "Control::ContourDirection");
    // The remainder below wraps the six sides: a start of 4 gives 4, 5, 0, 1, 2, 3.
    const int start = static_cast<int>(6 * random.Next());
    const bool none = exclude == DirectionSet::None;
    DirectionSet order[6];
    for (int index = 0; index < 6; ++index)
        order[index] = DirectionSet::FromIndex((start + index) % 6);
    // The first choice keeps clear of the excluded side and both its neighbours, so that the walk
    // does not bend sharply back. With side 0 excluded, 1 and 5 are barred too and 2, 3 and 4
    // remain.
    for (DirectionSet s : order) {
        if ((none || (s != exclude && s != exclude.Clockwise() && s != exclude.CounterClockwise())) &&
            ContourStep(x, y, s, false))
            return s;
    }
    // Around a river on the side away from the enemy.
    const int here = danger(x, y);
    for (DirectionSet s : order) {
        int nx = 0;
        int ny = 0;
        if (s == exclude || !Adjacent(s, x, y, nx, ny) || !HasRiverHexside(x, y, nx, ny) ||
            danger(nx, ny) != here)
            continue;
        // The hex across the river lies at the same distance but cannot be entered, so the sides
        // next to it are tried for a step that leads farther from the enemy.
        for (DirectionSet around : {s.Clockwise(), s.CounterClockwise()}) {
            if (ContourStep(x, y, around, true))
                return around;
        }
    }
    // Last resort: a sharp turn along the contour, with only the excluded side itself still
    // barred.
    for (DirectionSet s : order) {
        if (s != exclude && ContourStep(x, y, s, false))
            return s;
    }
    return DirectionSet::None;
}

// A step along the contour: on the map, over no river, onto passable ground, at the same distance
// from the enemy (farther: at a greater one).
bool Control::ContourStep(int x, int y, DirectionSet direction, bool farther) const {
    TRACE_OP(4, "Control::ContourStep");
    int nx = 0;
    int ny = 0;
    if (!Adjacent(direction, x, y, nx, ny) || HasRiverHexside(x, y, nx, ny))
        return false;
    const int terrain = HexTerrain(nx, ny);
    if (terrain == TerrainWater || terrain == TerrainImpassable || HexFlag(nx, ny, HexImpassable))
        return false;
    const int here = danger(x, y);
    const int there = danger(nx, ny);
    return farther ? there > here : there == here;
}

// Run by Clear, New and Read, so that no proposal, posture or demolition chosen in one battle
// carries over into the next.
void Control::ForgetPendingState() {
    TRACE_OP(1, "Control::ForgetPendingState");
    ForgetAssaultProposal();
    ForgetAirProposal();
    ForgetFireProposal();
    attackPosture = false;
    attackPostureOf[0] = attackPostureOf[1] = false;
    ResetMoveState();
    qx::_demolition = {-1, -1};
}

// Counts the organisations that are not single units, passing over ids with no item. ReadOrders
// takes it as the most orders a side can have.
int Control::FormationCount() const {
    TRACE_OP(1, "Control::FormationCount");
    int count = 0;
    for (int id = 0; id < ob.idCount; ++id) {
        const Item* item = ob.FindItem(id);
        count += item && !item->IsUnit() ? 1 : 0;
    }
    return count;
}

HexPair Control::FrontEnd(HexPair from, DirectionSet direction, int steps, RandomHolder& random) const {
    TRACE_OP(2, "Control::FrontEnd");
    HexPair at = from;
    // The first step follows the given direction; after each one the side just come from is passed
    // on as the one to avoid. The walk ends early at the map edge or where no contour goes on, and
    // with direction None it stays at from.
    for (int step = 0; step < steps && direction != DirectionSet::None; ++step) {
        HexPair next;
        if (!Adjacent(direction, at.x, at.y, next.x, next.y))
            break;
        at = next;
        direction = ContourDirection(at.x, at.y, direction.Opposite(), random);
    }
    return at;
}

bool Control::New(std::istream& in, const int aiOnIn[2], const bool fogIn[2], CharString& report,
                  int optionalRules) {
    TRACE_OP(2, "Control::New");
    for (int each = 0; each < 2; ++each) {
        aiOn[each] = aiOnIn[each];
        fogOfWar[each] = fogIn[each];
        ListFreeAll(orders[each]);
    }
    ForgetPendingState();
    // Minus one stands for no side, so that grids and boxes of an earlier battle are not taken as
    // current: NewPhase compares gridSide with the side to move.
    gridSide = boxesBuiltFor = -1;
    if (!AIMove::New(in, report, optionalRules)) {
        Clear();
        return false;
    }
    RebuildGridsFor(side);
    if (aiOn[side]) {
        DetermineOrders();
        SetPreOrders(side);
    }
    return true;
}

// Grids and boxes follow the side to move: after a change of side in phased play the enemy's
// would be read.
CharString Control::NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                             List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                             List<int>& recoveredAir) {
    TRACE_OP(2, "Control::NewPhase");
    const CharString report =
        AIMove::NewPhase(reportHexes, reinforced, released, supplied, withdrawn, restoredHQs, recoveredAir);
    attackPosture = attackPostureOf[side == 1 ? 1 : 0];
    // A movement phase rebuilds the grids even for the same side, since units may have moved since
    // the last build. Other phases rebuild only when the grids belong to another side.
    if (phase == MovementPhase) {
        RebuildGridsFor(side);
        if (aiOn[side]) {
            RedoBoxes();
            DetermineOrders();
        } else if (orders[side].head) {
            RedoBoxes();
        }
    } else if (gridSide != side) {
        RebuildGridsFor(side);
        RedoBoxes();
    }
    if (aiOn[side])
        SetPreOrders(side);
    return report;
}

bool Control::Read(std::istream& in) {
    TRACE_OP(1, "Control::Read");
    for (int each = 0; each < 2; ++each) {
        aiOn[each] = 0;
        fogOfWar[each] = false;
        qx::_isai[each] = false;
        ListFreeAll(orders[each]);
    }
    ForgetPendingState();
    gridSide = boxesBuiltFor = -1;
    if (!AIMove::Read(in))
        return false;
    bool read = true;
    for (int each = 0; each < 2 && read; ++each) {
        int on = 0;
        int fog = 0;
        if (!(in >> on >> fog))
            read = false;
        else if (on != 0 && on != 1)
            read = RejectData();
        aiOn[each] = on;
        fogOfWar[each] = fog != 0;
        qx::_isai[each] = on == 1;
    }
    read = read && ReadOrders(in, 0) && ReadOrders(in, 1);
    // A failure in the flags or the orders leaves an empty battle rather than a half-read one,
    // with the error flag set.
    if (!read) {
        qx::_data_error = true;
        ClearAll();
        Clear();
        return false;
    }
    if (aiOn[side] || orders[side].head) {
        RebuildGridsFor(side);
        InitMove();
    }
    return true;
}

// An order that names no organisation of this battle, repeats one or names the other side's is
// dropped; anything off the map, inverted or unknown fails the read.
bool Control::ReadOrders(std::istream& in, int forSide) {
    TRACE_OP(1, "Control::ReadOrders");
    int count = 0;
    if (!(in >> count))
        return false;
    // A formation keeps at most one order, so a list longer than the number of formations is
    // refused before the loop starts.
    if (count < 0 || count > FormationCount())
        return RejectData();
    auto onMapOrNone = [this](const HexPair& hex) { return IsNoHex(hex) || OnMap(hex.x, hex.y); };
    for (int each = 0; each < count; ++each) {
        int id = -1;
        Order order;
        if (!(in >> id) || !order.Read(in, ob, formatVersion))
            return qx::_data_error ? false : RejectData();
        const BoundingBox& box = order.box;
        const bool boxOK = box.IsEmpty() || (OnMap(box.xmin, box.ymin) && OnMap(box.xmax, box.ymax) &&
                                             box.xmin <= box.xmax && box.ymin <= box.ymax);
        if (!onMapOrNone(order.destination) || !onMapOrNone(order.hqAt) || !onMapOrNone(order.front0) ||
            !onMapOrNone(order.front1) || !boxOK || order.octant < 0 || order.octant > 7 ||
            (order.flags & ~static_cast<uint32_t>(OrderFlagsKnown)))
            return RejectData();
        Item* organisation = ob.FindItem(id);
        const char* drop = !organisation                                   ? "an unknown organisation"
                           : OrderSide(organisation) != forSide            ? "the other side's organisation"
                           : OrderSet::Find(organisation, orders[forSide]) ? "a repeated organisation"
                                                                           : nullptr;
        // The whole order has been read by now, so skipping it leaves the stream at the start of
        // the next one.
        if (drop) {
            LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "Control::ReadOrders",
                   "%s: order %d of side %d at or before line %d names %s (%d): dropped",
                   "Control::ReadOrders", each + 1, forSide, StreamLine(in), drop, id);
            NoteOrderLeftOut(each + 1, forSide, StreamLine(in), organisation, id);
            continue;
        }
        order.organisation = organisation;
        // A destination rules out holding: the hold flag is cleared rather than the order refused.
        if (order.HasDestination())
            order.flags &= ~static_cast<uint32_t>(XHoldOrder);
        ListAppend(orders[forSide], order);
    }
    return true;
}

// The grids are built for the side to move; an order for the other side needs them built for it.
void Control::RebuildGridsFor(int forSide) {
    TRACE_OP(1, "Control::RebuildGridsFor");
    // MakeGradient works for whatever side holds, so side is swapped for the call and put back
    // straight after.
    const int mover = side;
    side = forSide;
    MakeGradient();
    side = mover;
}

void Control::RedoBoxes() {
    TRACE_OP(1, "Control::RedoBoxes");
    RedoAIBoxes();
    boxesBuiltFor = side;
}

void Control::SetAI(int forSide, bool fog) {
    TRACE_OP(2, "Control::SetAI");
    aiOn[forSide] = 1;
    fogOfWar[forSide] = fog;
    // For the side not on move only the flags change; its orders are worked out when NewPhase
    // opens its movement phase.
    if (forSide != side)
        return;
    RebuildGridsFor(side);
    DetermineOrders();
    SetPreOrders(side);
}

void Control::SetAIWithFog(int forSide) {
    TRACE_OP(1, "Control::SetAIWithFog");
    SetAI(forSide, true);
}

void Control::SetFogOfWar(int forSide, bool value) {
    TRACE_OP(1, "Control::SetFogOfWar");
    fogOfWar[forSide] = value;
}

// The two ends of the line walk the contour through the destination, one each way; on an enemy's
// hex the line is the destination alone.
void Control::SetFrontLine(Order& order, RandomHolder& random) const {
    TRACE_OP(2, "Control::SetFrontLine");
    const HexPair at = order.destination;
    const int steps = FrontHalfLength[order.organisation->echelon];
    DirectionSet first = DirectionSet::None;
    DirectionSet second = DirectionSet::None;
    // A danger of 0 marks the enemy's hex. Elsewhere second is chosen with first excluded, which
    // sends the two ends apart; a half length of 7 gives at most 7 + 1 + 7 = 15 hexes.
    if (danger(at.x, at.y) != 0) {
        first = ContourDirection(at.x, at.y, DirectionSet::None, random);
        second = ContourDirection(at.x, at.y, first, random);
    }
    order.SetFront(FrontEnd(at, first, steps, random), FrontEnd(at, second, steps, random));
}

CharString Control::StatusText() const {
    TRACE_OP(4, "Control::StatusText");
    const CharString text = Scenario::StatusText();
    return aiOn[side] ? text + " A/I Control" : text;
}

void Control::UnsetAI(int forSide) {
    TRACE_OP(1, "Control::UnsetAI");
    aiOn[forSide] = 0;
    fogOfWar[forSide] = false;
    // Orders left in the list would keep NewPhase redoing boxes for this side even with the
    // computer off.
    ListFreeAll(orders[forSide]);
    TurnOffAI(forSide);
}

bool Control::Write(std::ostream& out) const {
    TRACE_OP(2, "Control::Write");
    if (!Units::Write(out))
        return false;
    for (int each = 0; each < 2; ++each)
        out << aiOn[each] << ' ' << (fogOfWar[each] ? 1 : 0) << '\n';
    return WriteOrders(out, 0) && WriteOrders(out, 1);
}

bool Control::WriteOrders(std::ostream& out, int forSide) const {
    TRACE_OP(2, "Control::WriteOrders");
    out << ListCount(orders[forSide]) << '\n';
    for (const ListNode<Order>* node = orders[forSide].head; node; node = node->next) {
        node->value.Write(out);
        out << '\n';
    }
    return out.good();
}
