// The analysis grids of the side to move and the ground tests that read them.
#include "AI.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

namespace {

// Leaving or entering a water hex: only straight along an intact road bridge, or over a pontoon.
bool WaterStepOpen(const AI& ai, int landX, int landY, int waterX, int waterY, int direction) {
    // The damage flag is read on the water hex and closes only the road; a pontoon opens the step
    // by itself.
    return ai.PontoonCrossing(landX, landY, waterX, waterY) ||
           (ai.RoadThrough(waterX, waterY, direction) && !ai.HexFlag(waterX, waterY, HexBridgeDamaged));
}

} // namespace

// Sizes the five result grids to the map and gives them their start values through ClearGradient.
// The ground grid is not among them: NoteGround sizes it at each rebuild.
void AI::AllocateAll() {
    TRACE_OP(1, "AI::AllocateAll");
    danger.Allocate(width, height);
    frontline.Allocate(width, height);
    frontlineSource.Allocate(width, height);
    gradient.Allocate(width, height);
    nearestSide.Allocate(width, height);
    ClearGradient();
}

// Both loop conditions test the flag, so the first contaminated hex ends the whole search.
void AI::AssessWMD() {
    TRACE_OP(2, "AI::AssessWMD");
    contaminationPresent = false;
    for (int x = 0; x < width && !contaminationPresent; ++x) {
        for (int y = 0; y < height && !contaminationPresent; ++y)
            contaminationPresent = HexFlag(x, y, HexAnyContamination);
    }
}

// Reads the ground of both hexes from the map as it is now, so it does not depend on NoteGround;
// the danger flood passes the noted ground to DangerStepOpen instead.
bool AI::CanPassDanger(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "AI::CanPassDanger");
    return DangerStepOpen(x1, y1, x2, y2, GroundClass(x1, y1), GroundClass(x2, y2));
}

// The floods tell an untouched hex by these values: Unreached in danger and gradient, 0.0 in
// frontlineSource. A value left from an earlier rebuild would pass for a visited hex and stop the
// spread there.
void AI::ClearGradient() {
    TRACE_OP(2, "AI::ClearGradient");
    danger.Fill(Unreached);
    frontline.Fill(0.0);
    frontlineSource.Fill(0.0);
    gradient.Fill(Unreached);
    nearestSide.Fill(-1);
}

int AI::ClosestSide(int x, int y) const {
    TRACE_OP(4, "AI::ClosestSide");
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, 5, xmin, xmax, ymin, ymax);
    // Starting at 6 lets in only occupants up to 5 hexes away, even if a corner of the window lies
    // further off. The strict comparison below keeps the first of equally near hexes, so the lower
    // x wins, then the lower y.
    int nearest = 6;
    int found = -1;
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int occupant = OccupyingSide(hx, hy);
            if (occupant == -1)
                continue;
            const int distance = HexDistance(x, y, hx, hy);
            if (distance < nearest) {
                nearest = distance;
                found = occupant;
            }
        }
    }
    return found;
}

// The direction runs from the first hex to the second and serves both water tests, with the land
// and water roles swapped. When both hexes are water, both tests must pass. Only the hex being
// entered is tested for GroundBlocked, so a step out of a blocked hex can be open while the step
// back is not.
bool AI::DangerStepOpen(int x1, int y1, int x2, int y2, unsigned char ground1, unsigned char ground2) const {
    const DirectionSet d(x1, y1, x2, y2);
    if ((ground2 & GroundWater) && !WaterStepOpen(*this, x1, y1, x2, y2, d))
        return false;
    if ((ground1 & GroundWater) && !WaterStepOpen(*this, x2, y2, x1, y1, d))
        return false;
    return !(ground2 & GroundBlocked);
}

// Each grid is swapped with a fresh temporary, which dies at the end of its statement and takes
// the old storage with it.
void AI::FreeAll() {
    TRACE_OP(1, "AI::FreeAll");
    HexGrid<int>().Swap(danger);
    HexGrid<double>().Swap(frontline);
    HexGrid<double>().Swap(frontlineSource);
    HexGrid<int>().Swap(gradient);
    HexGrid<int>().Swap(nearestSide);
    HexGrid<unsigned char>().Swap(ground_);
}

