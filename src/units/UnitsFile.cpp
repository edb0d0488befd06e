// The scenario file: the header, the module files it names and the records 1-32.
#include "Auxiliary.h"
#include "CompoundItem.h"
#include "CountingStreamBuffer.h"
#include "FileText.h"
#include "LeftOut.h"
#include "Logging.h"
#include "ScenarioFields.h"
#include "UnitItem.h"
#include "Units.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The maps, the sub-maps and the bases of sub-maps lie in one folder.
const char* const MapFolder = Map::Folder;
// Folder for the order of battle, pdata and A/I file names. ReadHeader and WriteHeader must use
// the same folder for a name, or the prefix put on at reading is not taken off at writing.
const char* const DataFolder = "Data";
// Used when the file is older than version 27 or leaves its A/I name line empty. It carries no
// folder, since aiFile is kept and written without one.
const char* const DefaultAIFile = "main.ai";

// A name "already holds the folder" only when it begins with "Folder\\".
bool HasFolderPrefix(const char* name, const char* folder) {
    const size_t length = std::char_traits<char>::length(folder);
    // A name shorter than the folder ends the loop by itself: its closing null differs from the
    // folder's letter, so nothing past the end of the name is read.
    for (size_t i = 0; i < length; ++i) {
        // The casts keep letters above 127 from reaching std::tolower as negative numbers, for
        // which its result is undefined.
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(folder[i])))
            return false;
    }
    // Reached when the whole folder matched, so this index is at most the closing null. With
    // "Data", the name "data\x.dat" passes, while "Database.dat" fails here because index 4 holds
    // 'b'.
    return name[length] == '\\';
}

// Gives a pointer into the text of the name, not a copy, so it holds only while the name lives
// unchanged. "Data\x.dat" skips 4 letters and the backslash and gives "x.dat"; a name without the
// folder comes back whole.
const char* WithoutFolder(const CharString& name, const char* folder) {
    return HasFolderPrefix(name, folder) ? name.c_str() + std::char_traits<char>::length(folder) + 1
                                         : name.c_str();
}

// Raises the shared data error flag and returns false, so a check can end in "return Fail()" or
// "|| Fail()" and do both at once.
bool Fail() {
    qx::_data_error = true;
    return false;
}

// DirectionIndex gives 6 for a value that is not one hexside. Such a value becomes Up here instead
// of failing the load, so facing and display hold one direction whatever the file says.
DirectionSet SingleDirection(int value) {
    return DirectionIndex(value) < 6 ? DirectionSet(value) : DirectionSet(DirectionSet::Up);
}

// Reads into an int first, so the set keeps its old value when the number cannot be read or is out
// of range. Zero is accepted and gives an empty set.
bool ReadDirections(std::istream& in, DirectionSet& set) {
    int value = 0;
    if (!(in >> value))
        return false;
    if (value < 0 || value > DirectionSet::All)
        return Fail();
    set = value;
    return true;
}

// The fields of a counter line after its id, for a counter whose id names no item. Read as Counter::Read
// reads them, so that writing such a counter back gives the same line.
bool ReadCounterWithoutUnit(std::istream& in, const OB& ob, int fileVersion, Counter& counter) {
    // Both directions go through plain ints because the raw numbers may not be a single hexside;
    // they are converted once the stream is known to be good.
    int facingValue = 0;
    int displayValue = 0;
    in >> facingValue >> displayValue >> counter.strength >> counter.fatigue >> counter.moved >>
        counter.flags;
    // Files before version 19 have no second flags field. Reading it regardless would take the
    // next number of the record, or the code of the next one, for flags.
    if (fileVersion >= 19)
        in >> counter.flags2;
    if (!in)
        return false;
    counter.facing = SingleDirection(facingValue);
    counter.display = SingleDirection(displayValue);
    if (counter.flags & CounterCombined) {
        int attachedId = -1;
        // The ids of the combined units end with -1: "12 15 -1" attaches units 12 and 15. The loop
        // also stops when the stream fails, which the return at the end reports. An id that names
        // no unit fails the load even though the counter's own unit may be gone.
        while (in >> attachedId && attachedId != -1) {
            UnitItem* member = ob.FindUnit(attachedId);
            if (!member)
                return Fail();
            ListAppend(counter.attached, member);
        }
    }
    // The hex pair is in the line only when the flag is set, so this test must follow the reading
    // of the flags.
    if (counter.flags & CounterPlotted)
        counter.plotted = ReadHexPair(in);
    return !in.fail();
}

// The header check uses the range in field::Visibility while the class has its own upper limit;
// the build stops if one is changed without the other.
static_assert(field::Visibility.max == Units::MaxVisibility);

// A side's supply level or rail capacity change, which supply variations add to.
bool WithinSupplyRange(const int (&values)[2]) {
    return field::Supply.Holds(values[0]) && field::Supply.Holds(values[1]);
}

// The units that the read in progress has placed on the map or scheduled.
thread_local std::unordered_set<const UnitItem*> readUnits;

// A unit stands in one place: a second counter of it, or of a unit combined into it, on the map or in the
// schedule would move, fire and combine twice.
bool ClaimUnits(std::istream& in, const Counter& counter) {
    TRACE_OP(4, "ClaimUnits");
    // insert reports false when the unit was in the set before, which makes it the doubled one. A
    // counter with a null unit passes this step, since the pointer then stays null either way.
    // After a clash the units claimed so far stay in the set; the read then fails and Units::Read
    // empties it.
    const UnitItem* twice = readUnits.insert(counter.unit).second ? nullptr : counter.unit;
    for (const ListNode<UnitItem*>* node = counter.attached.head; node && !twice; node = node->next) {
        if (!readUnits.insert(node->value).second)
            twice = node->value;
    }
    if (!twice)
        return true;
    const std::string reason = "Unit " + std::to_string(twice->id) + " at line " +
                               std::to_string(StreamLine(in)) + " is already on the map or scheduled";
    LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "ClaimUnits", "%s", reason.c_str());
    SetDataErrorReason(reason.c_str());
    return Fail();
}

