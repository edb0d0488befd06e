#pragma once
// The step prices of the path searches, kept from one search to the next: a step out of a hex is
// priced again only when the stack it is priced for (its key) is new, or when the state of some hex
// near the step has changed since its price was kept.
//
// A price reads the map, the parameter data and a few game-wide values, all held in the key or taken
// as fixed between two reads of the module data (Forget), and the state of the hexes within two of
// the step's first hex: its stack and its counters, its flags, both sides' spotting values and its
// damaged, ditched, ferry and used-ferry sides. That state is not followed where it is written: the
// hexes are compared with what they held before, each once per search, in blocks of 8 x 8 as the
// search first needs them, so that no write anywhere can leave a kept price standing that it changed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class StepPrices {
public:
    // Everything about the moving stack and the game a price reads besides the hexes' state.
    struct Key {
        int kind = 0; // what is priced: the searches' own numbering
        int unitType = 0;
        int mobility = 0;
        uint32_t unitFlags = 0;
        int nation = 0;
        int speed = 0;
        uint32_t flags = 0;
        uint32_t flags2 = 0;
        int strength = 0;
        int moved = 0;
        int facing = 0;
        int attached = 0;
        int count = 0;
        int points = 0;
        int railPoints = 0;
        int allowance = 0;
        int side = 0;
        int condition = 0;
        uint32_t groundFlags = 0;
        int optionFlags = 0;
        int fogOfWar = 0; // bit 0: side 0, bit 1: side 1
        int day = 0;
        int era = 0;
        uint64_t sides = 0; // every nation's side, folded

        bool operator==(const Key&) const = default;
    };
    // A hex's state as a price reads it, folded into 64 bits; never 0.
    using Digest = uint64_t;
    static constexpr int Side = 8; // a block's width and height in hexes

    StepPrices();
    ~StepPrices();
    StepPrices(const StepPrices&) = delete;
    StepPrices& operator=(const StepPrices&) = delete;

    // Drops every kept price and what the hexes held.
    void Forget();
    // The prices of one search over a map of the size, for the key; the search prices live after End.
    void Begin(int width, int height, const Key& key);
    void End() { slot_ = nullptr; }
    bool Active() const { return slot_ != nullptr; }

    // The price of the step out of (x, y) in direction index d (0-5): the kept one, else price(), kept
    // when it fits. digest(x, y) gives a hex's state.
    template <class Price, class DigestOf> int Get(int x, int y, int d, Price&& price, DigestOf&& digest) {
        // A search asks for the steps out of a hex one after another: the hex is made current once.
        const size_t hex = HexOf(x, y);
        if (hex != lastHex_) {
            last_ = &Current(x, y, digest);
            lastHex_ = hex;
        }
        HexPrices& kept = *last_;
        const int held = kept.price[d];
        if (held >= 0) {
            ++hits_;
            if (verify_) {
                const int live = price();
                mismatches_ += live != held ? 1 : 0;
                return live;
            }
            return held;
        }
        ++misses_;
        const int live = price();
        if (live >= 0 && live <= MaxKept)
            kept.price[d] = static_cast<int16_t>(live);
        return live;
    }

    // Each kept price looked up is priced again and compared; the live price is used.
    static void SetVerify(bool on) { verify_ = on; }
    // Kept prices that differed from the live price while verifying, over every cache of the process.
    static long Mismatches() { return mismatches_; }
    static long Hits() { return hits_; }
    static long Misses() { return misses_; }

private:
    static constexpr int16_t Absent = -32768;
    static constexpr int MaxKept = 32767;
    // The prices kept for the steps out of one hex, all since the change count stamp - 1; 0 none.
    struct HexPrices {
        uint32_t stamp;
        int16_t price[6];
    };
    // The prices kept for one key: a page for each block that was needed.
    struct Slot {
        Key key;
        uint32_t used = 0; // the search that last used it
        std::vector<std::unique_ptr<HexPrices[]>> pages;
    };
    static constexpr int BlockHexes = Side * Side;

    size_t BlockOf(int x, int y) const {
        return static_cast<size_t>(y) / Side * static_cast<size_t>(blocksWide_) +
               static_cast<size_t>(x) / Side;
    }
    size_t HexOf(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    // The hex's kept prices, each dropped when kept before a change near the hex. The hexes near it
    // were compared first; no later comparison in the same search reaches it, so they stay current
    // for the rest of the search.
    template <class DigestOf> HexPrices& Current(int x, int y, DigestOf& digest) {
        const size_t block = BlockOf(x, y);
        Ready(x, y, digest);
        HexPrices& kept = PricesOf(block, x, y);
        // The block's latest change answers for most hexes without a look at the hex's own.
        if (kept.stamp <= blockVersion_[block] && kept.stamp <= versions_[HexOf(x, y)]) {
            kept.stamp = changes_ + 1;
            for (int16_t& each : kept.price)
                each = Absent;
        }
        return kept;
    }
    // Compares the blocks within two of the hex that the search has not compared yet: the few block
    // marks stay in the cache, where a mark per hex would be a miss of its own for every new hex.
    template <class DigestOf> void Ready(int x, int y, DigestOf& digest) {
        const int bx0 = (x >= 2 ? x - 2 : 0) / Side;
        const int bx1 = (x + 2 < width_ ? x + 2 : width_ - 1) / Side;
        const int by0 = (y >= 2 ? y - 2 : 0) / Side;
        const int by1 = (y + 2 < height_ ? y + 2 : height_ - 1) / Side;
        for (int by = by0; by <= by1; ++by) {
            for (int bx = bx0; bx <= bx1; ++bx) {
                uint32_t& compared = blockIn_[static_cast<size_t>(by) * static_cast<size_t>(blocksWide_) +
                                              static_cast<size_t>(bx)];
                if (compared == search_)
                    continue;
                compared = search_;
                const int x1 = bx * Side + Side < width_ ? bx * Side + Side : width_;
                const int y1 = by * Side + Side < height_ ? by * Side + Side : height_;
                for (int hx = bx * Side; hx < x1; ++hx) {
                    for (int hy = by * Side; hy < y1; ++hy)
                        Compare(hx, hy, digest(hx, hy));
                }
            }
        }
    }
    // Notes a change of the hex's state against every hex within two of it.
    void Compare(int x, int y, Digest digest);
    HexPrices& PricesOf(size_t block, int x, int y) {
        std::unique_ptr<HexPrices[]>& page = slot_->pages[block];
        if (!page)
            page = NewPage();
        return page[static_cast<size_t>(y) % Side * Side + static_cast<size_t>(x) % Side];
    }
    std::unique_ptr<HexPrices[]> NewPage();
    void Resize(int width, int height);

    int width_ = 0;
    int height_ = 0;
    int blocksWide_ = 0;
    int blocksHigh_ = 0;
    uint32_t search_ = 0;
    uint32_t changes_ = 0;
    std::vector<Digest> digests_;        // per hex: its state when last compared, 0 never
    std::vector<uint32_t> versions_;     // per hex: the change count of the latest change within two of it
    std::vector<uint32_t> blockIn_;      // per block: the search that compared its hexes
    std::vector<uint32_t> blockVersion_; // per block: the latest of its hexes' versions
    std::vector<std::unique_ptr<Slot>> slots_;
    Slot* slot_ = nullptr;
    // The hex whose prices the search asked for last, made current, and its prices.
    size_t lastHex_ = SIZE_MAX;
    HexPrices* last_ = nullptr;
    size_t pages_ = 0;

    static bool verify_;
    static long mismatches_;
    static long hits_;
    static long misses_;
};
