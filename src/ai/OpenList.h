#pragma once
// The open list of a path search: a ring of nodes in ascending total cost behind a sentinel. Among
// equal totals a pushed node goes last; a node whose total dropped below its predecessor's goes
// before every node of its new total, otherwise it keeps its place. An index of the runs of equal
// totals finds every place in logarithmic time, so the pops are those of a list walked from the front.
#include "PathNode.h"

#include <cstddef>
#include <vector>

namespace astar {

class OpenList {
public:
    OpenList();
    OpenList(const OpenList&) = delete;
    OpenList& operator=(const OpenList&) = delete;

    void Clear();
    bool Empty() const { return sentinel_.next == &sentinel_; }
    // The front node, taken off the list; null when the list is empty.
    PathNode* Pop();
    void Push(PathNode* node);
    // The node's total has dropped from oldTotal to its present total.
    void Update(PathNode* node, float oldTotal);

private:
    // The last node of each run of equal totals, runs in ascending total.
    struct Run {
        float total;
        PathNode* last;
    };

    void InsertAfter(PathNode* where, PathNode* node);
    // The index of the first run whose total is not below total.
    std::size_t LowerRun(float total) const;
    // Puts the node, already in the ring, into the run of its total.
    void JoinRun(PathNode* node);
    void LeaveRun(PathNode* node, float total);
    static void Unlink(PathNode* node);

    std::vector<Run> runs_;
    PathNode sentinel_;
};

} // namespace astar
