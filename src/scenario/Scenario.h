#pragma once
// The turn and phase sequence, the new-turn conditions, objectives and victory, and the stack cursor.
#include "Ammo.h"

#include <iosfwd>

class Item;

// Report steps return their lines ("" when there is nothing to say) and add the hexes they speak of
// to the report list; the unit lists receive 1-based positions in the eliminated and air-unit lists.
class Scenario : public Ammo {
public:
    Scenario();
    ~Scenario() override;

    CharString StatusText() const override;

    using Units::FindUnit;

    // ---- Turn and phase sequence ----
    bool EarlyTermination() const;
    bool HalfwayTermination() const;
    bool IsNewDayMovement() const;
    // Sets a newly opened scenario up; false, with the report empty, when it did not read.
    bool New(std::istream& in, CharString& report, int optionalRules);
    CharString NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                        List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                        List<int>& recoveredAir);
    // The phase the battle ends after, unless it ends early.
    bool IsLastPhase() const { return IsLast(firstSide, Phased()); }
    // False when the battle is over; the phase then stays.
    bool NextPhase();
    CharString TurnBanner() const;

    // ---- New-turn conditions and phase reports ----
    CharString AirLossRecovery(List<int>& recoveredAir);
    void AirRecovery();
    void AirUnitsRecover(Counter& air);
    CharString ArtyMineRoundsReport() const;
    bool BridgeWork(Counter& counter, int x, int y, HexPositions& reportHexes);
    CharString BridgeOpsDone(HexPositions& reportHexes);
    void ClampRailCapacity();
    bool ClearingProgress(int x, int y);
    CharString ClearingStep(HexPositions& reportHexes);
    CharString ConditionSteps(HexPositions& reportHexes, List<int>& restoredHQs, List<int>& recoveredAir);
    void CongestionStep(HexPositions& reportHexes);
    CharString DeceptionCheck(HexPositions& reportHexes);
    bool DigInSucceeds(const Counter& counter, int x, int y) const;
    CharString FatigueRecovery(HexPositions& reportHexes);
    // 1 recovered, -1 gained, 0 unchanged.
    int FatigueStep(Counter& counter);
    bool HexBridgeWork(int x, int y, HexPositions& reportHexes);
    CharString ImprovedPositions(HexPositions& reportHexes);
    bool InNightWindow() const;
    bool InterceptHQ(int x, int y);
    bool JammedHQ(int x, int y);
    CharString MineLayingStep(HexPositions& reportHexes);
    bool RecoverLosses(Counter& counter, int x, int y);
    bool RestoreHQ(Counter& hq, HexPositions& reportHexes, std::string& line);
    CharString RestoreHQs(HexPositions& reportHexes, List<int>& restoredHQs);
    CharString SigintReport(HexPositions& reportHexes);
    CharString TransportRecovery(HexPositions& reportHexes);
    CharString WeaponRoundsReport(HexPositions& reportHexes);

    // ---- Objectives, victory, reading ----
    void Clear();
    int ObjectivePoints() const;
    CharString ObjectivesReport(HexPositions& reportHexes) const;
    bool Read(std::istream& in);
    int VictoryBalance() const;

    // ---- The editor's unit reports ----
    // One line per counter found, "\nand others..." once the text holds limit characters (0: no
    // limit), under a heading; empty when nothing is found.
    CharString CheckFixedNotReleased(int limit) const;
    CharString CheckNoHQ(int limit) const;
    bool HasOnMapHQ(const Counter& counter) const;
    bool IsReleased(const Counter& counter) const;

    // ---- Stack cursor, deception deployment and unit queries ----
    int cursorX = -1;
    int cursorY = -1;
    List<const UnitItem*> consideredUnits;

    bool CanDeployDeception(const Counter& counter, int x1, int y1, int x2, int y2, bool redeploy);
    bool DeployDeception(const Counter& counter, int x1, int y1, int x2, int y2, bool redeploy);
    CharString DeployDeceptionCmd(const Counter& counter, int x1, int y1, int x2, int y2, bool redeploy);
    Counter* FindCounter(int x, int y, int unitId) const;
    static ListNode<const UnitItem*>* FindOrAddUnit(List<const UnitItem*>& list, const UnitItem* unit);
    static ListNode<const UnitItem*>* FindUnit(const List<const UnitItem*>& list, const UnitItem* unit);
    // The cursor hex, or (-1, -1); position (from 0 in the stack) and found may be null.
    HexPair NextStack(int mode, int* position, bool* found);
    HexPair OrgCentre(const Item* organisation) const;
    HexPair PrevStack(int mode, int* position, bool* found);
    void RangeWindow(const Counter& counter, int x, int y, int& xmin, int& xmax, int& ymin, int& ymax) const;
    // The index in the list of the first unit with a special weapon in stock, -1 none.
    int WeaponChoice(const int* positions, int count, int x, int y, int& kind) const;

private:
    // The air availability line of a new phase.
    CharString AirAvailabilityLine();
    bool AssaultTest(int* position, bool* found);
    bool CursorTest(int mode, bool assaultSearch, int* position, bool* found);
    void CursorBack();
    void CursorForward();
    void ForgetCursor();
    bool FireTest(int* position, bool* found);
    bool MoveTest(int* position, bool* found);
    HexPair StackSearch(int mode, int* position, bool* found, bool forward);

    mutable int warnedDayDelta_ = -1;
};
