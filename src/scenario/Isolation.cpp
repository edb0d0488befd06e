/*
 * Spreads the moving side's supply over the hex map and marks, clears and lists its isolated
 * units. A report refreshes the stored link data when the map or ground condition has changed,
 * marks passable hexes and sources, floods from the sources best value first, lets free engineers
 * extend the result, then settles each counter's flag. These steps share the marks, passable and
 * supply grids, so their order matters. The supply grid outlives the report and answers later
 * level queries.
 */
#include "Isolation.h"

#include "Logging.h"
#include "UnitItem.h"

#include <algorithm>
#include <bit>
#include <queue>

namespace {

constexpr uint32_t UnitNeverIsolated = 0x20000;

} // namespace

// supplyCounter_ is built on the pointer that supplyUnit_ owns, so the unit comes first and must
// live as long as the counter prices steps.
Isolation::Isolation() {
    TRACE_OP(1, "Isolation::Isolation");
    supplyUnit_ = std::make_unique<UnitItem>(-1, EchelonP, nullptr);
    supplyUnit_->type = TypeINF;
    supplyUnit_->mobility = MobilityMOT;
    supplyUnit_->speed = 10;
    supplyCounter_ = Counter(supplyUnit_.get());
    supplyCounter_.flags |= CounterTravel;
    FitGrids();
}

Isolation::~Isolation() {
    TRACE_OP(1, "Isolation::~Isolation");
}

bool Isolation::CanBeIsolated(const Counter& counter) {
    TRACE_OP(4, "Isolation::CanBeIsolated");
    const UnitItem& unit = *counter.unit;
    return unit.mobility != MobilityNAV && unit.type != TypePRT && unit.type != TypeCOM &&
           !(unit.flags & UnitNeverIsolated) && !IsFlyingHelicopter(counter);
}

// supply is cleared only when the map size differs, since IsolationLevel still reads the last
// report's values.
void Isolation::FitGrids() {
    if (supply.Width() != width || supply.Height() != height) {
        supply.Allocate(width, height);
        supply.Fill(0);
    }
    marks_.Allocate(width, height);
    passable_.Allocate(width, height);
}

// Without decay the best value wins: where passable ground links a source worth 10000 to one worth
// 5000, the waiting 5000 hex is raised to 10000.
void Isolation::Flood(const std::vector<HexPair>& start, bool decay, bool edges) {
    TRACE_OP(2, "Isolation::Flood");
    // A frontier hex's value only grows, as its neighbours take theirs; the queue holds every value
    // it had, and only its present one counts.
    HexGrid<int> frontier(width, height);
    // -1 means never offered; 0 means offered but worth nothing yet, which a later neighbour can
    // still raise.
    frontier.Fill(-1);
    if (decay)
        stepCosts_.assign(Cell(width, 0) * 6, -1);
    // The value above the cell x * height + y: one comparison orders the queue, higher cells first
    // among equal values. Values are never negative.
    std::priority_queue<uint64_t> best;
    const auto offer = [&](int x, int y, int value) {
        if (value > frontier(x, y)) {
            frontier(x, y) = value;
            // With a height of 40, hex (3, 5) is cell 125; dividing by the height gives back 3 and
            // 5.
            best.push(static_cast<uint64_t>(value) << 32 | static_cast<uint32_t>(x * height + y));
        }
    };
    for (const HexPair& hex : start) {
        if (frontier(hex.x, hex.y) < 0)
            offer(hex.x, hex.y, SupplyValueAt(hex.x, hex.y, decay, edges));
    }
    std::vector<HexPair> kept;
    for (;;) {
        kept.clear();
        int value = -1;
        while (!best.empty() && (value < 0 || static_cast<int>(best.top() >> 32) == value)) {
            const int v = static_cast<int>(best.top() >> 32);
            const int at = static_cast<int>(best.top() & 0xffffffffu);
            const int x = at / height;
            const int y = at % height;
            best.pop();
            // An entry is stale once the hex has its supply or was raised: queued at 5000 and then
            // at 9900, it is taken at 9900 and the 5000 entry is dropped here.
            if (supply(x, y) != 0 || frontier(x, y) != v)
                continue;
            value = v;
            kept.push_back(HexPair{x, y});
        }
        // -1 means the queue ran dry; 0 means only worthless hexes remain, and they stay
        // unreached.
        if (value <= 0)
            return;
        // The whole batch is written before any neighbour is valued, so SupplyValueAt sees all the
        // hexes of this value at once.
        for (const HexPair& hex : kept)
            supply(hex.x, hex.y) = value;
        for (const HexPair& hex : kept) {
            for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                int nx = 0;
                int ny = 0;
                if (!NeighbourHex(d, hex.x, hex.y, nx, ny, width, height) || supply(nx, ny) != 0)
                    continue;
                if (frontier(nx, ny) < 0) {
                    if (passable_(nx, ny) && LinkOK(hex.x, hex.y, d, nx, ny))
                        offer(nx, ny, SupplyValueAt(nx, ny, decay, edges));
                } else if (const int back = d < DirectionSet::Down ? d << 3 : d >> 3;
                           passable_(hex.x, hex.y) && LinkOK(nx, ny, back, hex.x, hex.y)) {
                    // The one new neighbour is all that can raise the value of a hex already waiting.
                    offer(nx, ny,
                          decay ? std::max(1, value - StepCostOnce(nx, ny, back, hex.x, hex.y)) : value);
                }
            }
        }
    }
}

