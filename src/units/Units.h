#pragma once
// The engine's base layer: the scenario header, the counters on the map hex by hex, every per-hex
// state grid, the scheduled events and A/I plans, the loss tallies, weather, surrender states and the
// parameter data; with the scenario file and the placement operations the rules layers build on.
#include "AIBridgeCommand.h"
#include "AirAvail.h"
#include "CharString.h"
#include "Counter.h"
#include "HexGrid.h"
#include "HexList.h"
#include "List.h"
#include "Logging.h"
#include "Map.h"
#include "Misc.h"
#include "OB.h"
#include "Objective.h"
#include "OrgReassign.h"
#include "Pdata.h"
#include "Phase.h"
#include "PreOrder.h"
#include "Reinforce.h"
#include "Release.h"
#include "SAMSite.h"
#include "Scheduled.h"
#include "SupplySource.h"
#include "SupplyVariation.h"
#include "UnitItem.h"
#include "Withdraw.h"

#include <cstdint>
#include <functional>
#include <iosfwd>

class BoundingBox;
class CompoundItem;
class Item;
class UnitItem;

// The optional rules, one bit per rule, as the game's optional-rules dialog names them.
enum OptionFlag : uint32_t {
    OptionManualDefensiveFire = 0x1, // phased play
    OptionAutomaticDefensiveFire = 0x2,
    OptionIndirectFireByMap = 0x4,
    OptionOptionalFireResults = 0x8,
    OptionOptionalAssaultResults = 0x10,
    OptionLockingZOC = 0x20,
    OptionCounterbattery = 0x40,
    OptionHigherFatigueRecovery = 0x80,
    OptionAltIndirectFire = 0x100,
    OptionAltAirStrike = 0x200,
    OptionAltDirectFire = 0x400,
    OptionAltAssault = 0x800,
    OptionArtillerySetUp = 0x1000,
    OptionNightFatigue = 0x2000,
    OptionReconSpotting = 0x4000,
    OptionNoLowFuelEffects = 0x8000,
    OptionVirtualSupplyTrucks = 0x10000,
    OptionExplicitSupply = 0x20000,
    OptionOptionalSurrender = 0x40000,
    OptionProgrammedWeather = 0x80000,
    OptionLowVisibilityAir = 0x100000,
    OptionNuclearTermination = 0x200000,
    OptionLimitedAirRecon = 0x400000,
    OptionQualityFatigue = 0x800000,
    OptionBlockingHelicopter = 0x1000000,
    OptionDelayedDisruption = 0x2000000,
    OptionAmphibious = 0x4000000,
    OptionExtendedPatrolling = 0x8000000,
    OptionLowAmmoPreventsFiring = 0x10000000,
    OptionWirelessIntercept = 0x20000000
};

// The state word of a hex (record 10).
enum HexFlagBit : int {
    HexImproved = 0x1,
    HexTrench = 0x2,
    HexPillbox = 0x4, // "Redoubt" in titles of the WWI era
    HexBunker = 0x8,
    HexMines1 = 0x10,
    HexMines2 = 0x20,
    HexMines3 = 0x40,
    HexObstacles = 0x80,
    HexRubble = 0x100,
    HexVacated = 0x200,
    HexSpotted = 0x400,
    HexBreach = 0x800,
    HexRailCut = 0x1000,
    HexBridgeDamaged = 0x2000,
    HexEmptiedByFire = 0x4000,
    HexImpassable = 0x8000,
    HexClearingRubble = 0x10000,
    HexPersistentChemical = 0x20000,
    HexBridgeWired = 0x40000,
    HexDefendMark = 0x80000,
    HexCongestion = 0x100000,
    HexFort = 0x200000,
    HexPlotMark0 = 0x400000,
    HexPlotMark1 = 0x800000,
    HexNonPersistentChemical = 0x1000000,
    HexRadiation = 0x2000000,

    HexAnyFortification = 0x20000F,
    HexAnyMines = 0x70,
    HexMinesOrObstacles = 0xF0,
    HexAnyContamination = 0x3020000
};

enum SurrenderState { SurrenderNone = 0, SurrenderPossible = 1, SurrenderDone = 2, SurrenderJustNow = 3 };

// Ground flags of the header.
enum GroundFlagBit : uint32_t { GroundStorm = 0x1, GroundEarlyTermination = 0x2 };

// The formation accepts attached units: it has an HQ and is of army echelon (army or corps when corps
// attachments are allowed); for Israeli formations the division.
bool IsAttachmentTarget(const Item* formation, bool corpsAllowed);

