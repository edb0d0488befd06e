/*
 * Runs the supply, command and readiness checks of the side to move and returns their results as
 * report text. PhaseConditionReport sets the order: headquarters first, then ammunition, recovery,
 * stockpiling, setting up and fuel. The checks share hqList, which BuildHQList must fill before
 * CheckCommand or InCommand can find a headquarters. Supply comes from a percentage roll, from
 * command range or, under explicit supply, from truck counters that lose strength. Trucks used up
 * on the way stay in their stacks until the report has finished its loops, when
 * RemoveEmptiedTrucks takes them off.
 */
#include "Ammo.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t UnitAlwaysSupplied = 0x20000;

bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
}

std::string UnitLine(const Counter& counter, int x, int y) {
    return "    " + std::string(Count::CounterName(counter).c_str()) + AtHexText(x, y) + "\n";
}

// "R unit(s) <what>\nout of C unit(s) checked" with ":" when R > 0, then the lines.
std::string Checked(int recovered, int checked, const char* one, const char* many, const std::string& lines) {
    // With nothing checked there is no line at all, so a phase without candidates stays silent
    // instead of reporting zero out of zero.
    if (checked == 0)
        return "";
    return Counted(recovered, one, many) + "out of " + Counted(checked, " unit checked", " units checked") +
           (recovered > 0 ? ":" : "") + "\n" + lines;
}

} // namespace

Ammo::Ammo() {
    TRACE_OP(1, "Ammo::Ammo");
    trace_.Allocate(width, height);
}

Ammo::~Ammo() {
    TRACE_OP(1, "Ammo::~Ammo");
    // The list nodes are released by hand here, as at the start of each AmmoReport.
    ListFreeAll(truckHexes);
}

// Settles ammunition for each counter of the side except headquarters, supply units and those
// without strength. Changed hexes and the hexes of trucks that gave supply are added to the
// caller's list without duplicates.
CharString Ammo::AmmoReport(HexPositions& hexList) {
    TRACE_OP(1, "Ammo::AmmoReport");
    HexList uniqueHexList(hexList);
    ListFreeAll(truckHexes);
    int unavailable = 0;
    int low = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side)
                continue;
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                Counter& c = node->value;
                const uint32_t before = c.flags;
                if (c.unit->IsHQ() || c.unit->type == TypeSUP || c.strength == 0)
                    continue;
                if (!IsArtillery(c)) {
                    if (Flagged(c, CounterLowAmmo)) {
                        // The firing mark is cleared even while the unit is low, so that a unit
                        // resupplied now is not tested again next time for the same shots.
                        c.flags &= ~CounterFiredSinceCheck;
                        if (SupplyCheck(c, x, y, false))
                            c.flags &= ~CounterLowAmmo;
                        else
                            ++low;
                    } else if (Flagged(c, CounterFiredSinceCheck)) {
                        c.flags &= ~CounterFiredSinceCheck;
                        // Either source keeps the unit supplied. The roll comes first because
                        // SupplyCheck may draw strength from a truck, which is spent only when the
                        // roll has failed.
                        if (!SupplyRoll(c, x, y) && !SupplyCheck(c, x, y, false)) {
                            c.flags |= CounterLowAmmo;
                            ++low;
                        }
                    }
                } else if (Flagged(c, CounterFiredSinceCheck)) {
                    c.flags &= ~CounterFiredSinceCheck;
                    if (Flagged(c, CounterIsolated) || !SupplyRoll(c, x, y)) {
                        // A stockpile absorbs one failure: the mark is lost, but the artillery
                        // stays available. Only a failure without a stockpile sets low ammunition.
                        if (Flagged(c, CounterStockpiled)) {
                            c.flags &= ~CounterStockpiled;
                        } else {
                            c.flags |= CounterLowAmmo;
                            ++unavailable;
                        }
                    }
                } else if (Flagged(c, CounterLowAmmo)) {
                    if (ArtilleryResupply(c, x, y))
                        c.flags &= ~CounterLowAmmo;
                    else
                        ++unavailable;
                }
                if (c.flags != before)
                    uniqueHexList.AddUnique(x, y);
            }
        }
    }
    // Must wait until the loops above are done, because removing a truck earlier would take nodes
    // out of stacks still being walked.
    RemoveEmptiedTrucks();
    for (const ListNode<HexPair>* node = truckHexes.head; node; node = node->next)
        uniqueHexList.AddUnique(node->value.x, node->value.y);
    std::string text;
    if (unavailable > 0)
        text += Counted(unavailable, " artillery unit unavailable\n", " artillery units unavailable\n");
    if (low > 0)
        text += Counted(low, " unit low on ammo\n", " units low on ammo\n");
    return text.c_str();
}