// Reads the last report's grid: 9900 gives 99 and 40 gives 1, so thin supply is not mistaken for
// none. A grid that does not fit the map answers 0.
int Isolation::IsolationLevel(int x, int y) const {
    TRACE_OP(4, "Isolation::IsolationLevel");
    if (supply.Width() != width || supply.Height() != height)
        return 0;
    const int value = supply(x, y);
    return value == 0 ? 0 : value < 100 ? 1 : value / 100;
}

CharString Isolation::IsolationReport(HexPositions& hexList) {
    TRACE_OP(1, "Isolation::IsolationReport");
    HexList uniqueHexList(hexList);
    FitGrids();
    if (preparedRevision_ != revision || preparedCondition_ != condition ||
        prepared_.size() != Cell(width, 0))
        PrepareHexes();
    const int s = side;
    std::vector<HexPair> sources;
    const bool edges = MarkReport(sources);
    // Supply decays only from real sources; map-edge supply spreads undiminished whatever the
    // option says.
    const bool decay = !edges && (optionFlags & OptionVirtualSupplyTrucks) != 0;
    // The decaying flood prices steps for the supply counter, whose allowance nothing changes meanwhile.
    if (decay)
        HoldAllowance(&supplyCounter_);
    Flood(sources, decay, edges);
    if (decay)
        HoldAllowance(nullptr);
    // Runs after the flood and fills only hexes still at 0, so no flooded value is overwritten.
    // The full value is handed on, with no step cost and without asking LinkOK.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (supply(x, y) == 0 || !HasFreeEngineer(x, y, s))
                continue;
            for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                int nx = 0;
                int ny = 0;
                if (Adjacent(d, x, y, nx, ny) && OccupyingSide(nx, ny) == s && supply(nx, ny) == 0)
                    supply(nx, ny) = supply(x, y);
            }
        }
    }
    std::string lines;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The flood also crosses empty hexes; after this the grid is nonzero only where the
            // side stands.
            if (OccupyingSide(x, y) != s) {
                supply(x, y) = 0;
                continue;
            }
            // Tracks a change of flag, not the state: a unit still isolated from the last report
            // appears in the text again but does not add its hex to the list.
            changed_ = false;
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                Counter& counter = node->value;
                const bool was = (counter.flags & CounterIsolated) != 0;
                if (supply(x, y) != 0) {
                    counter.flags &= ~CounterIsolated;
                    changed_ = changed_ || was;
                } else if (CanBeIsolated(counter)) {
                    counter.flags |= CounterIsolated;
                    changed_ = changed_ || !was;
                    lines += "    ";
                    lines += counter.unit->name.c_str();
                    lines += AtHexText(x, y);
                    lines += "\n";
                }
            }
            if (changed_)
                uniqueHexList.AddUnique(x, y);
        }
    }
    if (lines.empty())
        return "";
    return CharString(("*** The following units are isolated ***\n" + lines).c_str());
}