// Claims the counter's units into the set: false, nothing claimed, when one of them is in the set already or
// used outside it (by the map, the schedule or a group claimed before).
bool ClaimUnitsApart(const Counter& counter, std::unordered_set<const UnitItem*>& claimed) {
    TRACE_OP(4, "ClaimUnitsApart");
    // The counter's unit and the units combined into it are gathered first, so that the check can
    // run over the whole group before the set is touched.
    std::vector<const UnitItem*> units{counter.unit};
    for (const ListNode<UnitItem*>* node = counter.attached.head; node; node = node->next)
        units.push_back(node->value);
    for (const UnitItem* unit : units) {
        if (unit && (readUnits.count(unit) > 0 || claimed.count(unit) > 0))
            return false;
    }
    // Inserting waits until the loop above has passed every unit. Inserting while checking would
    // leave half a counter claimed when a later unit clashes, and the units of a rejected counter
    // would block other counters.
    for (const UnitItem* unit : units) {
        if (unit)
            claimed.insert(unit);
    }
    return true;
}

// Leaves out of the group each counter whose units the set or the read claims already, telling the log
// where it was left out; true when the group held counters and holds none now: it would bring nothing.
bool LeaveOutClaimedCounters(Reinforce& group, std::unordered_set<const UnitItem*>& claimed,
                             const std::string& where) {
    TRACE_OP(4, "LeaveOutClaimedCounters");
    // Remembered before anything is removed, so that a group that came in empty is not reported as
    // emptied here.
    const bool held = group.counters.head != nullptr;
    for (ListNode<Counter>* c = group.counters.head; c;) {
        // The next node is taken first because the current one may be removed from the list below.
        ListNode<Counter>* next = c->next;
        if (!ClaimUnitsApart(c->value, claimed)) {
            // The unit may be null and the counter still be rejected, when one of its combined
            // units clashes; the messages then show -1 and an empty name. They are made before the
            // removal because they need the counter.
            const UnitItem* unit = c->value.unit;
            LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "LeaveOutClaimedCounters",
                   "Unit %d left out of %s: the scenario uses it already", unit ? unit->id : -1,
                   where.c_str());
            qx::NoteLeftOut("Unit " + std::to_string(unit ? unit->id : -1) + " (" +
                            (unit ? filetext::ToUtf8(unit->name.c_str()) : "") + ") was left out of " +
                            where + ": the scenario uses it already.");
            ListRemove(group.counters, c);
        }
        c = next;
    }
    // False covers two cases: some counters are left, or there were none to begin with. The caller
    // removes the group only on true.
    if (!held || group.counters.head)
        return false;
    qx::NoteLeftOut("With none of its units left, " + where + " was left out as well.");
    return true;
}

// A group that has arrived waits beside the map to be placed: a counter there whose unit, or a unit
// combined into it, stands on the map, is scheduled or waits in a group read before would be fielded
// twice. Such counters are left out, as in the operations, and a group left empty with them.
void LeaveOutUsedArrivedUnits(List<Reinforce> (&waiting)[2]) {
    // Runs after the whole body is read, when the set holds the units on the map and in the
    // schedule. Groups are taken in file order, side 0 first, so the first group to use a unit
    // keeps it.
    TRACE_OP(1, "LeaveOutUsedArrivedUnits");
    for (int side = 0; side < 2; ++side) {
        const std::string where = "an arrived group of side " + std::to_string(side);
        for (ListNode<Reinforce>* group = waiting[side].head; group;) {
            ListNode<Reinforce>* next = group->next;
            // The read's own set is passed as the set to fill, so a kept unit counts as used at
            // once. If unit 40 waits in two groups, the first keeps it and the second loses that
            // counter, whichever side it belongs to.
            if (LeaveOutClaimedCounters(group->value, readUnits, where))
                ListRemove(waiting[side], group);
            group = next;
        }
    }
}

// The operations of one strategy are alternatives and may share units among themselves, but the game
// fields the chosen one's groups beside the map, the schedule, the arrived groups and the other
// strategies' choices: a counter there whose unit, or a unit combined into it, is used already would field
// that unit twice. Files made before the editor kept units apart may hold such counters; they are left
// out, and a group left empty with them, so the battle still plays.
void LeaveOutUsedOperationUnits(List<Strategy>& strategies) {
    TRACE_OP(1, "LeaveOutUsedOperationUnits");
    for (ListNode<Strategy>* s = strategies.head; s; s = s->next) {
        // Collects the units of the strategy's operations and joins the read's set only after the
        // last of them, so that operations of one strategy do not clash with each other.
        std::unordered_set<const UnitItem*> strategyUnits;
        for (ListNode<Operation>* o = s->value.operations.head; o; o = o->next) {
            // Starts empty for each operation. If unit 7 is in operations A and B of one strategy,
            // both keep it; if it is in two groups of A, the second group loses it.
            std::unordered_set<const UnitItem*> operationUnits;
            const std::string where =
                std::string("operation ") + o->value.name.c_str() + " of strategy " + s->value.name.c_str();
            for (ListNode<Scheduled>* group = o->value.scheduled.head; group;) {
                ListNode<Scheduled>* nextGroup = group->next;
                if (LeaveOutClaimedCounters(group->value, operationUnits, where))
                    ListRemove(o->value.scheduled, group);
                group = nextGroup;
            }
            strategyUnits.insert(operationUnits.begin(), operationUnits.end());
        }
        // From here on the strategies that follow may not use these units. Doing this inside the
        // operation loop would make operation B lose what operation A uses.
        readUnits.insert(strategyUnits.begin(), strategyUnits.end());
    }
}

// "Name (id)" of an item, in the letters a person reads.
std::string NamedItem(const Item& item) {
    return filetext::ToUtf8(item.name.c_str()) + " (" + std::to_string(item.id) + ")";
}

// The item must be set, as it is read without a check; the new parent may be null, and the words
// "to ..." are then dropped from the note.
void NoteReassignmentLeftOut(const OrgReassign& reassign, const std::string& why) {
    TRACE_OP(4, "NoteReassignmentLeftOut");
    qx::NoteLeftOut("The attachment of " + NamedItem(*reassign.item) +
                    (reassign.newParent ? " to " + NamedItem(*reassign.newParent) : std::string()) +
                    " was left out: " + why + ".");
}