class Units : public Map, public Phase {
public:
    // The version Write writes; the reader takes 1..NewestVersion.
    static constexpr int NewestVersion = 29;
    static constexpr int RecordCodes = 32;
    // Loss tallies: index side + 2 x strength class.
    static constexpr int LossSlots = 12;
    // A tally far past any battle's, with room left for the losses still to come.
    static constexpr int MaxTally = 1 << 30;
    static bool IsTally(int value) { return value >= -MaxTally && value <= MaxTally; }
    // A side's spotting value of a hex: 0 unseen, 1 spotted, 2 detected only, 3 shown as spotted
    // without being known to the rules.
    static bool IsSpottedValue(int value) { return value >= 0 && value <= 3; }

    Units();
    virtual ~Units();
    Units(const Units&) = delete;
    Units& operator=(const Units&) = delete;

    // ---- Engine virtuals; the later layers override them ----
    virtual CharString StatusText() const;
    virtual bool ForcesInHex(int x, int y) const;
    virtual bool IsAIFogOfWar(int side) const;
    virtual bool IsAIControlled(int side) const;
    // Loads the map and the order of battle named in the header, then sizes the grids.
    virtual bool ReadModuleData();

    // ---- Life cycle ----
    // Header values, phase, grids and lists back to their empty values; map, order of battle and the
    // three module file names stay.
    void Clear();
    void ClearGrids();
    static int FormatVersion();
    void SetOptionFlags(int flags);
    void SizeGrids();
    // -1: the side to move.
    List<Reinforce>& ReinforcementList(int side);

    // The title's default visibility, set at start-up from the title table.
    static int DefaultVisibility();
    static void SetDefaultVisibility(int hexes);

    // ---- The scenario file ----
    // Header and records up to the code 0. On failure the engine holds an empty battle (no order of
    // battle, counters or records) on the map that is loaded, with every grid of its size, and false is
    // returned; the counting buffer's marked line tells where the read failed.
    bool Read(std::istream& in);
    bool ReadHeader(std::istream& in);
    bool Write(std::ostream& out) const;
    bool WriteHeader(std::ostream& out) const;

    // ---- Stack queries ----
    Counter* TopCounter(int x, int y) const {
        const ListNode<Counter>* node = stacks(x, y).head;
        return node ? const_cast<Counter*>(&node->value) : nullptr;
    }
    // Counter::Side of the top counter, inline: a path search asks it for every hex near every step.
    int OccupyingSide(int x, int y) const {
        const ListNode<Counter>* node = stacks(x, y).head;
        if (!node || !node->value.unit)
            return -1;
        const int nationSide = SideOfNation(node->value.unit->nation);
        return (node->value.flags & CounterCaptured) ? OtherSide(nationSide) : nationSide;
    }
    int OccupyingNation(int x, int y) const;
    int FindUnit(const Item* item, int& x, int& y, bool byFormation, bool hqOnly) const;
    int FindUnitById(const Item* item, int& x, int& y) const;
    bool HasPartisan(int x, int y, int side) const;
    bool HasSideInHexList(int x, int y, int side) const;
    bool HasSingleUseUnits() const;
    bool HoldsGround(int x, int y) const;
    bool InOrgOfSide(const Item* formation, const Counter& counter) const;
    void MarkOrgHexes(BoundingBox& box, const Item* formation) const;

    // ---- Hex flags ----
    bool HexFlag(int x, int y, int mask) const { return (hexFlags(x, y) & mask) != 0; }
    int HexFlags(int x, int y) const { return hexFlags(x, y); }
    void ClearHexFlag(int x, int y, int bits) { hexFlags(x, y) &= ~bits; }
    void SetHexFlag(int x, int y, int bits) { hexFlags(x, y) |= bits; }

    // ---- Terrain under the current ground condition ----
    int HexTerrain(int x, int y) const { return TerrainInCondition(x, y, condition); }
    DirectionSet HexsideFeature(int x, int y, int feature) const {
        return FeatureInCondition(x, y, feature, condition);
    }

    // ---- Spotting ----
    bool HexEnemyKnown(int x, int y) const;
    bool HexSpottedThree(int x, int y) const;
    bool HexSpottedTwo(int x, int y) const;
    bool HexUnitsKnown(int x, int y) const;
    // The value the side opposing the occupant holds.
    int SpottedState(int x, int y) const {
        const int occupant = OccupyingSide(x, y);
        return occupant == -1 ? 0 : spotted[occupant == 0 ? 1 : 0](x, y);
    }