// Water and blocked are separate bits, so a water hex flagged impassable carries both; 0 is ground
// without either hindrance.
unsigned char AI::GroundClass(int x, int y) const {
    const int terrain = HexTerrain(x, y);
    const bool blocked = terrain == TerrainImpassable || HexFlag(x, y, HexImpassable);
    return static_cast<unsigned char>((terrain == TerrainWater ? GroundWater : 0) |
                                      (blocked ? GroundBlocked : 0));
}

bool AI::HasPlottedUnit(int x, int y) const {
    TRACE_OP(4, "AI::HasPlottedUnit");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if (node->value.flags & CounterPlotted)
            return true;
    }
    return false;
}

// Tells whether (c, d) comes at or after (a, b) in the octant's order. In octants 0 to 3 the
// second coordinate leads and the first breaks ties; in 4 to 7 it is the other way round. Equal
// pairs pass in every octant. With (a, b) = (3, 4) in octant 0, (5, 4) and (0, 5) pass but (2, 4)
// fails.
bool AI::InOctant(int a, int b, int c, int d, int octant) {
    TRACE_OP(4, "AI::InOctant");
    switch (octant) {
    case 0:
        return d > b || (d == b && c >= a);
    case 1:
        return d > b || (d == b && c <= a);
    case 2:
        return d < b || (d == b && c >= a);
    case 3:
        return d < b || (d == b && c <= a);
    case 4:
        return c > a || (c == a && d >= b);
    case 5:
        return c < a || (c == a && d >= b);
    case 6:
        return c > a || (c == a && d <= b);
    case 7:
        return c < a || (c == a && d <= b);
    default:
        return true;
    }
}

// An edge is a reached, passable hex with at least one passable neighbour that the front has not
// reached. Neighbours off the map or not passable do not make an edge. Ground is read from the map
// at each call.
bool AI::IsFrontEdge(int x, int y) const {
    TRACE_OP(4, "AI::IsFrontEdge");
    if (!IsReached(x, y) || NotPassable(x, y))
        return false;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (Adjacent(d, x, y, nx, ny) && !NotPassable(nx, ny) && !IsReached(nx, ny))
            return true;
    }
    return false;
}

// IsFrontEdge over the ground noted for the rebuild.
bool AI::IsNotedFrontEdge(int x, int y) const {
    constexpr unsigned char NotPassableGround = GroundWater | GroundBlocked;
    // The frontline flood must be finished before this is asked: a hex it has yet to reach still
    // holds 0.0 and would look like ground beyond the front.
    if (frontline(x, y) == 0.0 || (ground_(x, y) & NotPassableGround))
        return false;
    for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
        int nx, ny;
        if (NeighbourHex(d, x, y, nx, ny, width, height) && !(ground_(nx, ny) & NotPassableGround) &&
            frontline(nx, ny) == 0.0)
            return true;
    }
    return false;
}

bool AI::IsPoorGround(int x, int y) const {
    TRACE_OP(4, "AI::IsPoorGround");
    const int terrain = HexTerrain(x, y);
    return HexFlag(x, y, HexImpassable) || terrain == TerrainWater || terrain == TerrainMarsh ||
           terrain == TerrainSwamp || terrain == TerrainImpassable;
}

// A front that its own units reach from well behind: the spread has more than doubled the distance
// from the enemy of the hex it started from.
bool AI::IsPressedFront(int x, int y) const {
    TRACE_OP(4, "AI::IsPressedFront");
    const double source = frontlineSource(x, y);
    // The test for a zero source comes before the division and guards it. With a source of 4.0, a
    // frontline value of 9.0 gives 2.25 and passes, while 8.0 gives exactly 2.0 and does not.
    return danger(x, y) <= aiData.FrontRange[MoverSlot()] && IsFrontEdge(x, y) && source != 0.0 &&
           frontline(x, y) / source > 2.0;
}

bool AI::IsReached(int x, int y) const {
    TRACE_OP(4, "AI::IsReached");
    return frontline(x, y) != 0.0;
}

bool AI::IsSecondBoxUnit(const Counter& counter) {
    TRACE_OP(4, "AI::IsSecondBoxUnit");
    if (!counter.unit || (counter.flags & CounterBroken))
        return false;
    switch (counter.unit->type) {
    case TypeINF:
    case TypeARM:
    case TypeREC:
    case TypeHVY:
    case TypeMG:
    case TypePAR:
    case TypeCOM:
        return true;
    default:
        return false;
    }
}