// Naval units just roll. Under explicit supply a truck must be found, and isolation is not asked
// here; otherwise isolation rules out resupply before the roll.
bool Ammo::ArtilleryResupply(const Counter& counter, int x, int y) {
    TRACE_OP(4, "Ammo::ArtilleryResupply");
    if (counter.unit->mobility == MobilityNAV)
        return SupplyRoll(counter, x, y);
    if (optionFlags & OptionExplicitSupply)
        return SupplyCheck(counter, x, y, false);
    return !Flagged(counter, CounterIsolated) && SupplyRoll(counter, x, y);
}

// Collects the side's headquarters with their hex, or -1 for those off the map. The entries point
// into the live lists, so hqList must be rebuilt after a headquarters has moved or been removed.
void Ammo::BuildHQList() {
    TRACE_OP(4, "Ammo::BuildHQList");
    hqList.clear();
    const auto ours = [this](const Counter& c) { return c.unit && c.unit->IsHQ() && c.Side() == side; };
    // Counters off the map keep their places: the lists are not changed while the list lives.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* n = stacks(x, y).head; n; n = n->next) {
                if (ours(n->value))
                    hqList.push_back(HQEntry{const_cast<Counter*>(&n->value), x, y});
            }
        }
    }
    // Headquarters off the map are listed too, so that FindHQ meets a unit's own headquarters and
    // CheckCommand refuses it. Left out, a higher headquarters would take over the unit's command
    // unnoticed.
    for (const ListNode<Reinforce>* group = ReinforcementList(side).head; group; group = group->next) {
        for (const ListNode<Counter>* n = group->value.counters.head; n; n = n->next) {
            if (ours(n->value))
                hqList.push_back(HQEntry{const_cast<Counter*>(&n->value), -1, -1});
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* n = hexLists(x, y).head; n; n = n->next) {
                if (ours(n->value))
                    hqList.push_back(HQEntry{const_cast<Counter*>(&n->value), -1, -1});
            }
        }
    }
    for (const ListNode<Counter>* n = eliminated.head; n; n = n->next) {
        if (ours(n->value))
            hqList.push_back(HQEntry{const_cast<Counter*>(&n->value), -1, -1});
    }
}

// Tests whether the responsible headquarters reaches the counter, by plain range when
// deterministic and by a draw otherwise. BuildHQList must have run before.
bool Ammo::CheckCommand(const Counter& counter, int x, int y, bool deterministic) {
    TRACE_OP(4, "Ammo::CheckCommand");
    const UnitItem& unit = *counter.unit;
    if (IsWWI() && !(optionFlags & OptionExplicitSupply) && unit.type == TypeART &&
        !(unit.flags & UnitIndirectFire) && IsolationLevel(x, y) <= 19)
        return false;
    const Item* formation = unit.parent;
    // A headquarters answers to the formation above its own, and one with nothing above it is in
    // command by definition.
    if (unit.IsHQ()) {
        if (!formation || !formation->parent)
            return true;
        formation = formation->parent;
    }
    if (!formation)
        return false;
    const HQEntry* hq = FindHQ(formation);
    // On a headquarters the low ammunition flag stands for being out of command, so a cut-off
    // headquarters passes no command down.
    if (!hq || HQLost(formation, hq->hq->unit->parent) || Flagged(*hq->hq, CounterLowAmmo))
        return false;
    const int range = CommandRange(*hq->hq);
    // A range of 0 commands nothing, not even its own hex, and stopping here also keeps 0 / 0 out
    // of the division below.
    if (range == 0 || hq->x < 0)
        return false;
    const int distance = HexDistance(x, y, hq->x, hq->y);
    if (deterministic)
        return range >= distance;
    // The chance falls gradually with distance: range 6 gives 1.0 in the same hex, 0.75 at
    // distance 2 and 0.5 at distance 6, and it does not drop to zero beyond the range.
    return static_cast<double>(range) / (static_cast<double>(range) + distance) > RandomNumber();
}

