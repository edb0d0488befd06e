// The sender layer and the writers of the action messages: a letter, then its fields separated by
// one blank, hexes as column and row, unit records as a counter line.
#include "Control.h"
#include "Item.h"
#include "Logging.h"
#include "ModemMenu.h"
#include "UiServices.h"
#include "WaitCursor.h"

#include <sstream>

namespace {

// A "|" ends a message in the recording log: one inside a text (a name, a title) would cut it.
std::string LogForm(std::string text) {
    // The replacement keeps the length, so "a|b" becomes "a!b". ReadReplayData stops at the first
    // "|" it meets, so one left in a text would end that message early.
    for (char& c : text)
        if (c == '|')
            c = '!';
    return text;
}

// Writes no blank before or after the pair and returns the stream, so a caller can put it straight
// behind the letter and chain the next field: 'E' with column 3 and row 7 gives "E3 7".
std::ostream& WriteHex(std::ostream& out, int x, int y) {
    return out << x << ' ' << y;
}

// Uses the same WriteHexState that fills the messages, so comparing two of these strings compares
// exactly what a receiver would be told.
std::string HexStateText(const Control& engine, int x, int y) {
    std::ostringstream out;
    engine.WriteHexState(out, x, y);
    return out.str();
}

} // namespace

// The hexes whose state differs from the one the other end was last told, leaving out those listed.
std::vector<HexXY> ModemMenu::ChangedHexes(const std::vector<HexXY>& listed) {
    TRACE_OP(2, "ModemMenu::ChangedHexes");
    const Control& engine = Engine();
    std::vector<HexXY> changed;
    // The snapshot can be compared only while it has one entry per hex of the present map. It is
    // empty until NoteHexStates fills it, and then no hex counts as changed.
    if (hexStates_.size() != static_cast<size_t>(engine.width) * engine.height)
        return changed;
    std::vector<bool> skip(hexStates_.size());
    // Listed hexes off the map are passed over, as they have no index. The index runs row by row:
    // on a map 10 wide, column 3 of row 2 is 2 * 10 + 3 = 23.
    for (const HexXY& hex : listed)
        if (engine.OnMap(hex.x, hex.y))
            skip[static_cast<size_t>(hex.y) * engine.width + hex.x] = true;
    // Counts along with x and y in the order in which NoteHexStates filled the snapshot. It
    // advances in the loop header, so a skipped hex still uses up its index.
    size_t at = 0;
    for (int y = 0; y < engine.height; ++y)
        for (int x = 0; x < engine.width; ++x, ++at)
            if (!skip[at] && hexStates_[at] != HexStateText(engine, x, y))
                changed.push_back(HexXY{x, y});
    return changed;
}

// The way out for everything sent outside network play. The sender gets the same cleaned text as
// the log, but without the closing "|" and newline; with no log open only the sender is written
// to.
void ModemMenu::LogMessage(const std::string& text) {
    TRACE_OP(2, "ModemMenu::LogMessage");
    const std::string line = LogForm(text);
    if (log_.is_open()) {
        log_ << line << "|\n";
        // Flushing after each message hands it to the system at once, so a program that ends
        // abruptly still leaves the messages written so far in the file.
        log_.flush();
    }
    services_.sender->Write(line);
}

void ModemMenu::ModemAdvance() {
    TRACE_OP(2, "ModemMenu::ModemAdvance");
    // While a replay runs the recording supplies the messages, so an advance made then must not
    // send a "p" of its own.
    if (playMode_ != NoMode && !IsReplaying())
        Send("p");
}

void ModemMenu::ModemAirMission(int x, int y, int airPosition, const Counter& air) {
    if (playMode_ != NoMode)
        SendAirMission(x, y, airPosition, air);
}

void ModemMenu::ModemArrivals(const List<int>& positions) {
    if (playMode_ == NoMode)
        return;
    for (const ListNode<int>* node = positions.head; node; node = node->next)
        SendArrival(node->value);
}

