/*
 * Reads and writes the state of one hex, or both sides' loss tallies and limits, as plain numbers
 * separated by whitespace. ReadHexState and ReadSideState parse into locals, check them, and
 * change members only after the last check; a refusal sets failbit and leaves the members as they
 * were. These readers consult formatVersion for which fields to expect, while the writers put out
 * the full set in the same order. No field carries a name, so position alone gives a number its
 * meaning and a reader must change together with its writer.
 */
#include "Logging.h"
#include "Units.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <ostream>

namespace {

// Accepts zero, the empty set, up to the value with all direction bits set; a negative number from
// the text fails here.
bool IsDirectionSet(int value) {
    return value >= 0 && value <= DirectionSet::All;
}

bool IsNationOrNone(int nation) {
    return nation >= -1 && nation < NationCount;
}

// Must stay the mirror of ReadCounterList: the count comes first because the reader uses it to
// know where the list ends and the next field starts.
void WriteStateCounters(std::ostream& out, const List<Counter>& counters) {
    out << ListCount(counters);
    for (const ListNode<Counter>* node = counters.head; node; node = node->next) {
        out << ' ';
        node->value.Write(out);
    }
}

} // namespace

// The count and then the counters in the newest counter form, whatever the battle's version.
bool Units::ReadCounterList(std::istream& in, List<Counter>& counters) const {
    TRACE_OP(4, "Units::ReadCounterList");
    int count = 0;
    // The count comes from the text, so it is bounded before the loop creates counters from it.
    // Zero is valid and leaves the list empty.
    if (!(in >> count) || count < 0 || count > Reinforce::MaxCounters)
        return false;
    for (int i = 0; i < count; ++i) {
        Counter counter;
        // One bad counter refuses the whole list, and the counters appended before it are freed
        // here because the caller gets no usable part of them.
        if (!counter.Read(in, ob, NewestVersion) || !CounterHexesOnMap(counter)) {
            ListFreeAll(counters);
            return false;
        }
        ListAppend(counters, counter);
    }
    return true;
}

