#include "MinPath.h"

#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <queue>

namespace {

constexpr int UnitClearsMines = 0x2;
constexpr int NationRussian = 5;
constexpr int NationNorthKorean = 35;
// The range of a search by unit kind or without units: no unit's allowance limits a single step, so
// the range test must not refuse every step.
constexpr int UnlimitedStep = INT_MAX;
// The forward expansions a fast search makes before its backward flood goes on past its first state: a
// few per hex of distance. A fast search often cannot reach its destination, since no step may cost
// more than the stack has left.
constexpr int BackwardDelayPerHex = 4;
constexpr int BackwardDelay = 32;
// The same for a slow search, which almost always can, and whose expansions grow with the square of
// the distance: its flood waits for a search that has gone on several times as long as most.
constexpr int SlowBackwardDelayPerSquareHex = 8;
constexpr int SlowBackwardDelay = 64;
// The moving stack's marks that no step price reads: stacks that differ only in them share prices.
constexpr uint32_t UnpricedFlags =
    CounterMoved | CounterAssaulted | CounterFired | CounterFireMark | CounterMoveMark | CounterLowAmmo |
    CounterIsolated | CounterOutOfCommand | CounterNotReady | CounterFiredSinceCheck | CounterCounterbattery |
    CounterSentEliminated | CounterStockpiled | CounterFacing | CounterMovedThisTurn;

// The knowledge switch off while the search prices a step, so that it honours only what the moving
// side has spotted.
class Blind {
public:
    explicit Blind(Count& engine) : engine_(engine), saved_(engine.AllHexStatesKnown) {
        engine.AllHexStatesKnown = false;
    }
    ~Blind() { engine_.AllHexStatesKnown = saved_; }
    Blind(const Blind&) = delete;
    Blind& operator=(const Blind&) = delete;

private:
    Count& engine_;
    bool saved_;
};

// A path search prices steps it never takes: whatever refusal those prices leave is not the verdict
// of any move, so the verdict stays as the search found it.
class KeepVerdict {
public:
    explicit KeepVerdict(Move& engine) : engine_(engine), saved_(engine.refusalText) {}
    ~KeepVerdict() { engine_.refusalText = saved_; }
    KeepVerdict(const KeepVerdict&) = delete;
    KeepVerdict& operator=(const KeepVerdict&) = delete;

private:
    Move& engine_;
    CharString saved_;
};

// The prototype's allowance held while a flood or search prices steps for it.
class HeldAllowance {
public:
    HeldAllowance(Count& engine, const Counter& counter) : engine_(engine) { engine.HoldAllowance(&counter); }
    ~HeldAllowance() { engine_.HoldAllowance(nullptr); }
    HeldAllowance(const HeldAllowance&) = delete;
    HeldAllowance& operator=(const HeldAllowance&) = delete;

private:
    Count& engine_;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One step out of a flood node toward an unvisited neighbour, ordered as the node list is scanned.
struct FloodStep {
    int total;
    int node;
    int direction;
    int x;
    int y;
    bool operator>(const FloodStep& other) const {
        if (total != other.total)
            return total > other.total;
        if (node != other.node)
            return node > other.node;
        return direction > other.direction;
    }
};

// An open step of the greedy flood, priced once.
struct LegacyStep {
    int x;
    int y;
    int distance; // to the destination
    int total;
};

// A node of the greedy flood with its open steps in direction order.
struct LegacyNode {
    std::array<LegacyStep, 6> steps{};
    int count = 0;
};

// The least value of each index, INT_MAX for none, in a tree of minima over the indices.
class MinimumTree {
public:
    void Set(size_t i, int value) {
        if (i >= size_)
            Grow(i + 1);
        size_t at = size_ + i;
        values_[at] = value;
        for (at /= 2; at >= 1; at /= 2)
            values_[at] = std::min(values_[2 * at], values_[2 * at + 1]);
    }
    // visit(i, best) for each index in order whose value is at most the best so far; visit returns
    // the new best. Subtrees with nothing that low are passed over.
    template <class Visitor> int Visit(int best, Visitor&& visit) const { return Walk(1, best, visit); }

private:
    void Grow(size_t least) {
        size_t size = size_;
        while (size < least)
            size *= 2;
        std::vector<int> values(2 * size, INT_MAX);
        std::copy(values_.begin() + static_cast<std::ptrdiff_t>(size_), values_.end(),
                  values.begin() + static_cast<std::ptrdiff_t>(size));
        for (size_t at = size - 1; at >= 1; --at)
            values[at] = std::min(values[2 * at], values[2 * at + 1]);
        values_.swap(values);
        size_ = size;
    }
    template <class Visitor> int Walk(size_t at, int best, Visitor& visit) const {
        if (values_[at] == INT_MAX || values_[at] > best)
            return best;
        if (at >= size_)
            return visit(at - size_, best);
        return Walk(2 * at + 1, Walk(2 * at, best, visit), visit);
    }