// Why a reassignment no longer fits the order of battle as read so far, in plain words; empty when it fits.
// The log gets the technical line.
std::string StaleReassignment(const OrgReassign& reassign, bool corpsAttachments) {
    TRACE_OP(4, "StaleReassignment");
    // The item is used unchecked, so this may be called only after OrgReassign::Read has
    // succeeded.
    const Item& item = *reassign.item;
    // Comes first because the checks below read the id and name of both parents.
    if (!reassign.oldParent || !reassign.newParent) {
        LOG_AT(LOG_ENGINE, false, WARNING, ID_DATA, "Units::ReadReassignment",
               "reassignment of %d ignored: a parent it names is a unit", item.id);
        return "a parent it names is a unit, not a formation";
    }
    // Reassignments are applied one after another as they are read, so this compares with the tree
    // as the earlier records left it. A unit moved from 10 to 20 by one record can be moved on by
    // the next only if that names 20 as the old parent.
    if (item.parent != reassign.oldParent) {
        LOG_AT(LOG_ENGINE, false, WARNING, ID_DATA, "Units::ReadReassignment",
               "reassignment of %d to %d ignored: it stands in %d, not in %d", item.id,
               reassign.newParent->id, item.parent ? item.parent->id : -1, reassign.oldParent->id);
        return "it belongs to " + (item.parent ? NamedItem(*item.parent) : std::string("no formation")) +
               ", not to " + NamedItem(*reassign.oldParent);
    }
    // The answer depends on corpsAttachments, which the header has settled before the first record
    // is read.
    if (!IsAttachmentTarget(reassign.newParent, corpsAttachments)) {
        LOG_AT(LOG_ENGINE, false, WARNING, ID_DATA, "Units::ReadReassignment",
               "reassignment of %d to %d ignored: %d takes no attachments", item.id, reassign.newParent->id,
               reassign.newParent->id);
        return filetext::ToUtf8(reassign.newParent->name.c_str()) + " takes no attachments";
    }
    return "";
}

// A record left out because what it names is not there, or a group that brings nothing: the log and the
// person who opened the file are told, since a save writes the file without it.
void LeaveOutRecord(std::istream& in, const std::string& what, const std::string& why) {
    TRACE_OP(4, "LeaveOutRecord");
    LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "Units::ReadRecord", "%s at line %d skipped: %s", what.c_str(),
           StreamLine(in), why.c_str());
    qx::NoteLeftOut(what + " at line " + std::to_string(StreamLine(in)) + " was left out: " + why + ".");
}

// Ends with a space so that the record's own Write goes on in the same line: code 1 at hex 12,7
// gives "1 12 7 ".
void WriteHexPrefix(std::ostream& out, int code, int x, int y) {
    out << code << ' ' << x << ' ' << y << ' ';
}

} // namespace

// A failed read leaves an empty battle on the map that is loaded, so that every grid of every layer keeps
// the map's size and no counter outlives the order of battle its unit belongs to.
void Units::ClearAll() {
    TRACE_OP(1, "Units::ClearAll");
    // The counters go before the order of battle, since they point to units in it.
    Clear();
    ob.Clear();
}

// A counter's plotted hex is a hex like any other the file names.
bool Units::CounterHexesOnMap(const Counter& counter) const {
    TRACE_OP(4, "Units::CounterHexesOnMap");
    const HexPair& plotted = counter.plotted;
    // A counter passes without the plotted flag, with both coordinates at -1, or with a hex on the
    // map. One coordinate at -1 is not enough: -1,5 fails, unlike the conditional hex of a group.
    return !(counter.flags & CounterPlotted) || (plotted.x == -1 && plotted.y == -1) ||
           OnMap(plotted.x, plotted.y) || Fail();
}

// Takes scheduled groups as well as arrived ones. The check that fails raises the data error flag
// itself, so callers can simply return false.
bool Units::GroupHexesOnMap(const Reinforce& group) const {
    TRACE_OP(4, "Units::GroupHexesOnMap");
    for (const ListNode<Counter>* node = group.counters.head; node; node = node->next) {
        if (!CounterHexesOnMap(node->value))
            return false;
    }
    // Either coordinate at -1 means the group has no conditional hex.
    const bool conditionalOnMap = group.conditional.x == -1 || group.conditional.y == -1 ||
                                  OnMap(group.conditional.x, group.conditional.y);
    // The arrival hex has no "none" value and must be on the map. With a conditional hex of -1,5
    // the group passes if its arrival hex does.
    return (OnMap(group.arrival.x, group.arrival.y) && conditionalOnMap) || Fail();
}

// Reads header, then body, and on success removes the counters that would field a unit twice. On
// failure the battle is emptied, so a caller does not get a half-read one.
bool Units::Read(std::istream& in) {
    TRACE_OP(1, "Units::Read");
    // The set outlives the call, being one per thread, so it must be empty before the first
    // counter is claimed.
    readUnits.clear();
    // The header comes first because the records need what it loads: the file version, the size of
    // the map and the order of battle that their ids refer to.
    const bool read = ReadHeader(in) && ReadBody(in);
    if (read) {
        // Both steps wait for the end of the body because records may come in any order: a group
        // of code 4 can stand before the map counter it clashes with. The arrived groups go first,
        // as their units must be in the set when the operations are checked.
        LeaveOutUsedArrivedUnits(reinforcements);
        LeaveOutUsedOperationUnits(strategies);
    }
    // The set holds plain pointers into the order of battle, which ClearAll below or a later load
    // empties.
    readUnits.clear();
    if (read)
        return true;
    // Some read steps return false on a broken number without raising the flag, so it is raised
    // here for all of them.
    qx::_data_error = true;
    ClearAll();
    return false;
}

// The stream may end without the closing 0; anything else that is not a record code fails.
bool Units::ReadBody(std::istream& in) {
    TRACE_OP(1, "Units::ReadBody");
    for (;;) {
        // Skipping white space first lets blank lines at the end of the file count as the end and
        // not as a record that cannot be read.
        if ((in >> std::ws).eof())
            return true;
        int code = -1;
        if (!(in >> code))
            return Fail();
        if (code == 0)
            return true;
        // ReadRecord relies on this range check, since its default branch takes whatever has no
        // case of its own. A plain false from it becomes a data error here.
        if (code < 1 || code > RecordCodes || !ReadRecord(in, code))
            return Fail();
    }
}