bool Isolation::MarkReport(std::vector<HexPair>& sources) {
    TRACE_OP(2, "Isolation::MarkReport");
    const int s = side;
    const int enemy = OtherSide(s);
    marks_.Fill(0);
    const auto markAround = [this](int x, int y, unsigned char mark) {
        for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
            int nx = 0;
            int ny = 0;
            if (NeighbourHex(d, x, y, nx, ny, width, height))
                marks_(nx, ny) |= mark;
        }
    };
    // This pass must finish before the next one, since a hex is marked by neighbours on all sides,
    // some of them scanned after it.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) == enemy)
                markAround(x, y, NearEnemy);
            if (HexFlag(x, y, HexImpassable))
                markAround(x, y, NearFlaggedImpassable);
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            passable_(x, y) = SupplyPassableNear(x, y, s, (marks_(x, y) & NearEnemy) != 0) ? 1 : 0;
            supply(x, y) = 0;
            // A source is listed without asking whether it is passable. An impassable one still
            // holds its own value, but SupplyValueAt lets nothing out of it.
            if (supplySources(x, y).side == s)
                sources.push_back(HexPair{x, y});
        }
    }
    // One source of the side, even one worth 0, rules out map-edge supply.
    if (!sources.empty())
        return false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (passable_(x, y) &&
                (prepared_[Cell(x, y)].edgeTerrain || (marks_(x, y) & NearFlaggedImpassable)) &&
                IsMapEdgeHex(x, y)) {
                marks_(x, y) |= EdgeSource;
                sources.push_back(HexPair{x, y});
            }
        }
    }
    return true;
}

void Isolation::PrepareHexes() {
    TRACE_OP(1, "Isolation::PrepareHexes");
    std::vector<int> terrain(Cell(width, 0)); // under the condition, every cell
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            terrain[Cell(x, y)] = HexTerrain(x, y);
    }
    prepared_.assign(terrain.size(), PreparedHex{0, false});
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const bool land = Terrain(x, y) != TerrainWater && terrain[Cell(x, y)] != TerrainWater;
            const int watercourses = HexsideFeature(x, y, FeatureCanal) | HexsideFeature(x, y, FeatureRiver);
            PreparedHex& hex = prepared_[Cell(x, y)];
            for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                int nx = 0;
                int ny = 0;
                if (!NeighbourHex(d, x, y, nx, ny, width, height)) {
                    hex.edgeTerrain = true;
                    continue;
                }
                const int beyond = terrain[Cell(nx, ny)];
                hex.edgeTerrain = hex.edgeTerrain || beyond == TerrainImpassable;
                // A bit left out does not block the link; it only sends LinkOK to the full
                // SupplyLinkOK test, as across a river that may have a crossing.
                if (land && (watercourses & d) == 0 && beyond != TerrainWater && beyond != TerrainImpassable)
                    hex.plainLinks = static_cast<uint8_t>(hex.plainLinks | d);
            }
        }
    }
    preparedRevision_ = revision;
    preparedCondition_ = condition;
}

// The grids are sized after the base read to fit the dimensions it leaves, even when it returns
// false. Unlike FitGrids, this clears supply at an unchanged size too.
bool Isolation::ReadModuleData() {
    TRACE_OP(1, "Isolation::ReadModuleData");
    const bool result = TripFire::ReadModuleData();
    supply.Allocate(width, height);
    supply.Fill(0);
    passable_.Allocate(width, height);
    return result;
}

// Usable only during a decaying flood, which first resets the table to -1. The direction's bit
// position picks the slot: cell 7 with direction value 4 uses 7 * 6 + 2 = 44.
int Isolation::StepCostOnce(int x1, int y1, int direction, int x2, int y2) {
    TRACE_OP(4, "Isolation::StepCostOnce");
    int& cost = stepCosts_[Cell(x1, y1) * 6 +
                           static_cast<size_t>(std::countr_zero(static_cast<unsigned>(direction)))];
    if (cost < 0)
        cost = SupplyStepCost(x1, y1, x2, y2);
    return cost;
}