// The reductions stack in integer steps: a rating of 9 becomes 4 when disrupted and then 3 in
// travel mode. A broken headquarters has range 0.
int Ammo::CommandRange(const Counter& hq) {
    TRACE_OP(4, "Ammo::CommandRange");
    int range = Flagged(hq, CounterBroken) ? 0 : CommandRating(hq);
    if (Flagged(hq, CounterDisrupted))
        range /= 2;
    if (Flagged(hq, CounterTravel))
        range = ClampedToInt(range * 3LL / 4);
    return range;
}

int Ammo::CommandRating(const Counter& hq) {
    TRACE_OP(4, "Ammo::CommandRating");
    // Indexed by morale, with 4 as the neutral value. A base of 5 becomes 2 at morale 1 and 7 at
    // morale 6; morale outside the table changes nothing, and the result does not fall below 0.
    static constexpr int ByMorale[] = {0, -3, -2, -1, 0, 1, 2};
    const int morale = hq.unit->morale;
    const int change = morale >= 0 && morale <= 6 ? ByMorale[morale] : 0;
    return std::max(0, ClampedToInt(static_cast<long long>(hq.unit->softRange) + change));
}

// The reach of a supply truck. Unlike CommandRange it ignores morale, and disruption halves it.
int Ammo::CommandValue(const Counter& counter) {
    TRACE_OP(4, "Ammo::CommandValue");
    if (Flagged(counter, CounterBroken))
        return 0;
    return Flagged(counter, CounterDisrupted) ? counter.unit->softRange / 2 : counter.unit->softRange;
}

void Ammo::ConsumeSupply(Counter& truck, int tx, int ty, const Counter& counter) {
    TRACE_OP(4, "Ammo::ConsumeSupply");
    HexList uniqueTruckHexes(truckHexes);
    // The amount needed is the counter's strength rounded by 100 for men and by 10 for other
    // classes, capped at what the truck holds: a truck of 2 facing a need of 3 ends at 0.
    const int per = counter.unit->StrengthClass() == ClassMen ? 100 : 10;
    truck.strength =
        ClampedToInt(1LL * truck.strength - std::min(truck.strength, RandomRound(counter.strength, per)));
    // Only noted here, since callers are still walking the stacks; the hex recorded next tells
    // RemoveEmptiedTrucks where to look.
    emptied_ = emptied_ || truck.strength == 0;
    uniqueTruckHexes.AddUnique(tx, ty);
}

// Finds the headquarters whose formation contains the given one and lies deepest in the
// organisation, which is the closest in the chain of command. Depth is the number of formations
// above it.
const Ammo::HQEntry* Ammo::FindHQ(const Item* formation) const {
    const HQEntry* found = nullptr;
    int depth = -1;
    for (const HQEntry& entry : hqList) {
        const Item* hqFormation = entry.hq->unit->parent;
        if (!hqFormation || !hqFormation->Contains(formation))
            continue;
        int d = 0;
        for (const Item* up = hqFormation->parent; up; up = up->parent)
            ++d;
        // The strict comparison keeps the first entry among equals, and BuildHQList puts those on
        // the map first.
        if (d > depth) {
            depth = d;
            found = &entry;
        }
    }
    return found;
}

// Picks one of the trucks able to reach the counter and charges it at once. A true result has
// therefore already used supply, so call it once per need and not as a mere test.
bool Ammo::FindSupplyTruck(const Counter& counter, int x, int y) {
    TRACE_OP(4, "Ammo::FindSupplyTruck");
    RandomHolder choice(&GlobalRandom());
    Counter* truck = nullptr;
    HexPair at;
    for (int tx = 0; tx < width; ++tx) {
        for (int ty = 0; ty < height; ++ty) {
            for (ListNode<Counter>* n = stacks(tx, ty).head; n; n = n->next) {
                Counter& t = n->value;
                // An emptied truck waits for its removal and gives nothing.
                if (t.unit->type != TypeSUP || t.Side() != side || t.strength == 0 ||
                    Flagged(t, CounterTravel | CounterRail) || !TruckReaches(CommandValue(t), tx, ty, x, y))
                    continue;
                if (choice.Choose()) {
                    truck = &t;
                    at = HexPair{tx, ty};
                }
            }
        }
    }
    if (!truck)
        return false;
    ConsumeSupply(*truck, at.x, at.y, counter);
    return true;
}

