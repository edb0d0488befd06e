/*
 * Moves the battle's weather on: the ground condition, the storm flag and the visibility with its
 * limits. CheckCondition prefers the dated table, which ProgCondition reads through GetWeather and
 * applies through DrawCondition; if that yields no usable table, the condition takes a random step
 * instead. Both ways pass through ConditionChangeAllowed, which holds back changes into and out of
 * frost. VisibilityDrift then works within visibilityMin and visibilityMax, which a table entry
 * resets.
 */
#include "Auxiliary.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Random.h"
#include "Units.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

bool InRange(int value, int highest) {
    return value >= 0 && value <= highest;
}

bool WeatherEntryInRange(const int chances[Units::WeatherConditions], int lowest, int highest, int storm) {
    for (int i = 0; i < Units::WeatherConditions; ++i) {
        if (!InRange(chances[i], Units::MaxChance))
            return false;
    }
    return InRange(lowest, Units::MaxVisibility) && InRange(highest, Units::MaxVisibility) &&
           InRange(storm, Units::MaxChance);
}

} // namespace

// A true result from ProgCondition ends the turn of the weather here, even if no entry applied.
// Otherwise a draw below 0.2 moves the condition one or two places either way, held between
// bestCondition, the lowest number, and worstCondition. From 1 with a best of 0, a step of -2
// gives 0.
void Units::CheckCondition() {
    TRACE_OP(2, "Units::CheckCondition");
    if ((optionFlags & OptionProgrammedWeather) && ProgCondition())
        return;
    if (RandomNumber() < 0.2) {
        int step = 0;
        if (RandomNumber() < 0.5)
            step = RandomNumber() < 0.5 ? 1 : 2;
        else
            step = RandomNumber() < 0.5 ? -1 : -2;
        int candidate = condition + step;
        if (candidate < bestCondition)
            candidate = bestCondition;
        if (candidate > worstCondition)
            candidate = worstCondition;
        if (ConditionChangeAllowed(candidate))
            condition = candidate;
    }
    // Storms come from the table alone, so the random way always ends without one.
    groundFlags &= ~GroundStorm;
}

// Ground freezes and thaws only rarely: the change into or out of Frozen needs a lucky draw.
bool Units::ConditionChangeAllowed(int newCondition) const {
    TRACE_OP(1, "Units::ConditionChangeAllowed");
    const bool wasFrozen = condition == ConditionFrozen;
    const bool becomesFrozen = newCondition == ConditionFrozen;
    if (wasFrozen == becomesFrozen)
        return true;
    return RandomNumber() >= 0.95;
}

// Walks the running sum until it exceeds the draw. With chances 50, 30, 20, 0, 0 and a draw of 65,
// the sums 50 and 80 pick condition 1. If the chances add up to no more than the draw, nothing
// changes.
void Units::DrawCondition(const int percentages[WeatherConditions]) {
    TRACE_OP(1, "Units::DrawCondition");
    const int draw = static_cast<int>(RandomNumber() * 100);
    long long sum = 0;
    for (int candidate = 0; candidate < WeatherConditions; ++candidate) {
        sum += percentages[candidate];
        if (draw >= sum)
            continue;
        // A frost change refused by the lucky draw still goes through when the table gives the
        // present condition no chance at all. The range test comes first because condition is used
        // as an index.
        const bool currentImpossible =
            condition >= 0 && condition < WeatherConditions && percentages[condition] == 0;
        if (ConditionChangeAllowed(candidate) || currentImpossible)
            condition = candidate;
        return;
    }
}