// The assault itself goes first, then the outcome as it stands at the call: neighbouring hexes,
// the hex itself, the side state and the counters newly eliminated. It must therefore be called
// after the assault has been resolved in the engine.
void ModemMenu::ModemAssault(int x, int y, bool charge) {
    TRACE_OP(2, "ModemMenu::ModemAssault");
    if (playMode_ == NoMode)
        return;
    SendAssault(x, y, charge);
    const Control& engine = Engine();
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        // At the map edge a direction without a neighbour is left out.
        if (engine.Adjacent(d, x, y, nx, ny))
            SendHexState(nx, ny);
    }
    SendHexState(x, y);
    SendSideState();
    SendRemoved();
}

void ModemMenu::ModemAttachments(int side) {
    if (playMode_ != NoMode)
        SendAttachments(side);
}

void ModemMenu::ModemBomb(int x, int y) {
    if (playMode_ == NoMode)
        return;
    // The event goes out before the state of the hex, so the state sent last is the one that
    // stands.
    SendBomb(x, y);
    SendHexState(x, y);
}

void ModemMenu::ModemChangedHexes() {
    TRACE_OP(2, "ModemMenu::ModemChangedHexes");
    if (playMode_ == NoMode)
        return;
    // The list is complete before the first message goes out, because each SendHexState updates
    // the snapshot the comparison reads. A second call with nothing changed in between sends
    // nothing.
    for (const HexXY& hex : ChangedHexes({}))
        SendHexState(hex.x, hex.y);
}

void ModemMenu::ModemCommandReport(const char* text) {
    // Unlike the other messages here, command reports are also held back in play by e-mail.
    if (playMode_ != NoMode && playMode_ != PlayByEmail)
        SendCommandReport(text);
}

void ModemMenu::ModemConditions() {
    if (playMode_ == NoMode)
        return;
    const Control& engine = Engine();
    std::ostringstream out;
    // The storm goes out as 1 or 0, behind the other three values: condition 2, visibility 5 and
    // trend 1 with a storm in force give "D2 5 1 1".
    out << 'D' << engine.condition << ' ' << engine.visibility << ' ' << engine.visibilityTrend << ' '
        << (engine.StormInForce() ? 1 : 0);
    Send(out.str());
}

void ModemMenu::ModemDeleteOrder(const Item* organisation) {
    if (playMode_ != NoMode)
        SendDeleteOrder(organisation);
}

// Turns a position in the firer's stack into the counter itself, since the message carries the
// whole record. An empty position sends nothing. Only the firer's hex is checked against the map;
// the target goes out as given.
void ModemMenu::ModemFire(int position, int firerX, int firerY, int kind, int targetX, int targetY,
                          int flag) {
    if (playMode_ == NoMode || !Engine().OnMap(firerX, firerY))
        return;
    const ListNode<Counter>* node = ListNodeAt(Engine().stacks(firerX, firerY), position);
    if (node)
        SendFire(node->value, firerX, firerY, kind, targetX, targetY, flag);
}

// The firer's hex goes alone, the target's with its neighbours. SendRemoved comes last and sends
// only counters not yet marked as sent, so calling this after every shot repeats none of them.
void ModemMenu::ModemFireResult(int firerX, int firerY, int targetX, int targetY) {
    if (playMode_ == NoMode)
        return;
    SendHexState(firerX, firerY);
    SendHexArea(targetX, targetY);
    SendSideState();
    SendRemoved();
}

void ModemMenu::ModemHexArea(int x, int y) {
    if (playMode_ != NoMode)
        SendHexArea(x, y);
}

void ModemMenu::ModemHexCommand(int x, int y) {
    if (playMode_ != NoMode)
        SendHexCommand(x, y);
}

void ModemMenu::ModemHexList(const std::vector<HexXY>& hexes) {
    if (playMode_ != NoMode)
        SendHexList(hexes);
}

void ModemMenu::ModemHexList(const HexPositions& hexes) {
    std::vector<HexXY> sent;
    for (const ListNode<HexPair>* node = hexes.head; node; node = node->next)
        sent.push_back(HexXY{node->value.x, node->value.y});
    // The vector overload tests the play mode, so this one needs no test of its own.
    ModemHexList(sent);
}

void ModemMenu::ModemHexRecord(int x, int y) {
    if (playMode_ != NoMode)
        SendHexRecord(x, y);
}

void ModemMenu::ModemHexReport(const CharString& text, int x, int y) {
    if (playMode_ != NoMode)
        SendHexReport(text, x, y);
}

