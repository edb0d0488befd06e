/*
 * Turns an engine's parameter data into one plain text, with tabs between columns and CR LF line
 * ends. FillReport makes a Writer that holds the data, the two side names and one output stream;
 * the section functions then append to that stream in turn, so the order of the calls is the order
 * of the report. Values that exist per side go through the Writer's pair helpers, and the terrain
 * and feature tables through its grid; the rest is streamed directly.
 */
#include "ParameterReport.h"

#include "ItemTables.h"
#include "Logging.h"
#include "Misc.h"
#include "Units.h"

#include <sstream>

namespace {

// Writes the report's lines; A and B are the two sides' indented names.
class Writer {
public:
    // Keeps a reference to the engine's parameter data, not a copy, so the engine must outlive the
    // Writer.
    explicit Writer(const Units& engine)
        : p(engine.pdata), a(std::string("    ") + SideName(0)), b(std::string("    ") + SideName(1)) {}

    // Writes both sides on one line, split by a tab. Labels open with a space because the side
    // name stands before them: values 5 and 7 with the label " Breakdown: " give the first name, "
    // Breakdown: 5", a tab, the second name and " Breakdown: 7". The array reference accepts
    // exactly two values, so a longer or shorter array does not compile.
    template <typename T> void Pair(const char* label, const T (&values)[2], const char* suffix = "") {
        out << a << label << values[0] << suffix << "\t" << b << label << values[1] << suffix << "\r\n";
    }
    void Percent(const char* label, const int (&values)[2]) { Pair(label, values, "%"); }

    // Twenty or seventeen entries, four to a line, each line opened by its line break.
    template <typename Entry> void Grid(int count, Entry entry) {
        // Since entry 0 also opens with a line break, the heading before a grid must not end with
        // one. Seventeen entries make four lines of four and one line of one.
        for (int i = 0; i < count; ++i) {
            out << (i % 4 == 0 ? "\r\n" : "\t") << "    ";
            // The callback writes its entry straight to the same stream and must add no tab or
            // line break of its own.
            entry(i);
        }
        // Closes the last row only; a caller that wants a blank line after the grid writes another
        // line break.
        out << "\r\n";
    }