// The order of the hexes matters: a wired road bridge is read at hex 1 and impassable ground at
// hex 2, so a link can be open one way and shut the other.
bool Isolation::SupplyLinkOK(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Isolation::SupplyLinkOK");
    const DirectionSet d(x1, y1, x2, y2);
    if (d == DirectionSet::None)
        return false;
    const bool wiredSide = side == pdata.wiredBridgeSide;
    if (wiredSide && IsRoadBridge(x1, y1) && HexFlag(x1, y1, HexBridgeWired))
        return false;
    const bool river =
        HexsideFeature(x1, y1, FeatureCanal).Contains(d) || HexsideFeature(x1, y1, FeatureRiver).Contains(d);
    if (river && wiredSide && wiredBridges(x1, y1).Contains(d))
        return false;
    const auto crossable = [this](int x, int y, int direction) {
        return (RoadThrough(x, y, direction) || TrailThrough(x, y, direction)) &&
               !HexFlag(x, y, HexBridgeDamaged);
    };
    if (IsWater(x2, y2) && !PontoonCrossing(x1, y1, x2, y2) && !crossable(x2, y2, d))
        return false;
    if (IsWater(x1, y1) && !PontoonCrossing(x2, y2, x1, y1) && !crossable(x1, y1, d))
        return false;
    if (HexTerrain(x2, y2) == TerrainImpassable || HexFlag(x2, y2, HexImpassable))
        return false;
    return !river || HasCrossing(x1, y1, x2, y2) || ferries(x1, y1).Contains(d);
}

// Mines come first, so an uncleared, unbreached minefield stops supply even in the side's own hex.
// Own occupation then overrides an enemy zone of control. Pass enemyNear as false only when no
// enemy is adjacent, because it skips the zone test.
bool Isolation::SupplyPassableNear(int x, int y, int forSide, bool enemyNear) const {
    TRACE_OP(4, "Isolation::SupplyPassable");
    if (HexFlag(x, y, HexAnyMines) && !HexHasClearer(x, y) && !HexFlag(x, y, HexBreach))
        return false;
    const int holder = OccupyingSide(x, y);
    if (holder == forSide)
        return true;
    if (enemyNear && InEnemyZOC(x, y, forSide))
        return false;
    return holder < 0 || AllAirMobile(x, y);
}

// EmptyCost returns 0 for an impossible step, so 50 stands in to keep that step from being free: a
// cost of 3 gives 6, a cost of 0 gives 100.
int Isolation::SupplyStepCost(int x1, int y1, int x2, int y2) {
    TRACE_OP(4, "Isolation::SupplyStepCost");
    const int cost = EmptyCost(supplyCounter_, x1, y1, x2, y2, 1, 0, 0);
    return 2 * (cost == 0 ? 50 : cost);
}

int Isolation::SupplyValueAt(int x, int y, bool decay, bool edges) {
    TRACE_OP(4, "Isolation::SupplyValueAt");
    int value = 0;
    if (supplySources(x, y).side == side)
        value = supplySources(x, y).value * 100;
    else if (edges && (marks_(x, y) & EdgeSource))
        value = supplyLevel[side == 1 ? 1 : 0] * 100;
    for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
        int nx = 0;
        int ny = 0;
        // The link test is the dear one: a neighbour that cannot pass supply, or has none that would
        // raise the value, leaves it as it is without the test.
        if (!NeighbourHex(d, x, y, nx, ny, width, height) || !passable_(nx, ny) ||
            supply(nx, ny) <= std::min(value, 0) || !LinkOK(x, y, d, nx, ny))
            continue;
        int reached = supply(nx, ny);
        // The floor of 1 keeps decay from cutting supply off: 40 less a step of 100 still leaves
        // 1, so the hex counts as reached.
        if (reached > 0 && decay)
            reached = std::max(1, reached - StepCostOnce(x, y, d, nx, ny));
        value = std::max(value, reached);
    }
    return value;
}