void ModemMenu::ModemHexReportAll(const CharString& text, int x, int y) {
    if (playMode_ == NoMode)
        return;
    SendHexReport(text, x, y);
    SendSideState();
    SendRemoved();
}

void ModemMenu::ModemHexState(int x, int y) {
    if (playMode_ != NoMode)
        SendHexState(x, y);
}

void ModemMenu::ModemHexStateMarked(int x, int y) {
    if (playMode_ != NoMode)
        SendHexStateMarked(x, y);
}

void ModemMenu::ModemMine(int x, int y) {
    if (playMode_ == NoMode)
        return;
    SendMine(x, y);
    SendHexState(x, y);
}

void ModemMenu::ModemMove(int fromX, int fromY, int toX, int toY) {
    if (playMode_ != NoMode)
        SendMove(fromX, fromY, toX, toY);
}

void ModemMenu::ModemOrder(const Item* organisation, int x, int y, int flag) {
    if (playMode_ != NoMode)
        SendOrder(organisation, x, y, flag);
}

// Sends the hexes the phase reported and then those that changed without being reported, all as
// marked states. With (1,1) listed and (1,1) and (4,2) changed, it sends (1,1) and then (4,2), not
// (1,1) twice. Duplicates within the given list are not removed.
void ModemMenu::ModemPhaseHexes(const HexPositions& hexes) {
    TRACE_OP(2, "ModemMenu::ModemPhaseHexes");
    std::vector<HexXY> sent;
    for (const ListNode<HexPair>* node = hexes.head; node; node = node->next)
        sent.push_back(HexXY{node->value.x, node->value.y});
    const std::vector<HexXY> changed = ChangedHexes(sent);
    sent.insert(sent.end(), changed.begin(), changed.end());
    ModemHexList(sent);
}

// Finds the groups that have left the reinforcement list since NoteReinforcements and sends one
// message for each. A position counts only the groups still there, as if each one sent had already
// been taken out: with A, B, C, D before and A, D now, B and C both go out as position 2.
void ModemMenu::ModemPlacedGroups() {
    TRACE_OP(2, "ModemMenu::ModemPlacedGroups");
    std::vector<uint64_t> before;
    // The swap empties groups_ even when no mode is on, so ids noted earlier cannot be compared
    // with a later list.
    before.swap(groups_);
    if (playMode_ == NoMode)
        return;
    const List<Reinforce>& list = Engine().ReinforcementList(-1);
    int position = 1;
    for (const uint64_t id : before) {
        bool kept = false;
        // The loop ends at the first match; going on would let the next node overwrite kept with
        // false.
        for (const ListNode<Reinforce>* node = list.head; node && !kept; node = node->next)
            kept = node->value.id == id;
        if (kept)
            ++position;
        else
            ModemReinforce(position);
    }
    // Takes the present list as the new baseline, so the next call does not report the same groups
    // again.
    NoteReinforcements();
}

void ModemMenu::ModemRailDamage(int x, int y) {
    if (playMode_ == NoMode)
        return;
    // The hex state goes out before the rail damage that refers to the same hex.
    SendHexCommand(x, y);
    SendRailDamage(x, y);
}

void ModemMenu::ModemReinforce(int position) {
    if (playMode_ == NoMode)
        return;
    SendReinforce(position);
    SendSideState();
    SendRemoved();
}

void ModemMenu::ModemRelease(const List<int>& positions) {
    if (playMode_ == NoMode)
        return;
    for (const ListNode<int>* node = positions.head; node; node = node->next)
        SendRelease(node->value);
}

void ModemMenu::ModemRestored(const List<int>& positions) {
    if (playMode_ == NoMode)
        return;
    for (const ListNode<int>* node = positions.head; node; node = node->next)
        SendRestored(node->value);
}

// Sends a single step for the whole group of positions, naming the counter that TopMobilityUnit
// picks. The receiver is given a position rather than a counter, so the pick is traced back to the
// entry of positions that holds it.
void ModemMenu::ModemStep(int x, int y, const int* positions, int count) {
    if (playMode_ == NoMode)
        return;
    const Counter* top = Engine().TopMobilityUnit(x, y, positions, count);
    // Counters are compared by address, so an equal counter elsewhere in the stack does not match.
    // With no top unit, or a count of 0, nothing is sent.
    for (int i = 0; top && i < count; ++i)
        if (Engine().CounterAt(x, y, positions[i]) == top) {
            SendStep(x, y, positions[i]);
            return;
        }
}

