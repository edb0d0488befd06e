#include "ScenarioFields.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "Map.h"

#include <string>

CharString FieldRange::Check(int value) const {
    TRACE_OP(4, "FieldRange::Check");
    if (Holds(value))
        return "";
    return (std::string(label) + " must lie between " + std::to_string(min) + " and " + std::to_string(max))
        .c_str();
}

CharString CheckHex(const Map& map, int x, int y, bool noneAllowed) {
    TRACE_OP(2, "CheckHex");
    if (map.OnMap(x, y) || (noneAllowed && x == -1 && y == -1))
        return "";
    return ("Hex (" + std::to_string(x) + ", " + std::to_string(y) + ") is not on the map").c_str();
}

CharString CheckModuleFile(const char* folder, const char* name) {
    TRACE_OP(2, "CheckModuleFile");
    const std::optional<CharString> path = GameFileChecked(folder, name);
    if (name[0] != '\0' && path && FileExists(*path))
        return "";
    return (std::string(name) + " not found in " + folder).c_str();
}

CharString CheckPreOrder(const Map& map, const PreOrder& order) {
    TRACE_OP(2, "CheckPreOrder");
    CharString refusal = field::OrderTurn.Check(order.startTurn);
    if (refusal.Length() > 0)
        return refusal;
    if (order.endTurn != 0 && (order.endTurn < order.startTurn || order.endTurn > PreOrder::MaxTurn))
        return "End turn must be 0 or lie between the turn and " +
               CharString(std::to_string(PreOrder::MaxTurn).c_str());
    refusal = CheckHex(map, order.x, order.y, true);
    if (refusal.Length() == 0 && order.x == -1 && !order.direct)
        return "An order without a destination holds its ground and is always direct";
    return refusal;
}