    size_t size_ = 1;
    std::vector<int> values_ = std::vector<int>(2, INT_MAX);
};

} // namespace

MinPath::MinPath() {
    TRACE_OP(3, "MinPath::MinPath");
    flood_.Allocate(width, height);
}

MinPath::~MinPath() {
    TRACE_OP(1, "MinPath::~MinPath");
}

void MinPath::BackwardStep() {
    TRACE_OP(4, "MinPath::BackwardStep");
    const int at = backwardQueue_[backwardHead_++];
    // The search may have reached a state of the flood since the flood listed it.
    if (solver.Reached(static_cast<astar::State>(at))) {
        reach_ = Reach::Reachable;
        return;
    }
    const int x = at % width;
    const int y = at / width;
    int direction = DirectionSet::Up;
    for (int d = 0; d < 6; ++d, direction <<= 1) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(direction, x, y, nx, ny))
            continue;
        const auto from = static_cast<size_t>(State(nx, ny));
        if (backward_[from] == searchStamp_ || SearchStepCost(nx, ny, (d + 3) % 6, x, y) == 0)
            continue;
        backward_[from] = searchStamp_;
        if (solver.Reached(static_cast<astar::State>(from))) {
            reach_ = Reach::Reachable;
            return;
        }
        backwardQueue_.push_back(static_cast<int>(from));
    }
    if (backwardHead_ == backwardQueue_.size())
        reach_ = Reach::Unreachable;
}

int MinPath::BlindEmptyCost(int x1, int y1, int x2, int y2, int count, int points, int railPoints) {
    const Blind blind(*this);
    return EmptyCost(prototype, x1, y1, x2, y2, count, points, railPoints);
}

int MinPath::BlindMoveCost(int x1, int y1, int x2, int y2, int count, int points, int railPoints) {
    const Blind blind(*this);
    return MoveCost(prototype, x1, y1, x2, y2, count, points, railPoints);
}

namespace {

uint64_t Fold(uint64_t digest, uint64_t value) {
    uint64_t z = digest + 0x9E3779B97F4A7C15ull + value * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Pair(uint32_t low, uint32_t high) {
    return uint64_t{low} | (uint64_t{high} << 32);
}

} // namespace

// The unit stands for its kind (a unit's kind never changes) and its nation for its side (the nations'
// sides are in the key).
StepPrices::Digest MinPath::HexDigest(int x, int y) const {
    const uint64_t sides = static_cast<uint64_t>(bridgeDamage(x, y).Value()) |
                           static_cast<uint64_t>(tankDitches(x, y).Value()) << 8 |
                           static_cast<uint64_t>(ferries(x, y).Value()) << 16 |
                           static_cast<uint64_t>(ferriesUsed(x, y).Value()) << 24;
    uint64_t digest =
        (Pair(static_cast<uint32_t>(hexFlags(x, y)), static_cast<uint32_t>(spotted[0](x, y))) *
         0x9E3779B97F4A7C15ull) ^
        ((sides | uint64_t{static_cast<uint32_t>(spotted[1](x, y))} << 32) * 0xC2B2AE3D27D4EB4Full);
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& c = node->value;
        digest =
            Fold(digest, reinterpret_cast<uintptr_t>(c.unit) ^ reinterpret_cast<uintptr_t>(c.attached.head));
        digest = Fold(digest, Pair(c.flags, c.flags2));
        digest = Fold(digest, Pair(static_cast<uint32_t>(c.moved), static_cast<uint32_t>(c.strength)) ^
                                  static_cast<uint64_t>(c.facing.Value()) << 58);
    }
    return digest != 0 ? digest : 1;
}

