/*
 * Supplies scenario parameters with defaults, reads and writes them as a line-based text file, and
 * uses some of them to draw random losses. Layout ties each file line to members of a Pdata, and
 * both Read and Write walk through that list, so the format is laid down in one place. Read fills
 * a separate object and copies it over only after the whole file has been accepted. The loss
 * methods take a range from the parameters, let ShiftRange move one end of it by the advantage,
 * and hand it to DrawLoss.
 */
#include "Pdata.h"

#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "WideInt.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// One value of the file, bound to its member.
using Field = std::variant<int*, double*, bool*>;

// The fields point into the Pdata given to Layout, which has to outlive them. A line without
// fields stands for a blank line in the file.
struct Line {
    std::vector<Field> fields;
    bool wide = false; // the movement cost tables: each value right-aligned in three characters
};

// No real line of the file comes near this; a longer one is not a parameter file.
constexpr std::size_t MaxLineLength = 4096;

// Binds consecutive elements of an array, one column each, in index order.
void AddRow(std::vector<Line>& lines, int* values, int count, bool wide) {
    Line line;
    line.wide = wide;
    for (int i = 0; i < count; ++i)
        line.fields.push_back(&values[i]);
    lines.push_back(line);
}

// The lines added here are never wide; an empty list adds a blank line.
void AddLine(std::vector<Line>& lines, std::initializer_list<Field> fields) {
    lines.push_back(Line{fields});
}

// The file, line by line, bound to the members of p; reader and writer share it so that they agree.
std::vector<Line> Layout(Pdata& p) {
    // The order of these calls is the file format. Moving, adding or dropping a field changes what
    // existing files mean, so it has to go together with the version.
    std::vector<Line> lines;
    AddLine(lines, {&p.version});
    AddRow(lines, p.terrainElevations, Pdata::Terrains, false);
    AddLine(lines, {&p.dawn, &p.dusk, &p.hasDawnDusk});
    AddLine(lines, {&p.dayDelta, &p.nightDelta});
    AddLine(lines, {&p.maxRoad, &p.maxStacking, &p.footSpeed, &p.infantryDefenseFactor});
    AddLine(lines, {&p.diggingIn, &p.bunkerProb, &p.mineProb, &p.fatigueRecovery, &p.zocMultiplier,
                    &p.nightMoveDisruption});
    // A blank line is part of the format: the reader accepts no value on it and the writer puts
    // out a bare newline.
    AddLine(lines, {});
    for (auto& row : p.moveMod)
        AddRow(lines, row, Pdata::FileMobilities, false);
    AddLine(lines, {});
    for (int t = 0; t < Pdata::Terrains; ++t)
        AddRow(lines, p.moveCost[t], Pdata::FileMobilities, true);
    AddLine(lines, {});
    // Features share the cost table with terrains and follow them, so feature 0 is row Terrains.
    for (int f = 0; f < Pdata::Features; ++f)
        AddRow(lines, p.moveCost[Pdata::Terrains + f], Pdata::FileMobilities, true);
    AddLine(lines, {});
    AddLine(lines, {&p.movementElevationMod});
    AddRow(lines, p.terrainCombatModifiers, Pdata::Terrains, false);
    AddRow(lines, p.hexSideCombatModifiers, Pdata::Features, false);
    AddLine(lines, {&p.elevationModifier});
    AddLine(lines, {&p.fireLowValue, &p.fireHighValue, &p.attackerLowValue, &p.attackerHighValue,
                    &p.defenderLowValue, &p.defenderHighValue, &p.infantryStrength, &p.infantryEffectiveness,
                    &p.bridgeBuild[0], &p.bridgeBuild[1]});
    AddLine(lines, {&p.improvedModifier, &p.trenchModifier, &p.bunkerModifier, &p.pillboxModifier,
                    &p.bunkerDefense, &p.pillboxDefense});
    AddLine(lines, {&p.airAvailibility[0], &p.airAvailibility[1]});
    AddLine(lines, {&p.railAllowance, &p.railCapacity[0], &p.railCapacity[1]});
    AddLine(lines, {&p.counterbattery[0], &p.counterbattery[1]});
    AddLine(lines, {&p.airInterdiction[0], &p.airInterdiction[1], &p.interdictionEffect});
    AddLine(lines, {&p.lightBridgeStrength, &p.mediumBridgeStrength, &p.heavyBridgeStrength});
    AddLine(lines, {&p.unitRecovery[0], &p.unitRecovery[1]});
    AddLine(lines, {&p.rubbleFireValue, &p.fortificationRubble});
    AddLine(lines, {&p.stockpiling[0], &p.stockpiling[1]});
    AddLine(lines, {&p.settingUp[0], &p.settingUp[1]});
    AddLine(lines, {&p.refuelPercentage});
    AddLine(lines, {&p.indirectFireMod[0], &p.indirectFireMod[1]});
    AddLine(lines, {&p.airInterception[0], &p.airInterception[1]});
    AddLine(lines, {&p.stockpiledFire[0], &p.stockpiledFire[1]});
    AddLine(lines, {&p.dustSpotting[0], &p.dustSpotting[1]});
    AddLine(lines, {&p.rangeEffectModifier});
    AddLine(lines, {&p.breakdown[0], &p.breakdown[1]});
    AddLine(lines, {&p.samIntercept[0], &p.samIntercept[1]});
    // Five values, matching the visibilities 1 to 5 that AirVisibilityLimit looks up.
    AddRow(lines, p.airLimitationValues, 5, false);
    AddLine(lines, {&p.deceptionRange[0], &p.deceptionRange[1]});
    AddLine(lines, {&p.deceptionEffect[0], &p.deceptionEffect[1]});
    AddLine(lines, {&p.deceptionDamage[0], &p.deceptionDamage[1]});
    AddLine(lines, {&p.deceptionDetect[0], &p.deceptionDetect[1]});
    AddLine(lines, {&p.pontoonWait[0], &p.pontoonWait[1]});
    AddLine(lines, {&p.airStrikeLimit[0], &p.airStrikeLimit[1]});
    AddLine(lines, {&p.wirelessIntercept[0], &p.wirelessIntercept[1]});
    AddLine(lines, {&p.airDropLoss[0], &p.airDropLoss[1]});
    AddLine(lines, {&p.wiredBridgeSide, &p.smallBridgeWiredValue, &p.bigBridgeWiredValue});
    AddLine(lines, {&p.congestionSide, &p.congestionExpiration});
    AddLine(lines, {&p.frozenPenalty[0], &p.frozenPenalty[1]});
    AddLine(lines, {&p.invasionSide, &p.invasionPercent, &p.invasionLoss});
    AddLine(lines, {&p.nukeFactor[0], &p.nukeFactor[1]});
    AddLine(lines, {&p.maxTowedGuns, &p.artilleryHardTargetMod});
    AddLine(lines, {&p.qualityFireMod});
    AddLine(lines, {&p.replacement[0], &p.replacement[1]});
    AddLine(lines, {&p.maxFatigueFactor, &p.moraleCheckMultiplier});
    AddLine(lines, {&p.patrolSpotDist[0], &p.patrolSpotDist[1]});
    AddLine(lines, {&p.wiHqReveal[0], &p.wiHqReveal[1]});
    AddLine(lines, {&p.bombingScatterProb});
    return lines;
}