    // ---- Per-hex setters; the hexside sets are mirrored onto the neighbours ----
    void CopyCounterList(List<Counter>& destination, const List<Counter>& source) const;
    void SetBridgeDamage(int x, int y, DirectionSet set);
    void SetFerry(int x, int y, DirectionSet set);
    void SetFerryUsed(int x, int y, DirectionSet set);
    void SetSideHexValue(int x, int y, int side, int value);
    void SetTankDitch(int x, int y, DirectionSet set);
    void SetWiredBridge(int x, int y, DirectionSet set);
    int SideHexValue(int x, int y, int side) const;
    void SwapHexContents(int x, int y, List<Counter>& stack, int& ownerNation, int flags);

    // ---- Placement and stack order; positions are 1-based, as the stack was when the call began ----
    void AddExited(const Counter& counter);
    void ArrangeCounters(int x, int y, const int* positions, int count);
    void ArrangeCountersTurned(int x, int y, const int* positions, int count);
    void AssignDisplays(Counter* const* counters, int count, int x, int y, bool turned) const;
    DirectionSet ChooseDisplay(const Counter& counter, int x, int y) const;
    void CombineUnits(int x, int y, const int* positions, int count);
    void InsertCounterAfter(int x, int y, ListNode<Counter>* node, const Counter& counter);
    // Rewrites positions to 1..count, the moved counters' places on top of the destination.
    void MoveStack(int x1, int y1, int x2, int y2, int* positions, int count);
    void PlaceCounter(const Counter& counter, int x, int y);
    void StackToBottom(int x, int y, const int* positions, int count);
    void StackToTop(int x, int y, const int* positions, int count);
    void TurnFacingClockwise(int x, int y, const int* positions, int count);
    void TurnFacingCounterclockwise(int x, int y, const int* positions, int count);
    int UsedDisplays(int x, int y) const;

    // ---- Removal ----
    void EliminateCounter(int x, int y, const Counter& counter);
    void EliminateHex(int x, int y);
    void EliminateHexCounters(int x, int y);
    void ExitUnits(int x, int y, const int* positions, int count);
    void RemoveCounters(int x, int y, const int* positions, int count);

    // ---- Plot marks, objectives, attachments ----
    void ClearPlotMarks(int side);
    void ObjectiveOwner(int x, int y);
    void SetOrgTargets(int side, List<Item*>& units, List<Item*>& targets, bool corpsAllowed) const;
    void UpdatePlotMark(int x, int y, int side);

    // ---- Header values ----
    int formatVersion = NewestVersion;
    CharString title;
    CharString mapFile;   // held as "Scenarios\\name"
    CharString obFile;    // held as "Data\\name"
    CharString pdataFile; // held as "Data\\name"
    int optionFlags = 0;
    int firstSide = 0;
    OB ob;
    int supplyLevel[2];
    int missileExperience[2];
    int persistentChemicalLimit[2];
    int nonPersistentChemicalLimit[2];
    int nuclearLimit[2];
    int artilleryMineLimit[2];
    int railCapacity[2];
    uint32_t groundFlags = 0;

    // ---- Per-hex grids, each tied to a record code ----
    HexGrid<List<Counter>> stacks;       // 1; the first node is the top of the stack
    HexGrid<int> phaseValues;            // 5
    HexGrid<Objective> objectives;       // 6
    HexGrid<int> spotted[2];             // 7
    HexGrid<SupplySource> supplySources; // 12
    HexGrid<SAMSite> samSites;           // 20
    HexGrid<DirectionSet> bridgeDamage;  // 13
    HexGrid<DirectionSet> tankDitches;   // 19
    HexGrid<DirectionSet> wiredBridges;  // 28
    HexGrid<DirectionSet> ferries;       // 29
    HexGrid<DirectionSet> ferriesUsed;   // 29; cleared at each new turn
    HexGrid<int> fireLoads;              // 21
    HexGrid<int> record31Values;         // 31; kept from load to save only
    HexGrid<int> hexFlags;               // 10
    HexGrid<List<Counter>> hexLists;     // 22: counters kept at the hex apart from the stack
    HexGrid<int> sideValues[2];          // 25
    HexGrid<int> airStrikes;             // 26; cleared at each new turn
    HexGrid<int> congestionAge;          // 30

