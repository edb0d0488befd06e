#pragma once
// Trip fire: the opportunity fire that a moving stack draws from enemy units near its new hex, and its
// anti-aircraft form against a helicopter moving in flight. One trip fire is pending at a time.
#include "Assault.h"

class TripFire : public Assault {
public:
    TripFire();
    ~TripFire() override;

    // The enemy hexes searched lie in this many columns and rows around the mover hex.
    static constexpr int Window = 20;

    // The pending fire: firing hex (-1, -1 when none), mover hex, 1-based positions of the firing and the
    // target unit in their hexes.
    HexPair firingHex;
    HexPair moverHex;
    int firingUnit = 0;
    int targetUnit = 0;
    // Every trip fire found makes the next less likely, until a search finds none.
    int tripCount = 1;
    double tripFactor = 1.0;

    void ClearAAMarks(int x, int y);
    bool FindAAFire(int x, int y, bool heavyOnly);
    bool FindTripFire(int x, int y, bool closeOnly);
    bool HasTripFire() const;
    bool IsWiredHex(int x, int y) const;
    bool MoverIsFlying() const;
    CharString ResolveAAFire(Counter& helicopter);
    CharString ResolveTripFire();
    // The 1-based position of the unit the firer takes as its target in the mover hex; 0 when none.
    int TripFireCheck(const Counter& firer, int fx, int fy, int mx, int my, Counter*& target);

private:
    // The three passes of the target choice.
    enum TargetPass { CommittedOnly = 1, SoundOnly = 2, AnyUnit = 3 };

    bool AAUnitOK(const Counter& counter, int ax, int ay, int mx, int my, bool heavyOnly) const;
    bool HexCanAAFire(int x, int y, bool heavyOnly) const;
    bool HexCanTripFire(int x, int y, bool closeOnly);
    bool PickAAFirer(bool heavyOnly);
    bool PickTripFirer(bool closeOnly);
    int PickTripTarget(const Counter& firer, int fx, int fy, int mx, int my, int pass, bool hardOnly,
                       Counter*& target);
    bool TripFireUnitOK(const Counter& counter, int fx, int fy, int mx, int my, bool closeOnly);
};