// True when a headquarters that left the map belongs between the unit's formation and the
// headquarters found. A higher one then does not stand in for the one that has gone.
bool Ammo::HQLost(const Item* formation, const Item* hqFormation) const {
    for (const ListNode<Counter>* n = exited.head; n; n = n->next) {
        const UnitItem* unit = n->value.unit;
        if (!unit || !unit->IsHQ() || !unit->parent)
            continue;
        if (unit->parent->Contains(formation) && hqFormation && hqFormation->Contains(unit->parent))
            return true;
    }
    return false;
}

bool Ammo::ReadModuleData() {
    TRACE_OP(1, "Ammo::ReadModuleData");
    const bool result = Isolation::ReadModuleData();
    // The base class loads the data first, and the map size may be different afterwards, so the
    // trace grid is sized again.
    trace_.Allocate(width, height);
    return result;
}

void Ammo::RemoveEmptiedTrucks() {
    if (!emptied_)
        return;
    emptied_ = false;
    // Only hexes in truckHexes are searched, so that list must not be cleared between the last
    // ConsumeSupply and this call.
    for (const ListNode<HexPair>* hex = truckHexes.head; hex; hex = hex->next) {
        List<Counter>& stack = stacks(hex->value.x, hex->value.y);
        for (ListNode<Counter>* n = stack.head; n;) {
            // Taken before the removal, after which n can no longer be followed.
            ListNode<Counter>* next = n->next;
            if (n->value.unit->type == TypeSUP && n->value.strength == 0)
                RemoveStackCounter(hex->value.x, hex->value.y, n);
            n = next;
        }
    }
}

// The supply rule in force decides which test applies: trucks under explicit supply, otherwise a
// roll for naval units and command range for the rest. Isolation blocks only the latter two, and
// the deterministic flag matters only for command range.
bool Ammo::SupplyCheck(const Counter& counter, int x, int y, bool deterministic) {
    TRACE_OP(4, "Ammo::SupplyCheck");
    if (IsFlyingHelicopter(counter))
        return false;
    if (optionFlags & OptionExplicitSupply)
        return FindSupplyTruck(counter, x, y);
    if (Flagged(counter, CounterIsolated))
        return false;
    if (counter.unit->mobility == MobilityNAV)
        return SupplyRoll(counter, x, y);
    return CheckCommand(counter, x, y, deterministic);
}

// A percentage, where the first matching case wins. With a side level of 60, a naval unit gets 30,
// a stockpiled one 45 even if it would match a later case, and a headquarters 60.
int Ammo::SupplyChance(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Ammo::SupplyChance");
    const UnitItem& unit = *counter.unit;
    const int level = supplyLevel[counter.Side() == 1 ? 1 : 0];
    if (unit.type == TypePRT || (unit.flags & UnitAlwaysSupplied))
        return 100;
    if (unit.mobility == MobilityNAV)
        return level / 2;
    if (Flagged(counter, CounterStockpiled))
        return level * 3 / 4;
    if (unit.IsHQ())
        return level;
    return (optionFlags & OptionExplicitSupply) ? 80 : IsolationLevel(x, y);
}

bool Ammo::SupplyRoll(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Ammo::SupplyRoll");
    return SupplyChance(counter, x, y) / 100.0 > RandomNumber();
}

