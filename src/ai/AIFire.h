#pragma once
// The A/I's fire decisions: the pending fire that the last step proposed and the artillery mine
// shots of the phase.
#include "AIAir.h"

#include <vector>

class AIFire : public AIAir {
public:
    AIFire();
    ~AIFire() override;

    // A fire stage's step (mode 0 to 5): a proposal sets the firing and target hexes, the firing
    // unit's 1-based stack position and whether the target is a helicopter in flight; an empty text
    // ends the stage.
    CharString FireAI(int mode, HexPair& firing, HexPair& target, int& unit, bool& flying);
    // Carries the pending fire out; the report, or why it was called off.
    CharString FireOK(HexPair& firing, HexPair& target);
    // The shown proposal was cancelled, not refused: its unit stays eligible in the stage.
    void CancelFireProposal();
    void ForgetFireProposal();

    // ---- The parts of the choice ----
    void CheckMines();
    bool DoFire(const Counter& counter, int x, int y, int mode);
    HexPair EscapeHex(int x, int y) const;
    CharString FireReport() const;
    int GuessTarget(int x, int y) const;
    bool HasMineTarget(int x, int y) const;
    bool IsExposed(int x, int y) const;
    bool IsTarget(const Counter& counter, int x, int y, int tx, int ty, bool flaggedOnly, int mode) const;
    bool MineHex(int hx, int hy, int x, int y) const;
    bool ShouldFireMine(const Counter& counter);
    bool ShouldFireMineTarget(const Counter& counter, int x, int y, HexPair& enemy) const;
    bool ShouldFireNonPersist(const Counter& counter, int tx, int ty) const;
    bool ShouldFireNuke(const Counter& counter, int tx, int ty) const;
    bool ShouldFirePersist(const Counter& counter, int tx, int ty) const;
    bool ShouldFireLasting(int rounds, const Counter& counter, int tx, int ty, const char* operation,
                           const char* retaliation) const;
    bool TriggerArtyMine(const Counter& counter, int x, int y);
    bool TriggerClosest(const Counter& counter, int x, int y, int mode);
    bool TriggerDirect(const Counter& counter, int x, int y, int mode);
    bool TriggerEvenly(const Counter& counter, int x, int y, HexPair centre, int radius, bool flaggedOnly,
                       int mode);
    bool TriggerFire(const Counter& counter, int x, int y, int mode);
    bool TryFireHex(int x, int y, int mode);
    bool TrySupportFire(const Counter& counter, int x, int y, int mode);
    bool UnitCanFire(const Counter& counter, int x, int y, int mode) const;
    bool ValidTargetHex(int tx, int ty, bool flaggedOnly) const;

    HexPair aiFiringHex;
    HexPair aiTargetHex;
    int aiFiringUnit = 0;
    int aiTargetUnit = 0;
    // -1 until the phase's mine shots are counted, then the shots still to fire.
    int minesToFire = -1;
    bool mineShot = false;
    CharString fireMessage;
    // The positions in the firing hex that fire together with the firing unit.
    std::vector<int> fireGroup;

private:
    // What a proposed unit looked like, to tell whether carrying the proposal out changed anything.
    struct Proposed {
        const UnitItem* unit = nullptr;
        bool fired = false;
        int moved = 0;
    };

    // The last proposal of the stage, when its unit fired or moved not, joins the units passed over.
    void NoteLastProposal(int mode);
    bool PassedOver(const Counter& counter) const;
    void StartStage();
    // The side to move's slot in the per-side values.
    int FireSlot() const { return side == 1 ? 1 : 0; }

    int stageMode_ = -1;
    Proposed lastProposed_;
    std::vector<const UnitItem*> passedOver_;
};
