/*
 * Turns clicks and toggle commands into changes of a hex's flag word, and finds the hexsides that
 * can take a wired bridge or a ferry. Paint and Clear differ only in the rule they hand to Apply,
 * which checks the map, asks Reach for the hexes and runs Painted or Cleared on the flags of each.
 * Those two depend on flags and mode alone and touch no engine. Toggle changes the engine's flags
 * itself, with ToggleMark for the marks that are simply on or off.
 */
#include "HexRules.h"

#include "Count.h"
#include "Logging.h"
#include "Misc.h"

namespace edit::hexrules {
namespace {
constexpr int FortificationsWithMines = HexAnyFortification | HexMinesOrObstacles;

// The mine levels in the order a left click steps through them; obstacles come before the first.
int MinesUp(int flags) {
    // The hex's other flags wait in rest and come back unchanged; the mine marks are replaced, not
    // added to, so obstacles give way to x 1.
    const int mines = flags & HexMinesOrObstacles;
    const int rest = flags & ~HexMinesOrObstacles;
    switch (mines) {
    case 0:
        return rest | HexObstacles;
    case HexObstacles:
        return rest | HexMines1;
    case HexMines1:
        return rest | HexMines2;
    case HexMines2:
    case HexMines3:
        return rest | HexMines3;
    default:
        // More than one mark at once (a file may hold that): the highest level stays.
        return rest | ((mines & HexMines3) ? HexMines3 : (mines & HexMines2) ? HexMines2 : HexMines1);
    }
}

// Tests the marks from the lowest up and takes one step a call: a hex holding both x 1 and x 3
// loses x 1 first and keeps x 3.
int MinesDown(int flags) {
    if (flags & HexObstacles)
        return flags & ~HexObstacles;
    if (flags & HexMines1)
        return flags & ~(HexMines1 | HexBreach);
    if (flags & HexMines2)
        return (flags & ~HexMines2) | HexMines1;
    if (flags & HexMines3)
        return (flags & ~HexMines3) | HexMines2;
    return flags;
}

// The other contamination marks that one excludes.
int OtherContamination(int mode) {
    return HexAnyContamination & ~mode;
}

Change Apply(Units& engine, int mode, int x, int y, Keys keys, int (*rule)(int, int)) {
    Change change;
    // Reach lists the clicked hex without checking it, so a click off the map has to stop here,
    // with an empty Change.
    if (mode == 0 || !engine.OnMap(x, y))
        return change;
    change.hexes = Reach(engine, mode, x, y, keys);
    for (const HexPair& hex : change.hexes)
        engine.hexFlags(hex.x, hex.y) = rule(engine.hexFlags(hex.x, hex.y), mode);
    // The keys are weighed as in Reach, where Shift wins over Ctrl: with both held only the
    // neighbours are reached, so the whole map need not be drawn.
    change.wholeMap = mode == ImpassableMode && !keys.shift && keys.ctrl;
    change.wholeMapIn3D = mode == ImpassableMode || IsFortificationMode(mode);
    return change;
}

bool BridgeSide(const Units& engine, int x, int y, int direction) {
    for (const int feature : {FeatureLtBridge, FeatureMedBridge, FeatureHvyBridge})
        if (engine.HexsideFeature(x, y, feature).Contains(direction))
            return true;
    return false;
}

// A mark that is cleared whenever it is set, and set only where its rule allows it.
bool ToggleMark(Units& engine, int x, int y, int bit, bool allowed, int clears) {
    // The set mark is tested before allowed, so it can still be removed once its condition has
    // gone, such as a rail cut on a hex without rail.
    if (engine.HexFlag(x, y, bit)) {
        engine.ClearHexFlag(x, y, bit);
        return true;
    }
    if (!allowed)
        return false;
    engine.SetHexFlag(x, y, bit);
    // clears names the mark that may not stand beside the new one, and is 0 where there is none.
    engine.ClearHexFlag(x, y, clears);
    return true;
}
} // namespace

Change Clear(Units& engine, int mode, int x, int y, Keys keys) {
    TRACE_OP(1, "hexrules::Clear");
    return Apply(engine, mode, x, y, keys, &Cleared);
}

int Cleared(int flags, int mode) {
    if (IsFortificationMode(mode))
        return flags & ~(mode | HexVacated);
    if (mode == MinesMode)
        return MinesDown(flags);
    if (mode == ImpassableMode)
        return flags & ~HexImpassable;
    if (IsContaminationMode(mode))
        return flags & ~HexAnyContamination;
    return flags;
}

DirectionSet FerrySides(const Count& engine, int x, int y) {
    TRACE_OP(1, "hexrules::FerrySides");
    DirectionSet sides;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        if (BridgeSide(engine, x, y, d))
            continue;
        int nx = 0;
        int ny = 0;
        // Adjacent is false for a neighbour off the map, which skips the river test and leaves the
        // side on offer.
        if (engine.Adjacent(d, x, y, nx, ny) && !engine.HasRiverHexside(x, y, nx, ny))
            continue;
        sides |= d;
    }
    return sides;
}

