// The driver's trip-fire loops: each shot the engine finds is fired with its report; a unit that can still
// fire may be found again until the trip count ends the loop; anti-aircraft fire stops with the aircraft.
#include "AIDriver.h"
#include "MoveSupport.h"
#include "Random.h"

#include <string>
#include <vector>

namespace {

using namespace move_test;

// Records the shots and, when asked, readies the firer again after its report, as if the engine had
// forgotten that it fired.
class ShotView : public AIDriverView {
public:
    explicit ShotView(Control& engine) : engine_(engine) {}
    void StepBegins() override {}
    void Busy(bool) override {}
    void Moved(const CharString&, const AIMoveStep&) override {}
    void Propose(int, const CharString&, HexPair, HexPair, int, bool) override {}
    void Carried(int, const CharString&, HexPair) override {}
    void StagesDone(int) override {}
    void TripFireBegins() override { ++loops; }
    void Shot(const AIShot& shot) override {
        shots.push_back(shot);
        firer = engine_.CounterAt(shot.firing.x, shot.firing.y, shot.unit);
    }
    void Reported(const char* title, const CharString&, HexPair) override {
        reports.push_back(title);
        if (readyAgain && firer)
            firer->flags = 0;
    }

    bool readyAgain = false;
    int loops = 0;
    std::vector<AIShot> shots;
    std::vector<std::string> reports;

private:
    Control& engine_;
    Counter* firer = nullptr;
};

// Side 0 stands at (3, 3), which side 1 has spotted; side 1's grenadiers watch it from (3, 2).
class AIDriverTripFireTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        engine->side = 0;
        engine->hour = 12;
        engine->visibility = 5;
        engine->advantage = 0;
        Place(*engine, KitInfantry0, 3, 3).strength = 1000;
        engine->spotted[1](3, 3) = 1;
        Place(*engine, KitInfantry1, 3, 2);
        engine->tripFactor = 1000.0; // every search finds its firer
        SetRandomSeed(7);
    }
};

TEST_F(AIDriverTripFireTest, AFirerThatCanStillFireFiresAgainUntilTheTripCountEndsTheLoop) {
    engine->tripFactor = 3.0; // sure at first, then less likely with every shot found
    ShotView view(*engine);
    view.readyAgain = true;
    AIDriver driver(*engine, view);
    EXPECT_TRUE(driver.CheckTripFire(HexPair{3, 3}, false));
    EXPECT_EQ(view.loops, 1);
    ASSERT_GE(view.shots.size(), 2u) << "the grenadiers fire again";
    for (size_t i = 0; i < view.shots.size(); ++i) {
        EXPECT_EQ(view.shots[i].firing.y, 2);
        EXPECT_EQ(view.shots[i].pass, static_cast<int>(i));
    }
    EXPECT_EQ(view.reports.size(), view.shots.size());
    EXPECT_FALSE(engine->HasTripFire());
    qx::FlushLogFiles();
    EXPECT_EQ(ErrorLog().find("was found to fire again"), std::string::npos);
}

// An air mission over (6, 5) meets two anti-aircraft units of side 1; every draw is 0 (no interception,
// the last candidate chosen, the heaviest losses). An aircraft brought to strength 0 by the first shot
// draws no second one; a strong one is shot at by both.
TEST_F(AIDriverTripFireTest, AntiAircraftFireStopsOnceTheAircraftIsAtStrengthZero) {
    for (const int id : {KitArmour1, KitAntiTank1}) {
        Place(*engine, id, 6, id == KitArmour1 ? 3 : 4);
        KitUnitItem(*engine, id)->aaAttack = 3;
        KitUnitItem(*engine, id)->aaRange = 3;
    }
    Place(*engine, KitInfantry1, 6, 5);
    engine->spotted[0](6, 5) = 1;
    engine->testMode = true;
    struct Case {
        int strength;
        size_t shots;
    };
    for (const Case c : {Case{1, 1}, Case{1000, 2}}) {
        SCOPED_TRACE(c.strength);
        ListFreeAll(engine->airUnits);
        Counter air(KitUnitItem(*engine, KitFighter0));
        air.strength = c.strength;
        ListAppend(engine->airUnits, air);
        engine->airUnitId = KitFighter0;
        engine->airUnit = 1;
        engine->airTargetHex = HexPair{6, 5};
        ShotView view(*engine);
        AIDriver driver(*engine, view);
        driver.state = StageAir;
        driver.hex = HexPair{6, 5};
        driver.unit = 1;
        driver.mode = ModeCarryOut;
        ScriptedRandom random;
        for (int i = 0; i < 200; ++i)
            random.Add({0.0});
        driver.AICallback();
        EXPECT_EQ(driver.mode, ModeNextStep);
        ASSERT_EQ(view.shots.size(), c.shots);
        for (const AIShot& shot : view.shots)
            EXPECT_TRUE(shot.aa);
        EXPECT_EQ(engine->airUnits.head->value.strength > 0, c.strength > 1);
    }
}

} // namespace