void AI::MakeDanger() {
    TRACE_OP(2, "AI::MakeDanger");
    PrimeDangerQueue();
    WorkDangerQueue();
}

// Both floods use the one queue, so the first must run dry before the second is primed. The
// gradient starts from the edges of the finished frontline.
void AI::MakeFrontline() {
    TRACE_OP(2, "AI::MakeFrontline");
    PrimeFrontlineQueue();
    WorkFrontlineQueue();
    PrimeGradientQueue();
    WorkGradientQueue();
}

void AI::MakeGradient() {
    TRACE_OP(1, "AI::MakeGradient");
    // The size of danger stands for all the grids that AllocateAll sizes together.
    if (danger.Width() != width || danger.Height() != height)
        AllocateAll();
    ClearGradient();
    // The order matters from here: the danger flood reads the noted ground, and the frontline
    // takes both its starting values and its limits from the finished danger grid.
    NoteGround();
    MakeDanger();
    MakeFrontline();
    MakeSideMarks();
    AssessWMD();
    // The side to move decides which stacks seed which flood, so the grids hold for this side
    // only.
    gridSide = side;
}

void AI::MakeSideMarks() {
    TRACE_OP(2, "AI::MakeSideMarks");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Hexes without a link mark are not searched and keep the -1 from ClearGradient.
            if (linkMarks(x, y))
                nearestSide(x, y) = ClosestSide(x, y);
        }
    }
}

// Either bit counts, so water is not passable here even where a bridge or pontoon would carry a
// step across it.
bool AI::NotPassable(int x, int y) const {
    TRACE_OP(4, "AI::NotPassable");
    return GroundClass(x, y) != 0;
}

// The floods meet a hex again from each of its neighbours; noting the ground once spares them the
// repeated terrain and flag lookups.
void AI::NoteGround() {
    TRACE_OP(2, "AI::NoteGround");
    ground_.Allocate(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            ground_(x, y) = GroundClass(x, y);
    }
}

// The known enemy stacks that can still fight, and while the enemy is not fogged the hexes where
// its reinforcements are due.
void AI::PrimeDangerQueue() {
    TRACE_OP(2, "AI::PrimeDangerQueue");
    ResetQueue();
    const int enemy = OtherSide(side);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) == enemy && ForcesInHex(x, y) && !AllBroken(x, y)) {
                danger(x, y) = 0;
                Enqueue(x, y);
            }
        }
    }
    if (IsAIFogOfWar(enemy))
        return;
    for (const ListNode<Scheduled>* node = scheduled.head; node; node = node->next) {
        const HexPair entry = node->value.arrival;
        // OnMap has to come before the grid is read, as an arrival hex may lie off the map. The
        // test on danger skips a hex that is already a seed, through an enemy stack or an earlier
        // group due there, so it is not queued twice.
        if (node->value.Side() == enemy && OnMap(entry.x, entry.y) && danger(entry.x, entry.y) != 0) {
            danger(entry.x, entry.y) = 0;
            Enqueue(entry.x, entry.y);
        }
    }
}

void AI::PrimeFrontlineQueue() {
    TRACE_OP(2, "AI::PrimeFrontlineQueue");
    ResetQueue();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) == side) {
                // A seed starts with its frontline value equal to its source, which makes the
                // first step of the spread the shortest.
                frontline(x, y) = frontlineSource(x, y) = danger(x, y);
                Enqueue(x, y);
            }
        }
    }
}

// Without any edge the queue stays empty and the whole gradient remains Unreached.
void AI::PrimeGradientQueue() {
    TRACE_OP(2, "AI::PrimeGradientQueue");
    ResetQueue();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (IsNotedFrontEdge(x, y)) {
                gradient(x, y) = 0;
                Enqueue(x, y);
            }
        }
    }
}

void AI::ResetQueue() {
    queue_.clear();
    // Room for one entry per hex is enough, since hexes are marked in their grid as they are
    // queued.
    queue_.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    queueHead_ = 0;
}

bool AI::Surrounded(int x, int y) const {
    TRACE_OP(4, "AI::Surrounded");
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, 2, xmin, xmax, ymin, ymax);
    const int contact = aiData.ContactRange[MoverSlot()];
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            // Only the ring at exactly 2 hexes counts, and one hex of it at or above the contact
            // range breaks the encirclement. With a contact range of 3, a ring of 1s and 2s is
            // closed; a single 3 opens it.
            if (HexDistance(x, y, hx, hy) == 2 && danger(hx, hy) >= contact)
                return false;
        }
    }
    return true;
}

