/*
 * Orders the nodes of a path search by total cost, finding the cheapest run with one bit scan of a
 * 64-bit mask while the totals allow it. Push and Update reach a run through RunOf, which opens a
 * slot for it or, once a total does not fit, has Unslot move all runs to the sorted vector. Pop
 * and Update take nodes off through Remove, which drops a run when its last node goes. The nodes
 * belong to the caller; the list only rewrites their links.
 */
#include "OpenList.h"

#include "Logging.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace astar {

namespace {

constexpr uint64_t Bit(int64_t slot) {
    return uint64_t{1} << (slot & 63);
}

// Totals from 2^24 on are not all whole numbers apart.
constexpr float LargestSlotted = 16777216.0f;

} // namespace

OpenList::OpenList() {
    TRACE_OP(1, "OpenList::OpenList");
    Clear();
}

// The slots keep their old contents: with no bit set they count as unused, and RunOf overwrites a
// slot when it takes it again.
void OpenList::Clear() {
    TRACE_OP(4, "OpenList::Clear");
    slotted_ = true;
    occupied_ = 0;
    runs_.clear();
}

OpenList::Run& OpenList::HeldRun(float total) {
    if (slotted_)
        return slots_[static_cast<int64_t>(total) & (Window - 1)];
    const auto below = [](const Run& run, float t) { return run.total < t; };
    return *std::lower_bound(runs_.begin(), runs_.end(), total, below);
}

// Rotating by base_ mod 64 brings the slot of base_ to bit 0, so a bit's position is its distance
// from base_. With base_ 70 and totals 70 and 130, slots 6 and 2 become bits 0 and 60, giving 130
// here and 70 in LowestSlotted. Both need at least one slot in use.
int64_t OpenList::HighestSlotted() const {
    return base_ + 63 - std::countl_zero(std::rotr(occupied_, static_cast<int>(base_ & 63)));
}

int64_t OpenList::LowestSlotted() const {
    return base_ + std::countr_zero(std::rotr(occupied_, static_cast<int>(base_ & 63)));
}

PathNode* OpenList::Pop() {
    TRACE_OP(4, "OpenList::Pop");
    if (Empty())
        return nullptr;
    Run* run = nullptr;
    if (slotted_) {
        // Raising base_ to the lowest total in use also makes room at the top of the window for
        // dearer nodes.
        base_ = LowestSlotted();
        run = &slots_[base_ & (Window - 1)];
    } else {
        run = &runs_.front();
    }
    PathNode* node = run->first;
    Remove(*run, node);
    node->inOpen = false;
    return node;
}

void OpenList::Push(PathNode* node) {
    TRACE_OP(4, "OpenList::Push");
    Run& run = RunOf(node->total);
    node->next = nullptr;
    node->prev = run.last;
    if (run.last)
        run.last->next = node;
    else
        run.first = node;
    run.last = node;
    node->inOpen = true;
}

void OpenList::Remove(Run& run, PathNode* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        run.first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        run.last = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
    if (run.first)
        return;
    // In list mode the erase shifts the later runs, so a Run reference taken before this call must
    // not be used after it.
    if (slotted_)
        occupied_ &= ~Bit(static_cast<int64_t>(run.total));
    else
        runs_.erase(runs_.begin() + (&run - runs_.data()));
}

bool OpenList::RunBetween(float low, float high) const {
    if (!slotted_) {
        const auto above = [](float t, const Run& run) { return t < run.total; };
        const auto next = std::upper_bound(runs_.begin(), runs_.end(), low, above);
        return next != runs_.end() && next->total < high;
    }
    // high is the total of a run, so a whole number within the window.
    const int64_t top = static_cast<int64_t>(high) - 1;
    const double lowest = std::floor(static_cast<double>(low));
    // Example: with base_ 70, low 72.5 and high 76, the whole totals between are 73 to 75, so the
    // mask has three bits starting at bit 3.
    const int64_t bottom = lowest < static_cast<double>(base_) ? base_ : static_cast<int64_t>(lowest) + 1;
    if (bottom > top)
        return false;
    const int from = static_cast<int>(bottom - base_);
    const int span = static_cast<int>(top - bottom) + 1;
    const uint64_t mask = (span == Window ? ~uint64_t{0} : (uint64_t{1} << span) - 1) << from;
    return (std::rotr(occupied_, static_cast<int>(base_ & 63)) & mask) != 0;
}

OpenList::Run& OpenList::RunOf(float total) {
    int64_t slot = 0;
    if (slotted_ && !Slotted(total, slot))
        Unslot();
    if (slotted_) {
        Run& run = slots_[slot];
        if (!(occupied_ & Bit(slot))) {
            occupied_ |= Bit(slot);
            run = Run{total, nullptr, nullptr};
        }
        return run;
    }
    const auto below = [](const Run& run, float t) { return run.total < t; };
    auto at = std::lower_bound(runs_.begin(), runs_.end(), total, below);
    if (at == runs_.end() || at->total != total)
        at = runs_.insert(at, Run{total, nullptr, nullptr});
    return *at;
}

bool OpenList::Slotted(float total, int64_t& slot) {
    // Written as a negated less-than so that NaN is turned away along with infinity and large
    // totals.
    if (!(std::fabs(total) < LargestSlotted))
        return false;
    const auto t = static_cast<int64_t>(total);
    if (static_cast<float>(t) != total)
        return false;
    if (occupied_ == 0) {
        base_ = t;
    } else if (t < base_ || t >= base_ + Window) {
        // The window moves without moving any run, since a slot depends only on the total mod 64.
        // With base_ 70 and totals 80 to 100 held, a total of 140 spans 60 from 80, so base_
        // becomes 80; a total of 150 spans 70 and is refused.
        const int64_t low = std::min(t, LowestSlotted());
        if (std::max(t, HighestSlotted()) - low >= Window)
            return false;
        base_ = low;
    }
    slot = t & (Window - 1);
    return true;
}

void OpenList::Unslot() {
    TRACE_OP(4, "OpenList::Unslot");
    slotted_ = false;
    runs_.clear();
    // Clearing the lowest bit each round visits the totals in ascending order, which the binary
    // searches over runs_ rely on.
    for (uint64_t rest = std::rotr(occupied_, static_cast<int>(base_ & 63)); rest != 0; rest &= rest - 1)
        runs_.push_back(slots_[(base_ + std::countr_zero(rest)) & (Window - 1)]);
    occupied_ = 0;
}

void OpenList::Update(PathNode* node, float oldTotal) {
    TRACE_OP(4, "OpenList::Update");
    const float total = node->total;
    if (total == oldTotal)
        return;
    // The node before it costs more when it is not the first of its run, or when a run lies between.
    const bool overtakes = node->prev != nullptr || RunBetween(total, oldTotal);
    Remove(HeldRun(oldTotal), node);
    Run& run = RunOf(total);
    if (overtakes) {
        node->next = run.first;
        if (run.first)
            run.first->prev = node;
        else
            run.last = node;
        run.first = node;
    } else {
        node->prev = run.last;
        if (run.last)
            run.last->next = node;
        else
            run.first = node;
        run.last = node;
    }
}

} // namespace astar