void ModemMenu::ModemStrategy(int strategy, int operation) {
    if (playMode_ != NoMode)
        SendStrategy(strategy, operation);
}

void ModemMenu::ModemSupplyVariation(const List<int>& positions) {
    if (playMode_ == NoMode)
        return;
    for (const ListNode<int>* node = positions.head; node; node = node->next)
        SendSupplyVariation(node->value);
}

void ModemMenu::ModemUnitRecord(const List<int>& positions) {
    if (playMode_ == NoMode)
        return;
    for (const ListNode<int>* node = positions.head; node; node = node->next)
        SendUnitRecord(node->value);
}

void ModemMenu::ModemWithdraw(const List<int>& positions) {
    if (playMode_ == NoMode)
        return;
    for (const ListNode<int>* node = positions.head; node; node = node->next)
        SendWithdraw(node->value);
}

// Takes the baseline for ChangedHexes, one text per hex. From then on NoteSentHex keeps it in step
// with what is sent, so it needs taking again only when both ends start from a new common state.
void ModemMenu::NoteHexStates() {
    TRACE_OP(2, "ModemMenu::NoteHexStates");
    // Cleared before the mode is tested: with no mode on, the empty snapshot fails the size test
    // in ChangedHexes and NoteSentHex, which then do nothing.
    hexStates_.clear();
    if (playMode_ == NoMode)
        return;
    const Control& engine = Engine();
    hexStates_.reserve(static_cast<size_t>(engine.width) * engine.height);
    for (int y = 0; y < engine.height; ++y)
        for (int x = 0; x < engine.width; ++x)
            hexStates_.push_back(HexStateText(engine, x, y));
}

// Must run before groups are placed, as ModemPlacedGroups can only report those whose ids were
// noted here. The order of the list is kept, because the positions sent are counted from it.
void ModemMenu::NoteReinforcements() {
    TRACE_OP(2, "ModemMenu::NoteReinforcements");
    groups_.clear();
    for (const ListNode<Reinforce>* node = Engine().ReinforcementList(-1).head; node; node = node->next)
        groups_.push_back(node->value.id);
}

// Called after a hex state has gone out, so that ChangedHexes does not report the hex again. The
// index is not checked against the map here: callers must have tested OnMap first.
void ModemMenu::NoteSentHex(int x, int y) {
    TRACE_OP(4, "ModemMenu::NoteSentHex");
    const Control& engine = Engine();
    if (hexStates_.size() == static_cast<size_t>(engine.width) * engine.height)
        hexStates_[static_cast<size_t>(y) * engine.width + x] = HexStateText(engine, x, y);
}

// Network messages go to the session and bypass LogMessage, so they neither reach the recording
// log nor have their "|" replaced.
void ModemMenu::Send(const std::string& text) {
    TRACE_OP(2, "ModemMenu::Send");
    if (IsNetworked())
        SendTo(text, 0);
    else
        LogMessage(text);
}

void ModemMenu::SendAirMission(int x, int y, int airPosition, const Counter& air) {
    std::ostringstream out;
    out << 'B';
    WriteHex(out, x, y) << ' ' << airPosition << ' ';
    air.Write(out);
    Send(out.str());
}

std::string ModemMenu::FullStateText() {
    std::ostringstream out;
    // The side stands alone on the first line, "s1" for side 1, and the battle follows.
    // ReplayReads relies on this newline to find where the battle begins, and localSide_ must be
    // set before the text is built.
    out << 's' << localSide_ << '\n';
    Engine().Write(out);
    return out.str();
}

void ModemMenu::SendAll() {
    TRACE_OP(1, "ModemMenu::SendAll");
    WaitCursor wait;
    if (IsNetworked())
        SendTo(FullStateText(), 0);
    else
        LogMessage(FullStateText());
}

void ModemMenu::SendArrival(int position) {
    Send("i" + std::to_string(position));
}

void ModemMenu::SendAssault(int x, int y, bool charge) {
    std::ostringstream out;
    out << 'a';
    WriteHex(out, x, y) << ' ' << (charge ? 1 : 0);
    Send(out.str());
}