int MinPath::KeptMoveCost(int x1, int y1, int d, int x2, int y2) {
    return stepPrices.Get(
        x1, y1, d, [&] { return BlindMoveCost(x1, y1, x2, y2, pathCount, pathPoints, pathRailPoints); },
        [this](int x, int y) { return HexDigest(x, y); });
}

int MinPath::FastPath(int x1, int y1, int x2, int y2, const int* positions, int count, HexPositions& out,
                      bool travel, bool refuse) {
    TRACE_OP(2, "MinPath::FastPath");
    PrepareSearch(CostFast, x1, y1, x2, y2, positions, count, travel, refuse);
    return Search(CostFast, "MinPath::FastPath", x1, y1, x2, y2, out);
}

int MinPath::FastPath(int x1, int y1, int x2, int y2, const UnitItem& kind, HexPositions& out) {
    TRACE_OP(2, "MinPath::FastPath");
    sourceX_ = x1;
    sourceY_ = y1;
    ResetPathOptions();
    pathRange = UnlimitedStep;
    PrototypeFor(kind.mobility, kind.type);
    refuseHazards = false;
    return Search(CostFast, "MinPath::FastPath", x1, y1, x2, y2, out);
}

// Nearness to the enemy reaches five hexes: prices for broken and disrupted stacks are not kept.
bool MinPath::PriceKey(StepPrices::Key& key) const {
    const Counter& c = prototype;
    if (!c.unit || (c.flags & (CounterBroken | CounterDisrupted)) ||
        (costMode != CostFast && costMode != CostSlow))
        return false;
    key.kind = 1;
    key.unitType = c.unit->type;
    key.mobility = c.unit->mobility;
    key.unitFlags = c.unit->flags;
    key.nation = c.unit->nation * 4 + c.Side() + 1;
    key.speed = c.unit->speed;
    key.flags = c.flags & ~UnpricedFlags;
    key.flags2 = c.flags2;
    key.strength = c.strength;
    // The movement spent, the facing and the combined units only count as below.
    key.moved = c.moved != 0 ? 1 : 0;
    key.facing = (c.flags & CounterHasBridge) ? c.facing.Value() : 0;
    key.attached = c.attached.head ? 1 : 0;
    key.count = pathCount;
    key.points = pathPoints;
    key.railPoints = pathRailPoints;
    key.allowance = MovementAllowance(c);
    key.side = side;
    key.condition = condition;
    key.groundFlags = groundFlags;
    key.optionFlags = optionFlags;
    key.fogOfWar = (IsAIFogOfWar(0) ? 1 : 0) | (IsAIFogOfWar(1) ? 2 : 0);
    key.day = IsDayTurn() ? 1 : 0;
    key.era = TitleEra();
    uint64_t sides = 0;
    for (const signed char nationSide : titleSides.nationSides)
        sides = Fold(sides, static_cast<uint64_t>(nationSide + 2));
    key.sides = sides;
    return true;
}

int MinPath::PriceStep(int x1, int y1, int d, int x2, int y2) {
    if (!stepPrices.Active())
        return StepCost(x1, y1, x2, y2);
    const bool intoDestination = x2 == destinationX_ && y2 == destinationY_;
    if (costMode == CostFast) {
        if (intoDestination)
            return BlindEmptyCost(x1, y1, x2, y2, pathCount, pathPoints, pathRailPoints);
        return HazardCost(x2, y2, KeptMoveCost(x1, y1, d, x2, y2));
    }
    if (intoDestination)
        return EmptyCost(prototype, x1, y1, x2, y2, 1, 0, 0);
    const int c = KeptMoveCost(x1, y1, d, x2, y2);
    if (HazardKnown(x2, y2, prototype))
        return HazardCost(x2, y2, c);
    return c != 0 && c <= pathRange ? c : BlindEmptyCost(x1, y1, x2, y2, 1, 0, 0);
}

