#include "OpenList.h"

#include "Logging.h"

#include <algorithm>

namespace astar {

OpenList::OpenList() {
    TRACE_OP(1, "OpenList::OpenList");
    Clear();
}

void OpenList::Clear() {
    TRACE_OP(4, "OpenList::Clear");
    runs_.clear();
    sentinel_.SetCosts(NoStep, NoStep);
    sentinel_.next = &sentinel_;
    sentinel_.prev = &sentinel_;
}

void OpenList::InsertAfter(PathNode* where, PathNode* node) {
    node->prev = where;
    node->next = where->next;
    where->next->prev = node;
    where->next = node;
}

void OpenList::JoinRun(PathNode* node) {
    const float total = node->total;
    const size_t i = LowerRun(total);
    if (i == runs_.size() || runs_[i].total != total)
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i), Run{total, node});
    else if (node->prev == runs_[i].last)
        runs_[i].last = node;
}

void OpenList::LeaveRun(PathNode* node, float total) {
    const size_t i = LowerRun(total);
    if (runs_[i].last != node)
        return;
    if (node->prev != &sentinel_ && node->prev->total == total)
        runs_[i].last = node->prev;
    else
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
}

size_t OpenList::LowerRun(float total) const {
    const auto below = [](const Run& run, float t) { return run.total < t; };
    return static_cast<size_t>(std::lower_bound(runs_.begin(), runs_.end(), total, below) - runs_.begin());
}

PathNode* OpenList::Pop() {
    TRACE_OP(4, "OpenList::Pop");
    PathNode* node = sentinel_.next;
    if (node == &sentinel_)
        return nullptr;
    // The front node opens the first run, which ends with it only when it is alone in it.
    if (runs_.front().last == node)
        runs_.erase(runs_.begin());
    Unlink(node);
    node->inOpen = false;
    return node;
}

void OpenList::Push(PathNode* node) {
    TRACE_OP(4, "OpenList::Push");
    const float total = node->total;
    const size_t i = LowerRun(total);
    const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(i);
    if (i < runs_.size() && runs_[i].total == total) {
        InsertAfter(runs_[i].last, node);
        runs_[i].last = node;
    } else {
        InsertAfter(i == 0 ? &sentinel_ : runs_[i - 1].last, node);
        runs_.insert(at, Run{total, node});
    }
    node->inOpen = true;
}

void OpenList::Unlink(PathNode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
}

void OpenList::Update(PathNode* node, float oldTotal) {
    TRACE_OP(4, "OpenList::Update");
    const bool overtakes = node->prev != &sentinel_ && node->prev->total > node->total;
    LeaveRun(node, oldTotal);
    if (overtakes) {
        Unlink(node);
        const size_t i = LowerRun(node->total);
        InsertAfter(i == 0 ? &sentinel_ : runs_[i - 1].last, node);
    }
    JoinRun(node);
}

} // namespace astar
