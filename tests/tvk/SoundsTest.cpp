// Sounds of game events through a recording player: the catalogue of variants, the delay gate, the
// movement-sound memory, the charge, the background and the generators the sounds draw from.
#include "Control.h"
#include "SoundsDat.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

namespace {

// Calls the window's sound methods and compares the file names and stops that a recording player
// notes in `sounds`. Each test starts from the few files that SetUp puts in "Media" and from a
// delay of 1024, at which weapon sounds play. The tests with a window empty `sounds.played` once
// it is made, so that only the calls under test are compared. The sound settings are shared, so a
// test that turns one off turns it on again before it ends.
class SoundsTest : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The gap between 3Weapon0 and 3Weapon2, and the lack of a Charge file, are what the tests
        // below count on: adding 3Weapon1.wav or Charge0.wav here would change their expected
        // results.
        for (const char* name : {"3Weapon0.wav", "3Weapon2.wav", "Assault0.wav", "1Movement0.wav",
                                 "0Movement0.wav", "5Movement0.wav", "Backg0.wav", "Night0.wav"})
            Touch(std::string("Media/") + name);
        qx::_delay = 1024;
    }
};

// A generator that always answers the same draw.
class FixedDraw : public Random {
public:
    explicit FixedDraw(double value) : value_(value) {}
    double Next() override { return value_; }

private:
    double value_;
};

TEST_F(SoundsTest, AMissingVariantEndsTheCount) {
    SoundsDat catalogue("Media", "Media");
    // Counting goes up from 0 and stops at the first number without a file: 3Weapon0 is there,
    // 3Weapon1 is not, so the count is 1 although 3Weapon2 exists.
    EXPECT_EQ(1, catalogue.Count(SoundsDat::FirstWeapon + 3));
    EXPECT_EQ(1, catalogue.Count(SoundsDat::Assault));
    EXPECT_EQ(0, catalogue.Count(SoundsDat::Charge));
    EXPECT_EQ(1, catalogue.Count(SoundsDat::Background));
    EXPECT_TRUE(catalogue.HasMovementSounds());
    // A kind with no files has no variant to choose, which is told by -1, as 0 is a valid variant.
    EXPECT_EQ(-1, catalogue.Variant(SoundsDat::Charge));
}

// The catalogue row by row: each kind counts its own files in its own folder. Each kind gets a different
// number of variants, and the other folder holds more of the same name, which must not count.
TEST_F(SoundsTest, EachKindCountsItsFilesInItsFolder) {
    const struct {
        int kind;
        std::string prefix;
        bool background;
    } rows[] = {
        {SoundsDat::FirstWeapon, "0Weapon", false},
        {SoundsDat::FirstWeapon + 27, "27Weapon", false},
        {SoundsDat::FirstMovement, "0Movement", false},
        {SoundsDat::FirstMovement + 13, "13Movement", false},
        {SoundsDat::Assault, "Assault", false},
        {SoundsDat::Charge, "Charge", false},
        {SoundsDat::Mine, "Mine", false},
        {SoundsDat::Background, "Backg", true},
        {SoundsDat::Rain, "Rain", true},
        {SoundsDat::Sand, "Sand", true},
        {SoundsDat::Snow, "Snow", true},
        {SoundsDat::Night, "Night", true},
        {SoundsDat::Dig, "Dig", false},
    };
    // The number grows by one for each row, from 2 for "0Weapon" to 14 for "Dig", so a kind that
    // counted another row's files would show a wrong number. The last rows also take the count
    // past the one-digit names.
    int variants = 2;
    for (const auto& row : rows) {
        const std::string own = row.background ? "Sounds/Back/" : "Sounds/Effects/";
        const std::string other = row.background ? "Sounds/Effects/" : "Sounds/Back/";
        for (int n = 0; n < variants; ++n)
            Touch(own + row.prefix + std::to_string(n) + ".wav");
        // One file more than in the kind's own folder: "0Weapon" gets 2 there and 3 here, so a
        // lookup in the wrong folder gives 3.
        for (int n = 0; n <= variants; ++n)
            Touch(other + row.prefix + std::to_string(n) + ".wav");
        ++variants;
    }
    const SoundsDat catalogue("Sounds/Effects", "Sounds/Back");
    // The second loop has to start at the same number and take the rows in the same order as the
    // first, as the expected count is not stored in the row.
    variants = 2;
    for (const auto& row : rows)
        EXPECT_EQ(catalogue.Count(row.kind), variants++) << row.prefix;
}

TEST_F(SoundsTest, VariantsNeverDrawFromTheGlobalGenerator) {
    SoundsDat catalogue("Media", "Media");
    Touch("Media/Mine0.wav");
    Touch("Media/Mine1.wav");
    Touch("Media/Mine2.wav");
    SoundsDat three("Media", "Media");
    // The seed is read before the draws and compared after them: a draw taken from the global
    // generator would move it.
    const uint32_t seed = GlobalRandom().Seed();
    FixedDraw high(0.99);
    // With three Mine files a draw of 0.99 gives 0.99 * 3 = 2.97, cut to 2, the last variant.
    three.Generator(SoundsDat::Mine).Script(&high);
    EXPECT_EQ(2, three.Variant(SoundsDat::Mine));
    for (int i = 0; i < 20; ++i)
        three.Variant(SoundsDat::Background);
    EXPECT_EQ(seed, GlobalRandom().Seed());
}