int MinPath::HazardCost(int x, int y, int c) const {
    if (!HazardKnown(x, y, prototype))
        return c > pathRange ? 0 : c;
    return refuseHazards ? 0
                         : ClampedToInt(static_cast<long long>(c) * HazardFactor(HexFlags(x, y), prototype));
}

int MinPath::HazardFactor(int flags, const Counter& counter) {
    TRACE_OP(4, "MinPath::HazardFactor");
    const UnitItem& unit = *counter.unit;
    if ((unit.flags & UnitClearsMines) && !(flags & HexAnyContamination))
        return 1;
    if (unit.nation == NationRussian || unit.nation == NationNorthKorean)
        return 2;
    if (flags & (HexMines1 | HexObstacles))
        return 4;
    if (flags & HexMines2)
        return 8;
    if (flags & HexMines3)
        return 16;
    return flags & HexAnyContamination ? 20 : 1;
}

// Most hexes hold no hazard: their flags answer before the stack is looked at.
bool MinPath::HazardKnown(int x, int y, const Counter& counter) const {
    TRACE_OP(4, "MinPath::HazardKnown");
    const bool hazard = (HexFlag(x, y, HexAnyMines) && !(counter.unit->flags & UnitClearsMines)) ||
                        HexFlag(x, y, HexAnyContamination);
    return hazard && (HexUnitsKnown(x, y) || IsAIFogOfWar(side));
}

int MinPath::LegacyFastPath(int x1, int y1, int x2, int y2, const int* positions, int count,
                            HexPositions& out, bool travel, bool refuse) {
    TRACE_OP(2, "MinPath::LegacyFastPath");
    const auto started = std::chrono::steady_clock::now();
    const KeepVerdict verdict(*this);
    sourceX_ = x1;
    sourceY_ = y1;
    destinationX_ = x2;
    destinationY_ = y2;
    costMode = CostFast;
    refuseHazards = refuse;
    ListFreeAll(out);
    PathSetup(x1, y1, positions, count, travel);
    const HeldAllowance held(*this, prototype);
    int d = HexDistance(x1, y1, x2, y2);
    flood_.Allocate(width, height);
    flood_.Fill(0); // 0 unvisited, else the node's index + 1
    std::vector<PathHex> nodes;
    std::vector<LegacyNode> open;
    MinimumTree minima;
    // A step stays open while its hex is unvisited and no farther than d; both only ever close it.
    const auto refresh = [&](size_t i) {
        LegacyNode& node = open[i];
        int kept = 0;
        int least = INT_MAX;
        for (int s = 0; s < node.count; ++s) {
            const LegacyStep& step = node.steps[static_cast<size_t>(s)];
            if (flood_(step.x, step.y) == 0 && step.distance <= d) {
                node.steps[static_cast<size_t>(kept++)] = step;
                least = std::min(least, step.total);
            }
        }
        node.count = kept;
        minima.Set(i, least);
    };
    // The full scan of the node list, in list and direction order, over the nodes whose cheapest
    // open step can still match the best so far: the same candidates, the same draws.
    const auto choose = [&](size_t i, int best, PathHex& choice) {
        const LegacyNode& node = open[i];
        int k = 1;
        for (int s = 0; s < node.count; ++s) {
            const LegacyStep& step = node.steps[static_cast<size_t>(s)];
            if (step.total < best) {
                best = step.total;
                choice = PathHex{step.x, step.y, step.total, static_cast<int>(i)};
                k = 2;
            } else if (step.total == best) {
                if (1.0 / k > RandomNumber())
                    choice = PathHex{step.x, step.y, step.total, static_cast<int>(i)};
                ++k;
            }
        }
        return best;
    };
    PathHex current{x1, y1, 0, -1};
    while (current.x >= 0) {
        const size_t index = nodes.size();
        nodes.push_back(current);
        if (current.x == x2 && current.y == y2)
            break;
        flood_(current.x, current.y) = static_cast<int>(index) + 1;
        open.push_back(LegacyNode{});
        for (int direction = DirectionSet::Up; direction != DirectionSet::None; direction <<= 1) {
            int nx = 0;
            int ny = 0;
            if (!Adjacent(direction, current.x, current.y, nx, ny))
                continue;
            if (flood_(nx, ny) != 0) {
                refresh(static_cast<size_t>(flood_(nx, ny) - 1));
                continue;
            }
            const int distance = HexDistance(nx, ny, x2, y2);
            const int price = distance > d ? 0 : LegacyStepPrice(current.x, current.y, nx, ny);
            if (price != 0)
                open[index].steps[static_cast<size_t>(open[index].count++)] =
                    LegacyStep{nx, ny, distance, current.cost + price};
        }
        refresh(index);
        PathHex choice;
        minima.Visit(INT_MAX, [&](size_t i, int best) { return choose(i, best, choice); });
        current = choice;
        if (current.x >= 0 && HexDistance(current.x, current.y, x2, y2) < d) {
            d = HexDistance(current.x, current.y, x2, y2);
            for (size_t i = 0; i < open.size(); ++i)
                refresh(i);
        }
    }
    // Short of the destination, the route ends at the nearest node, the cheaper among equally near
    // ones, a uniform choice among equally near and cheap ones.
    size_t end = nodes.size() - 1;
    if (nodes[end].x != x2 || nodes[end].y != y2) {
        end = 0;
        int nearest = HexDistance(x1, y1, x2, y2);
        int k = 2;
        for (size_t i = 1; i < nodes.size(); ++i) {
            const int distance = HexDistance(nodes[i].x, nodes[i].y, x2, y2);
            if (distance < nearest || (distance == nearest && nodes[i].cost < nodes[end].cost)) {
                nearest = distance;
                end = i;
                k = 2;
            } else if (distance == nearest && nodes[i].cost == nodes[end].cost) {
                if (1.0 / k > RandomNumber())
                    end = i;
                ++k;
            }
        }
    }
    for (int i = static_cast<int>(end); i >= 0; i = nodes[static_cast<size_t>(i)].link)
        ListPrepend(out, HexPair{nodes[static_cast<size_t>(i)].x, nodes[static_cast<size_t>(i)].y});
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 1, "MinPath::LegacyFastPath",
               "FAST (%d): %d/%d -> %d/%d Range: %d Ret: %d in %.3f seconds.", 0, x1, y1, x2, y2, d, d,
               SecondsSince(started));
    return d;
}

