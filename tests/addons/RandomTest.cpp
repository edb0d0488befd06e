/*
 * Pins the exact number sequence, the seeding and the one-pass choice of the random generator.
 * Expected values are either fixed fractions of 2^31 or come from a twin generator with the same
 * seed, drawn in step with the one under test. The fresh seed source is shared by the whole
 * process, so tests that replace it put the default back with nullptr.
 */
#include "Random.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>

TEST(RandomSC, FirstValuesFromAKnownSeed) {
    RandomSC zero(0);
    EXPECT_DOUBLE_EQ(zero.Next(), 12345.0 / 2147483648.0);
    EXPECT_EQ(zero.Seed(), 12345u);

    RandomSC known(42);
    // The first value is 42 * 1103515245 + 12345 = 46347652635, which leaves 1250496027 modulo
    // 2^31.
    for (double expected : {1250496027.0, 1116302264.0, 1000676753.0})
        EXPECT_DOUBLE_EQ(known.Next(), expected / 2147483648.0);
    RandomSC twin(42);
    RandomSC other(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(twin.Next(), other.Next());
}

TEST(RandomSC, ValuesStayInsideTheUnitInterval) {
    RandomSC generator(0xffffffffu);
    for (int i = 0; i < 10000; ++i) {
        const double v = generator.Next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

TEST(RandomSC, ClockSeedComesFromTheFreshSeedSource) {
    qx::SetFreshSeedSource([] { return 7u; });
    EXPECT_EQ(RandomSC().Seed(), 7u);
    qx::SetFreshSeedSource(nullptr);
    const uint32_t seed = RandomSC().Seed();
    // The default seed is a number below 1000 shifted left by 16 bits, so its low half is zero.
    EXPECT_EQ(seed & 0xffffu, 0u);
    EXPECT_LT(seed >> 16, 1000u);
}

TEST(RandomHolder, OnePassChoiceAlwaysTakesTheFirstAndDrawsForEach) {
    RandomSC borrowed(5);
    RandomSC twin(5);
    {
        RandomHolder holder(&borrowed);
        EXPECT_TRUE(holder.Choose());
        EXPECT_EQ(holder.Count(), 2);
        twin.Next(); // the first choice's draw
        // Candidate k replaces the choice when 1/k exceeds the draw; for k = 1 that holds for
        // every draw below 1.
        for (int k = 2; k <= 6; ++k)
            EXPECT_EQ(holder.Choose(), 1.0 / k > twin.Next()) << k;
        EXPECT_EQ(holder.Generator(), &borrowed);
    }
    EXPECT_EQ(borrowed.Seed(), twin.Seed()); // still alive, not deleted by the holder
}

TEST(RandomHolder, OnePassChoiceIsUniform) {
    std::array<int, 4> chosen{};
    RandomSC source(1234);
    for (int trial = 0; trial < 40000; ++trial) {
        // A new holder restarts the count while the shared source runs on. The second of four
        // candidates survives with 1/2 * 2/3 * 3/4 = 1/4.
        RandomHolder holder(&source);
        int choice = -1;
        for (int candidate = 0; candidate < 4; ++candidate) {
            if (holder.Choose())
                choice = candidate;
        }
        ++chosen[static_cast<size_t>(choice)];
    }
    for (int count : chosen)
        EXPECT_NEAR(count, 10000, 400);
}

TEST(RandomHolder, OwnsASeededOrFreshGenerator) {
    RandomHolder seeded(42u);
    EXPECT_EQ(seeded.Next(), RandomSC(42).Next());
    qx::SetFreshSeedSource([] { return 99u; });
    RandomHolder fresh(static_cast<RandomSC*>(nullptr));
    EXPECT_EQ(fresh.Generator()->Seed(), 99u);
    qx::SetFreshSeedSource(nullptr);
}

TEST(RandomNumber, DrawsFromTheGlobalSource) {
    GlobalRandom().SetSeed(0);
    EXPECT_DOUBLE_EQ(RandomNumber(), 12345.0 / 2147483648.0);
}
