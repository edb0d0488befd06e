#pragma once
// The engine test kit: an engine built in code (a 10 x 8 map, an order of battle with both sides and the
// common unit kinds, default parameter data, a scenario header that names the committed data set), a
// fixture that holds it with quiet logging, counters placed by unit id, scenario text in and out, and
// a scripted random source that fails the test when its values run out.
#include "BaseTestSupport.h"
#include "Control.h"
#include "Random.h"

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>

namespace engine_test {

// The kit's order of battle. Side 0 is American, side 1 German.
enum KitUnit {
    KitArmy0 = 1,        // 1st Army (A, has an HQ): an attachment target
    KitArmyHQ0 = 2,      // HQ MOT
    KitDivision0 = 3,    // 1st Infantry Division (D)
    KitDivHQ0 = 4,       // HQ MOT
    KitInfantry0 = 5,    // INF FT, strength 600, men
    KitArmour0 = 6,      // ARM TRK, strength 30, vehicles
    KitArtillery0 = 7,   // ART MOT, strength 12, guns, indirect fire
    KitEngineer0 = 8,    // ENG FT, strength 100
    KitSupply0 = 9,      // SUP TRK, strength 10
    KitHelicopter0 = 10, // REC HEL, strength 8
    KitFighter0 = 11,    // FI AIR, strength 12, planes
    KitArmy1 = 12,       // 7th Army (A)
    KitArmyHQ1 = 13,
    KitDivision1 = 14, // 352nd Infantry Division (D)
    KitDivHQ1 = 15,
    KitInfantry1 = 16, // INF FT, strength 500
    KitArmour1 = 17,   // ARM TRK, strength 20
    KitAntiTank1 = 18, // AT MOT, strength 12
    KitPartisan1 = 19, // PRT FT, strength 50
    KitSingleUse1 = 20 // INF FT with the single-use flag, strength 40
};

extern const char* const KitOrderOfBattle;
constexpr int KitWidth = 10;
constexpr int KitHeight = 8;
// The map key the kit's map file is enciphered with.
constexpr const char* KitMapKey = "Morvane";

// Clear terrain except: Water at (8, 3) and (8, 4), Town at (2, 2), Forest at (5, 5); a river on the
// Down side of (4, 1), mirrored; a primary road along row 6.
void BuildKitMap(Map& map);
// Map, order of battle, default parameter data and the kit header: 6 June 1944 08:00, turn 1 of 10,
// module files "Scenarios\\kit.map", "Data\\kit.oob", "Data\\kit.pdt" and "main.ai". Places nothing.
void BuildKit(Units& engine);
// A counter of the unit at full strength facing Up, appended at the bottom of the hex's stack as
// PlaceCounter places it; the placed counter.
Counter& Place(Units& engine, int unitId, int x, int y);
// A few counters of both sides: side 0 at (2, 2) infantry over armour and at (3, 2) the division HQ;
// side 1 at (6, 3) infantry over anti-tank and at (6, 4) armour.
void PlaceKitForces(Units& engine);
UnitItem* KitUnitItem(const Units& engine, int unitId);
// The text holds the part somewhere.
inline bool Contains(const CharString& text, const char* part) {
    return std::string(text).find(part) != std::string::npos;
}
Item* KitItem(const Units& engine, int itemId);

// The committed scenario data set (tests/data/scenario): a home folder with Scenarios\\kit.map,
// Scenarios\\kit.scn, Data\\kit.oob, Data\\kit.pdt, Data\\Weather.dat and Data\\main.ai.
std::string ScenarioDataHome();

// The scenario body without the A/I section: Units::Write into a text; Scenario::Read from a text
// through a counting buffer, the failing line (0 when the read succeeds) in failedLine.
std::string WriteScenario(const Control& engine);
bool ReadScenario(Control& engine, const std::string& text, int* failedLine = nullptr);
// Control::New with both sides played by hand and no fog of war; the opening report into report
// when given.
bool OpenScenario(Control& engine, std::istream& in, int optionalRules, CharString* report = nullptr);

// Scripts the game's global random source while it lives: each draw takes the next value; a draw
// beyond the script fails the test and gives 0.
class ScriptedRandom : public Random {
public:
    ScriptedRandom(std::initializer_list<double> values = {});
    ~ScriptedRandom() override;
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    void Add(std::initializer_list<double> values);
    double Next() override;
    size_t Remaining() const { return values_.size(); }

private:
    std::deque<double> values_;
};

// Quiet logging, the kit's engine, the scenario data set as the home folder and the map key; puts the
// title era, nation sides, home folder and key back afterwards.
class EngineFixture : public base_test::QuietFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<Control> engine;

private:
    std::string savedHome_;
};

// The A/I fog of war over one side.
class FoggyEngine : public Control {
public:
    bool IsAIFogOfWar(int fogged) const override { return fogged == fogSide; }
    int fogSide = -1;
};

} // namespace engine_test