int MinPath::LegacyStepPrice(int x1, int y1, int x2, int y2) {
    TRACE_OP(4, "MinPath::LegacyStepPrice");
    if (x2 == destinationX_ && y2 == destinationY_)
        return BlindEmptyCost(x1, y1, x2, y2, pathCount, pathPoints, pathRailPoints);
    const int c = BlindMoveCost(x1, y1, x2, y2, pathCount, pathPoints, pathRailPoints);
    if (!HazardKnown(x2, y2, prototype))
        return c;
    return refuseHazards ? 0 : c * HazardFactor(HexFlags(x2, y2), prototype);
}

// A state the search skips is closed, so it was reached before. Until the backward flood goes on past
// its first state, which priced only the steps into the destination, a step is priced directly, and
// only a state the flood has listed proves the destination reachable when the search reaches it.
void MinPath::NeighbourCostsSkipping(astar::State state, std::vector<astar::StateCost>& out,
                                     const astar::Skip& skip) {
    TRACE_OP(4, "MinPath::NeighbourCostsSkipping");
    if (reach_ == Reach::Unreachable)
        return;
    if (reach_ == Reach::Unasked) {
        Move::NeighbourCostsSkipping(state, out, skip);
        return;
    }
    const size_t first = out.size();
    const int x = static_cast<int>(state) % width;
    const int y = static_cast<int>(state) / width;
    // Kept prices serve every step; without them a step is priced at once until the backward flood
    // shares prices with the forward search.
    const bool shared = backwardHead_ > 1 || stepPrices.Active();
    int direction = DirectionSet::Up;
    for (int d = 0; d < 6; ++d, direction <<= 1) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(direction, x, y, nx, ny))
            continue;
        const auto next = static_cast<astar::State>(State(nx, ny));
        if (skip(next)) {
            out.emplace_back(next, astar::Unpriced);
            continue;
        }
        const int cost = shared || next == static_cast<astar::State>(destination_)
                             ? SearchStepCost(x, y, d, nx, ny)
                             : StepCost(x, y, nx, ny);
        out.emplace_back(next, cost == 0 ? astar::NoStep : static_cast<float>(cost));
    }
    if (reach_ != Reach::Open)
        return;
    const bool flooding = forwardExpansions_++ > backwardAfter_;
    if (flooding) {
        for (size_t i = first; i < out.size(); ++i) {
            if (out[i].second != astar::NoStep && out[i].second != astar::Unpriced &&
                backward_[out[i].first] == searchStamp_) {
                reach_ = Reach::Reachable;
                return;
            }
        }
    }
    if (flooding || forwardExpansions_ == 1)
        BackwardStep();
}

