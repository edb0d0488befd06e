// The kept step prices on a map of plain digests: a price is asked again exactly when a hex within two
// of the step's hex changed since it was kept, wherever the 8 x 8 blocks the hexes are compared in
// fall, and a stack of another kind never sees another's prices.
#include "StepPrices.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int Width = 30;
constexpr int Height = 24;

class StepPricesTest : public ::testing::Test {
protected:
    StepPricesTest() : digests_(static_cast<size_t>(Width * Height), 1) {}

    // One search for the key asking the step out of (x, y) in direction d; whether it was priced.
    bool Priced(int x, int y, int d, int kind = 1) {
        StepPrices::Key key;
        key.kind = kind;
        prices_.Begin(Width, Height, key);
        bool priced = false;
        const int price = prices_.Get(
            x, y, d,
            [&] {
                priced = true;
                return 10 + d;
            },
            [&](int hx, int hy) { return digests_[static_cast<size_t>(hy * Width + hx)]; });
        prices_.End();
        EXPECT_EQ(price, 10 + d);
        return priced;
    }
    void Change(int x, int y) { ++digests_[static_cast<size_t>(y * Width + x)]; }

    StepPrices prices_;
    std::vector<StepPrices::Digest> digests_;
};

TEST_F(StepPricesTest, APriceIsKeptForTheNextSearchOfTheSameKindOnly) {
    EXPECT_TRUE(Priced(5, 5, 2));
    EXPECT_FALSE(Priced(5, 5, 2));
    // Another direction out of the same hex has no price yet.
    EXPECT_TRUE(Priced(5, 5, 3));
    EXPECT_FALSE(Priced(5, 5, 3));
    EXPECT_TRUE(Priced(5, 5, 2, 2));
    EXPECT_FALSE(Priced(5, 5, 2));
}

// Step hexes inside a block and on either side of a block's edge (columns 7/8, rows 15/16), each with a
// change at every offset in the 7 x 7 around it: within two columns and rows the price goes, beyond it
// stays.
TEST_F(StepPricesTest, AChangeWithinTwoDropsThePriceAcrossBlockEdgesAndAFartherOneKeepsIt) {
    const struct {
        int x;
        int y;
    } steps[] = {{4, 4}, {7, 4}, {8, 4}, {4, 15}, {4, 16}, {7, 15}, {8, 16}, {9, 17}};
    for (const auto step : steps) {
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                SCOPED_TRACE(testing::Message()
                             << "step " << step.x << "," << step.y << " change " << dx << "," << dy);
                Priced(step.x, step.y, 0);
                // Every hex is compared once before the change, as a search over the map would.
                for (int y = 0; y < Height; ++y) {
                    for (int x = 0; x < Width; ++x)
                        Priced(x, y, 5);
                }
                ASSERT_FALSE(Priced(step.x, step.y, 0));
                Change(step.x + dx, step.y + dy);
                const bool near = dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
                EXPECT_EQ(Priced(step.x, step.y, 0), near);
                EXPECT_FALSE(Priced(step.x, step.y, 0));
            }
        }
    }
}

TEST_F(StepPricesTest, ForgetDropsEveryPrice) {
    Priced(3, 3, 1);
    prices_.Forget();
    EXPECT_TRUE(Priced(3, 3, 1));
}

} // namespace