    const Pdata& p;
    std::string a;
    std::string b;
    std::ostringstream out;
};

void TimeAndStacking(Writer& w) {
    const Pdata& p = w.p;
    std::ostringstream& out = w.out;
    out << "Time Parameters:\r\n";
    // The same two hours are labelled Dawn and Dusk when the battle has such turns, and Day and
    // Night when it has none.
    out << (p.hasDawnDusk ? "    Dawn: " : "    Day: ") << p.dawn << ":00\t"
        << (p.hasDawnDusk ? "    Dusk: " : "    Night: ") << p.dusk << ":00\r\n";
    out << "    Day turn: " << p.dayDelta << " hours\t    Night turn: " << p.nightDelta << " hours\r\n";
    out << "    Has Dawn and Dusk Turns: " << (p.hasDawnDusk ? "Yes" : "No") << "\r\n\r\n";
    out << "Stacking Limits:\r\n";
    out << "    Road: " << p.maxRoad << " men\t    Maximum: " << p.maxStacking
        << " men\t    Towed Gun: " << p.maxTowedGuns << " men\r\n\r\n";
}

// Takes the engine as well as the Writer because the rail capacity is partly kept outside the
// parameter data.
void Miscellaneous(Writer& w, const Units& engine) {
    const Pdata& p = w.p;
    std::ostringstream& out = w.out;
    out << "Miscellaneous:\r\n";
    out << "    Foot Speed: " << p.footSpeed << " km/hr\t    Infantry Defense: " << p.infantryDefenseFactor
        << "\r\n";
    out << "    Digging-In: " << p.diggingIn << "% per turn\t    Bunker Prob: " << p.bunkerProb
        << "% per turn\r\n";
    out << "    Mine Prob: " << p.mineProb << "% per turn\t    Fatigue Recovery: " << p.fatigueRecovery
        << "\t    Night Move Disruption: " << p.nightMoveDisruption << "%\r\n";
    w.Percent(" Air Availability: ", p.airAvailibility);
    w.Percent(" Air Interdiction: ", p.airInterdiction);
    out << "    Interdiction Effect: " << p.interdictionEffect << "%\r\n";
    w.Percent(" Air Interception: ", p.airInterception);
    w.Percent(" SAM Intercept: ", p.samIntercept);
    // Only the label depends on the era; the values come from the same fields either way.
    w.Percent(IsModern() ? " EW: " : " Wireless Intercept: ", p.wirelessIntercept);
    w.Percent(IsModern() ? " EW HQ Reveal: " : " WI HQ Reveal: ", p.wiHqReveal);
    // The line appears for both sides as soon as one factor is not zero, so factors of 0 and 2
    // print both; with two zeros it is left out.
    if (p.nukeFactor[0] != 0.0 || p.nukeFactor[1] != 0.0)
        w.Pair(" Nuke Factor: ", p.nukeFactor);
    // The capacity shown is the sum of the parameter and the engine's own figure for the side: 20
    // and 5 print as 25.
    const int rail[2] = {p.railCapacity[0] + engine.railCapacity[0],
                         p.railCapacity[1] + engine.railCapacity[1]};
    w.Pair(" Rail Capacity: ", rail);
    out << "    Railroad Movement: " << p.railAllowance << " km/hr\r\n";
    out << "    Infantry Strength of " << p.infantryStrength << "% men = " << p.infantryEffectiveness
        << "% effectiveness\r\n";
    w.Percent(" Unit Recovery: ", p.unitRecovery);
    // Only the value 1 reads as On; any other value prints Off.
    out << "    Rubble Fire Value: " << p.rubbleFireValue
        << "\t\t    Fortification Rubble: " << (p.fortificationRubble == 1 ? "On" : "Off") << "\r\n";
    out << "    Refuel Percentage: " << p.refuelPercentage << "%\r\n";
    w.Percent(" Dust Spotting: ", p.dustSpotting);
    w.Pair(" Breakdown: ", p.breakdown);
    w.Percent(" Air Drop Loss: ", p.airDropLoss);
    out << "    Congestion Side: " << SideName(p.congestionSide)
        << "\t    Expiration: " << p.congestionExpiration << " turns\r\n";
    w.Percent(" Frozen Penalty: ", p.frozenPenalty);
    out << "    Max Fatigue Factor: " << p.maxFatigueFactor
        << "\t    Morale Check Multipler: " << p.moraleCheckMultiplier << "\r\n";
    out << "    Invasion Penalty: " << SideName(p.invasionSide)
        << "\t    Invasion Percent: " << p.invasionPercent << "%\t    Invasion Loss: " << p.invasionLoss
        << "%\r\n";
    w.Pair(" Replacement: ", p.replacement);
    // Here each side has a line of its own, where Pair would put both on one line.
    out << w.a << " Patrolling Spotting Distance: " << p.patrolSpotDist[0] << " hexes\r\n";
    out << w.b << " Patrolling Spotting Distance: " << p.patrolSpotDist[1] << " hexes\r\n";
    out << "    Bombing Scatter Probability: " << p.bombingScatterProb << "%\r\n\r\n";
}

void BridgesAirArtillery(Writer& w) {
    const Pdata& p = w.p;
    std::ostringstream& out = w.out;
    out << "Bridge Values:\r\n";
    w.Percent(" Bridge Value: ", p.bridgeBuild);
    w.Pair(" Pontoon Value: ", p.pontoonWait);
    out << "    Light Bridge Strength: " << p.lightBridgeStrength
        << "\t    Medium Bridge Strength: " << p.mediumBridgeStrength
        << "\t    Heavy Bridge Strength: " << p.heavyBridgeStrength << "\r\n";
    // A side of -1 stands for no wired bridges and drops the line; the blank line that ends the
    // section is written in both cases.
    if (p.wiredBridgeSide != -1)
        out << "    Wired Bridge Side: " << SideName(p.wiredBridgeSide)
            << "\t    Sm Bridge Wired Prob: " << p.smallBridgeWiredValue
            << "%\t    Lg Bridge Wired Prob: " << p.bigBridgeWiredValue << "%\r\n";
    out << "\r\n";
    out << "Air Limitation:\r\n";
    // The limits come from a method called with the distance in hexes, 1 to 5, and are spread over
    // two lines.
    out << "    Visibility 1 Hex: " << p.AirVisibilityLimit(1)
        << "%\t    Visibility 2 Hexes: " << p.AirVisibilityLimit(2)
        << "%\t    Visibility 3 Hexes: " << p.AirVisibilityLimit(3) << "%\r\n";
    out << "    Visibility 4 Hexes: " << p.AirVisibilityLimit(4)
        << "%\t    Visibility 5 Hexes: " << p.AirVisibilityLimit(5) << "%\r\n";
    w.Pair(" Air Strike Limit: ", p.airStrikeLimit);
    out << "\r\n";
    out << "Artillery Values:\r\n";
    w.Percent(" Counterbattery: ", p.counterbattery);
    w.Percent(" Stockpiling: ", p.stockpiling);
    w.Percent(" Stockpile Fire: ", p.stockpiledFire);
    w.Percent(" Artillery Set Up: ", p.settingUp);
    w.Percent(" Indirect Mod: ", p.indirectFireMod);
    out << "\r\n";
    out << "Combat Losses (per 1000 combat value):\r\n";
    out << "    Fire Low Value: " << p.fireLowValue << "\t    Fire High Value: " << p.fireHighValue << "\r\n";
    out << "    Attacker Low Value: " << p.attackerLowValue
        << "\t    Attacker High Value: " << p.attackerHighValue << "\r\n";
    out << "    Defender Low Value: " << p.defenderLowValue
        << "\t    Defender High Value: " << p.defenderHighValue << "\r\n\r\n";
    out << "Deception Values\r\n";
    w.Pair(" Range: ", p.deceptionRange);
    w.Percent(" Effect: ", p.deceptionEffect);
    w.Percent(" Damage: ", p.deceptionDamage);
    w.Percent(" Detect: ", p.deceptionDetect);
    out << "\r\n";
}

// Prints the tables by terrain, feature, mobility and condition. Headings that a grid follows
// carry no line break, because the grid opens with one.
void TerrainTables(Writer& w) {
    const Pdata& p = w.p;
    std::ostringstream& out = w.out;
    out << "Terrain Elevations:";
    w.Grid(Pdata::Terrains,
           [&](int t) { out << TerrainName(t) << ": " << p.terrainElevations[t] << " meters"; });
    out << "\r\n";
    for (int m = 0; m < Pdata::FileMobilities; ++m) {
        out << "Movement Cost: " << MobilityName(m);
        w.Grid(Pdata::Terrains, [&](int t) { out << TerrainName(t) << ": " << p.moveCost[t][m] << " MP"; });
        // Features share the cost table with terrains and follow them, so feature f is row
        // Terrains + f; without the offset the terrain costs would print again under feature
        // names. The first grid's closing break and this one's opening break leave a blank line
        // between the two.
        w.Grid(Pdata::Features,
               [&](int f) { out << FeatureName(f) << ": " << p.moveCost[Pdata::Terrains + f][m] << " MP"; });
        out << "\r\n";
    }
    for (int m = 0; m < Pdata::FileMobilities; ++m) {
        out << "Movement Modifier: " << MobilityName(m);
        // Conditions 0 and 3 open a new line and the others follow a tab, so the first line holds
        // three conditions and the second holds the rest.
        for (int c = 0; c < Pdata::Conditions; ++c)
            out << (c == 0 || c == 3 ? "\r\n" : "\t") << "    " << ConditionName(c) << ": " << p.moveMod[c][m]
                << "%";
        out << "\r\n\r\n";
    }
    out << "Movement Modifiers:\r\n";
    out << "    ZOC Movement Multiplier: " << p.zocMultiplier
        << "\t    Movement Elevation Modifier: " << p.movementElevationMod << " MP per 100 meters\r\n\r\n";
    out << "Terrain Combat Modifiers:";
    w.Grid(Pdata::Terrains,
           [&](int t) { out << TerrainName(t) << ": " << p.terrainCombatModifiers[t] << "%"; });
    out << "\r\n";
    out << "Hexside Combat Modifiers:";
    w.Grid(Pdata::Features,
           [&](int f) { out << FeatureName(f) << ": " << p.hexSideCombatModifiers[f] << "%"; });
    out << "\r\n";
}

void CombatModifiers(Writer& w) {
    const Pdata& p = w.p;
    std::ostringstream& out = w.out;
    out << "Combat Modifiers\r\n";
    // For a First World War battle the label says Redoubt instead of Pillbox, here and in the
    // defense line below; the fields read are the same.
    out << "    Improved: " << p.improvedModifier << "%\t    Trench: " << p.trenchModifier
        << "%\t    Bunker: " << p.bunkerModifier << "%\t" << (IsWWI() ? "    Redoubt: " : "    Pillbox: ")
        << p.pillboxModifier << "%\r\n";
    out << "    Bunker Defense: " << p.bunkerDefense << "\t"
        << (IsWWI() ? "    Redoubt Defense: " : "    Pillbox Defense: ") << p.pillboxDefense
        << "\t    Elevation: " << p.elevationModifier << "%\t    Range Effect: " << p.rangeEffectModifier
        << "\r\n";
    // The report's last line ends with a single line break, without the blank line that closes the
    // other sections.
    out << "    Art Hard Target Mod: " << p.artilleryHardTargetMod
        << "\t    Quality Fire Mod: " << p.qualityFireMod << "\r\n";
}

} // namespace

std::string ParameterReport::FillReport(const Units& engine) {
    TRACE_OP(1, "ParameterReport::FillReport");
    // The Writer lives for this one call, so every report starts from an empty stream and the
    // returned string is independent of it.
    Writer w(engine);
    TimeAndStacking(w);
    Miscellaneous(w, engine);
    BridgesAirArtillery(w);
    TerrainTables(w);
    CombatModifiers(w);
    return w.out.str();
}
