/*
 * Fills an icon list from the stack of the target hex and works out for each line whether it may
 * be chosen. The rows, units_ and greyed_ grow together in the constructor and are not changed
 * afterwards, so one index fits all three. The pointers lead into the game's stack, which must
 * therefore stay unchanged while the list is in use.
 */
#include "TargetList.h"

#include "Control.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "Misc.h"
#include "SelectionDialog.h"
#include "UnitItem.h"

namespace {

bool MayChoose(Control& engine, HexPair firer, const std::vector<int>& firers, const Counter& unit,
               HexPair target) {
    TRACE_OP(4, "MayChoose");
    if (firers.empty())
        return !Count::IsFlyingHelicopter(unit);
    // One firer that cannot fire is enough to refuse the unit. Positions without a counter are
    // passed over: with firers 1 and 3 and nothing at 3, firer 1 alone decides.
    for (const int position : firers) {
        const Counter* counter = engine.CounterAt(firer.x, firer.y, position);
        if (counter && !engine.CanFireAt(*counter, firer.x, firer.y, unit, target.x, target.y, false))
            return false;
    }
    return true;
}

} // namespace

TargetList::TargetList(Control& game, HexPair firer, const std::vector<int>& firers, HexPair target,
                       QWidget* parent)
    : IconList(&game, parent) {
    TRACE_OP(1, "TargetList::TargetList");
    for (const ListNode<Counter>* node = game.stacks(target.x, target.y).head; node; node = node->next) {
        const Counter& unit = node->value;
        units_.push_back(&unit);
        // A counter without a unit still gets a line, empty and greyed, so that row + 1 remains
        // the stack position. The test comes first so that MayChoose is not asked about it.
        greyed_.push_back(!unit.unit || !MayChoose(game, firer, firers, unit, target));
        addItem(qx::FromFileText(unit.unit ? SelectionDialog::LineText(game, unit, target.x, target.y) : ""));
    }
}

TargetList::~TargetList() = default;

int TargetList::FirstChoosable() const {
    for (size_t i = 0; i < greyed_.size(); ++i)
        if (!greyed_[i])
            return static_cast<int>(i);
    return -1;
}

bool TargetList::IsItemGreyed(int index) const {
    // An index outside the list counts as greyed, so -1 for no selection is refused as well.
    return index < 0 || index >= static_cast<int>(greyed_.size()) || greyed_[static_cast<size_t>(index)];
}

const Counter* TargetList::ItemUnit(int index) const {
    return index >= 0 && index < static_cast<int>(units_.size()) ? units_[static_cast<size_t>(index)]
                                                                 : nullptr;
}