// The table lies in date order; the last entry dated on or before the date applies. The storm chance
// is optional and read from its own line only. A chance or a visibility out of range refuses the
// table with its line: the draws add the chances up.
int Units::GetWeather(const Date& date, int percentages[WeatherConditions], int& minVisibility,
                      int& maxVisibility, int& storm) const {
    TRACE_OP(2, "Units::GetWeather");
    const CharString path = GameFile("Data", "Weather.dat");
    if (!FileExists(path)) {
        // The table is needed only under "Programmed Weather"; elsewhere its absence is no error.
        if (optionFlags & OptionProgrammedWeather) {
            LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "Units::GetWeather", "%s not found", path.c_str());
            return -1;
        }
        LOG_AT(LOG_ENGINE, false, WARNING, ID_NOT_FOUND, "Units::GetWeather", "%s not found", path.c_str());
        return -1;
    }
    LOG_AT(LOG_ENGINE, false, INFO, 1, "Units::GetWeather", "in %s(), opening %s for reading",
           "Units::GetWeather", path.c_str());
    // Binary mode leaves a carriage return at the end of a line on some platforms; the field reads
    // skip it as whitespace.
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_OPEN, "Units::GetWeather", "%s file open error", path.c_str());
        return -1;
    }
    // Returns 1 with the outputs filled, 0 if no entry is dated early enough, and -1 if the table
    // is absent, unreadable or refused. After -1 the outputs may already hold an earlier line's
    // values, so callers must look at the result first.
    int result = 0;
    int lineNumber = 0;
    std::string line;
    while (std::getline(file, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        int entryDay = 0;
        int entryMonth = 0;
        int entryYear = 0;
        int chances[WeatherConditions] = {};
        int lowest = 0;
        int highest = 0;
        fields >> entryDay >> entryMonth >> entryYear;
        for (int& chance : chances)
            fields >> chance;
        // Blank lines, headings and lines cut short before the second visibility are skipped
        // without an error.
        if (!(fields >> lowest >> highest))
            continue;
        int stormChance = 0;
        // A failed read can still store a value, such as the largest int on overflow, hence the
        // reset.
        if (!(fields >> stormChance))
            stormChance = 0;
        if (!WeatherEntryInRange(chances, lowest, highest, stormChance)) {
            ReportDataError(path.c_str(), lineNumber);
            return -1;
        }
        // For 15 March, an entry of 1 March is taken and one of 1 April ends the search; lines
        // after that are not even checked.
        if (!(Date(entryYear, entryMonth, entryDay, 0) <= date))
            break;
        result = 1;
        std::copy(chances, chances + WeatherConditions, percentages);
        minVisibility = lowest;
        maxVisibility = highest;
        storm = stormChance;
    }
    return result;
}

bool Units::ProgCondition() {
    TRACE_OP(2, "Units::ProgCondition");
    int chances[WeatherConditions] = {};
    int lowest = 0;
    int highest = 0;
    int stormChance = 0;
    const int result = GetWeather(*this, chances, lowest, highest, stormChance);
    if (result != 0)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Units::ProgCondition",
               "in %s, GetWeather() returns %d, percentage[0] %d, percentage[1] %d, percentage[2] %d, "
               "percentage[3] %d, percentage[4] %d, min_visibility %d, max_visibility %d, storm %d",
               "Units::ProgCondition", result, chances[0], chances[1], chances[2], chances[3], chances[4],
               lowest, highest, stormChance);
    if (result < 0)
        return false;
    // The table is there but starts later: the present weather stands, and true keeps
    // CheckCondition from drawing at random.
    if (result == 0)
        return true;
    DrawCondition(chances);
    visibilityMin = lowest;
    visibilityMax = highest;
    if (static_cast<int>(RandomNumber() * 100) < stormChance)
        groundFlags |= GroundStorm;
    else
        groundFlags &= ~GroundStorm;
    return true;
}

// A trend carries on from call to call until a draw below 0.5 ends it; a new one needs a draw
// below 0.1.
void Units::VisibilityDrift() {
    TRACE_OP(1, "Units::VisibilityDrift");
    int trend = visibilityTrend;
    if (trend != 0) {
        if (RandomNumber() < 0.5)
            trend = 0;
    } else if (RandomNumber() < 0.1) {
        trend = RandomNumber() < 0.5 ? 1 : -1;
    }
    int next = visibility + trend;
    if (next < visibilityMin)
        next = visibilityMin;
    else if (next > visibilityMax)
        next = visibilityMax;
    // The trend is taken from the real movement after clamping. At a maximum of 10, visibility 10
    // with trend 1 stays at 10 and the trend drops to 0.
    visibilityTrend = next < visibility ? -1 : (next > visibility ? 1 : 0);
    visibility = next;
}