// Codes 8 and 9 accept a counter whose unit is no longer in the order of battle; code 11 does not.
bool Units::ReadCounterRecord(std::istream& in, bool unitRequired, Counter& counter) const {
    TRACE_OP(4, "Units::ReadCounterRecord");
    int id = -1;
    if (!(in >> id))
        return Fail();
    // Three outcomes follow. A known unit is read in full; an unknown id is kept without a unit
    // for codes 8 and 9; for code 11 an id that names nothing, or a formation, ends in failure.
    Item* item = ob.FindItem(id);
    if (unitRequired || item) {
        // The cast is valid only for an item that IsUnit confirms; a formation gives null.
        UnitItem* unit = item && item->IsUnit() ? static_cast<UnitItem*>(item) : nullptr;
        return counter.ReadAfterId(in, unit, ob, formatVersion) && (!unitRequired || counter.unit || Fail());
    }
    return ReadCounterWithoutUnit(in, ob, formatVersion, counter);
}

// Takes the fields in the exact order WriteHeader puts them out. A field that the file's version
// does not have keeps the value Clear gave it, so Clear must come first.
bool Units::ReadHeader(std::istream& in) {
    TRACE_OP(2, "Units::ReadHeader");
    Clear();
    int fileVersion = 0;
    if (!(in >> fileVersion) || fileVersion < 1 || fileVersion > NewestVersion)
        return Fail();
    // The title is read as a whole line next; without this, what is left of the version's line
    // would be taken for the title.
    qx::LeaveOutRestOfLine(in, "the version");
    formatVersion = fileVersion;
    CharString text;
    text.GetLine(in, '\n');
    std::string readTitle = text.c_str();
    // A bar in the title becomes a space, so "A|B" is kept and later saved as "A B".
    for (char& c : readTitle) {
        if (c == '|')
            c = ' ';
    }
    title = readTitle.c_str();
    if (!Phase::Read(in))
        return Fail();
    // Held apart until its range is checked, so firstSide does not take a value outside it.
    int readFirstSide = 0;
    in >> victoryLevels[0] >> victoryLevels[1] >> victoryLevels[2] >> victoryLevels[3];
    in >> readFirstSide >> optionFlags >> supplyLevel[0] >> supplyLevel[1];
    if (fileVersion >= 5)
        in >> missileExperience[0] >> missileExperience[1];
    if (fileVersion >= 6)
        in >> persistentChemicalLimit[0] >> persistentChemicalLimit[1];
    // The version tests follow the order of the fields in the file, not that of the versions, so
    // this one stands before the test for 10. A version 12 file has the missile, persistent
    // chemical and artillery mine fields but not these four.
    if (fileVersion >= 21)
        in >> nonPersistentChemicalLimit[0] >> nonPersistentChemicalLimit[1] >> nuclearLimit[0] >>
            nuclearLimit[1];
    if (fileVersion >= 10)
        in >> artilleryMineLimit[0] >> artilleryMineLimit[1];
    // One test covers the reads above, since a stream that has failed once lets the later reads
    // fail too.
    if (!in || !field::FirstSide.Holds(readFirstSide) || !WithinSupplyRange(supplyLevel))
        return Fail();
    firstSide = readFirstSide;
    in >> visibilityMin >> visibilityMax >> visibility >> visibilityTrend;
    if (fileVersion >= 22)
        in >> railCapacity[0] >> railCapacity[1];
    if (!in || !field::VisibilityTrend.Holds(visibilityTrend) || !WithinSupplyRange(railCapacity))
        return Fail();
    for (int value : {visibilityMin, visibilityMax, visibility}) {
        if (!field::Visibility.Holds(value))
            return Fail();
    }
    in >> advantage >> bestCondition >> worstCondition >> condition;
    if (fileVersion >= 14)
        in >> groundFlags;
    int corps = 0;
    if (fileVersion >= 25)
        in >> corps;
    if (!in)
        return Fail();
    for (int value : {bestCondition, worstCondition, condition}) {
        if (!field::GroundCondition.Holds(value))
            return Fail();
    }
    // Outside WWI corps attachments are on whatever the file says. For WWI they need version 25 or
    // later and a value other than 0, so a version 24 WWI file has them off.
    corpsAttachments = !IsWWI() || (fileVersion >= 25 && corps != 0);
    // Version 1 files have five strength classes; the sixth keeps what Clear gave it.
    const int classes = fileVersion == 1 ? 5 : 6;
    for (int each = 0; each < 2; ++each) {
        for (int* row : {losses, lossValues}) {
            // The two sides alternate in the array: class 3 of side 1 is slot 1 + 2 * 3 = 7. In
            // the file, a side's losses come first, then its loss values, then the other side's
            // two rows.
            for (int strengthClass = 0; strengthClass < classes; ++strengthClass)
                in >> row[each + 2 * strengthClass];
        }
    }
    // The module names are read as whole lines, so the rest of the last number line must be gone
    // before them.
    qx::LeaveOutRestOfLine(in, "the losses");
    if (!in || !std::all_of(losses, losses + LossSlots, IsTally) ||
        !std::all_of(lossValues, lossValues + LossSlots, IsTally))
        return Fail();
    // The three names stand on lines of their own in this order, and the first one refused ends
    // the reading.
    if (!ReadModuleName(in, MapFolder, mapFile) || !ReadModuleName(in, DataFolder, obFile) ||
        !ReadModuleName(in, DataFolder, pdataFile))
        return Fail();
    // Set before the version test, so that older files and an empty name line both end up with it.
    aiFile = DefaultAIFile;
    if (fileVersion >= 27) {
        CharString name;
        name.GetNameLine(in);
        if (name.Length() > 0)
            aiFile = name;
        // CheckModuleFile returns a text when it refuses the name, and an empty one when it
        // accepts it.
        if (CheckModuleFile(DataFolder, aiFile).Length() > 0) {
            LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "Units::ReadHeader", "%s not found",
                   filetext::ShownName(aiFile.c_str()).c_str());
            return Fail();
        }
    }
    // Comes last because it needs the names. Fail raises the flag again, which ReadOrderOfBattle
    // lowers before it reads.
    return ReadModuleData() || Fail();
}

