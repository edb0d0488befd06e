// The editor's reports on the units of a scenario: Fixed units that no release frees, and units without
// an HQ of their own on the map.
#include "CompoundItem.h"
#include "Scenario.h"
#include "UnitItem.h"

#include <string>

namespace {

// The walk of both reports: every counter of every hex, columns first, in stack order. Line gives the
// counter's line, or nothing to skip it; the walk stops at the limit.
template <class Line>
CharString CounterReport(const Units& engine, int limit, const char* heading, Line line) {
    std::string text;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                const std::string entry = line(node->value);
                if (entry.empty())
                    continue;
                if (limit != 0 && static_cast<int>(text.size()) >= limit) {
                    text += "\nand others...";
                    return (heading + text).c_str();
                }
                text += "\n" + entry + AtHexText(x, y);
            }
        }
    }
    return text.empty() ? CharString() : CharString((heading + text).c_str());
}

} // namespace

CharString Scenario::CheckFixedNotReleased(int limit) const {
    TRACE_OP(1, "Scenario::CheckFixedNotReleased");
    return CounterReport(*this, limit, "The following units are Fixed and not Released:",
                         [this](const Counter& counter) -> std::string {
                             if (!(counter.flags & CounterFixed) || IsReleased(counter))
                                 return "";
                             const Item* formation = counter.unit->parent;
                             return formation ? formation->name.c_str() : counter.unit->name.c_str();
                         });
}

CharString Scenario::CheckNoHQ(int limit) const {
    TRACE_OP(1, "Scenario::CheckNoHQ");
    return CounterReport(*this, limit, "The following units have no HQ on map:",
                         [this](const Counter& counter) -> std::string {
                             const UnitItem& unit = *counter.unit;
                             if (unit.type == TypeSUP || unit.mobility == MobilityNAV || HasOnMapHQ(counter))
                                 return "";
                             return unit.name.c_str();
                         });
}

bool Scenario::HasOnMapHQ(const Counter& counter) const {
    TRACE_OP(4, "Scenario::HasOnMapHQ");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                const UnitItem& unit = *node->value.unit;
                if (unit.IsHQ() && unit.parent && unit.parent->Contains(counter.unit))
                    return true;
            }
        }
    }
    return false;
}

bool Scenario::IsReleased(const Counter& counter) const {
    TRACE_OP(4, "Scenario::IsReleased");
    for (const ListNode<Release>* node = releases.head; node; node = node->next) {
        if (node->value.formation && node->value.formation->Contains(counter.unit))
            return true;
    }
    return false;
}
