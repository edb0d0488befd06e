#pragma once
// Assault planning, odds and resolution: one planned assault of the side to move, a defending hex
// and the units in its neighbours committed (work mark 0x1) to attack it.
#include "AirMine.h"

#include <cstdint>
#include <vector>

class Item;

// Checkers write the refusal text and leave it alone when they allow; entries return "" or a copy.
class Assault : public AirMine {
public:
    Assault();
    ~Assault() override;

    using Target::PickRetreatHex;

    // ---- The planned assault and its totals, recomputed from the marks by AssaultCalc ----
    // Products of strength and value are summed in 64 bits: large stacks overflowed 32.
    int defendX = -1;
    int defendY = -1;
    int defenderCount = 0;
    int64_t defenderAssault = 0;
    int64_t defenderDefence = 0; // at least 1 after a calculation
    int defenderStrength = 0;
    int defendModifier = -100;
    int attackerCount = 0;
    // The one total that accumulates between calculations: the accepted units' stacking points.
    int attackerStacking = 0;
    int64_t attackTotal = 0;
    int64_t attackerDefence = 0; // 1 plus the committed units' weights
    int64_t hardAttackerWeight = 0;
    int attackerStrength = 0;
    int terrainModifier = 0;
    int hexsideModifier = 0;
    int unitModifier = 100;
    bool allAttackersTravel = true;
    int combinedArmsPenalty = 0;
    bool combinedOrgPenalty = false;
    bool hasDemolitionUnits = false;
    const Item* firstCommand = nullptr;

    // ---- Planning and odds ----
    CharString AddAttack(int x, int y, const int* positions, int count, bool& refused);
    bool AddAttackI(int x, int y, const int* positions, int count);
    // Units committed before a refused one stay committed.
    CharString AddAttacking(int x, int y, const int* positions, int count, bool& refused);
    void AssaultCalc();
    bool AssaultCostCheck(const Counter& counter);
    CharString AssaultOdds();
    // 0 without a defending hex, -1 for an overrun.
    double AssaultOddsI();
    void AssaultReset();
    void AssaultReset(int x, int y);
    double AttHardFactor(int x, int y) const;
    void AttackHard();
    void AttackModifier(const Counter& counter, int x, int y);
    void AttackStrength();
    void AttackStrength(Counter& counter, int x, int y, double ratio);
    bool CanAddAttack(const Counter& counter);
    bool CanAttack(const Counter& counter);
    bool CanAttack(int x, int y, const Counter& counter);
    bool CanDefend(int x, int y);
    // The unit may step from (x, y) into the defending hex; the refusal names the move check's reason.
    bool CanEnterDefendingHex(int x, int y, const Counter& counter);
    int CombinedArmsPenalty(int x, int y) const;
    double DefHardFactor(int x, int y) const;
    void DefendStrength();
    static bool DefendingUnit(const Counter& counter);
    bool FacingCovered(const Counter& counter) const;
    CharString GoodAssault();
    // strength x total / defence of the odds, within the bound of the totals.
    static int64_t OddsValue(int64_t strength, int64_t total, int64_t defence);
    CharString SetDefend(int x, int y);

    // ---- Resolution ----
    CharString AssaultResolve();
    void AssaultResults(int& defenderLoss, int& attackerLoss);
    void AttackAdvance();
    void AttackAdvance(int x, int y);
    void AttackLoss(int loss, int x, int y, int& points, int& units, FireTally& buffer);
    double AttackerMoraleFactor() const;
    void AttackerLosses(int loss, FireTally& buffer);
    static bool CanRetreat(const Counter& counter, bool allowTowedGuns);
    void CaptureDefenders(std::string& report, FireTally& buffer);
    void CaptureSupplies();
    void DefendLoss(int loss, FireTally& buffer);
    void DefendRetreat(FireTally& buffer);
    bool DefendRetreat(FireTally& buffer, bool allowTowedGuns);
    bool DefenderDefeated() const;
    void DemolitionAttrition(int x, int y);
    // One demolition unit's share of the attrition: 32 / assault value strength points; true when
    // nothing is left of it.
    bool DemolitionLoss(Counter& counter);
    void EndRetreatTravel();
    bool FindRetreatHex(const std::vector<int>& positions, int& rx, int& ry);
    static std::string LossList(const FireTally& buffer);
    void NightDisruption();
    bool PickRetreatHex(const std::vector<int>& positions, bool helicoptersAllowed, bool refuseFriendly,
                        int& rx, int& ry);
    void PrepareRetreat(Counter& counter, FireTally& buffer);
    bool RetreatHexAllowed(int x, int y, const std::vector<int>& positions, bool helicoptersAllowed,
                           bool refuseFriendly);
    void SpendAssaultMovement();

private:
    // The wired bridges of the defending hex; checks and demolitions are counted.
    void BlowHexBridges(int x, int y, int& checks, int& demolitions);
    // Takes the counter off its stack for good; a laid bridge it faced takes the water hex's units.
    void EliminateDefender(Counter& counter);
    // The loss of one unit with equipment rounding and the remnant rule; at most its strength.
    static int UnitLoss(const Counter& counter, int share);

    mutable int warnedAssaultValue_ = -1;
};