// Loads the map, then the order of battle, then fits the grids to the map. A map that cannot be
// opened or read makes the result false but does not stop the order of battle from being tried, so
// errors in both reach the log.
bool Units::ReadModuleData() {
    TRACE_OP(2, "Units::ReadModuleData");
    bool result = true;
    if (mapFile.Length() == 0) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_DATA, "Units::ReadModuleData", "%s is empty", mapFile.c_str());
    } else {
        const std::optional<CharString> path = GameFileChecked(MapFolder, mapFile);
        if (!path || !FileExists(*path)) {
            LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "Units::ReadModuleData", "%s not found",
                   filetext::ShownName(mapFile.c_str()).c_str());
            // Returns without sizing the grids, as the map has not been touched yet.
            return false;
        }
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Units::ReadModuleData", "in %s(), opening %s for reading",
               "Units::ReadModuleData", path->c_str());
        std::ifstream file(path->c_str(), std::ios::binary);
        if (!file.is_open()) {
            LOG_AT(LOG_ERROR, true, ERROR, ID_OPEN, "Units::ReadModuleData", "%s file open error",
                   filetext::ShownName(path->c_str()).c_str());
            result = false;
        } else {
            // The wrapper counts lines as the bytes pass through it. It reads from the file's own
            // buffer, so the file must be declared before it and outlive it.
            CountingStreamBuffer buffer(file.rdbuf());
            std::istream mapIn(&buffer);
            if (!Map::Read(mapIn)) {
                LOG_AT(LOG_ERROR, true, ERROR, ID_DATA, "Units::ReadModuleData", "%s data read error",
                       filetext::ShownName(path->c_str()).c_str());
                result = false;
            }
        }
    }
    // From here on the map may have a new size: the grids follow it on every way out.
    if (obFile.Length() == 0) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_DATA, "Units::ReadModuleData", "%s is empty", obFile.c_str());
    } else if (!ReadOrderOfBattle()) {
        // The map read above may have changed the size already; without this the grids would still
        // have the old size when the failed load is cleared.
        SizeGrids();
        return false;
    }
    ob.StripNameSuffixes();
    SizeGrids();
    return result;
}

// Accepts a name with or without its folder and stores it with one: "x.dat" in folder "Data"
// becomes "Data\x.dat", while "data\x.dat" stays as written. The name is already changed when
// false is returned.
bool Units::ReadModuleName(std::istream& in, const char* folder, CharString& name) {
    TRACE_OP(1, "Units::ReadModuleName");
    CharString read;
    read.GetNameLine(in);
    name = HasFolderPrefix(read, folder) ? read : CharString::Concat(folder, "\\") + read;
    if (CheckModuleFile(folder, name).Length() > 0) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "Units::ReadHeader", "%s not found",
               filetext::ShownName(name.c_str()).c_str());
        return false;
    }
    return true;
}

// The gate in front of the grids: a record's hex must pass here before it is used as an index. A
// broken number returns plain false, a hex off the map also raises the flag.
bool Units::ReadOnMapHex(std::istream& in, int& x, int& y) const {
    TRACE_OP(4, "Units::ReadOnMapHex");
    if (!(in >> x >> y))
        return false;
    return OnMap(x, y) || Fail();
}

bool Units::ReadOrderOfBattle() {
    TRACE_OP(1, "Units::ReadOrderOfBattle");
    const std::optional<CharString> path = GameFileChecked(DataFolder, obFile);
    if (!path || !FileExists(*path)) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_NOT_FOUND, "Units::ReadModuleData", "%s not found",
               filetext::ShownName(obFile.c_str()).c_str());
        return false;
    }
    std::ifstream file(path->c_str(), std::ios::binary);
    if (!file.is_open()) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_OPEN, "Units::ReadModuleData", "%s file open error",
               filetext::ShownName(path->c_str()).c_str());
        return false;
    }
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream obIn(&buffer);
    // Lowered so that an error left from before does not count against this file.
    qx::_data_error = false;
    if (!ob.Read(obIn)) {
        // The line comes from the counting buffer, so it is a line of the order of battle file,
        // not of the scenario.
        ReportDataError(path->c_str(), buffer.ReportLine());
        return false;
    }
    return true;
}

// A record that no longer fits the order of battle, or would break the tree, is left out with a warning
// and a note, and the load goes on.
bool Units::ReadReassignment(std::istream& in) {
    TRACE_OP(1, "Units::ReadReassignment");
    OrgReassign reassign;
    // This is the one way to return false. A record that can be read but no longer fits returns
    // true, and the load goes on.
    if (!reassign.Read(in, ob))
        return false;
    const std::string stale = StaleReassignment(reassign, corpsAttachments);
    if (!stale.empty()) {
        NoteReassignmentLeftOut(reassign, stale);
        return true;
    }
    // Must follow the stale check, which rules out null parents. A division moved into a regiment
    // of its own would cut both off from the rest of the tree.
    if (reassign.MakesLoop()) {
        LOG_AT(LOG_ENGINE, false, WARNING, ID_DATA, "Units::ReadReassignment",
               "reassignment of %d to %d ignored: %d lies inside it", reassign.item->id,
               reassign.newParent->id, reassign.newParent->id);
        NoteReassignmentLeftOut(reassign, "it holds " + filetext::ToUtf8(reassign.newParent->name.c_str()));
        return true;
    }
    if (reassign.NestsTooDeep(reassign.newParent)) {
        LOG_AT(LOG_ENGINE, false, WARNING, ID_DATA, "Units::ReadReassignment",
               "reassignment of %d to %d ignored: formations would nest deeper than %d", reassign.item->id,
               reassign.newParent->id, OB::MaxDepth);
        NoteReassignmentLeftOut(reassign, "formations would nest deeper than " +
                                              std::to_string(OB::MaxDepth) + " levels");
        return true;
    }
    // Applied at once, so the next reassignment is checked against the changed tree. The list
    // holds those that took effect, and a save writes from that list.
    if (reassign.Apply())
        ListAppend(reassignments, reassign);
    return true;
}

