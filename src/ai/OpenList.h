#pragma once
// The open list of a path search: its nodes in ascending total cost. Among equal totals a pushed node
// goes last; a node whose total dropped below its predecessor's goes before every node of its new total,
// otherwise it keeps its place. The nodes of one total form a run, linked in order through their next
// and prev links. While every total is a whole number within a window of 64 of the others, as the
// totals of the engine's searches are, each total has a slot of its own, found at once; any other
// total puts the runs into a list ordered by total, searched, until the list is cleared.
#include "PathNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace astar {

class OpenList {
public:
    OpenList();
    OpenList(const OpenList&) = delete;
    OpenList& operator=(const OpenList&) = delete;

    void Clear();
    bool Empty() const { return occupied_ == 0 && runs_.empty(); }
    // The front node, taken off the list; null when the list is empty.
    PathNode* Pop();
    void Push(PathNode* node);
    // The node's total has dropped from oldTotal to its present total.
    void Update(PathNode* node, float oldTotal);

private:
    struct Run {
        float total = 0;
        PathNode* first = nullptr;
        PathNode* last = nullptr;
    };
    static constexpr int Window = 64;

    // Whether the run of the total has a slot, the window moved so far as its slots allow; its slot.
    bool Slotted(float total, int64_t& slot);
    // The runs of the slots, in order, moved to the ordered list.
    void Unslot();
    // The run of the total, made empty when there is none.
    Run& RunOf(float total);
    // The run of a total the list holds.
    Run& HeldRun(float total);
    // Whether a run's total lies strictly between the two.
    bool RunBetween(float low, float high) const;
    void Remove(Run& run, PathNode* node);
    // The lowest and highest total of the slots in use, from the window's start.
    int64_t LowestSlotted() const;
    int64_t HighestSlotted() const;

    // Slot mode: the slot of total t is t mod 64 and holds totals from base_ to base_ + 63; a bit per
    // slot in use.
    bool slotted_ = true;
    int64_t base_ = 0;
    uint64_t occupied_ = 0;
    Run slots_[Window];
    // List mode: the runs in ascending total.
    std::vector<Run> runs_;
};

} // namespace astar
