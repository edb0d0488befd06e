#include "StepPrices.h"

#include "Logging.h"

#include <algorithm>

namespace {

// The keys kept at once, and the pages they may hold together (each a block's prices for one key).
constexpr size_t MaxSlots = 64;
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
    if (width != width_ || height != height_ || changes_ >= LastChange || search_ == UINT32_MAX)
        Resize(width, height);
    ++search_;
    slot_ = nullptr;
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
    Digest& held = digests_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    if (held == digest)
        return;
    // A hex compared for the first time has no price kept near it yet.
    const bool first = held == 0;
    held = digest;
    if (first)
        return;
    ++changes_;
    for (int hy = std::max(0, y - 2); hy <= std::min(height_ - 1, y + 2); ++hy) {
        for (int hx = std::max(0, x - 2); hx <= std::min(width_ - 1, x + 2); ++hx)
            marks_[static_cast<size_t>(hy) * static_cast<size_t>(width_) + static_cast<size_t>(hx)].version =
                changes_;
    }
}

void StepPrices::Forget() {
    TRACE_OP(2, "StepPrices::Forget");
    Resize(0, 0);
}

std::unique_ptr<StepPrices::HexPrices[]> StepPrices::NewPage() {
    ++pages_;
    return std::make_unique<HexPrices[]>(static_cast<size_t>(BlockHexes));
}

void StepPrices::Resize(int width, int height) {
    TRACE_OP(2, "StepPrices::Resize");
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    blocksWide_ = (width_ + Side - 1) / Side;
    blocksHigh_ = (height_ + Side - 1) / Side;
    const size_t hexes = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    digests_.assign(hexes, 0);
    marks_.assign(hexes, HexMark{0, 0});
    blockIn_.assign(static_cast<size_t>(blocksWide_) * static_cast<size_t>(blocksHigh_), 0);
    slots_.clear();
    slot_ = nullptr;
    pages_ = 0;
    changes_ = 0;
    search_ = 0;
}
