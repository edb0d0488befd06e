#pragma once
// The rules of the Command and Engineer menus, apart from any window: the value edits and state toggles
// of one counter, the refusals of a placement and of a move, and the deception list of a hex. The menu
// layer reads the keys and the selection, calls these and draws what changed.
#include "CharString.h"

#include <cstdint>

class Counter;
class Item;
class Units;

namespace edit::unitrules {

// The modifier keys when the command runs.
struct Keys {
    bool alt = false;
    bool ctrl = false;
};

// Strength steps by 10 with Alt, else by 100 with Ctrl, else by 1; fatigue by 10 with Alt, else by 1.
int StrengthStep(Keys keys);
int FatigueStep(Keys keys);

// A state toggle: the flag of the first (1) or second (2) state word; what setting it clears; the test
// a counter must pass for the flag to be set (none: always). Clearing a set flag is always allowed.
struct FlagToggle {
    int id;
    int word;
    uint32_t flag;
    uint32_t clears;
    bool (*may)(const Counter& counter);
};
extern const FlagToggle FlagToggles[];
extern const int FlagToggleCount;

// The value edits and toggles that act on each selected counter alone: 307-318, 321-324, 401 and 403.
bool IsCounterEdit(int id);
// Applies the command to the counter: strength up to its full strength or down to 1, fatigue between 0
// and the maximum, or the command's toggle.
void EditCounter(int id, Counter& counter, Keys keys);

// "" when the item chosen in the unit dialog can be placed: a unit; else the refusal.
CharString PlaceRefusal(const Item* item);
// "" when the counters at the positions (from 1) of (x1, y1) may be moved onto (x2, y2); a hex held by
// the other side refuses.
CharString MoveRefusal(const Units& engine, int x1, int y1, const int* positions, int count, int x2, int y2);

// Deploy/Recall Deception on a hex: the deception units stored at the hex go back to the bottom of the
// stack, then the counters at the positions (from 1, as the stack stood) whose units can deceive leave
// the stack for the hex's deception list.
void DeployRecallDeception(Units& engine, int x, int y, const int* positions, int count);

} // namespace edit::unitrules