void MinPath::PathFrom(HexPositions& out, const std::vector<PathHex>& flood, int x1, int y1, int x2, int y2) {
    TRACE_OP(2, "MinPath::PathFrom");
    ListFreeAll(out);
    size_t i = 0;
    while (i < flood.size() && (flood[i].x != x2 || flood[i].y != y2))
        ++i;
    // Each link names an earlier node, so the walk ends.
    for (int at = i < flood.size() ? static_cast<int>(i) : -1; at >= 0;) {
        const PathHex& node = flood[static_cast<size_t>(at)];
        ListPrepend(out, HexPair{node.x, node.y});
        if (node.x == x1 && node.y == y1)
            return;
        at = node.link >= 0 && node.link < at ? node.link : -1;
    }
    ListFreeAll(out);
}

void MinPath::PathSetup(int x, int y, const int* positions, int count, bool travel) {
    TRACE_OP(2, "MinPath::PathSetup");
    sourceX_ = x;
    sourceY_ = y;
    pathCount = count;
    pathPoints = SelectedPoints(sourceX_, sourceY_, positions, count);
    pathRailPoints = SelectedRailPoints(sourceX_, sourceY_, positions, count);
    pathRange = 0;
    const Counter* first = count > 0 ? ListedCounter(sourceX_, sourceY_, positions[0]) : nullptr;
    if (!first) {
        pathRange = UnlimitedStep;
        PrototypeFor(MobilityFT, TypeINF);
        return;
    }
    prototype = *first;
    pathRange = ClampedToInt(1LL * MovementAllowance(prototype) - prototype.moved -
                             ((prototype.flags & CounterSaveCosts) ? FireOrTravelCost(prototype) : 0));
    if (prototype.unit->mobility == MobilityRL)
        prototype.flags |= CounterRail | CounterTravel;
    else if (travel)
        prototype.flags |= CounterTravel;
}

void MinPath::PrepareSearch(int mode, int x1, int y1, int x2, int y2, const int* positions, int count,
                            bool travel, bool refuse) {
    TRACE_OP(2, "MinPath::PrepareSearch");
    refuseHazards = refuse;
    PathSetup(x1, y1, positions, count, travel);
    destinationX_ = x2;
    destinationY_ = y2;
    costMode = mode;
}

bool MinPath::PrototypeFor(int mobility, int type) {
    TRACE_OP(2, "MinPath::PrototypeFor");
    kind_ = std::make_unique<UnitItem>(OccupyingNation(sourceX_, sourceY_), EchelonP, nullptr);
    kind_->mobility = mobility;
    kind_->type = type;
    kind_->speed = 10;
    prototype = Counter(kind_.get());
    const Counter* top = OnMap(sourceX_, sourceY_) ? TopCounter(sourceX_, sourceY_) : nullptr;
    const bool rail = top && (top->flags & CounterRail);
    prototype.flags |= CounterTravel;
    if (rail || mobility == MobilityRL)
        prototype.flags |= CounterRail;
    return rail;
}