// Spreads outwards from the truck one step at a time and stops as soon as the counter's hex is
// reached. The straight distance is compared first, since no path can be shorter.
bool Ammo::TruckReaches(int reach, int tx, int ty, int x, int y) {
    TRACE_OP(4, "Ammo::TruckReaches");
    if (HexDistance(tx, ty, x, y) > reach)
        return false;
    if (tx == x && ty == y)
        return true;
    trace_.Allocate(width, height);
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(tx, ty, reach + 1, xmin, xmax, ymin, ymax);
    for (int gx = xmin; gx <= xmax; ++gx) {
        // 255 marks a hex not reached; other values are steps from the truck. Only this window is
        // reset, which is why the neighbour test below stays inside it.
        for (int gy = ymin; gy <= ymax; ++gy)
            trace_(gx, gy) = 255;
    }
    trace_(tx, ty) = 0;
    const int enemy = OtherSide(side);
    for (int step = 1; step <= reach; ++step) {
        for (int gx = xmin; gx <= xmax; ++gx) {
            for (int gy = ymin; gy <= ymax; ++gy) {
                // Enemy hexes are neither entered nor passed through, so supply has to go round
                // them.
                if (trace_(gx, gy) != 255 || OccupyingSide(gx, gy) == enemy)
                    continue;
                bool enemyNear = false;
                bool linked = false;
                for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                    int nx = 0;
                    int ny = 0;
                    if (!Adjacent(d, gx, gy, nx, ny))
                        continue;
                    enemyNear = enemyNear || OccupyingSide(nx, ny) == enemy;
                    // Only neighbours marked in the previous step count, so a hex reached during
                    // this pass does not spread further within it.
                    linked = linked || (nx >= xmin && nx <= xmax && ny >= ymin && ny <= ymax &&
                                        trace_(nx, ny) == step - 1 && SupplyLinkOK(nx, ny, gx, gy));
                }
                // Next to an enemy, supply passes only through hexes that hold a counter; empty
                // ones there block the path.
                if (!linked || (enemyNear && !stacks(gx, gy).head))
                    continue;
                trace_(gx, gy) = static_cast<unsigned char>(step);
                if (gx == x && gy == y)
                    return true;
            }
        }
    }
    return false;
}

// Shared loop of the set-up and stockpiling reports. The examined callback returns a percentage,
// or a negative value to leave the counter out of the count; 0 is counted as checked but cannot
// succeed. The done callback changes the counter on success.
template <class Examined, class Done>
CharString Ammo::ArtilleryChances(HexPositions& hexList, const char* one, const char* many, Examined examined,
                                  Done done) {
    HexList uniqueHexList(hexList);
    int checked = 0;
    int succeeded = 0;
    std::string lines;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side || IsWater(x, y))
                continue;
            for (ListNode<Counter>* n = stacks(x, y).head; n; n = n->next) {
                Counter& c = n->value;
                const int chance = examined(c);
                if (chance < 0)
                    continue;
                ++checked;
                if (chance > 100 * RandomNumber()) {
                    done(c);
                    ++succeeded;
                    lines += UnitLine(c, x, y);
                    uniqueHexList.AddUnique(x, y);
                }
            }
        }
    }
    return Checked(succeeded, checked, one, many, lines).c_str();
}

CharString Ammo::CommandPhase(HexPositions& hexList) {
    TRACE_OP(1, "Ammo::CommandPhase");
    BuildHQList();
    const auto echelonOf = [](const HQEntry& e) {
        return e.hq->unit->parent ? e.hq->unit->parent->echelon : -1;
    };
    // Headquarters are updated in rising order of echelon, because each may depend on the state of
    // the one above, and a superior with a lower echelon value is thus settled first. Those
    // without a formation get -1 and match no level.
    for (int level = 0; level <= EchelonP; ++level) {
        for (const HQEntry& entry : hqList) {
            if (echelonOf(entry) == level)
                UpdateHQCommand(entry, hexList);
        }
        // Formations with an echelon beyond EchelonP have no pass of their own and are handled
        // right after the headquarters at their parent's level.
        for (const HQEntry& entry : hqList) {
            const Item* formation = entry.hq->unit->parent;
            if (formation && formation->echelon > EchelonP && formation->parent &&
                formation->parent->echelon == level)
                UpdateHQCommand(entry, hexList);
        }
    }
    return HQReport();
}