// The whole token must be a number: for an int, both "12x" and "1.5" fail, as does a value out of
// range. The conversion does not depend on the locale.
template <class T> bool ParseNumber(std::string_view token, T& value) {
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseField(std::string_view token, const Field& field) {
    if (int* const* integer = std::get_if<int*>(&field))
        return ParseNumber(token, **integer);
    // The finite test is needed because from_chars also accepts spellings of infinity and NaN.
    if (double* const* real = std::get_if<double*>(&field))
        return ParseNumber(token, **real) && std::isfinite(**real);
    // A flag is read as an integer and any value but 0 counts as true; the writer puts out 1 or 0.
    int flag = 0;
    if (!ParseNumber(token, flag))
        return false;
    *std::get<bool*>(field) = flag != 0;
    return true;
}

// The returned views point into the text passed in and are valid only while it stays unchanged.
// Runs of blanks and tabs count as one separator, so padded columns split correctly.
std::vector<std::string_view> SplitBlanks(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = text.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(" \t", start);
        tokens.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        // When the last token reaches the end of the text, end is npos, the search finds nothing
        // and the loop stops.
        start = text.find_first_not_of(" \t", end);
    }
    return tokens;
}

// The number of values must match exactly. Fields before a bad one have already been stored, which
// is why Read works on a separate object.
bool ParseLine(std::string_view text, const Line& line) {
    const std::vector<std::string_view> tokens = SplitBlanks(text);
    if (tokens.size() != line.fields.size())
        return false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!ParseField(tokens[i], line.fields[i]))
            return false;
    }
    return true;
}

