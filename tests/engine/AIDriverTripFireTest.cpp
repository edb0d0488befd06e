// The driver's trip-fire loops: each shot the engine finds is fired with its report; a unit that can still
// fire may be found again until the trip count ends the loop; anti-aircraft fire stops with the aircraft. A
// stop during either loop lets it end and carries out nothing more of the computer's.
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
    void StepBegins() override { ++steps; }
    void Busy(bool) override {}
    void Moved(const CharString&, const AIMoveStep&) override {}
    void Propose(int, const CharString&, HexPair, HexPair, int, bool) override {}
    void Carried(int, const CharString& report, HexPair) override { carried.push_back(report.c_str()); }
    void StagesDone(int) override {}
    void TripFireBegins() override { ++loops; }
    void Shot(const AIShot& shot) override {
        shots.push_back(shot);
        firer = engine_.CounterAt(shot.firing.x, shot.firing.y, shot.unit);
        stopped = stopped || stopAtShot;
    }
    bool Stopped() override { return stopped; }
    void MissionFlies(HexPair, int, const Counter&) override {
        ++missions;
        stopped = stopped || stopInMission;
    }
    void Reported(const char* title, const CharString&, HexPair) override {
        reports.push_back(title);
        if (readyAgain && firer)
            firer->flags = 0;
    }

    bool readyAgain = false;
    // Esc while a shot is drawn, when asked to.
    bool stopAtShot = false;
    bool stopInMission = false; // while the mission's flight is shown, before its strike
    bool stopped = false;
    int steps = 0;
    int missions = 0;
    std::vector<std::string> carried;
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

    // An air mission over (6, 5), where side 1's infantry stands, meets two anti-aircraft units of side 1.
    void PlaceAntiAircraft() {
        for (const int id : {KitArmour1, KitAntiTank1}) {
            Place(*engine, id, 6, id == KitArmour1 ? 3 : 4);
            KitUnitItem(*engine, id)->aaAttack = 3;
            KitUnitItem(*engine, id)->aaRange = 3;
        }
        Place(*engine, KitInfantry1, 6, 5);
        engine->spotted[0](6, 5) = 1;
        engine->testMode = true;
    }
    // The mission, flown by an aircraft of the strength, proposed for the driver to carry out.
    void ProposeMission(AIDriver& driver, int strength) {
        ListFreeAll(engine->airUnits);
        Counter air(KitUnitItem(*engine, KitFighter0));
        air.strength = strength;
        ListAppend(engine->airUnits, air);
        engine->airUnitId = KitFighter0;
        engine->airUnit = 1;
        engine->airTargetHex = HexPair{6, 5};
        driver.state = StageAir;
        driver.hex = HexPair{6, 5};
        driver.unit = 1;
        driver.mode = ModeCarryOut;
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

// The trip fire that follows an action is resolved to its end; a stop while one of its shots is drawn
// ends the step there, before the computer takes its next action.
TEST_F(AIDriverTripFireTest, AStopDuringTheTripFireAfterAnActionEndsTheStepBeforeTheNextAction) {
    ShotView view(*engine);
    view.stopAtShot = true;
    AIDriver driver(*engine, view);
    driver.state = StageFire;
    driver.hex = HexPair{3, 3};
    driver.mode = ModeNextStep;
    driver.AICallback();
    ASSERT_GE(view.shots.size(), 1u);
    EXPECT_EQ(view.reports.size(), view.shots.size()) << "the trip fire is resolved";
    EXPECT_EQ(view.steps, 0) << "a next action was looked for";
    EXPECT_EQ(driver.mode, ModeNextStep);
}

// Every draw is 0: no interception, the last candidate chosen, the heaviest losses. A stop while the
// anti-aircraft fire is drawn, or while the flight is shown, sends the aircraft home: the fire is resolved
// to its end, and the mission strikes nothing. The next mission, unstopped, strikes.
TEST_F(AIDriverTripFireTest, AStopBeforeTheStrikeGivesTheMissionUp) {
    PlaceAntiAircraft();
    Counter& target = *engine->TopCounter(6, 5);
    target.strength = 1000;
    ScriptedRandom random;
    for (int i = 0; i < 400; ++i)
        random.Add({0.0});
    for (const bool inFlight : {false, true}) {
        SCOPED_TRACE(inFlight ? "stopped as the flight is shown" : "stopped in the anti-aircraft fire");
        ShotView view(*engine);
        view.stopAtShot = !inFlight;
        view.stopInMission = inFlight;
        AIDriver driver(*engine, view);
        ProposeMission(driver, 1000);
        driver.AICallback();
        EXPECT_EQ(view.shots.size(), 2u) << "the anti-aircraft fire is resolved";
        EXPECT_EQ(driver.mode, ModeNextStep);
        EXPECT_EQ(view.missions, inFlight ? 1 : 0);
        EXPECT_EQ(target.strength, 1000) << "struck after the stop";
        EXPECT_TRUE(driver.carried.stopped);
        EXPECT_EQ(engine->airUnitId, -1) << "the proposal outlived the mission";
        EXPECT_EQ(view.carried, std::vector<std::string>{""});
    }

    ShotView unstopped(*engine);
    AIDriver next(*engine, unstopped);
    ProposeMission(next, 1000);
    next.AICallback();
    EXPECT_EQ(unstopped.missions, 1);
    EXPECT_LT(target.strength, 1000) << "the mission strikes nothing here";
    EXPECT_FALSE(next.carried.stopped);
}

// An aircraft brought to strength 0 by the first shot draws no second one; a strong one is shot at by both.
TEST_F(AIDriverTripFireTest, AntiAircraftFireStopsOnceTheAircraftIsAtStrengthZero) {
    PlaceAntiAircraft();
    struct Case {
        int strength;
        size_t shots;
    };
    for (const Case c : {Case{1, 1}, Case{1000, 2}}) {
        SCOPED_TRACE(c.strength);
        ShotView view(*engine);
        AIDriver driver(*engine, view);
        ProposeMission(driver, c.strength);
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