void MinPath::ReachableHexes(int x, int y, const int* positions, int count, std::vector<PathHex>& out) {
    TRACE_OP(2, "MinPath::ReachableHexes");
    out.clear();
    if (count == 0)
        return;
    const KeepVerdict verdict(*this);
    PathSetup(x, y, positions, count, false);
    const HeldAllowance held(*this, prototype);
    costMode = CostFlood;
    flood_.Allocate(width, height);
    flood_.Fill(0);
    // Every step out of a listed node waits here; the cheapest, first in list and direction order,
    // extends the flood, as a scan of the whole list each time would choose it.
    std::priority_queue<FloodStep, std::vector<FloodStep>, std::greater<>> steps;
    const auto price = [this](int x1, int y1, int x2, int y2) {
        if (ForcesInHex(x2, y2) && OccupyingSide(x2, y2) != side)
            return 0;
        return BlindMoveCost(x1, y1, x2, y2, pathCount, pathPoints, pathRailPoints);
    };
    PathHex current{x, y, 0, -1};
    for (;;) {
        const int index = static_cast<int>(out.size());
        out.push_back(current);
        flood_(current.x, current.y) = 1;
        const int mines =
            HexUnitsKnown(current.x, current.y) ? MineMoveCost(prototype, current.x, current.y) : 0;
        int direction = DirectionSet::Up;
        for (int d = 0; d < 6; ++d, direction <<= 1) {
            int nx = 0;
            int ny = 0;
            if (!Adjacent(direction, current.x, current.y, nx, ny) || flood_(nx, ny) != 0)
                continue;
            const int step = price(current.x, current.y, nx, ny);
            if (step != 0)
                steps.push(FloodStep{step + current.cost + mines, index, d, nx, ny});
        }
        while (!steps.empty() && flood_(steps.top().x, steps.top().y) != 0)
            steps.pop();
        if (steps.empty() || steps.top().total > pathRange)
            break;
        const FloodStep next = steps.top();
        steps.pop();
        current = PathHex{next.x, next.y, next.total, next.node};
    }
    if (!CanStartSavingCosts(prototype))
        return;
    for (int direction = DirectionSet::Up; direction != DirectionSet::None; direction <<= 1) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(direction, x, y, nx, ny) || flood_(nx, ny) != 0)
            continue;
        const int step = price(x, y, nx, ny);
        if (step != 0) {
            out.push_back(PathHex{nx, ny, step, 0});
            flood_(nx, ny) = 1;
        }
    }
}

bool MinPath::ReadModuleData() {
    TRACE_OP(1, "MinPath::ReadModuleData");
    const bool result = Scenario::ReadModuleData();
    stepPrices.Forget();
    flood_.Allocate(width, height);
    flood_.Fill(0);
    return result;
}

bool MinPath::ResetPathOptions() {
    TRACE_OP(4, "MinPath::ResetPathOptions");
    pathCount = 1;
    pathPoints = 0;
    pathRailPoints = 0;
    pathRange = 0;
    return true;
}