// Takes the characters of one line but leaves its newline in the stream, so that a bad line is
// counted as the current one. False at the end of the file or for an overlong line.
bool PeekLine(std::istream& in, std::string& text) {
    text.clear();
    if (in.peek() == std::char_traits<char>::eof())
        return false;
    for (int c = in.peek(); c != std::char_traits<char>::eof() && c != '\n'; c = in.peek()) {
        // A line of exactly 4096 characters passes; one more makes it fail.
        if (text.size() == MaxLineLength)
            return false;
        text.push_back(static_cast<char>(in.get()));
    }
    // The file is opened in binary mode, so the carriage return of a CRLF line end is still there
    // and is dropped here.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return true;
}

// Does nothing at the end of the file, so the last line may lack its newline.
void SkipNewline(std::istream& in) {
    if (in.peek() == '\n')
        in.get();
}

// Nothing but blank lines may follow the last value line.
bool RestIsBlank(std::istream& in) {
    std::string text;
    while (PeekLine(in, text)) {
        if (!SplitBlanks(text).empty())
            return false;
        SkipNewline(in);
    }
    // PeekLine also returns false for an overlong line, so the end of the file has to be confirmed
    // here.
    return in.eof() && !in.bad();
}

// Numbers are written in the shortest form that reads back to the same value, so a double survives
// writing and reading unchanged.
void WriteField(std::ostream& out, const Field& field, bool wide) {
    char text[64];
    std::to_chars_result result{};
    if (int* const* integer = std::get_if<int*>(&field))
        result = std::to_chars(text, text + sizeof text, **integer);
    else if (double* const* real = std::get_if<double*>(&field))
        result = std::to_chars(text, text + sizeof text, **real);
    else
        result = std::to_chars(text, text + sizeof text, *std::get<bool*>(field) ? 1 : 0);
    const std::string_view value(text, static_cast<std::size_t>(result.ptr - text));
    // In a wide table 7 becomes two blanks and a 7. A value of more than three characters is
    // written in full; the separating blank from Write still keeps it apart from its neighbour.
    if (wide && value.size() < 3)
        out << std::string(3 - value.size(), ' ');
    out << value;
}

} // namespace

Pdata::Pdata() {
    TRACE_OP(1, "Pdata::Pdata");
    Clear();
}

// Visibility below 1 gives 0 and above 5 gives 100. Between them the table is indexed from 1: with
// the defaults, visibility 3 gives 50.
int Pdata::AirVisibilityLimit(int visibility) const {
    TRACE_OP(4, "Pdata::AirVisibilityLimit");
    if (visibility < 1)
        return 0;
    if (visibility > 5)
        return 100;
    return airLimitationValues[visibility - 1];
}

// The range is in thousandths: with the defaults of 40 and 200, an amount of 100 without modifier
// or advantage loses between 4 and 20.
int Pdata::AttackerLoss(int amount, int modifier, int side, int advantage) const {
    TRACE_OP(4, "Pdata::AttackerLoss");
    int low = attackerLowValue;
    int high = attackerHighValue;
    ShiftRange(side, advantage, low, high);
    return DrawLoss(amount, modifier, low, high);
}