    // ---- Record lists ----
    List<Scheduled> scheduled;              // 2
    List<Release> releases;                 // 3
    List<Withdraw> withdrawals;             // 17
    List<Reinforce> reinforcements[2];      // 4
    List<Counter> exited;                   // 8
    List<Counter> eliminated;               // 9
    List<Counter> airUnits;                 // 11; CounterFixed marks an air unit not available
    List<AirAvail> airAvailability;         // 14
    List<OrgReassign> reassignments;        // 15
    List<SupplyVariation> supplyVariations; // 16

    int victoryLevels[4]; // major defeat, minor defeat, minor victory, major victory
    int visibilityMin = 1;
    int visibilityMax;
    int visibility;
    int visibilityTrend = 0; // -1 worsening, 0 steady, +1 improving
    int advantage = 0;
    int condition = ConditionNormal;
    int bestCondition = ConditionNormal;
    int worstCondition = ConditionNormal;
    int losses[LossSlots];
    int lossValues[LossSlots];

    // ---- A/I lists ----
    List<PreOrder> preOrders;               // 18
    List<AIBridgeCommand> aiBridgeCommands; // 23
    List<HexPair> aiDeployHexes;            // 24
    List<Strategy> strategies;              // 27

    bool testMode;
    int surrender[NationCount];
    bool corpsAttachments = true;
    Pdata pdata;
    CharString aiFile;

    // ---- weather, new phase, state texts, losses, scheduled events (begin)
    // Weather and ground conditions.
    static constexpr int WeatherConditions = 5;
    // What the scenario header and the weather table may give: visibility in hexes, chances in percent.
    static constexpr int MaxVisibility = 99;
    static constexpr int MaxChance = 100;
    void CheckCondition();
    bool ConditionChangeAllowed(int newCondition) const;
    void DrawCondition(const int percentages[WeatherConditions]);
    // 1 when an entry of the weather table applies to the date (outputs set), 0 when none does
    // (outputs untouched), -1 when the table cannot be read.
    int GetWeather(const Date& date, int percentages[WeatherConditions], int& minVisibility,
                   int& maxVisibility, int& storm) const;
    bool ProgCondition();
    bool StormInForce() const { return (groundFlags & GroundStorm) != 0; }
    void VisibilityDrift();

    // New battle, new phase and the status text.
    bool BattleGoesOn() const;
    bool CanReinforce() const;
    bool CanSurrender(int nation) const;
    void CheckExplicitSupply();
    void ClearCounterFlags(int x, int y, uint32_t mask);
    // Finds the supply units of the groups and, unless kept, removes them and the groups they empty.
    bool DropSupplyUnits(List<Scheduled>& groups, bool keep);
    void MarkSurrenderNations();
    // Reads the scenario and sets the battle up under the given optional rules; false, with nothing
    // set up, when the scenario did not read.
    bool New(std::istream& in, int optionalRules);
    // The report of the new phase; the lists collect the positions of the arrived reinforcements, the
    // applied releases, supply variations and withdrawals, and the hexList that changed.
    CharString NewPhase(bool newDay, List<int>& reinforced, List<int>& released, List<int>& supplied,
                        List<int>& withdrawn, HexPositions& hexList);
    bool NextPhase(int hours, bool phased);
    // Takes the counter off the stack and puts the plot mark it held right.
    void RemoveStackCounter(int x, int y, ListNode<Counter>* node);
    CharString SingleUseReport(HexPositions& hexList);
    // Books and removes the nation's counters of a list; true when any was there.
    bool SurrenderCounters(List<Counter>& counters, int nation);
    void SurrenderNation(int nation, HexPositions& hexList);
    CharString SurrenderReport(HexPositions& hexList);
    void TurnResets();

    // Hex and side state texts of the multi-player messages. A reader commits nothing unless the
    // whole text read; else the stream is left failed and false returned.
    bool ReadCounterList(std::istream& in, List<Counter>& counters) const;
    bool ReadHexState(std::istream& in, int x, int y, bool takeSpotted);
    bool ReadSideState(std::istream& in);
    std::ostream& WriteHexState(std::ostream& out, int x, int y) const;
    std::ostream& WriteSideState(std::ostream& out) const;