TEST_F(SoundsTest, WeaponAndImpactPlayOnlyAtASlowEnoughDelay) {
    MainWindow& window = MakeWindow();
    sounds.played.clear();
    // One below the limit: the weapon, mine and bomb calls must all stay silent here, while 1024
    // already lets the same weapon call through.
    qx::_delay = 1023;
    window.WeaponSound(3, true);
    window.MineSound();
    window.BombEffects(1, 1, true);
    EXPECT_TRUE(sounds.played.empty());
    qx::_delay = 1024;
    window.WeaponSound(3, true);
    window.WeaponSound(3, false);
    window.WeaponSound(4, true); // a class without files has no sound at all
    // With the special weapon set to the class that fires, the impact is "Nuclear.wav" instead of
    // the class's explosion. Of the four calls at 1024 three are heard, as class 4 adds nothing.
    window.specialWeapon = 3;
    window.WeaponSound(3, false);
    EXPECT_EQ(
        (std::vector<std::string>{"Media\\3Weapon0.wav", "Media\\3Explosion0.wav", "Media\\Nuclear.wav"}),
        sounds.played);
    // PlaySoundFile returns 0 when nothing is started and another number when a sound plays, so
    // the setting can be seen in the result alone.
    GameSettings::Instance().sound.Set(false);
    EXPECT_EQ(0, window.PlaySoundFile("Bomb.wav"));
    GameSettings::Instance().sound.Set(true);
    EXPECT_NE(0, window.PlaySoundFile("Bomb.wav"));
}

TEST_F(SoundsTest, ChargeFallsBackToTheAssaultSound) {
    MainWindow& window = MakeWindow();
    sounds.played.clear();
    // The two calls differ only in the last argument. With no Charge file both have to end at the
    // one assault sound.
    window.AssaultSound(2, 2, true);
    window.AssaultSound(2, 2, false);
    EXPECT_EQ((std::vector<std::string>{"Media\\assault0.wav", "Media\\assault0.wav"}), sounds.played);
}

TEST_F(SoundsTest, OneClassStartsOnceWithinItsMemory) {
    MainWindow& window = MakeWindow();
    sounds.played.clear();
    UnitItem wheeled(0, 0, nullptr);
    wheeled.type = 2; // armour on skis: a vehicle, never on foot
    wheeled.mobility = 1;
    Counter unit(&wheeled);
    UnitItem tracked(0, 0, nullptr);
    tracked.type = 2;
    tracked.mobility = 5;
    Counter other(&tracked);
    // The first call plays and remembers its class; the second finds the same class remembered and
    // adds nothing, so one entry is expected.
    window.MovementSound(1, 1, unit);
    window.MovementSound(1, 1, unit);
    EXPECT_EQ(std::vector<std::string>{"Media\\0Movement0.wav"}, sounds.played);
    EXPECT_EQ(ApplWindow::MovementSoundMemory, window.Timers().Interval(ApplWindow::MovementSoundTimer));
    // Snow changes the class of the same unit from 0 to 1, so it is heard at once although the
    // memory of class 0 has not run out.
    window.Engine().condition = ConditionSnow;
    window.MovementSound(1, 1, unit); // on snow the wheels sound as their own class
    EXPECT_EQ("Media\\1Movement0.wav", sounds.played.back());
    window.MovementSound(1, 1, other);
    EXPECT_EQ(3u, sounds.played.size());
    // The timer's handler is called directly, so the test need not wait. It sets the remembered
    // class to -1 and stops the timer, after which the same unit is heard again.
    window.OnTimer(ApplWindow::MovementSoundTimer); // the memory runs out
    EXPECT_EQ(-1, window.LastMovementClass());
    EXPECT_FALSE(window.Timers().IsActive(ApplWindow::MovementSoundTimer));
    window.MovementSound(1, 1, other);
    EXPECT_EQ(4u, sounds.played.size());
    GameSettings::Instance().movement.Set(false);
    // The memory is cleared first, so that the silence of the next call can only come from the
    // setting and not from a remembered class.
    window.OnTimer(ApplWindow::MovementSoundTimer);
    window.MovementSound(1, 1, unit);
    EXPECT_EQ(4u, sounds.played.size());
    GameSettings::Instance().movement.Set(true);
}

TEST_F(SoundsTest, BackgroundFollowsTheOptionAndRestartsWhenItEnds) {
    MainWindow& window = MakeWindow();
    // Dawn at 0 and dusk at 24 leave no night hour, so Night0.wav cannot take the place of the
    // background sound expected here.
    window.Engine().pdata.dawn = 0;
    window.Engine().pdata.dusk = 24;
    window.Engine().hour = 12;
    sounds.played.clear();
    window.PlayBackground(true);
    ASSERT_EQ(std::vector<std::string>{"Media\\backg0.wav"}, sounds.played);
    const int first = window.BackgroundPlayId();
    sounds.stopped.clear();
    ASSERT_TRUE(sounds.endings.back());
    // Plays the part of the player telling that the sound has ended. The restart is waited for
    // with RunUntil, as it may come only once events are processed.
    sounds.endings.back()();
    ASSERT_TRUE(platformtest::RunUntil([&]() { return sounds.played.size() == 2; }));
    // The ended sound's own id is stopped, and nothing else: `stopped` was emptied after the first
    // start.
    EXPECT_EQ(std::vector<int>{first}, sounds.stopped);
    GameSettings::Instance().background.Set(false);
    EXPECT_EQ(0, window.BackgroundPlayId());
    window.PlayBackground(true);
    EXPECT_EQ(2u, sounds.played.size());
    GameSettings::Instance().background.Set(true);
    // Turning the option on starts the background by itself: the count goes from 2 to 3 with no
    // call to PlayBackground.
    EXPECT_EQ(3u, sounds.played.size());
    window.PlayBackground(false); // no night, no weather: nothing new
    EXPECT_EQ(3u, sounds.played.size());
}

} // namespace