void ModemMenu::SendAttachments(int side) {
    // The records are gathered apart because their count stands in front of them. Each brings its
    // own leading blank, so a side with none gives "K1 0" with nothing trailing.
    std::ostringstream records;
    int count = 0;
    // An entry without an item has no nation and is passed over; the test must come before the
    // nation is read.
    for (const ListNode<OrgReassign>* node = Engine().reassignments.head; node; node = node->next)
        if (node->value.item && SideOfNation(node->value.item->nation) == side) {
            records << ' ';
            node->value.Write(records);
            ++count;
        }
    Send("K" + std::to_string(side) + " " + std::to_string(count) + records.str());
}

void ModemMenu::SendBomb(int x, int y) {
    std::ostringstream out;
    out << 'E';
    WriteHex(out, x, y);
    Send(out.str());
}

void ModemMenu::SendCommandReport(const char* text) {
    // The text is the last field and runs to the end of the message, so it may hold blanks. It
    // must not be null, since it is appended to a string.
    Send("n" + std::to_string(localSide_) + " " + text);
}

void ModemMenu::SendDeleteOrder(const Item* organisation) {
    // The id goes out, not the pointer, which would mean nothing at the other end.
    if (organisation)
        Send("I" + std::to_string(organisation->id));
}

// The counter's record comes first, directly behind the letter. Fire from (3,4) of kind 2 at (5,4)
// with flag 0 then ends in "3 4 2 5 4 0".
void ModemMenu::SendFire(const Counter& firer, int firerX, int firerY, int kind, int targetX, int targetY,
                         int flag) {
    std::ostringstream out;
    out << 'f';
    firer.Write(out);
    out << ' ';
    WriteHex(out, firerX, firerY) << ' ' << kind << ' ';
    WriteHex(out, targetX, targetY) << ' ' << flag;
    Send(out.str());
}

void ModemMenu::SendHexArea(int x, int y) {
    TRACE_OP(2, "ModemMenu::SendHexArea");
    const Control& engine = Engine();
    // An off-map centre sends nothing at all, not even the neighbours that would lie on the map.
    if (!engine.OnMap(x, y))
        return;
    SendHexState(x, y);
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (!engine.Adjacent(d, x, y, nx, ny))
            continue;
        // A neighbour whose spotted state is exactly 1 goes out as a marked state; the centre is
        // sent unmarked whatever its own state.
        if (engine.SpottedState(nx, ny) == 1)
            SendHexStateMarked(nx, ny);
        else
            SendHexState(nx, ny);
    }
}

void ModemMenu::SendHexCommand(int x, int y) {
    if (!Engine().OnMap(x, y))
        return;
    std::ostringstream out;
    out << 'o';
    WriteHex(out, x, y) << ' ';
    Engine().WriteHexState(out, x, y);
    Send(out.str());
    NoteSentHex(x, y);
}

void ModemMenu::SendHexList(const std::vector<HexXY>& hexes) {
    for (const HexXY& hex : hexes)
        SendHexStateMarked(hex.x, hex.y);
}

void ModemMenu::SendHexRecord(int x, int y) {
    // Only negative points are sent: -50 at (3,7) gives "b3 7 -50", while a hex with 0 or more is
    // left out. The map test comes first because it guards the lookup.
    if (!Engine().OnMap(x, y) || Engine().objectives(x, y).points >= 0)
        return;
    std::ostringstream out;
    out << 'b';
    WriteHex(out, x, y) << ' ' << Engine().objectives(x, y).points;
    Send(out.str());
}

void ModemMenu::SendHexReport(const CharString& text, int x, int y) {
    std::ostringstream out;
    out << 'O';
    WriteHex(out, x, y) << ' ' << text.c_str();
    Send(out.str());
}

void ModemMenu::SendHexState(int x, int y) {
    if (!Engine().OnMap(x, y))
        return;
    std::ostringstream out;
    out << 'g';
    WriteHex(out, x, y) << ' ';
    Engine().WriteHexState(out, x, y);
    Send(out.str());
    NoteSentHex(x, y);
}