    // Losses and strength totals: a tally row per order-of-battle id, one column per strength class.
    struct StrengthRow {
        int byClass[6] = {};
    };
    using StrengthTallies = std::vector<StrengthRow>;
    void AddCounterValues(StrengthTallies& tallies, int sideTotals[2], const Counter& counter,
                          int strength) const;
    void AddFullValues(StrengthTallies& tallies, int sideTotals[2], const List<Counter>& counters) const;
    void AddStrengthValues(StrengthTallies& tallies, int sideTotals[2], const List<Counter>& counters) const;
    // Books the loss and takes it from the counter; true when nothing is left of it.
    bool ApplyLoss(Counter& counter, int amount);
    void EliminatedValues(StrengthTallies& tallies, int sideTotals[2]) const;
    int FatigueLoss(const Counter& counter, int loss) const;
    void LossTallies(int counts[LossSlots], int points[LossSlots]) const;
    void MapFullValues(StrengthTallies& tallies, int sideTotals[2]) const;
    void MapStrengthValues(StrengthTallies& tallies, int sideTotals[2]) const;
    static double MoraleFatigueFactor(int morale);
    // Sizes the tallies to the order of battle's ids and fills them with all the sides have.
    void StrengthTotals(StrengthTallies& tallies, int sideTotals[2]) const;

    // Scheduled events. Each report appends the 1-based list position of every event that happens,
    // taken after the removals of the earlier events of the same pass.
    void ApplyAirAvailability();
    // Adds a copy of the group to its side's reinforcements and removes the entry.
    void ApplyScheduledGroup(ListNode<Scheduled>* entry);
    // The peer's form of a chosen strategy: the operation's groups are scheduled, nothing arrives.
    void ApplyStrategy(Strategy* strategy, Operation* operation);
    // True when the variation was used up and removed.
    bool ApplySupplyVariation(ListNode<SupplyVariation>* variation);
    bool ConditionalCancelled(const Reinforce& group) const;
    Strategy* CurrentStrategy();
    // A counter of the formation is on the map, scheduled, or among the side's reinforcements.
    bool FormationPresent(const Item* formation, int side) const;
    CharString ReinforcementReport(List<int>& positions);
    static bool ReleaseDraw(int probability);
    void ReleaseFormation(const Item* formation, bool fix, HexPositions& hexList);
    CharString ReleaseOnContact(const UnitItem* unit, List<int>& positions, HexPositions& hexList);
    CharString ReleaseReport(List<int>& positions, HexPositions& hexList);
    void RemoveStrategy(const Strategy* strategy);
    // 1-based strategy and operation positions; pre-orders of the operations not chosen are dropped.
    void RenumberPreOrders(int strategyIndex, int operationIndex);
    bool ScheduledDue(const Scheduled& entry) const;
    CharString SpottedUnitsReport(List<int>& positions, HexPositions& hexList);
    void StrategyReport(Strategy* strategy, Operation* operation, List<int>& positions);
    CharString SupplyReport(List<int>& positions);
    CharString WithdrawalReport(List<int>& positions, HexPositions& hexList);
    // ---- (end)

    // ---- Editing: shifting what lies on the map, header and hex setters, the A/I order list ----
    // Moves every hex-bearing value of the battle by (Map::EvenShift (dx), dy), the shift the map itself
    // takes, onto a map of the given size (-1: the current one); what would leave it is dropped, except
    // the reinforcement hexes, which are held at its edge. The map itself stays as it is: the caller
    // loads the new one or keeps it. False, with nothing moved, for a size no map has.
    bool ShiftMap(int dx, int dy, int newWidth, int newHeight);
    void ShiftHexes(int dx, int dy, int newWidth, int newHeight);
    void MoveHexRecords(int x, int y, int dx, int dy, int newWidth, int newHeight);
    void ShiftScheduledReinforcements(int dx, int dy, int newWidth, int newHeight);
    void ShiftStrategyReinforcements(int dx, int dy, int newWidth, int newHeight);
    void ShiftOperationReinforcements(List<Operation>& operations, int dx, int dy, int newWidth,
                                      int newHeight);
    void ShiftReinforcementHexes(List<Scheduled>& groups, int dx, int dy, int newWidth, int newHeight);
    void ShiftWaitingReinforcements(int dx, int dy, int newWidth, int newHeight);
    void ShiftCounterLists(int dx, int dy, int newWidth, int newHeight);
    void ShiftPreOrders(int dx, int dy, int newWidth, int newHeight);
    void ShiftAIBridgeCommands(int dx, int dy, int newWidth, int newHeight);
    void ShiftDeployHexes(int dx, int dy, int newWidth, int newHeight);