// Sets the defaults, of which the chance of mines, night disruption and the fatigue limit depend
// on whether this is WWI.
void Pdata::Clear() {
    TRACE_OP(1, "Pdata::Clear");
    const bool wwi = IsWWI();
    version = FileVersion;
    std::fill(std::begin(terrainElevations), std::end(terrainElevations), 0);
    dawn = 4;
    dusk = 18;
    dayDelta = 2;
    nightDelta = 4;
    maxRoad = 400;
    maxStacking = 1600;
    footSpeed = 4;
    infantryDefenseFactor = 16;
    diggingIn = 10.0;
    bunkerProb = 0.0;
    mineProb = wwi ? 0 : 5;
    for (auto& row : moveMod)
        std::fill(std::begin(row), std::end(row), 100);
    for (auto& row : moveCost)
        std::fill(std::begin(row), std::end(row), 0);
    movementElevationMod = 10;
    std::fill(std::begin(terrainCombatModifiers), std::end(terrainCombatModifiers), 0);
    std::fill(std::begin(hexSideCombatModifiers), std::end(hexSideCombatModifiers), 0);
    elevationModifier = 0;
    fireLowValue = 10;
    fireHighValue = 50;
    attackerLowValue = 40;
    attackerHighValue = 200;
    defenderLowValue = 20;
    defenderHighValue = 100;
    infantryStrength = 70;
    infantryEffectiveness = 90;
    bridgeBuild[0] = bridgeBuild[1] = 90;
    improvedModifier = -10;
    trenchModifier = -20;
    bunkerModifier = -20;
    pillboxModifier = -30;
    bunkerDefense = 20;
    pillboxDefense = 40;
    hasDawnDusk = true;
    fatigueRecovery = 10;
    airAvailibility[0] = airAvailibility[1] = 10;
    railAllowance = 20;
    railCapacity[0] = railCapacity[1] = 0;
    counterbattery[0] = counterbattery[1] = 100;
    airInterdiction[0] = airInterdiction[1] = 0;
    interdictionEffect = 100;
    airInterception[0] = airInterception[1] = 0;
    samIntercept[0] = samIntercept[1] = 0;
    lightBridgeStrength = 8;
    mediumBridgeStrength = 12;
    heavyBridgeStrength = 16;
    unitRecovery[0] = unitRecovery[1] = 1;
    rubbleFireValue = 1000;
    zocMultiplier = 1;
    stockpiling[0] = stockpiling[1] = 0;
    settingUp[0] = settingUp[1] = 100;
    refuelPercentage = 20;
    indirectFireMod[0] = indirectFireMod[1] = 100;
    stockpiledFire[0] = stockpiledFire[1] = 200;
    dustSpotting[0] = dustSpotting[1] = 0;
    rangeEffectModifier = 2.0;
    breakdown[0] = breakdown[1] = 0;
    const int airLimits[5] = {0, 25, 50, 100, 100};
    std::copy(std::begin(airLimits), std::end(airLimits), airLimitationValues);
    deceptionRange[0] = deceptionRange[1] = 0;
    deceptionEffect[0] = deceptionEffect[1] = 0;
    deceptionDamage[0] = deceptionDamage[1] = 0;
    deceptionDetect[0] = deceptionDetect[1] = 0;
    pontoonWait[0] = pontoonWait[1] = 0;
    airStrikeLimit[0] = airStrikeLimit[1] = 0;
    wirelessIntercept[0] = wirelessIntercept[1] = 0;
    airDropLoss[0] = airDropLoss[1] = 100;
    // A side of -1 switches the wired bridges off, as WiredBridgeDemolition tests for it.
    wiredBridgeSide = -1;
    smallBridgeWiredValue = 0;
    bigBridgeWiredValue = 0;
    congestionSide = -1;
    congestionExpiration = 0;
    frozenPenalty[0] = frozenPenalty[1] = 0;
    invasionSide = -1;
    invasionPercent = 0;
    invasionLoss = 0;
    nukeFactor[0] = nukeFactor[1] = 0.0;
    maxTowedGuns = 0;
    nightMoveDisruption = wwi ? 100 : 0;
    artilleryHardTargetMod = 1.0;
    qualityFireMod = 1.0;
    replacement[0] = replacement[1] = 1.0;
    maxFatigueFactor = wwi ? 1.5 : 2.0;
    moraleCheckMultiplier = 10;
    patrolSpotDist[0] = patrolSpotDist[1] = 2;
    wiHqReveal[0] = wiHqReveal[1] = 50;
    fortificationRubble = 0;
    bombingScatterProb = 50;
}

// Works like AttackerLoss but from the defender's range: by default an amount of 100 loses between
// 2 and 10.
int Pdata::DefenderLoss(int amount, int modifier, int side, int advantage) const {
    TRACE_OP(4, "Pdata::DefenderLoss");
    int low = defenderLowValue;
    int high = defenderHighValue;
    ShiftRange(side, advantage, low, high);
    return DrawLoss(amount, modifier, low, high);
}

// Makes count independent tries and adds 5 to 15 for each success.
int Pdata::DrawHits(int value, int count, int modifier, int side, int advantage) {
    TRACE_OP(4, "Pdata::DrawHits");
    int low = 0;
    int high = 100;
    ShiftRange(side, advantage, low, high);
    // Only the upper end of the range enters the chance. Value 50 without modifier or advantage
    // gives 0.5; an advantage of 20 for side 0 lowers high to 80 and the chance to 0.4.
    const double chance = (modifier + 100.0) / 100.0 * value * high / 10000.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        if (chance > RandomNumber())
            sum += RandomNumber() * 10.0 + 5.0;
    }
    // The added half rounds the sum to the nearest whole number.
    return ClampedToInt(sum + 0.5);
}