// Reads the rest of a record after its code. True means it was stored, or left out with a note;
// false ends the whole load.
bool Units::ReadRecord(std::istream& in, int code) {
    TRACE_OP(4, "Units::ReadRecord");
    int x = -1;
    int y = -1;
    switch (code) {
    case 1:
    case 22: {
        Counter counter;
        if (!ReadOnMapHex(in, x, y) || !counter.Read(in, ob, formatVersion))
            return false;
        if (!counter.unit || !CounterHexesOnMap(counter))
            return Fail();
        // Counters of code 22 go to the hex lists without a claim, so their units may also be on
        // the map, and the flag changes below do not touch them.
        if (code == 22) {
            ListAppend(hexLists(x, y), counter);
            return true;
        }
        if (!ClaimUnits(in, counter))
            return false;
        // These two steps change the flags after reading, so the counter on the map can differ
        // from its line in the file.
        if (optionFlags & OptionNoLowFuelEffects)
            counter.flags &= ~CounterLowFuel;
        if (IsWWI() && counter.unit->IsHQ() && (counter.flags & (CounterTravel | CounterRail)))
            counter.flags |= CounterLowAmmo;
        ListAppend(stacks(x, y), counter);
        return true;
    }
    case 2: {
        Scheduled group;
        if (!group.Read(in, ob, formatVersion) || !GroupHexesOnMap(group))
            return false;
        // A unit scheduled twice, or also on the map, fails the load here; arrived groups and
        // operations only lose the counter.
        for (const ListNode<Counter>* node = group.counters.head; node; node = node->next) {
            if (!ClaimUnits(in, node->value))
                return false;
        }
        if (group.counters.head)
            ListAppend(scheduled, group);
        else
            LeaveOutRecord(in, "The scheduled group", "it holds no units");
        return true;
    }
    case 3: {
        Release release;
        if (!release.Read(in, ob, formatVersion))
            return false;
        ListAppend(releases, release);
        return true;
    }
    case 4: {
        int groupSide = -1;
        Reinforce group;
        if (!(in >> groupSide))
            return false;
        // The side picks one of two lists, so it is checked before it is used as an index. The
        // units are not claimed here: LeaveOutUsedArrivedUnits does that after the last record.
        if (groupSide < 0 || groupSide > 1)
            return Fail();
        if (!group.Read(in, ob, formatVersion) || !GroupHexesOnMap(group))
            return false;
        if (group.counters.head)
            ListAppend(reinforcements[groupSide], group);
        else
            LeaveOutRecord(in, "The arrived group of side " + std::to_string(groupSide), "it holds no units");
        return true;
    }
    case 5:
        // The value goes straight into the grid cell, which is reached only if the hex passed. The
        // cast is needed because a stream does not turn into a bool by itself in a return.
        return ReadOnMapHex(in, x, y) && static_cast<bool>(in >> phaseValues(x, y));
    case 6: {
        Objective objective;
        if (!ReadOnMapHex(in, x, y) || !objective.Read(in, formatVersion))
            return false;
        // A hex holds one objective, so a second record for the same hex replaces the first.
        objectives(x, y) = objective;
        return true;
    }
    case 7:
    case 25: {
        int valueSide = 0;
        int value = 0;
        if (!ReadOnMapHex(in, x, y) || !(in >> valueSide >> value))
            return false;
        if (code == 7 && !IsSpottedValue(value))
            return Fail();
        (code == 7 ? spotted : sideValues)[valueSide == 0 ? 0 : 1](x, y) = value;
        return true;
    }
    case 8:
    case 9:
    case 11: {
        Counter counter;
        if (!ReadCounterRecord(in, code == 11, counter))
            return false;
        // Code 8 goes to the exited counters, 9 to the eliminated ones and 11 to the air units.
        // None of them is claimed, so the check for doubled units does not see them.
        ListAppend(code == 8 ? exited : code == 9 ? eliminated : airUnits, counter);
        return true;
    }
    case 10: {
        // Read as unsigned because a value with the top bit set does not fit an int and would fail
        // the stream; WriteRecords casts back for the same reason.
        uint32_t flags = 0;
        if (!ReadOnMapHex(in, x, y) || !(in >> flags))
            return false;
        // A hex with a fortification loses its mines or obstacles bits, so the two do not stand
        // together after a load.
        if (flags & HexAnyFortification)
            flags &= ~static_cast<uint32_t>(HexMinesOrObstacles);
        hexFlags(x, y) = static_cast<int>(flags);
        return true;
    }
    case 12: {
        SupplySource source;
        if (!ReadOnMapHex(in, x, y) || !source.Read(in))
            return false;
        supplySources(x, y) = source;
        return true;
    }
    case 13:
        return ReadOnMapHex(in, x, y) && ReadDirections(in, bridgeDamage(x, y));
    case 14: {
        AirAvail change;
        if (!change.Read(in, ob))
            return false;
        ListAppend(airAvailability, change);
        return true;
    }
    case 15:
        return ReadReassignment(in);
    case 16: {
        SupplyVariation variation;
        if (!variation.Read(in, formatVersion))
            return false;
        ListAppend(supplyVariations, variation);
        return true;
    }
    case 17: {
        Withdraw withdrawal;
        if (!withdrawal.Read(in, ob))
            return false;
        ListAppend(withdrawals, withdrawal);
        return true;
    }
    case 18: {
        PreOrder order;
        if (!order.Read(in, ob, formatVersion))
            return false;
        // One coordinate at -1 is enough to mean an order without a hex, which then skips the map
        // check.
        const bool noHex = order.x == -1 || order.y == -1;
        // Tested first because the message of the next branch names the formation.
        if (!order.formation)
            LeaveOutRecord(in, "The A/I order", "the formation it names is not in the order of battle");
        else if (!noHex && !OnMap(order.x, order.y))
            LeaveOutRecord(in, "The A/I order of " + NamedItem(*order.formation),
                           "its hex " + std::to_string(order.x) + "," + std::to_string(order.y) +
                               " is off the map");
        else
            ListAppend(preOrders, order);
        return true;
    }
    case 19:
        return ReadOnMapHex(in, x, y) && ReadDirections(in, tankDitches(x, y));
    case 20: {
        SAMSite site;
        if (!ReadOnMapHex(in, x, y) || !site.Read(in))
            return false;
        samSites(x, y) = site;
        return true;
    }
    case 21:
        return ReadOnMapHex(in, x, y) && static_cast<bool>(in >> fireLoads(x, y));
    case 23: {
        AIBridgeCommand command;
        if (!command.Read(in))
            return false;
        // A hex off the map or directions out of range fail the load, while a wrong side or
        // directions that are not one hexside only drop the command, with a note.
        if (!OnMap(command.x, command.y) || command.directions < 0 || command.directions > DirectionSet::All)
            return Fail();
        if (command.side != 0 && command.side != 1) {
            LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "Units::ReadRecord",
                   "A/I bridge command at line %d skipped: no side %d", StreamLine(in), command.side);
            qx::NoteLeftOut("The A/I bridge command at line " + std::to_string(StreamLine(in)) +
                            " was left out: there is no side " + std::to_string(command.side) + ".");
            return true;
        }
        // Index 6 is the answer for a value that is not exactly one hexside, such as two of them
        // together.
        if (DirectionIndex(command.directions) == 6) {
            LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "Units::ReadRecord",
                   "A/I bridge command at line %d skipped: directions %d are not one hexside", StreamLine(in),
                   command.directions.Value());
            qx::NoteLeftOut("The A/I bridge command at line " + std::to_string(StreamLine(in)) +
                            " was left out: its directions " + std::to_string(command.directions.Value()) +
                            " are not one hexside.");
            return true;
        }
        ListAppend(aiBridgeCommands, command);
        return true;
    }
    case 24:
        if (!ReadOnMapHex(in, x, y))
            return false;
        ListAppend(aiDeployHexes, HexPair{x, y});
        return true;
    case 26:
        return ReadOnMapHex(in, x, y) && static_cast<bool>(in >> airStrikes(x, y));
    case 27: {
        Strategy strategy;
        // The units in the operations are not claimed here, since they may be shared;
        // LeaveOutUsedOperationUnits sorts them out after the body.
        if (!strategy.Read(in, ob, formatVersion) || !StrategyHexesOnMap(strategy))
            return false;
        ListAppend(strategies, strategy);
        return true;
    }
    case 28:
        return ReadOnMapHex(in, x, y) && ReadDirections(in, wiredBridges(x, y));
    // Two direction sets in one record: the ferries of the hex, then those used. Both must be
    // there.
    case 29:
        return ReadOnMapHex(in, x, y) && ReadDirections(in, ferries(x, y)) &&
               ReadDirections(in, ferriesUsed(x, y));
    case 30:
        return ReadOnMapHex(in, x, y) && static_cast<bool>(in >> congestionAge(x, y));
    case 31:
        return ReadOnMapHex(in, x, y) && static_cast<bool>(in >> record31Values(x, y));
    default: {
        int nation = -1;
        int state = -1;
        if (!(in >> nation >> state))
            return false;
        // The nation is an index into the surrender array, so its range is checked before the
        // store. A later record for the same nation replaces the earlier one.
        if (nation < 0 || nation >= NationCount || state < SurrenderNone || state > SurrenderJustNow)
            return Fail();
        surrender[nation] = state;
        return true;
    }
    }
}