// Differs from SendHexState only in the letter, by which the receiver tells the two apart. Both
// update the snapshot.
void ModemMenu::SendHexStateMarked(int x, int y) {
    if (!Engine().OnMap(x, y))
        return;
    std::ostringstream out;
    out << 'h';
    WriteHex(out, x, y) << ' ';
    Engine().WriteHexState(out, x, y);
    Send(out.str());
    NoteSentHex(x, y);
}

void ModemMenu::SendMine(int x, int y) {
    std::ostringstream out;
    out << 'l';
    WriteHex(out, x, y);
    Send(out.str());
}

// Puts both hexes into one message, so a receiver never holds the state of one without the other.
// If either is off the map, neither is sent.
void ModemMenu::SendMove(int fromX, int fromY, int toX, int toY) {
    const Control& engine = Engine();
    if (!engine.OnMap(fromX, fromY) || !engine.OnMap(toX, toY))
        return;
    std::ostringstream out;
    out << 'x';
    WriteHex(out, fromX, fromY) << ' ';
    engine.WriteHexState(out, fromX, fromY);
    // A newline, not a blank, parts the two hex states. The log can carry it, since a message
    // there ends at "|" and not at the line end.
    out << '\n';
    WriteHex(out, toX, toY) << ' ';
    engine.WriteHexState(out, toX, toY);
    Send(out.str());
    NoteSentHex(fromX, fromY);
    NoteSentHex(toX, toY);
}

void ModemMenu::SendOrder(const Item* organisation, int x, int y, int flag) {
    if (!organisation)
        return;
    std::ostringstream out;
    out << 'H' << organisation->id << ' ';
    WriteHex(out, x, y) << ' ' << flag;
    Send(out.str());
}

void ModemMenu::SendRailDamage(int x, int y) {
    std::ostringstream out;
    out << 'C';
    WriteHex(out, x, y);
    Send(out.str());
}

void ModemMenu::SendReinforce(int position) {
    Send("r" + std::to_string(position));
}

void ModemMenu::SendRelease(int position) {
    Send("w" + std::to_string(position));
}

// Each eliminated counter goes out once: the mark travels with the record, so a receiver never sends
// it back.
void ModemMenu::SendRemoved() {
    TRACE_OP(2, "ModemMenu::SendRemoved");
    for (ListNode<Counter>* node = Engine().eliminated.head; node; node = node->next) {
        if (node->value.flags & CounterSentEliminated)
            continue;
        // The mark must be set before Write, or the record would go out without it.
        node->value.flags |= CounterSentEliminated;
        std::ostringstream out;
        out << 'G';
        node->value.Write(out);
        Send(out.str());
    }
}

void ModemMenu::SendRestored(int position) {
    Send("F" + std::to_string(position));
}

void ModemMenu::SendSideState() {
    std::ostringstream out;
    out << 'v';
    Engine().WriteSideState(out);
    Send(out.str());
}

void ModemMenu::SendStep(int x, int y, int position) {
    std::ostringstream out;
    out << 'P';
    WriteHex(out, x, y) << ' ' << position;
    Send(out.str());
}

void ModemMenu::SendStrategy(int strategy, int operation) {
    Send("N" + std::to_string(strategy) + " " + std::to_string(operation));
}

void ModemMenu::SendSupplyVariation(int position) {
    Send("L" + std::to_string(position));
}

// A caller whose host has gone has no one to send to: what its last phase writes is dropped quietly.
bool ModemMenu::SendTo(const std::string& text, uint32_t player) {
    // A local id of 0 returns false before the session is asked to send. Without a session the
    // text goes to the sender, the player number is ignored and the result is true.
    if (session_)
        return session_->LocalId() != 0 && session_->Send(player, text);
    services_.sender->Write(text);
    return true;
}

void ModemMenu::SendUnitRecord(int position) {
    // Positions count from 1; a smaller one is turned away before the list is searched. A position
    // that yields no counter sends nothing.
    const ListNode<Counter>* node = position >= 1 ? ListNodeAt(Engine().airUnits, position) : nullptr;
    if (!node)
        return;
    std::ostringstream out;
    out << 'J' << position << ' ';
    node->value.Write(out);
    Send(out.str());
}

void ModemMenu::SendWithdraw(int position) {
    Send("M" + std::to_string(position));
}