CharString Ammo::FuelReport(HexPositions& hexList) {
    TRACE_OP(1, "Ammo::FuelReport");
    HexList uniqueHexList(hexList);
    const bool newDay = IsNewDayTurn();
    int low = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side)
                continue;
            for (ListNode<Counter>* n = stacks(x, y).head; n; n = n->next) {
                Counter& c = n->value;
                const uint32_t before = c.flags;
                if (Flagged(c, CounterLowFuel)) {
                    if (RefuelCheck(c, x, y))
                        c.flags &= ~CounterLowFuel;
                    else
                        ++low;
                } else if (newDay && Flagged(c, CounterMoved)) {
                    c.flags &= ~CounterMoved;
                    if (c.unit->IsVehicleMobile() && !Flagged(c, CounterRail) && !SupplyRoll(c, x, y) &&
                        !SupplyCheck(c, x, y, true)) {
                        c.flags |= CounterLowFuel;
                        ++low;
                    }
                }
                if (c.flags != before)
                    uniqueHexList.AddUnique(x, y);
            }
        }
    }
    RemoveEmptiedTrucks();
    return low > 0 ? CharString(Counted(low, " unit low on fuel\n", " units low on fuel\n").c_str())
                   : CharString("");
}

// Headquarters off the map count neither as present nor as out of command.
CharString Ammo::HQReport() const {
    int onMap = 0;
    int out = 0;
    for (const HQEntry& entry : hqList) {
        if (entry.x < 0)
            continue;
        ++onMap;
        out += Flagged(*entry.hq, CounterLowAmmo) ? 1 : 0;
    }
    if (out == 0)
        return "";
    return (std::to_string(out) + " out of " + std::to_string(onMap) +
            (onMap == 1 ? " HQ out of command\n" : " HQs out of command\n"))
        .c_str();
}

// A fixed test without a draw. It uses CommandRating, so disruption or travel mode does not shrink
// the radius as it does in CheckCommand.
bool Ammo::InCommand(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Ammo::InCommand");
    const UnitItem& unit = *counter.unit;
    if (unit.mobility == MobilityNAV || unit.type == TypePRT || unit.type == TypeCOM)
        return true;
    const Item* formation = unit.parent;
    if (!formation)
        return false;
    if (unit.IsHQ())
        formation = formation->parent;
    const HQEntry* hq = formation ? FindHQ(formation) : nullptr;
    // A headquarters with no superior in the list counts as in command; any other unit without one
    // does not.
    if (!hq)
        return unit.IsHQ();
    if (HQLost(formation, hq->hq->unit->parent) || hq->x < 0)
        return false;
    return HexDistance(x, y, hq->x, hq->y) <= CommandRating(*hq->hq);
}

// The order matters: the command phase fills hqList and settles the headquarters on which the
// ammunition checks rely. Stockpiling comes before setting up, so artillery that finishes setting
// up in this phase cannot also stockpile in it.
CharString Ammo::PhaseConditionReport(HexPositions& hexList) {
    TRACE_OP(1, "Ammo::PhaseConditionReport");
    std::string text = CommandPhase(hexList).c_str();
    text += AmmoReport(hexList).c_str();
    text += RecoveryReport(hexList).c_str();
    text += StockpileReport(hexList).c_str();
    text += SetUpReport(hexList).c_str();
    if (!(optionFlags & OptionNoLowFuelEffects))
        text += FuelReport(hexList).c_str();
    return text.c_str();
}

CharString Ammo::RecoveryReport(HexPositions& hexList) {
    TRACE_OP(1, "Ammo::RecoveryReport");
    HexList uniqueHexList(hexList);
    BuildHQList();
    int checked = 0;
    int recovered = 0;
    std::string lines;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side)
                continue;
            for (ListNode<Counter>* n = stacks(x, y).head; n; n = n->next) {
                Counter& c = n->value;
                // Refreshed for each counter of the side, not just for those that need recovery.
                if (InCommand(c, x, y))
                    c.flags &= ~CounterOutOfCommand;
                else
                    c.flags |= CounterOutOfCommand;
                if (!Flagged(c, CounterDisrupted | CounterBroken))
                    continue;
                ++checked;
                if (TryRecover(c, x, y)) {
                    ++recovered;
                    lines += UnitLine(c, x, y);
                    uniqueHexList.AddUnique(x, y);
                }
            }
        }
    }
    return Checked(recovered, checked, " unit undisrupted or unbroken\n", " units undisrupted or unbroken\n",
                   lines)
        .c_str();
}