    void SetConditions(int current, int best, int worst);
    void SetSAMSite(int x, int y, int owner, int value);
    void SetStartDate(const Phase& start);
    void SetSupplySource(int x, int y, int owner, int value);
    void SetVictoryLevels(int majorDefeat, int minorDefeat, int minorVictory, int majorVictory);
    // The current visibility is held between the minimum and the maximum, the maximum winning.
    void SetVisibility(int current, int minimum, int maximum);

    // The orders of a formation stand together, sorted by turn; a formation's first order goes to the
    // end of the list. Adding first removes the formation's order of the same turn that no strategy owns.
    ListNode<PreOrder>* AddPreOrder(const PreOrder& order);
    void RemovePreOrder(const PreOrder& order);
    // After the strategy (from 1) or its operation was deleted: its orders lose their strategy, the
    // numbers behind it close up.
    void OperationRemoved(int strategyNumber, int operationNumber);
    void StrategyRemoved(int strategyNumber);
    // Steps an order's binding to the next operation: on in its strategy, else operation 1 of the next
    // strategy that has operations; from none (or a binding that names nothing) to the first; past the
    // last, to none (-1, -1).
    void StepStrategy(PreOrder& order) const;
    // True when both are null, or the strategy is one of the list's and the operation one of its own: the
    // editor's current pair still names records, whatever replaced the lists meanwhile.
    bool HoldsStrategyPair(const Strategy* strategy, const Operation* operation) const;
    // Where a counter the scenario uses stands: its hex, or the arrival hex of its group (-1, -1 for the
    // air list and the operations); the date of its scheduled group (year 0 elsewhere); whether a second
    // use of its unit there is an error. The operations of the given strategy other than the given one
    // are left out: they are the alternatives the given one is chosen among, and may share units.
    using UsedCounterVisit = std::function<void(const Counter&, int x, int y, const Date& date, bool report)>;
    // The operations first, then the map with the hexes' deception lists, the scheduled groups, the
    // sides' waiting groups and the air list.
    void VisitUsedCounters(const Strategy* strategy, const Operation* operation,
                           const UsedCounterVisit& visit) const;
    // A counter of the unit, or one it is combined into, is among those visited; supply units too, as the
    // reader takes a unit in one place only.
    bool UsesUnit(const UnitItem* unit, const Strategy* strategy, const Operation* operation) const;

    // ---- Editing the schedule ----
    // A copy of the record, before the first whose date is later, or of the same date when the two
    // groups' sides differ and the new one's is the first side; else at the end. Returns the new node.
    ListNode<Scheduled>* InsertScheduled(List<Scheduled>& list, const Scheduled& record) const;
    // The default list put back in insertion order, records of equal place keeping theirs.
    void ResortScheduled();
    // A copy before the first release of the same or a later date; none without an organisation.
    ListNode<Release>* InsertRelease(const Release& release);
    // What attaching an organisation to a formation came to.
    enum class Attachment {
        Attached, // a new reassignment was applied and appended
        Default,  // the organisation's parent is the formation: nothing to record
        Refused,  // OrgReassign::Apply refused it: the reason says why
    };
    // The organisation's first reassignment goes unless it already names the formation (replaced is set
    // when one went); then the organisation is attached unless that is where it stands.
    Attachment AttachOrganisation(Item* organisation, CompoundItem* formation, bool& replaced,
                                  CharString& reason);

protected:
    // Clear and an empty order of battle: what a failed read leaves.
    void ClearAll();

private:
    void FreeLists();
    void FreeStackGrids();
    bool CounterHexesOnMap(const Counter& counter) const;
    bool GroupHexesOnMap(const Reinforce& group) const;
    bool ReadBody(std::istream& in);
    bool ReadCounterRecord(std::istream& in, bool unitRequired, Counter& counter) const;
    // The map file the scenario names; false, reported and the map as it was, when it does not read.
    bool ReadMapModule();
    bool ReadModuleName(std::istream& in, const char* folder, CharString& name);
    bool ReadOnMapHex(std::istream& in, int& x, int& y) const;
    bool ReadOrderOfBattle();
    bool ReadReassignment(std::istream& in);
    bool ReadRecord(std::istream& in, int code);
    bool StrategyHexesOnMap(const Strategy& strategy) const;
    void WriteCounterRecords(std::ostream& out, int code, const List<Counter>& counters) const;
    void WriteDirectionRecords(std::ostream& out, int code, const HexGrid<DirectionSet>& grid) const;
    void WriteIntRecords(std::ostream& out, int code, const HexGrid<int>& grid) const;
    void WriteRecords(std::ostream& out) const;
};