// Walks the scheduled groups of the strategy's operations and stops at the first bad hex;
// GroupHexesOnMap has raised the flag by then.
bool Units::StrategyHexesOnMap(const Strategy& strategy) const {
    TRACE_OP(1, "Units::StrategyHexesOnMap");
    for (const ListNode<Operation>* operation = strategy.operations.head; operation;
         operation = operation->next) {
        for (const ListNode<Scheduled>* group = operation->value.scheduled.head; group; group = group->next) {
            if (!GroupHexesOnMap(group->value))
                return false;
        }
    }
    return true;
}

// Writes the newest layout whatever version was loaded. A failed stream stays failed, so the one
// test at the end covers the header and the records.
bool Units::Write(std::ostream& out) const {
    TRACE_OP(1, "Units::Write");
    WriteHeader(out);
    WriteRecords(out);
    out << "0\n";
    return out.good();
}

void Units::WriteCounterRecords(std::ostream& out, int code, const List<Counter>& counters) const {
    TRACE_OP(4, "Units::WriteCounterRecords");
    for (const ListNode<Counter>* node = counters.head; node; node = node->next) {
        out << code << ' ';
        node->value.Write(out);
        out << '\n';
    }
}

// An empty set is not written: the grids are empty before a load, so leaving the hex out reads
// back the same.
void Units::WriteDirectionRecords(std::ostream& out, int code, const HexGrid<DirectionSet>& grid) const {
    TRACE_OP(4, "Units::WriteDirectionRecords");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!grid(x, y).IsEmpty())
                out << code << ' ' << x << ' ' << y << ' ' << grid(x, y).Value() << '\n';
        }
    }
}

// Must match ReadHeader field by field. The version written is the newest, so the fields that the
// reader takes only from some version on are all put out.
bool Units::WriteHeader(std::ostream& out) const {
    TRACE_OP(2, "Units::WriteHeader");
    out << NewestVersion << '\n';
    title.WriteLine(out, '\n');
    Phase::Write(out) << '\n';
    out << victoryLevels[0] << ' ' << victoryLevels[1] << ' ' << victoryLevels[2] << ' ' << victoryLevels[3]
        << '\n';
    // The nonpersistent chemical and nuclear limits stand before the artillery mine limits, as in
    // the reader, although their version number is higher.
    out << firstSide << ' ' << optionFlags << ' ' << supplyLevel[0] << ' ' << supplyLevel[1] << ' '
        << missileExperience[0] << ' ' << missileExperience[1] << ' ' << persistentChemicalLimit[0] << ' '
        << persistentChemicalLimit[1] << ' ' << nonPersistentChemicalLimit[0] << ' '
        << nonPersistentChemicalLimit[1] << ' ' << nuclearLimit[0] << ' ' << nuclearLimit[1] << ' '
        << artilleryMineLimit[0] << ' ' << artilleryMineLimit[1] << '\n';
    out << visibilityMin << ' ' << visibilityMax << ' ' << visibility << ' ' << visibilityTrend << ' '
        << railCapacity[0] << ' ' << railCapacity[1] << '\n';
    out << advantage << '\n';
    out << bestCondition << ' ' << worstCondition << ' ' << condition << ' ' << groundFlags << ' '
        << (corpsAttachments ? 1 : 0) << '\n';
    for (int each = 0; each < 2; ++each) {
        for (const int* row : {losses, lossValues}) {
            for (int strengthClass = 0; strengthClass < StrengthClassCount; ++strengthClass)
                out << (strengthClass > 0 ? " " : "") << row[each + 2 * strengthClass];
            out << '\n';
        }
    }
    // The folder is taken off here and ReadModuleName puts it back at the next load.
    CharString(WithoutFolder(mapFile, MapFolder)).WriteLine(out, '\n');
    CharString(WithoutFolder(obFile, DataFolder)).WriteLine(out, '\n');
    CharString(WithoutFolder(pdataFile, DataFolder)).WriteLine(out, '\n');
    // Written as it is, since the reader puts no folder in front of this name either.
    aiFile.WriteLine(out, '\n');
    return out.good();
}