// Within the day, and without explicit supply, a draw must succeed before supply is even looked
// for: a percentage of 25 lets a quarter of the attempts through. On a new day that hurdle is
// dropped.
bool Ammo::RefuelCheck(const Counter& counter, int x, int y) {
    TRACE_OP(4, "Ammo::RefuelCheck");
    if (!IsNewDayTurn() && !(optionFlags & OptionExplicitSupply) &&
        !(RandomNumber() < pdata.refuelPercentage / 100.0))
        return false;
    return SupplyCheck(counter, x, y, true);
}

// Success clears CounterSetUp, so the flag stands for a unit still setting up.
CharString Ammo::SetUpReport(HexPositions& hexList) {
    TRACE_OP(1, "Ammo::SetUpReport");
    const int percent = pdata.settingUp[side == 1 ? 1 : 0];
    return ArtilleryChances(
        hexList, " unit set up\n", " units set up\n",
        [&](const Counter& c) {
            if (!IsReadyArtillery(c))
                return -1;
            // With 30 percent, type SG gets 15 and other artillery 30. Counters that pass the
            // first test but not IsArtillery get twice their figure.
            const int chance = c.unit->type == TypeSG ? percent / 2 : percent;
            return IsArtillery(c) ? chance : 2 * chance;
        },
        [](Counter& c) { c.flags &= ~CounterSetUp; });
}

CharString Ammo::StockpileReport(HexPositions& hexList) {
    TRACE_OP(1, "Ammo::StockpileReport");
    const int percent = pdata.stockpiling[side == 1 ? 1 : 0];
    if (!IsDayTurn() || percent == 0)
        return "";
    // Any of these flags bars stockpiling, including an existing stockpile, so a counter holds one
    // at most.
    constexpr uint32_t NotReady = CounterDisrupted | CounterBroken | CounterStockpiled | CounterSetUp |
                                  CounterLowAmmo | CounterMoveMark;
    return ArtilleryChances(
        hexList, " unit stockpiled\n", " units stockpiled\n",
        [&](const Counter& c) { return IsArtillery(c) && !Flagged(c, NotReady) ? percent : -1; },
        [](Counter& c) { c.flags |= CounterStockpiled; });
}

// A broken unit at maximum fatigue cannot recover at all. Otherwise command is tried first, then
// morale.
bool Ammo::TryRecover(Counter& counter, int x, int y) {
    TRACE_OP(4, "Ammo::TryRecover");
    if (Flagged(counter, CounterBroken) && counter.fatigue >= Counter::MaxFatigue)
        return false;
    // Missing command stops only half the attempts: with a command chance of 0.75, 0.75 + 0.25 *
    // 0.5 = 0.875 of them reach the morale check.
    if (!CheckCommand(counter, x, y, false) && RandomNumber() < 0.5)
        return false;
    if (!RecoveryMoraleCheck(counter, x, y))
        return false;
    Recover(counter);
    return true;
}

// Regains or loses the headquarters' command state, reporting its hex only on a change. In the
// First World War one in travel or rail mode keeps its state untouched.
void Ammo::UpdateHQCommand(const HQEntry& entry, HexPositions& hexList) {
    TRACE_OP(4, "Ammo::UpdateHQCommand");
    HexList uniqueHexList(hexList);
    Counter& hq = *entry.hq;
    if (entry.x < 0 || (IsWWI() && Flagged(hq, CounterTravel | CounterRail)))
        return;
    if (Flagged(hq, CounterLowAmmo)) {
        if (IsWWI() && Flagged(hq, CounterMoveMark))
            return;
        // Either success is enough, here to regain command and below to keep it: a roll of 60
        // percent and a command chance of 0.5 together give 1 - 0.4 * 0.5 = 0.8.
        if (SupplyRoll(hq, entry.x, entry.y) || CheckCommand(hq, entry.x, entry.y, false)) {
            hq.flags &= ~CounterLowAmmo;
            uniqueHexList.AddUnique(entry.x, entry.y);
        }
    } else if (!SupplyRoll(hq, entry.x, entry.y) && !CheckCommand(hq, entry.x, entry.y, false)) {
        hq.flags |= CounterLowAmmo;
        uniqueHexList.AddUnique(entry.x, entry.y);
    }
}
