/*
 * Loads per-side integer settings from a text file, one value per line, over built-in defaults.
 * Read resets the object, takes an optional version line, builds a list of destinations in file
 * order and fills them one by one. The constructor and Read both reach the settings through
 * Parameter, so its table order ties the defaults to the file layout.
 */
#include "AIData.h"

#include "Auxiliary.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"

#include <cctype>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Indexed like the table in Parameter: entry 5 gives DigInLow 10 and entry 6 gives DigInHigh 20,
// for both sides.
constexpr int Defaults[AIData::ParameterCount] = {3, 8, 10, 5, 5, 10, 20, 10, 25, 50, 25, 10, 50, 70};

// One value and the rest of its line; false when it does not read or lies beyond the limit.
bool ReadValue(std::istream& in, int& value) {
    // Wider than int, so the limit is checked before narrowing; on failure the caller's value
    // stays unchanged.
    long long read = 0;
    if (!(in >> read) || read < -AIData::ValueLimit || read > AIData::ValueLimit)
        return false;
    value = static_cast<int>(read);
    // Text after the number is dropped, so a second number on the same line is lost.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return true;
}

} // namespace

AIData::AIData() {
    TRACE_OP(1, "AIData::AIData");
    for (int index = 0; index < ParameterCount; ++index) {
        (*Parameter(index))[0] = Defaults[index];
        (*Parameter(index))[1] = Defaults[index];
    }
    OrderResetMode = 0;
    ReactToObjectives = false;
    ReplaceTakenObjectives = false;
    version = 1;
}

int (*AIData::Parameter(int index))[2] {
    // Reordering this table changes which setting each file line fills. The index is not checked
    // and must be below ParameterCount.
    int(*const table[ParameterCount])[2] = {&ContactRange,      &FrontRange,         &NearestSideRadius,
                                            &FallbackDistance,  &StopDigInRange,     &DigInLow,
                                            &DigInHigh,         &LeaveRailRange,     &DisruptedFallbackChance,
                                            &FireChanceMorale1, &FireChanceMorale2,  &PreOrderDuration,
                                            &HoldLossThreshold, &LossFallbackPercent};
    return table[index];
}

void AIData::Read(const char* fileName) {
    TRACE_OP(1, "AIData::Read");
    *this = AIData();
    const std::optional<CharString> path = GameFileChecked("Data", fileName);
    if (!path)
        return;
    std::ifstream file(path->c_str(), std::ios::binary);
    if (!file.is_open())
        return;
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    // A first line such as "Version 3" sets the version to 3; a file starting with a number stays
    // at version 1.
    if (std::isalpha(in.peek())) {
        std::string label;
        in >> label;
        if (!ReadValue(in, version)) {
            version = 1;
            LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "AIData::Read",
                   "%s file data error, at or before line %d", path->c_str(), buffer.Line());
            return;
        }
    }
    // Each entry: the parameter, then which sides it sets (bit 0 side 0, bit 1 side 1).
    struct Entry {
        int* side0;
        int* side1;
    };
    std::vector<Entry> entries;
    if (version == 1) {
        // In version 1 one line sets both sides for the first 11 parameters.
        for (int index = 0; index < 11; ++index)
            entries.push_back({&(*Parameter(index))[0], &(*Parameter(index))[1]});
        entries.push_back({&PreOrderDuration[0], nullptr});
        entries.push_back({&HoldLossThreshold[0], nullptr});
        entries.push_back({&HoldLossThreshold[1], nullptr});
        entries.push_back({&LossFallbackPercent[0], nullptr});
        entries.push_back({&LossFallbackPercent[1], nullptr});
    } else {
        // Other versions give side 0 and then side 1 on separate lines, 28 values for 14
        // parameters.
        for (int index = 0; index < ParameterCount; ++index) {
            entries.push_back({&(*Parameter(index))[0], nullptr});
            entries.push_back({&(*Parameter(index))[1], nullptr});
        }
    }
    // Entries point to int, so the switches are read here and converted after the loop; zero
    // leaves them off if reading ends early.
    int flags[2] = {};
    if (version > 2) {
        entries.push_back({&OrderResetMode, nullptr});
        entries.push_back({&flags[0], nullptr});
        entries.push_back({&flags[1], nullptr});
    }
    for (const Entry& entry : entries) {
        int value = 0;
        if (!ReadValue(in, value)) {
            LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "AIData::Read",
                   "%s file data error, at or before line %d", path->c_str(), buffer.Line());
            // Values already read are kept, and the remaining settings keep their defaults.
            break;
        }
        *entry.side0 = value;
        if (entry.side1)
            *entry.side1 = value;
    }
    if (version > 2) {
        ReactToObjectives = flags[0] != 0;
        ReplaceTakenObjectives = flags[1] != 0;
    }
}
