/*
 * Builds a small battle in memory for the engine tests, with helpers to place counters, to pass
 * scenarios through text and to script chance. BuildKit must run before any counter is placed,
 * because Place looks its unit up in the order of battle that BuildKit reads. EngineFixture does
 * that before each test and resets the shared settings afterwards. The random source, home folder
 * and map key are process-wide, so a value left behind would reach the next test. Helpers report
 * trouble with ADD_FAILURE, which marks the test failed but lets the helper carry on.
 */
#include "EngineKit.h"

#include "CountingStreamBuffer.h"
#include "Item.h"
#include "UnitItem.h"

#include <sstream>

namespace engine_test {

// As OB::Write writes it; the values after type and mobility: strength, morale, hard attack, range,
// minimum range, soft attack, range, minimum range, anti-aircraft attack, range, minimum range, defence,
// assault, speed, unit flags.
const char* const KitOrderOfBattle =
    "2\n"
    "American A 1 0 1st Army\n"
    "  Begin\n"
    "  A. 2 HQ MOT 10 5 0 1 0 2 8 0 0 1 0 4 0 12 0 Army HQ, Staff\n"
    "  D 3 0 1st Infantry Division\n"
    "    Begin\n"
    "    D. 4 HQ MOT 8 5 0 1 0 1 6 0 0 1 0 3 0 12 0 Division HQ, Staff\n"
    "    B. 5 INF FT 600 4 0 1 0 6 1 0 0 1 0 5 6 4 0 1st Battalion, Rifles\n"
    "    B. 6 ARM TRK 30 4 12 3 0 8 2 0 0 1 0 10 8 10 0 70th Tank Battalion, M4\n"
    "    B. 7 ART MOT 12 3 4 8 2 10 8 2 0 1 0 2 0 8 1 7th Field Artillery, 105mm\n"
    "    C. 8 ENG FT 100 4 0 1 0 4 1 0 0 1 0 4 6 4 0 1st Engineers, Sappers\n"
    "    C. 9 SUP TRK 10 3 0 1 0 0 1 0 0 1 0 1 0 12 0 Supply Column, Trucks\n"
    "    C. 10 REC HEL 8 4 2 2 0 3 2 0 0 1 0 2 0 30 0 1st Aviation, OH-13\n"
    "    End\n"
    "  C. 11 FI AIR 12 4 6 1 0 6 1 0 4 1 0 2 0 60 0 9th Fighter Group, P-47\n"
    "  End\n"
    "German A 12 0 7th Army\n"
    "  Begin\n"
    "  A. 13 HQ MOT 10 5 0 1 0 2 8 0 0 1 0 4 0 12 0 Army HQ, Stab\n"
    "  D 14 0 352nd Infantry Division\n"
    "    Begin\n"
    "    D. 15 HQ MOT 8 5 0 1 0 1 6 0 0 1 0 3 0 12 0 Division HQ, Stab\n"
    "    B. 16 INF FT 500 3 0 1 0 6 1 0 0 1 0 5 6 4 0 I/914, Grenadiers\n"
    "    B. 17 ARM TRK 20 4 12 3 0 8 2 0 0 1 0 10 8 10 0 I/3 Panzer, PzIV\n"
    "    C. 18 AT MOT 12 3 10 2 0 2 2 0 0 1 0 2 0 8 0 352nd Panzerjaeger, PaK40\n"
    "    C. 19 PRT FT 50 2 0 1 0 3 1 0 0 1 0 2 3 4 0 Local Partisans, Rifles\n"
    "    C. 20 INF FT 40 3 0 1 0 6 1 0 0 1 0 2 6 4 32 Sturm Company, Pioneers\n"
    "    End\n"
    "  End\n";

void BuildKitMap(Map& map) {
    using D = DirectionSet;
    map.Resize(KitWidth, KitHeight);
    for (int x = 0; x < KitWidth; ++x) {
        for (int y = 0; y < KitHeight; ++y)
            map.HexAt(x, y).terrain = TerrainClear;
    }
    // The exceptions follow the loop, which would otherwise turn them back into clear terrain.
    map.HexAt(8, 3).terrain = TerrainWater;
    map.HexAt(8, 4).terrain = TerrainWater;
    map.HexAt(2, 2).terrain = TerrainTown;
    map.HexAt(5, 5).terrain = TerrainForest;
    map.HexAt(4, 1).SetFeature(D::Down, FeatureRiver);
    // The road leaves even columns by DownRight and odd ones by UpRight, so it zigzags along the
    // row. The last x is 8: column 9 has no eastern neighbour to link to.
    for (int x = 0; x + 1 < KitWidth; ++x)
        map.HexAt(x, 6).SetFeature(x % 2 == 0 ? D::DownRight : D::UpRight, FeaturePrimary);
    // Each feature above is set from one hex only, so mirroring has to come after the last of
    // them.
    map.MirrorAllFeatures();
}

void BuildKit(Units& engine) {
    BuildKitMap(engine);
    std::istringstream obText(KitOrderOfBattle);
    if (!engine.ob.Read(obText))
        ADD_FAILURE() << "the kit's order of battle does not read";
    // The header values are assigned after Clear, so that Clear cannot undo them.
    engine.Clear();
    engine.SizeGrids();
    engine.testMode = false;
    engine.title = "Kit Battle";
    // The cast assigns only the Date part of the engine (year, month, day, hour) and leaves the
    // rest alone.
    static_cast<Date&>(engine) = Date(1944, 6, 6, 8);
    engine.turn = 1;
    engine.lastTurn = 10;
    engine.mapFile = "Scenarios\\kit.map";
    engine.obFile = "Data\\kit.oob";
    engine.pdataFile = "Data\\kit.pdt";
    engine.aiFile = "main.ai";
}

Item* KitItem(const Units& engine, int itemId) {
    return engine.ob.FindItem(itemId);
}

// An unknown id fails the test but still returns null, so a caller that dereferences the result
// needs a valid id. KitItem reports nothing.
UnitItem* KitUnitItem(const Units& engine, int unitId) {
    UnitItem* unit = engine.ob.FindUnit(unitId);
    if (!unit)
        ADD_FAILURE() << "the kit has no unit " << unitId;
    return unit;
}

Counter& Place(Units& engine, int unitId, int x, int y) {
    engine.PlaceCounter(Counter(KitUnitItem(engine, unitId)), x, y);
    // The head's prev is the last node, which is the counter just appended. The reference is to
    // the counter in the stack, so a test that changes it changes the battle.
    return engine.stacks(x, y).head->prev->value;
}

// Order matters within a hex: the first counter placed stays on top.
void PlaceKitForces(Units& engine) {
    Place(engine, KitInfantry0, 2, 2);
    Place(engine, KitArmour0, 2, 2);
    Place(engine, KitDivHQ0, 3, 2);
    Place(engine, KitInfantry1, 6, 3);
    Place(engine, KitAntiTank1, 6, 3);
    Place(engine, KitArmour1, 6, 4);
}

bool ReadScenario(Control& engine, const std::string& text, int* failedLine) {
    std::istringstream file(text);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    // The error flag is global, so one left by an earlier read is cleared first.
    qx::_data_error = false;
    // The qualified call reads the scenario body alone and bypasses Control's own Read.
    const bool read = engine.Scenario::Read(in);
    if (failedLine)
        *failedLine = read ? 0 : buffer.ReportLine();
    return read;
}

bool OpenScenario(Control& engine, std::istream& in, int optionalRules, CharString* report) {
    const int byHand[2] = {0, 0};
    const bool clear[2] = {false, false};
    CharString opening;
    const bool opened = engine.New(in, byHand, clear, opening, optionalRules);
    if (report)
        *report = opening;
    return opened;
}

std::string ScenarioDataHome() {
    return std::string(QX_TEST_DATA) + "/scenario";
}

// On failure the text written so far is still returned.
std::string WriteScenario(const Control& engine) {
    std::ostringstream out;
    if (!engine.Units::Write(out))
        ADD_FAILURE() << "the scenario does not write";
    return out.str();
}

// Scripts do not nest: the destructor passes null, not the script that was there before, so keep
// one alive at a time.
ScriptedRandom::ScriptedRandom(std::initializer_list<double> values) : values_(values) {
    GlobalRandom().Script(this);
}

ScriptedRandom::~ScriptedRandom() {
    GlobalRandom().Script(nullptr);
}

void ScriptedRandom::Add(std::initializer_list<double> values) {
    values_.insert(values_.end(), values);
}

double ScriptedRandom::Next() {
    if (values_.empty()) {
        // The failure is recorded and 0.0 lets the code under test run on.
        ADD_FAILURE() << "the scripted random draws ran out";
        return 0.0;
    }
    const double value = values_.front();
    values_.pop_front();
    return value;
}

void EngineFixture::SetUp() {
    base_test::QuietFixture::SetUp();
    // Saved before the next line replaces it, for TearDown to restore.
    savedHome_ = qx::_GameHomeDirectory();
    qx::SetGameHomeDirectory(ScenarioDataHome());
    SetMapKeyString(KitMapKey);
    // A demolition message another test left pending would stop this test's charges from being drawn.
    ClearHexMessage(true);
    engine = std::make_unique<Control>();
    BuildKit(*engine);
}

void EngineFixture::TearDown() {
    // The engine is destroyed first, while the home folder and key it was built under still hold.
    engine.reset();
    SetMapKeyString("");
    qx::SetGameHomeDirectory(savedHome_);
    // SetUp does not touch the era or the nation settings, but tests do, so they are reset here
    // for the next one.
    SetTitleEra(0);
    SetNationSide(0);
    SetNationListB(nullptr, 0);
    base_test::QuietFixture::TearDown();
}

} // namespace engine_test