bool AI::UsableLineUnits(int x, int y, bool ownOnly) const {
    TRACE_OP(4, "AI::UsableLineUnits");
    if (ownOnly && OccupyingSide(x, y) != side)
        return false;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& counter = node->value;
        if (!counter.unit || (counter.flags & CounterBroken))
            continue;
        // The types listed do not count as line units. Any other type does, so a newly added type
        // is usable here unless it joins the list.
        switch (counter.unit->type) {
        case TypeHQ:
        case TypeART:
        case TypeHART:
        case TypeAA:
        case TypeHAA:
        case TypeMOR:
        case TypeSG:
        case TypePRT:
            break;
        default:
            return true;
        }
    }
    return false;
}

// A river the side still has to bridge, with higher ground toward the enemy across it.
bool AI::WantsBridge(int x, int y) const {
    TRACE_OP(4, "AI::WantsBridge");
    if (!HexHasRiverCrossing(x, y) || HexHasLaidBridge(x, y))
        return false;
    // A plotted unit settles the answer without a look at danger across the river.
    if (HasPlottedUnit(x, y))
        return true;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (Adjacent(d, x, y, nx, ny) && RiverCrossing(x, y, nx, ny) && danger(nx, ny) > danger(x, y))
            return true;
    }
    return false;
}

void AI::WorkDangerQueue() {
    TRACE_OP(2, "AI::WorkDangerQueue");
    while (!QueueEmpty()) {
        const HexPair h = Dequeue();
        const int next = danger(h.x, h.y) + 1;
        const unsigned char ground = ground_(h.x, h.y);
        for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
            int nx, ny;
            // All seeds start at 0 and each step adds 1, so the first arrival comes by a shortest
            // open way and the hex needs no second visit: neighbours of a seed get 1, the next
            // hexes 2.
            if (NeighbourHex(d, h.x, h.y, nx, ny, width, height) && danger(nx, ny) == Unreached &&
                DangerStepOpen(h.x, h.y, nx, ny, ground, ground_(nx, ny))) {
                danger(nx, ny) = next;
                Enqueue(nx, ny);
            }
        }
    }
}

void AI::WorkFrontlineQueue() {
    TRACE_OP(2, "AI::WorkFrontlineQueue");
    while (!QueueEmpty()) {
        const HexPair h = Dequeue();
        const double reach = frontline(h.x, h.y);
        // Own units standing where the enemy is due carry no front behind them.
        if (reach == 0.0)
            continue;
        const double source = frontlineSource(h.x, h.y);
        // A step costs 0.5 at the seed and nears 1 as the reach outgrows the source. From a source
        // of 4 the values run 4, 4.5, then about 5.06.
        const double spread = reach + 1.0 - 0.5 * source / reach;
        for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
            int nx, ny;
            // The first spread to arrive claims a hex for good. The danger limit drives the spread
            // away from the enemy: from a seed at 4, a neighbour with danger 4 is refused, being
            // below 4.5, and one with 5 is taken.
            if (NeighbourHex(d, h.x, h.y, nx, ny, width, height) && frontlineSource(nx, ny) == 0.0 &&
                danger(nx, ny) >= spread) {
                frontline(nx, ny) = spread;
                frontlineSource(nx, ny) = source;
                Enqueue(nx, ny);
            }
        }
    }
}

void AI::WorkGradientQueue() {
    TRACE_OP(2, "AI::WorkGradientQueue");
    while (!QueueEmpty()) {
        const HexPair h = Dequeue();
        const int g = gradient(h.x, h.y);
        for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
            int nx, ny;
            if (NeighbourHex(d, h.x, h.y, nx, ny, width, height) && gradient(nx, ny) == Unreached) {
                // The sign follows the hex being entered: from an edge at 0 the count runs 1, 2
                // into reached hexes and -1, -2 beyond the front. Ground is not tested, so the
                // count also crosses water and blocked hexes.
                gradient(nx, ny) = frontline(nx, ny) != 0.0 ? g + 1 : g - 1;
                Enqueue(nx, ny);
            }
        }
    }
}