bool IsContaminationMode(int mode) {
    return mode == HexPersistentChemical || mode == HexNonPersistentChemical || mode == HexRadiation;
}

bool IsFortificationMode(int mode) {
    // Zero needs its own test: it has no bits outside the mask and would otherwise pass as a
    // fortification.
    return mode != 0 && (mode & ~HexAnyFortification) == 0;
}

Change Paint(Units& engine, int mode, int x, int y, Keys keys) {
    TRACE_OP(1, "hexrules::Paint");
    return Apply(engine, mode, x, y, keys, &Painted);
}

int Painted(int flags, int mode) {
    if (IsFortificationMode(mode))
        return (flags & ~(FortificationsWithMines | HexBreach)) | mode;
    if (mode == MinesMode)
        return MinesUp(flags & ~HexAnyFortification);
    if (mode == ImpassableMode)
        return flags | HexImpassable;
    if (IsContaminationMode(mode))
        return (flags & ~OtherContamination(mode)) | mode;
    return flags;
}

std::vector<HexPair> Reach(const Units& engine, int mode, int x, int y, Keys keys) {
    std::vector<HexPair> hexes{{x, y}};
    if (mode != ImpassableMode)
        return hexes;
    if (keys.shift) {
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            HexPair next;
            if (engine.Adjacent(d, x, y, next.x, next.y))
                hexes.push_back(next);
        }
        return hexes;
    }
    if (!keys.ctrl)
        return hexes;
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    engine.ClampWindow(x, y, ImpassableRadius, xmin, xmax, ymin, ymax);
    // The window is a rectangle, so the distance test cuts it down to the disc. The clicked hex is
    // skipped because it already heads the list.
    for (int hx = xmin; hx <= xmax; ++hx)
        for (int hy = ymin; hy <= ymax; ++hy)
            if ((hx != x || hy != y) && HexDistance(x, y, hx, hy) <= ImpassableRadius)
                hexes.push_back({hx, hy});
    return hexes;
}

bool Toggle(Count& engine, int id, int x, int y) {
    TRACE_OP(1, "hexrules::Toggle");
    if (!engine.OnMap(x, y))
        return false;
    const int flags = engine.HexFlags(x, y);
    switch (id) {
    case 514:
        // The second level is tested first because it stands together with HexRubble; the other
        // order would catch both levels in one branch and the cycle would never get back to none.
        // Only the step from none asks for a built-up hex.
        if (flags & HexClearingRubble) {
            engine.ClearHexFlag(x, y, HexRubble | HexClearingRubble);
        } else if (flags & HexRubble) {
            engine.SetHexFlag(x, y, HexClearingRubble);
        } else {
            if (!engine.IsBuiltUp(x, y))
                return false;
            engine.SetHexFlag(x, y, HexRubble);
        }
        return true;
    case 515:
        return ToggleMark(engine, x, y, HexVacated, (flags & HexAnyFortification) != 0, 0);
    case 516:
        return ToggleMark(engine, x, y, HexBreach, (flags & HexMinesOrObstacles) != 0, 0);
    case 517:
        return ToggleMark(engine, x, y, HexRailCut, engine.HexHasRail(x, y), 0);
    case 519:
        return ToggleMark(engine, x, y, HexBridgeDamaged,
                          engine.IsRoadBridge(x, y) || engine.IsTrailBridge(x, y), HexBridgeWired);
    case 521:
        return ToggleMark(engine, x, y, HexBridgeWired, engine.IsRoadBridge(x, y), HexBridgeDamaged);
    case 524:
        return ToggleMark(engine, x, y, HexCongestion, true, 0);
    default:
        return false;
    }
}

DirectionSet WiredBridgeSides(const Units& engine, int x, int y) {
    TRACE_OP(1, "hexrules::WiredBridgeSides");
    DirectionSet sides;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next())
        if (BridgeSide(engine, x, y, d))
            sides |= d;
    return sides;
}

} // namespace edit::hexrules