// Zero is the value of a cell without a record, so those cells are skipped and the file stays
// small.
void Units::WriteIntRecords(std::ostream& out, int code, const HexGrid<int>& grid) const {
    TRACE_OP(4, "Units::WriteIntRecords");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (grid(x, y) != 0)
                out << code << ' ' << x << ' ' << y << ' ' << grid(x, y) << '\n';
        }
    }
}

// Puts out the records that ReadRecord takes, with the same codes and field order. A new field or
// code must be added to both.
void Units::WriteRecords(std::ostream& out) const {
    TRACE_OP(4, "Units::WriteRecords");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Written from the head of the list while the reader appends, so the order of counters
            // within a hex survives a save and a load.
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                WriteHexPrefix(out, 1, x, y);
                node->value.Write(out);
                out << '\n';
            }
        }
    }
    for (const ListNode<Scheduled>* node = scheduled.head; node; node = node->next) {
        out << "2 ";
        node->value.Write(out);
        out << '\n';
    }
    for (const ListNode<Release>* node = releases.head; node; node = node->next) {
        out << "3 ";
        // No line end is added after this Write, unlike in the loops around it; the same goes for
        // the objectives below.
        node->value.Write(out);
    }
    for (int each = 0; each < 2; ++each) {
        for (const ListNode<Reinforce>* node = reinforcements[each].head; node; node = node->next) {
            out << "4 " << each << ' ';
            node->value.Write(out);
            out << '\n';
        }
    }
    WriteIntRecords(out, 5, phaseValues);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // A type of ObjectiveNone marks a hex without an objective.
            if (objectives(x, y).type == ObjectiveNone)
                continue;
            WriteHexPrefix(out, 6, x, y);
            objectives(x, y).Write(out);
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (int each = 0; each < 2; ++each) {
                if (spotted[each](x, y) != 0)
                    out << "7 " << x << ' ' << y << ' ' << each << ' ' << spotted[each](x, y) << '\n';
            }
        }
    }
    WriteCounterRecords(out, 8, exited);
    WriteCounterRecords(out, 9, eliminated);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Cast to unsigned so that flags with the top bit set do not come out as a negative
            // number.
            if (hexFlags(x, y) != 0)
                out << "10 " << x << ' ' << y << ' ' << static_cast<uint32_t>(hexFlags(x, y)) << '\n';
        }
    }
    WriteCounterRecords(out, 11, airUnits);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // A side of -1 marks a hex without a supply source; the SAM sites below use the same
            // mark.
            if (supplySources(x, y).side == -1)
                continue;
            WriteHexPrefix(out, 12, x, y);
            supplySources(x, y).Write(out);
            out << '\n';
        }
    }
    WriteDirectionRecords(out, 13, bridgeDamage);
    for (const ListNode<AirAvail>* node = airAvailability.head; node; node = node->next) {
        out << "14 ";
        node->value.Write(out);
        out << '\n';
    }
    // The order of this list matters: each reassignment names the parent that the ones before it
    // left, so another order could make the reader leave some out as stale.
    for (const ListNode<OrgReassign>* node = reassignments.head; node; node = node->next) {
        out << "15 ";
        node->value.Write(out);
        out << '\n';
    }
    for (const ListNode<SupplyVariation>* node = supplyVariations.head; node; node = node->next) {
        out << "16 ";
        node->value.Write(out);
        out << '\n';
    }
    for (const ListNode<Withdraw>* node = withdrawals.head; node; node = node->next) {
        out << "17 ";
        node->value.Write(out);
        out << '\n';
    }
    for (const ListNode<PreOrder>* node = preOrders.head; node; node = node->next) {
        out << "18 ";
        node->value.Write(out);
        out << '\n';
    }
    WriteDirectionRecords(out, 19, tankDitches);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (samSites(x, y).side == -1)
                continue;
            WriteHexPrefix(out, 20, x, y);
            samSites(x, y).Write(out);
            out << '\n';
        }
    }
    WriteIntRecords(out, 21, fireLoads);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* node = hexLists(x, y).head; node; node = node->next) {
                WriteHexPrefix(out, 22, x, y);
                node->value.Write(out);
                out << '\n';
            }
        }
    }
    for (const ListNode<AIBridgeCommand>* node = aiBridgeCommands.head; node; node = node->next) {
        out << "23 ";
        node->value.Write(out);
        out << '\n';
    }
    for (const ListNode<HexPair>* node = aiDeployHexes.head; node; node = node->next) {
        out << "24 ";
        node->value.Write(out);
        out << '\n';
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (int each = 0; each < 2; ++each) {
                if (sideValues[each](x, y) != 0)
                    out << "25 " << x << ' ' << y << ' ' << each << ' ' << sideValues[each](x, y) << '\n';
            }
        }
    }
    WriteIntRecords(out, 26, airStrikes);
    for (const ListNode<Strategy>* node = strategies.head; node; node = node->next) {
        out << "27 ";
        node->value.Write(out);
        out << '\n';
    }
    WriteDirectionRecords(out, 28, wiredBridges);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The used ferries are written only together with ferries: a hex with an empty ferry
            // set gets no record, whatever its used set holds.
            if (!ferries(x, y).IsEmpty())
                out << "29 " << x << ' ' << y << ' ' << ferries(x, y).Value() << ' '
                    << ferriesUsed(x, y).Value() << '\n';
        }
    }
    WriteIntRecords(out, 30, congestionAge);
    WriteIntRecords(out, 31, record31Values);
    // A nation at SurrenderNone gets no record and reads back as the state Clear leaves.
    for (int nation = 0; nation < NationCount; ++nation) {
        if (surrender[nation] != SurrenderNone)
            out << "32 " << nation << ' ' << surrender[nation] << '\n';
    }
}