// Picks a point in a range given in thousandths of the amount. Amount 100 with 40 and 200 spans 4
// to 20, and a first draw of 0.5 gives 12.
int Pdata::DrawLoss(int amount, int modifier, int low, int high) {
    TRACE_OP(4, "Pdata::DrawLoss");
    const double r1 = RandomNumber();
    const double r2 = RandomNumber();
    // A modifier below -100 is held at -100, which makes the loss 0 instead of negative.
    const double scale = (std::max(modifier, -100) + 100.0) / 100.0 * amount;
    const double lowLoss = low / 1000.0 * scale;
    const double loss = r1 * (high / 1000.0 * scale - lowLoss) + lowLoss;
    const int whole = ClampedToInt(loss);
    // The fraction is the chance of rounding up: 7.3 becomes 8 in three cases out of ten and 7
    // otherwise, so small losses keep their average. The addition is done in 64 bits because whole
    // may already be the largest int.
    return loss - whole > r2 ? ClampedToInt(whole + 1LL) : whole;
}

int Pdata::FireLoss(int amount, int modifier, int side, int advantage) const {
    TRACE_OP(4, "Pdata::FireLoss");
    int low = fireLowValue;
    int high = fireHighValue;
    ShiftRange(side, advantage, low, high);
    return DrawLoss(amount, modifier, low, high);
}

bool Pdata::Read(std::istream& in) {
    TRACE_OP(1, "Pdata::Read");
    // Parsing goes into this object, so a bad file leaves the current parameters untouched.
    Pdata read;
    std::string text;
    for (const Line& line : Layout(read)) {
        // The version comes first: a file of another version stops at its first line.
        if (!PeekLine(in, text) || !ParseLine(text, line) || read.version != FileVersion) {
            qx::_data_error = true;
            return false;
        }
        // The newline is taken only after the line was accepted, so on an error the stream still
        // stands on the faulty line and ReadFile reports that one.
        SkipNewline(in);
    }
    if (!RestIsBlank(in)) {
        qx::_data_error = true;
        return false;
    }
    *this = read;
    return true;
}

bool Pdata::ReadFile(const char* path) {
    TRACE_OP(1, "Pdata::ReadFile");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_OPEN, "Pdata::ReadFile", "%s file open error", path);
        return false;
    }
    // Wraps the file's own buffer to keep track of the line for the error report; the file must
    // stay open while it is used.
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    // Reset before reading, so that the flag reflects this file and not an earlier one.
    qx::_data_error = false;
    if (!Read(in)) {
        ReportDataError(path, buffer.ReportLine());
        return false;
    }
    return true;
}

// The chance is damage / (rubbleFireValue + damage). With the default of 1000, a value of 250 and
// no modifier give 250 / 1250 = 0.2, and more damage brings it closer to 1 without reaching it.
bool Pdata::RubbleCheck(int value, int modifier) const {
    TRACE_OP(4, "Pdata::RubbleCheck");
    const double damage = (std::max(modifier, -100) + 100.0) * value / 100.0;
    // Fractions of damage are dropped, so a value of 1 with modifier -50 counts as 0. Truncating
    // within double avoids overflowing an int.
    const double whole = std::trunc(damage);
    return whole / (rubbleFireValue + whole) > RandomNumber();
}

// Narrows a range for one side by a percentage of its width. For 40 to 200 and an advantage of 25
// the shift is 40: side 0 gets 40 to 160 and side 1 gets 80 to 200. A negative advantage swaps the
// sides.
void Pdata::ShiftRange(int side, int advantage, int& low, int& high) {
    TRACE_OP(4, "Pdata::ShiftRange");
    if (advantage == 0)
        return;
    // Computed in 64 bits because the product can exceed an int. The division drops fractions, so
    // a small advantage on a narrow range may shift nothing.
    long long shift = static_cast<long long>(advantage) * (static_cast<long long>(high) - low) / 100;
    if (advantage < 0)
        shift = -shift;
    // The favoured side's losses come down from above, the other's rise from below.
    const int favoured = advantage > 0 ? 0 : 1;
    if (side == favoured)
        high = ClampedToInt(high - shift);
    else
        low = ClampedToInt(low + shift);
}

bool Pdata::Write(std::ostream& out) const {
    TRACE_OP(1, "Pdata::Write");
    // Layout needs an object it can bind for writing, so a const method has to pass it a copy.
    Pdata copy = *this;
    for (const Line& line : Layout(copy)) {
        for (std::size_t i = 0; i < line.fields.size(); ++i) {
            if (i > 0)
                out << ' ';
            WriteField(out, line.fields[i], line.wide);
        }
        out << '\n';
    }
    return out.good();
}