// A search that cannot reach its destination expands every state it can reach, often most of the map,
// while the states that reach the destination are often a handful around it. So the search floods
// backward from the destination too, a state for each state it expands: a flood that ends without
// meeting the search proves there is no route, and the search is left without steps, which ends it
// with the same result at once. Where a route exists the floods meet and the search goes on alone,
// with the same pops, the same route and the same cost. Most destinations can be reached, and most
// searches for them end well within a number of expansions that grows with the distance: past its
// first state, whose expansion alone ends the search for a hex no step enters, the backward flood
// waits that long, so that it prices nothing for them, and goes on behind a search that goes on longer.
int MinPath::Search(int mode, const char* name, int x1, int y1, int x2, int y2, HexPositions& out) {
    const auto started = std::chrono::steady_clock::now();
    const KeepVerdict verdict(*this);
    destinationX_ = x2;
    destinationY_ = y2;
    costMode = mode;
    ListFreeAll(out);
    solver.Reset();
    route.clear();
    const auto states = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (backward_.size() != states || ++searchStamp_ == 0) {
        backward_.assign(states, 0);
        priceStamp_.assign(6 * states, 0);
        price_.assign(6 * states, 0);
        searchStamp_ = 1;
    }
    destination_ = State(x2, y2);
    backward_[static_cast<size_t>(destination_)] = searchStamp_;
    backwardQueue_.assign(1, destination_);
    backwardHead_ = 0;
    forwardExpansions_ = 0;
    const int distance = HexDistance(x1, y1, x2, y2);
    backwardAfter_ = mode == CostSlow
                         ? SlowBackwardDelayPerSquareHex * distance * distance + SlowBackwardDelay
                         : BackwardDelayPerHex * distance + BackwardDelay;
    reach_ = Reach::Open;
    float cost = 0;
    int result = PathSolver::Solved;
    {
        const HeldAllowance held(*this, prototype);
        StepPrices::Key key;
        if (PriceKey(key))
            stepPrices.Begin(width, height, key);
        result = solver.Solve(static_cast<astar::State>(State(x1, y1)),
                              static_cast<astar::State>(State(x2, y2)), route, cost);
        stepPrices.End();
    }
    reach_ = Reach::Unasked;
    if (result == PathSolver::Solved) {
        const auto w = static_cast<astar::State>(width);
        for (astar::State s : route)
            ListAppend(out, HexPair{static_cast<int>(s % w), static_cast<int>(s / w)});
    } else if (result == PathSolver::StartIsEnd) {
        ListAppend(out, HexPair{x2, y2});
        result = PathSolver::Solved;
    } else if (result == PathSolver::TimeLimit) {
        ++timeLimitStops;
    }
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 1, name, "FAST (%d): %d/%d -> %d/%d Range: %d Ret: %d in %.3f seconds.",
               1, x1, y1, x2, y2, HexDistance(x1, y1, x2, y2), result, SecondsSince(started));
    return result;
}

int MinPath::SearchStepCost(int x1, int y1, int d, int x2, int y2) {
    TRACE_OP(4, "MinPath::SearchStepCost");
    // The kept prices answer a step asked again as well.
    if (stepPrices.Active())
        return PriceStep(x1, y1, d, x2, y2);
    const size_t key = static_cast<size_t>(State(x1, y1)) * 6 + static_cast<size_t>(d);
    if (priceStamp_[key] != searchStamp_) {
        priceStamp_[key] = searchStamp_;
        price_[key] = StepCost(x1, y1, x2, y2);
    }
    return price_[key];
}

int MinPath::SlowPath(int x1, int y1, int x2, int y2, const int* positions, int count, HexPositions& out,
                      bool travel, bool refuse) {
    TRACE_OP(2, "MinPath::SlowPath");
    PrepareSearch(CostSlow, x1, y1, x2, y2, positions, count, travel, refuse);
    return Search(CostSlow, "MinPath::SlowPath", x1, y1, x2, y2, out);
}

int MinPath::SlowPath(int x1, int y1, int x2, int y2, const UnitItem& kind, HexPositions& out) {
    TRACE_OP(2, "MinPath::SlowPath");
    sourceX_ = x1;
    sourceY_ = y1;
    ResetPathOptions();
    pathRange = UnlimitedStep;
    PrototypeFor(kind.mobility, kind.type);
    refuseHazards = false;
    return Search(CostSlow, "MinPath::SlowPath", x1, y1, x2, y2, out);
}

int MinPath::StepCost(int x1, int y1, int x2, int y2) {
    TRACE_OP(4, "MinPath::StepCost");
    const bool intoDestination = x2 == destinationX_ && y2 == destinationY_;
    if (costMode == CostFast) {
        if (intoDestination)
            return BlindEmptyCost(x1, y1, x2, y2, pathCount, pathPoints, pathRailPoints);
        return HazardCost(x2, y2, BlindMoveCost(x1, y1, x2, y2, pathCount, pathPoints, pathRailPoints));
    }
    if (costMode == CostSlow) {
        if (intoDestination)
            return EmptyCost(prototype, x1, y1, x2, y2, 1, 0, 0);
        const int c = BlindMoveCost(x1, y1, x2, y2, pathCount, pathPoints, pathRailPoints);
        if (HazardKnown(x2, y2, prototype))
            return HazardCost(x2, y2, c);
        return c != 0 && c <= pathRange ? c : BlindEmptyCost(x1, y1, x2, y2, 1, 0, 0);
    }
    return 0;
}
