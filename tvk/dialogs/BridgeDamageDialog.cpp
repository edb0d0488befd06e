/*
 * Works out which neighbouring hexsides hold something that can be damaged and hands that set to
 * the base dialog, which is built from it.
 */
#include "BridgeDamageDialog.h"

#include "Control.h"
#include "Logging.h"

BridgeDamageDialog::BridgeDamageDialog(const ::Control& engine, int x, int y, QWidget* parent)
    : BridgeBuildDialog("BridgeDamageDialog", "Bridge Damage Dialog", Targets(engine, x, y), parent) {}

DirectionSet BridgeDamageDialog::Targets(const ::Control& engine, int x, int y) {
    TRACE_OP(1, "BridgeDamageDialog::Targets");
    DirectionSet targets = 0;
    if (!engine.OnMap(x, y))
        return targets;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        // Adjacent also fills nx and ny, which the tests below need, so it has to come before
        // them.
        if (!engine.Adjacent(d, x, y, nx, ny) || engine.bridgeDamage(x, y).Contains(d))
            continue;
        if (engine.HasBridgeHexside(x, y, nx, ny) || engine.tankDitches(x, y).Contains(d) ||
            engine.HexFlag(nx, ny, HexBridgeWired) || !engine.ferries(nx, ny).IsEmpty() ||
            engine.IsTrailBridge(nx, ny) || engine.IsTrailCrossing(x, y, nx, ny))
            targets |= d;
    }
    return targets;
}