// A peer's text is parsed whole before the hex takes any of it, so that a short or damaged message
// leaves the hex as it was. The fields the battle's version does not know stay unread.
bool Units::ReadHexState(std::istream& in, int x, int y, bool takeSpotted) {
    TRACE_OP(4, "Units::ReadHexState");
    if (!OnMap(x, y)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    List<Counter> stack;
    List<Counter> offStack;
    int spottedValues[2] = {};
    int nation = -1;
    int phaseValue = 0;
    int bridges = 0;
    unsigned flags = 0;
    // These locals start from the hex's present values, so a field skipped for an older version
    // passes the checks below and is written back unchanged. In a version 7 battle, for example,
    // ditches and fireLoad are read, while strikes and congestion keep what the hex already has.
    int ditches = tankDitches(x, y).Value();
    int fireLoad = fireLoads(x, y);
    int values[2] = {sideValues[0](x, y), sideValues[1](x, y)};
    int strikes = airStrikes(x, y);
    int wired = wiredBridges(x, y).Value();
    int ferry = ferries(x, y).Value();
    int ferryUsed = ferriesUsed(x, y).Value();
    int congestion = congestionAge(x, y);
    const int v = formatVersion;
    bool read = ReadCounterList(in, stack) &&
                (in >> spottedValues[0] >> spottedValues[1] >> nation >> phaseValue >> bridges >> flags);
    if (read && v > 3)
        read = static_cast<bool>(in >> ditches);
    if (read && v > 6)
        read = static_cast<bool>(in >> fireLoad);
    if (read && v > 7)
        read = ReadCounterList(in, offStack);
    if (read && v > 8)
        read = static_cast<bool>(in >> values[0] >> values[1]);
    if (read && v > 10)
        read = static_cast<bool>(in >> strikes);
    if (read && v >= 16)
        read = static_cast<bool>(in >> wired);
    if (read && v > 16)
        read = static_cast<bool>(in >> ferry >> ferryUsed);
    if (read && v >= 18)
        read = static_cast<bool>(in >> congestion);
    // The && matters: once any read has failed, the range checks are skipped and the refusal below
    // frees both lists.
    read = read && IsSpottedValue(spottedValues[0]) && IsSpottedValue(spottedValues[1]) &&
           IsNationOrNone(nation) && IsDirectionSet(bridges) && IsDirectionSet(ditches) &&
           IsDirectionSet(wired) && IsDirectionSet(ferry) && IsDirectionSet(ferryUsed);
    if (!read) {
        ListFreeAll(stack);
        ListFreeAll(offStack);
        in.setstate(std::ios::failbit);
        return false;
    }
    // The old counters are freed before the assignment replaces their list. The local stack is not
    // freed on this path, since the hex now holds its counters.
    ListFreeAll(stacks(x, y));
    stacks(x, y) = stack;
    // The spotted values are read and checked even when they are not wanted, because the fields
    // after them are found by position.
    if (takeSpotted) {
        spotted[0](x, y) = spottedValues[0];
        spotted[1](x, y) = spottedValues[1];
    }
    objectives(x, y).nation = nation;
    // Keeps the low eight bits as a signed number, so both 255 and -1 end up as -1.
    phaseValues(x, y) = static_cast<int8_t>(phaseValue & 0xFF);
    SetBridgeDamage(x, y, bridges);
    hexFlags(x, y) = static_cast<int>(flags);
    if (v > 3)
        SetTankDitch(x, y, ditches);
    fireLoads(x, y) = fireLoad;
    // Unlike the plain numbers, offStack starts empty, so without this test a battle of version 7
    // or lower would lose the hex's list.
    if (v > 7) {
        ListFreeAll(hexLists(x, y));
        hexLists(x, y) = offStack;
    }
    sideValues[0](x, y) = values[0];
    sideValues[1](x, y) = values[1];
    airStrikes(x, y) = strikes;
    if (v >= 16)
        SetWiredBridge(x, y, wired);
    if (v > 16) {
        SetFerry(x, y, ferry);
        SetFerryUsed(x, y, ferryUsed);
    }
    congestionAge(x, y) = congestion;
    return true;
}

// Version 1 battles tally five strength classes; the limits came with versions 12 and 21.
bool Units::ReadSideState(std::istream& in) {
    TRACE_OP(4, "Units::ReadSideState");
    int counts[LossSlots] = {};
    int values[LossSlots] = {};
    // Seeding from the members protects slots that are not read. Slots are interleaved by side, s
    // + 2 * c, so side 1 with class 3 is slot 7. With five classes, slots 10 and 11 (class 5 of
    // either side) keep their present tallies.
    std::copy(losses, losses + LossSlots, counts);
    std::copy(lossValues, lossValues + LossSlots, values);
    const int classes = formatVersion == 1 ? 5 : 6;
    bool read = true;
    for (int s = 0; s < 2 && read; ++s) {
        for (int c = 0; c < classes && read; ++c)
            read = static_cast<bool>(in >> counts[s + 2 * c]);
        for (int c = 0; c < classes && read; ++c)
            read = static_cast<bool>(in >> values[s + 2 * c]);
    }
    // The order of these pointers is the order of the numbers in the text and must match the end
    // of WriteSideState. New limits belong at the end, since older versions read only the front of
    // the list.
    int* const targets[] = {&missileExperience[0],
                            &missileExperience[1],
                            &persistentChemicalLimit[0],
                            &persistentChemicalLimit[1],
                            &artilleryMineLimit[0],
                            &artilleryMineLimit[1],
                            &nonPersistentChemicalLimit[0],
                            &nonPersistentChemicalLimit[1],
                            &nuclearLimit[0],
                            &nuclearLimit[1]};
    constexpr int Limits = 10;
    int limits[Limits] = {};
    for (int i = 0; i < Limits; ++i)
        limits[i] = *targets[i];
    // Versions 12 to 20 carry the first six limits, up to the artillery mines; from 21 on all ten
    // are read, and before 12 none. Limits not read go back with their present values.
    const int limitCount = formatVersion > 20 ? Limits : (formatVersion > 11 ? 6 : 0);
    for (int i = 0; i < limitCount && read; ++i)
        read = static_cast<bool>(in >> limits[i]);
    read = read && std::all_of(counts, counts + LossSlots, IsTally) &&
           std::all_of(values, values + LossSlots, IsTally);
    if (!read) {
        in.setstate(std::ios::failbit);
        return false;
    }
    std::copy(counts, counts + LossSlots, losses);
    std::copy(values, values + LossSlots, lossValues);
    for (int i = 0; i < Limits; ++i)
        *targets[i] = limits[i];
    return true;
}

std::ostream& Units::WriteHexState(std::ostream& out, int x, int y) const {
    TRACE_OP(4, "Units::WriteHexState");
    if (!OnMap(x, y)) {
        out.setstate(std::ios::failbit);
        return out;
    }
    WriteStateCounters(out, stacks(x, y));
    out << ' ' << spotted[0](x, y) << ' ' << spotted[1](x, y) << ' ' << objectives(x, y).nation << ' '
        << phaseValues(x, y) << ' ' << bridgeDamage(x, y).Value() << ' '
        << static_cast<unsigned>(hexFlags(x, y)) << ' ' << tankDitches(x, y).Value() << ' ' << fireLoads(x, y)
        << ' ';
    WriteStateCounters(out, hexLists(x, y));
    return out << ' ' << sideValues[0](x, y) << ' ' << sideValues[1](x, y) << ' ' << airStrikes(x, y) << ' '
               << wiredBridges(x, y).Value() << ' ' << ferries(x, y).Value() << ' '
               << ferriesUsed(x, y).Value() << ' ' << congestionAge(x, y);
}

// Writes four rows of six: counts then values for side 0, the same for side 1, as ReadSideState
// expects. The space that opens the limits line does no harm, because >> skips whitespace.
std::ostream& Units::WriteSideState(std::ostream& out) const {
    TRACE_OP(4, "Units::WriteSideState");
    for (int s = 0; s < 2; ++s) {
        for (const int* tally : {losses, lossValues}) {
            for (int c = 0; c < 6; ++c)
                out << (c ? " " : "") << tally[s + 2 * c];
            out << '\n';
        }
    }
    return out << ' ' << missileExperience[0] << ' ' << missileExperience[1] << ' '
               << persistentChemicalLimit[0] << ' ' << persistentChemicalLimit[1] << ' '
               << artilleryMineLimit[0] << ' ' << artilleryMineLimit[1] << ' '
               << nonPersistentChemicalLimit[0] << ' ' << nonPersistentChemicalLimit[1] << ' '
               << nuclearLimit[0] << ' ' << nuclearLimit[1];
}
