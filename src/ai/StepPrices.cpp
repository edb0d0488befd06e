/*
 * Keeps step prices per key and outdates them by change counts instead of visiting them. Begin
 * finds or makes the key's slot; while steps are priced, Compare writes a new change count around
 * each hex whose digest differs, and an older price is dropped when next asked for. Digests,
 * versions and counts are shared by the slots, so one noted change holds for every key. Begin must
 * come before Get, which needs its slot and search number.
 */
#include "StepPrices.h"

#include "Logging.h"

#include <algorithm>

namespace {

// The keys kept at once, and the pages they may hold together (each a block's prices for one key).
constexpr size_t MaxSlots = 64;
// Tested only when a new key arrives, so a running search may go past it.
constexpr size_t MaxPages = 24000;
// Change counts stay below this; past it everything is forgotten before the next search.
constexpr uint32_t LastChange = 0xF0000000u;

} // namespace

bool StepPrices::verify_ = false;
long StepPrices::mismatches_ = 0;
long StepPrices::hits_ = 0;
long StepPrices::misses_ = 0;

StepPrices::StepPrices() = default;

StepPrices::~StepPrices() = default;

void StepPrices::Begin(int width, int height, const Key& key) {
    TRACE_OP(3, "StepPrices::Begin");
    // The counts are tested only here, so the limit leaves room for a whole search's changes. A
    // search number wrapping to 0 would match blocks never compared.
    if (width != width_ || height != height_ || changes_ >= LastChange || search_ == UINT32_MAX)
        Resize(width, height);
    ++search_;
    slot_ = nullptr;
    // Makes the first Get fetch its hex again: last_ still points into the prices of the previous
    // search.
    lastHex_ = SIZE_MAX;
    for (const std::unique_ptr<Slot>& slot : slots_) {
        if (slot->key == key) {
            slot_ = slot.get();
            break;
        }
    }
    if (!slot_) {
        // The least recently used keys make room for a new one.
        while (!slots_.empty() && (slots_.size() >= MaxSlots || pages_ > MaxPages)) {
            auto oldest = std::min_element(slots_.begin(), slots_.end(),
                                           [](const std::unique_ptr<Slot>& a,
                                              const std::unique_ptr<Slot>& b) { return a->used < b->used; });
            for (const std::unique_ptr<HexPrices[]>& page : (*oldest)->pages)
                pages_ -= page ? 1 : 0;
            slots_.erase(oldest);
        }
        slots_.push_back(std::make_unique<Slot>());
        slot_ = slots_.back().get();
        slot_->key = key;
        slot_->pages.resize(static_cast<size_t>(blocksWide_) * static_cast<size_t>(blocksHigh_));
    }
    slot_->used = search_;
}

void StepPrices::Compare(int x, int y, Digest digest) {
    Digest& held = digests_[HexOf(x, y)];
    if (held == digest)
        return;
    // A hex compared for the first time has no price kept near it yet.
    const bool first = held == 0;
    // On first sight the digest is stored without a new change count.
    held = digest;
    if (first)
        return;
    // A price kept at count 5 has stamp 6; the next change makes the count 6, and 6 <= 6 drops
    // that price.
    ++changes_;
    const int x0 = std::max(0, x - 2);
    const int x1 = std::min(width_ - 1, x + 2);
    const int y0 = std::max(0, y - 2);
    const int y1 = std::min(height_ - 1, y + 2);
    for (int hy = y0; hy <= y1; ++hy) {
        for (int hx = x0; hx <= x1; ++hx)
            versions_[HexOf(hx, hy)] = changes_;
    }
    // The range can cross block borders: a change at (8, 8) covers 6 to 10 both ways and so marks
    // four blocks.
    for (int by = y0 / Side; by <= y1 / Side; ++by) {
        for (int bx = x0 / Side; bx <= x1 / Side; ++bx)
            blockVersion_[static_cast<size_t>(by) * static_cast<size_t>(blocksWide_) +
                          static_cast<size_t>(bx)] = changes_;
    }
}

void StepPrices::Forget() {
    TRACE_OP(2, "StepPrices::Forget");
    Resize(0, 0);
}

std::unique_ptr<StepPrices::HexPrices[]> StepPrices::NewPage() {
    ++pages_;
    // The entries start zeroed, and stamp 0 is never above a version, so Current fills the prices
    // with Absent before they are read.
    return std::make_unique<HexPrices[]>(static_cast<size_t>(BlockHexes));
}

void StepPrices::Resize(int width, int height) {
    TRACE_OP(2, "StepPrices::Resize");
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up so that a partial block counts: width 20 gives 27 / 8 = 3 blocks.
    blocksWide_ = (width_ + Side - 1) / Side;
    blocksHigh_ = (height_ + Side - 1) / Side;
    const size_t hexes = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    digests_.assign(hexes, 0);
    versions_.assign(hexes, 0);
    const size_t blocks = static_cast<size_t>(blocksWide_) * static_cast<size_t>(blocksHigh_);
    blockIn_.assign(blocks, 0);
    blockVersion_.assign(blocks, 0);
    slots_.clear();
    slot_ = nullptr;
    pages_ = 0;
    changes_ = 0;
    search_ = 0;
}
