// The readers of the action messages and the dispatcher that paces a replay. A message comes from a
// peer or a file and is checked whole before it changes anything: every hex lies on the map, every
// position is 1..count, every side is 0 or 1 and every record names the unit it stands for.
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ModemMenu.h"
#include "Spotted.h"
#include "UnitItem.h"
#include "WaitCursor.h"

#include <sstream>

namespace {

// A list position from outside: 1..count, never ListNodeAt's 0 (the last) or negative (the first).
template <class T> ListNode<T>* NodeAt(const List<T>& list, int position) {
    // A refused position becomes null, so the callers treat it just as they treat an element that
    // is not there.
    return position >= 1 ? ListNodeAt(list, position) : nullptr;
}

// Removes the element a message names by its position; a position past the end removes nothing.
template <class T> bool RemoveAtPosition(List<T>& list, const std::string& text) {
    std::istringstream in(text);
    int position = 0;
    // The result says whether the text held a usable position, not whether an element went. With
    // three elements, "5" removes nothing and still returns true, while "0", "-1" or a word
    // returns false and ends up as a message that could not be applied.
    if (!(in >> position) || position < 1)
        return false;
    if (ListNode<T>* node = NodeAt(list, position))
        ListRemove(list, node);
    return true;
}

// Sides index two-element arrays such as localSide_'s player lists, so a number from outside has
// to pass here before it is used as one.
bool IsSide(int side) {
    return side == 0 || side == 1;
}

// The letters that only a network session sends: a file never changes who plays or the key.
bool IsSessionLetter(char letter) {
    // Case matters: 'A' belongs to the session, while 'a' is an assault and may well come from a
    // file.
    return std::string_view("detuyjqkAzc").find(letter) != std::string_view::npos;
}

} // namespace

bool ModemMenu::ApplyHexState(std::istream& in, int x, int y, bool applySpotted) {
    TRACE_OP(4, "ModemMenu::ApplyHexState");
    Control& engine = Engine();
    // Taken before the read, because ReadHexState overwrites the flags. Only a hex that turns to
    // rubble now costs a redraw of the whole map; one that was rubble already leaves the drawing
    // to the caller.
    const bool rubbleBefore = engine.HexFlag(x, y, HexRubble);
    if (!engine.ReadHexState(in, x, y, applySpotted))
        return false;
    if (!rubbleBefore && engine.HexFlag(x, y, HexRubble))
        View()->RedrawAll();
    return true;
}

bool ModemMenu::BattleReads(const std::string& battle) {
    TRACE_OP(2, "ModemMenu::BattleReads");
    // The A/I settings live outside Control, so reading into a scratch battle can still change
    // them. They are put back whether or not the trial succeeds, which leaves the running battle
    // untouched by it.
    const bool isAI[2] = {qx::_isai[0], qx::_isai[1]};
    Control scratch;
    std::istringstream trial(battle);
    const bool read = scratch.Read(trial);
    qx::_isai[0] = isAI[0];
    qx::_isai[1] = isAI[1];
    return read;
}

// One message at a time: a reader that shows a box runs the event loop, and a text arriving then
// waits for it; the peer's phase message holds the queue while the map shows it.
// A member's text is judged when its turn comes; a reader that runs the event loop may dispatch
// others inside it, so the sender around each is restored after it.
void ModemMenu::DrainInbound() {
    // A text that arrives while a reader runs its event loop comes back here through OnReceive,
    // finds readerBusy_ set and stays in the queue. The outer loop takes it up once the reader is
    // done, so messages keep their order of arrival.
    while (!readerBusy_ && !advanceHeld_ && !joining_ && !inbound_.empty()) {
        // The item is copied and popped before it runs, because a nested call may add to or empty
        // the queue in the meantime and a reference to the front would not survive that.
        const Inbound item = inbound_.front();
        inbound_.pop_front();
        // An event carries neither text nor sender, so it skips the permission check. readerBusy_
        // is clear while it runs, so texts queued during it can be drained from inside it.
        if (item.event) {
            item.event();
            continue;
        }
        // Sender 0 stands for a text that came through OnReceive, which names no member: it is not
        // put to MayDispatch and does not count as progress. A refused text is dropped and the
        // loop goes on with the next one.
        if (item.from != 0 && !MayDispatch(item.from, item.text))
            continue;
        const uint32_t outer = dispatchSender_;
        dispatchSender_ = item.from;
        Dispatch(item.text);
        dispatchSender_ = outer;
        if (item.from != 0)
            NoteProgress();
    }
}

// Splits a message into its first letter, which picks the reader, and the rest, which the reader
// parses. Afterwards it either asks for the next replay message or reports the failure. The cases
// differ in the pause they leave and in whether a failed read matters.
void ModemMenu::Dispatch(const std::string& text) {
    TRACE_OP(2, "ModemMenu::Dispatch");
    if (text.empty())
        return;
    const char letter = text[0];
    const std::string rest = text.substr(1);
    // Actions the player should see, such as assaults, fire, moves, bombs and mines, are followed
    // by half the delay; a delay of 500 gives 250. The other messages pass 0 and run on at once.
    const int half = Delay(-1) / 2;
    // A session letter found in a file is skipped, not reported: the next message is asked for
    // straight away, otherwise the replay would stand still here.
    if (!IsNetworked() && IsSessionLetter(letter)) {
        ScheduleNext(0);
        return;
    }
    readerBusy_ = true;
    // The reader is called as an argument, so it has finished before this body runs. readerBusy_
    // therefore covers the whole read and is cleared only afterwards. A failed read asks for no
    // further message and goes to NackData with the letter.
    auto paced = [&](bool read, int delay) {
        readerBusy_ = false;
        if (read)
            ScheduleNext(delay);
        else
            NackData(letter);
    };
    switch (letter) {
    case 'a':
        paced(ReadAssault(rest), half);
        break;
    case 'f':
        paced(ReadFire(rest), half);
        break;
    case 'x':
        paced(ReadMove(rest), half);
        break;
    case 'E':
        // The reader's result is dropped here and in the other cases that pass true: a message of
        // this kind that does not read is passed over and the replay goes on. Where the result is
        // passed to paced, a failure stops the replay or warns the player.
        ReadBomb(rest);
        paced(true, half);
        break;
    case 'l':
        ReadMine(rest);
        paced(true, half);
        break;
    case 'F':
        paced(ReadRestored(rest), 0);
        break;
    case 'G':
        paced(ReadRemoved(rest), 0);
        break;
    case 'M':
        paced(ReadWithdraw(rest), 0);
        break;
    case 'b':
        paced(ReadHexRecord(rest), 0);
        break;
    case 'g':
        paced(ReadHexState(rest), 0);
        break;
    case 'h':
        paced(ReadHexStateMarked(rest), 0);
        break;
    case 'i':
        paced(ReadArrival(rest), 0);
        break;
    case 'o':
        paced(ReadHexCommand(rest), 0);
        break;
    case 'r':
        paced(ReadReinforce(rest), 0);
        break;
    case 'v':
        paced(ReadSideState(rest), 0);
        break;
    case 'w':
        paced(ReadRelease(rest), 0);
        break;
    case 'B':
        ReadAirMission(rest);
        paced(true, 0);
        break;
    case 'C':
        ReadRailDamage(rest);
        paced(true, 0);
        break;
    case 'D':
        ReadConditions(rest);
        paced(true, 0);
        break;
    case 'H':
        ReadOrder(rest);
        paced(true, 0);
        break;
    case 'I':
        ReadDeleteOrder(rest);
        paced(true, 0);
        break;
    case 'J':
        ReadUnitRecord(rest);
        paced(true, 0);
        break;
    case 'K':
        ReadAttachments(rest);
        paced(true, 0);
        break;
    case 'L':
        ReadSupplyVariation(rest);
        paced(true, 0);
        break;
    case 'N':
        ReadStrategy(rest);
        paced(true, 0);
        break;
    case 'O':
        ReadHexReport(rest);
        paced(true, 0);
        break;
    case 'P':
        ReadStep(rest);
        paced(true, 0);
        break;
    case 'm':
        ReadReport(rest);
        paced(true, 0);
        break;
    case 'n':
        ReadCommandReport(rest);
        paced(true, 0);
        break;
    case 'A':
        ReadTimer(rest);
        paced(true, 0);
        break;
    case 'c':
        // The flag is cleared before ReadChat runs, so chat does not hold back texts that arrive
        // meanwhile. The next message is asked for only when ReadChat returns true.
        readerBusy_ = false;
        if (ReadChat(rest))
            ScheduleNext(0);
        break;
    case 'd':
        ReadPlayer(rest);
        paced(true, 0);
        break;
    case 'e':
        ReadJoin(rest);
        paced(true, 0);
        break;
    case 'j':
        ReadReady(rest);
        paced(true, 0);
        break;
    case 'q':
        ReadPassControl(rest);
        paced(true, 0);
        break;
    case 't':
        ReadOrganizations(rest);
        paced(true, 0);
        break;
    case 'u':
        ReadSwitchSide(rest);
        paced(true, 0);
        break;
    case 'y':
        ReadCommander(rest);
        paced(true, 0);
        break;
    case 'z':
        ReadTimerTick(rest);
        paced(true, 0);
        break;
    case 'k':
        readerBusy_ = false;
        // The key itself never reaches a log.
        LOG_AT(LOG_ENGINE, false, INFO, ID_TEXT, "ModemMenu::Dispatch", "key received (%zu chars)",
               rest.size());
        // The key is stored before SignalKey, so that whatever reacts to the signal finds it in
        // place. ScheduleNext has no effect on this path, since the letter gets this far only in
        // network play.
        key_ = rest;
        ScheduleNext(0);
        SignalKey();
        break;
    case 'p': {
        readerBusy_ = false;
        // With no message on the map there is nothing to wait for, so the hold is 0. Otherwise the
        // phase stays up for the set delay. No next message is asked for here: advanceHeld_ stops
        // the queue until ReleaseAdvanceHold clears it and sets things going again.
        const int hold = View()->Message().IsBlank() ? 0 : qx::_delay;
        advanceHeld_ = true;
        SetTimer(AdvanceHoldTimer, hold);
        break;
    }
    case 's': {
        // Startup runs only on a battle that was read. If either step fails, the whole message
        // counts as failed. readerBusy_ stays set through both, so no later message is applied to
        // a battle that is only half set up.
        const bool read = ReadAll(rest) && Startup();
        paced(read, 0);
        // Unattended, the A/I plays this machine's side: a battle that arrives on its move starts it.
        if (read && testMode && IsNetworked() && IsLocalControl())
            StartLocalAI();
        break;
    }
    default:
        // The session's own letters arrive with the session; any other letter is ignored.
        paced(true, 0);
        break;
    }
}

bool ModemMenu::FollowsAction(int x, int y) {
    // The map follows an action when scrolling is on, the hex may be seen, and either the other
    // side is moving or this machine has control. While one's own side is moved by someone else,
    // the view stays where the player left it.
    return scrollToEnemy_ && IsActionVisible(x, y) && (Engine().side != localSide_ || IsLocalControl());
}

bool ModemMenu::IsActionVisible(int x, int y) {
    const Control& engine = Engine();
    // What counts is the fog of the side that is moving; under it, the hex must be spotted by its
    // opponent. Without fog the answer is true even for a hex off the map, so callers check OnMap
    // first. Under fog the map test comes before the lookup, which would otherwise index outside
    // the array.
    if (!engine.IsAIFogOfWar(engine.side))
        return true;
    return engine.OnMap(x, y) && engine.spotted[OtherSide(engine.side)](x, y) != 0;
}

// In network play the message is dropped, but the battles now differ: the player hears so and is
// pointed at the command that mends it. The name comes from the session and is logged as a value.
void ModemMenu::NackData(char letter) {
    TRACE_OP(1, "ModemMenu::NackData");
    if (IsNetworked()) {
        // DrainInbound restores dispatchSender_ only after Dispatch returns, so it still names the
        // member whose message failed. A member 7 without a name is logged as "player 7", and
        // sender 0 as "unknown".
        const uint32_t sender = dispatchSender_;
        std::string name = session_ && sender != 0 ? session_->NameOf(sender) : std::string();
        if (name.empty())
            name = sender != 0 ? "player " + std::to_string(sender) : std::string("unknown");
        LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, "ModemMenu::NackData",
               "message '%c' from %s could not be applied", letter, name.c_str());
        ShowMessage("A message could not be applied: Resync with Remote puts the battles right");
        return;
    }
    // Outside network play one refused message ends the replay: the messages after it build on a
    // change that was not made.
    replay_.close();
    SetTimer(ReplayTimer, 0);
    qx::_in_replay = false;
    LOG_AT(LOG_ERROR, true, ERROR, ID_TEXT, "ModemMenu::NackData", "%s:%s", "Replay Error",
           "Error reading from replay file");
}

void ModemMenu::OnReceive(const std::string& text) {
    TRACE_OP(2, "ModemMenu::OnReceive");
    // Even when nothing is running the text goes through the queue, so it cannot overtake earlier
    // ones. DrainInbound then handles it at once, or leaves it for whoever is busy.
    inbound_.push_back({0, text, {}});
    DrainInbound();
}

void ModemMenu::QueueEvent(std::function<void()> event) {
    TRACE_OP(2, "ModemMenu::QueueEvent");
    // Events share the queue with the texts, so an event runs after everything received before it
    // and never in the middle of a reader.
    inbound_.push_back({0, {}, std::move(event)});
    DrainInbound();
}

bool ModemMenu::ReadAirMission(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadAirMission");
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    int position = 0;
    if (!(in >> x >> y >> position))
        return false;
    Control& engine = Engine();
    ListNode<Counter>* node = NodeAt(engine.airUnits, position);
    if (!node)
        return false;
    Counter record;
    if (!record.Read(in, engine.ob, engine.formatVersion) || record.unit != node->value.unit)
        return false;
    // The unit is replaced only after its position and identity have been checked, and before any
    // effect plays. The change therefore stands even when the hex given lies off the map.
    node->value = record;
    // The hex selects the effect: -1 in either coordinate plays InterceptSound(true), a hex on the
    // map plays the mission there, and any other pair plays InterceptSound(false).
    if (x == -1 || y == -1) {
        InterceptSound(true);
    } else if (engine.OnMap(x, y)) {
        AirSound(record);
        MoveToHex(x, y, false);
        // A record without a unit gets type -1, so the null pointer is never followed. Type 19 and
        // a strength of 0 show no bombs.
        const int type = record.unit ? record.unit->type : -1;
        if (type != 19 && record.strength != 0)
            BombEffects(x, y, type == 18);
    } else {
        InterceptSound(false);
    }
    return true;
}

bool ModemMenu::ReadAll(const std::string& text) {
    TRACE_OP(1, "ModemMenu::ReadAll");
    std::istringstream in(text);
    int side = -1;
    if (!(in >> side) || !IsSide(side))
        return false;
    // Drops the one character after the side number, so that tellg points at the battle itself. In
    // "1 ..." the side is 1 and the battle starts at offset 2. A text that ends right after the
    // number fails here.
    in.get();
    if (!in)
        return false;
    // A battle that does not read must leave the one on the screen as it was.
    const std::string battle = text.substr(static_cast<size_t>(in.tellg()));
    if (!BattleReads(battle))
        return false;
    Control& engine = Engine();
    std::istringstream whole(battle);
    if (!engine.Read(whole))
        return false;
    // The sides follow the host's full state; a resync from another member changes no one's side.
    const bool fromMember = IsNetworked() && dispatchSender_ != 0;
    // A text without a member as its sender, such as one from a file, counts as the host's. The
    // side in front of the battle then decides: the same one when withHostSide_ is set, otherwise
    // the opposite, so a 0 makes this machine side 1.
    const bool fromHost = !fromMember || (session_ && dispatchSender_ == session_->HostId());
    const int newSide = !fromHost ? localSide_ : withHostSide_ ? side : OtherSide(side);
    // Compared while localSide_ still holds the old side: the player lists are swapped only when
    // the side really changes, since swapping them on every resync would exchange the two sides'
    // players.
    if (newSide != localSide_)
        SwapPlayerLists();
    localSide_ = newSide;
    // Kept now because the calls below overwrite it. When this machine plays the other side, the
    // setting found on its own side moves to the opponent and its own is switched off.
    const bool fog = engine.IsAIFogOfWar(localSide_);
    // In a replay the file supplies the moves of both sides, so neither may be left to the A/I.
    if (IsReplaying()) {
        engine.UnsetAI(0);
        engine.UnsetAI(1);
    }
    if (!withHostSide_) {
        engine.SetFogOfWar(localSide_, false);
        engine.SetFogOfWar(OtherSide(localSide_), fog);
    }
    if (IsNetworked())
        TestModeAI();
    // Whoever sent it, every machine hears the players and their organisations from the host again.
    if (fromMember && playMode_ == NetworkHost)
        for (int listSide = 0; listSide < 2; ++listSide)
            for (const ListNode<MultiPlayer>* node = players_[listSide].head; node; node = node->next) {
                SendPlayer(node->value, listSide, std::nullopt);
                SendOrganizations(node->value, listSide, std::nullopt);
            }
    return true;
}

bool ModemMenu::ReadArrival(const std::string& text) {
    std::istringstream in(text);
    int position = 0;
    if (!(in >> position) || position < 1)
        return false;
    Control& engine = Engine();
    // A position past the end applies no group, but the message still counts as read and the event
    // is still posted. Only a missing position or one below 1 is refused.
    if (ListNode<Scheduled>* node = NodeAt(engine.scheduled, position))
        engine.ApplyScheduledGroup(node);
    GameEvents::Instance().Post(GameEvents::Reinforced, &engine);
    SetModified(true);
    return true;
}

bool ModemMenu::ReadAssault(const std::string& text) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    in >> x >> y;
    Control& engine = Engine();
    if (!in || !engine.OnMap(x, y))
        return false;
    // The flag may be absent; it then counts as 0 and the assault is still shown.
    int flag = 0;
    if (!(in >> flag))
        flag = 0;
    // Asked before the hex is marked as spotted below. Under fog, an assault on a hex not yet
    // spotted is therefore not scrolled to, while later actions there can be.
    if (FollowsAction(x, y))
        SelectHex(x, y, false);
    AssaultEffects(x, y, flag != 0);
    engine.spotted[OtherSide(engine.side)](x, y) = 1;
    SetModified(true);
    return true;
}

void ModemMenu::ReadAttachments(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadAttachments");
    std::istringstream in(text);
    int side = -1;
    int count = 0;
    if (!(in >> side >> count) || !IsSide(side) || count < 0)
        return;
    Control& engine = Engine();
    // The message carries the full set for one side. It is collected apart from the engine's list,
    // so that the old set can be undone before any new record is applied.
    List<OrgReassign> read;
    for (int i = 0; i < count; ++i) {
        OrgReassign record;
        if (!record.Read(in, engine.ob))
            break;
        ListAppend(read, record);
    }
    for (ListNode<OrgReassign>* node = engine.reassignments.head; node;) {
        // The next node is fetched first, because the current one may be removed from the list.
        // Records of the other side, and those without an item, stay as they are.
        ListNode<OrgReassign>* next = node->next;
        if (node->value.item && SideOfNation(node->value.item->nation) == side) {
            node->value.Undo();
            ListRemove(engine.reassignments, node);
        }
        node = next;
    }
    for (ListNode<OrgReassign>* node = read.head; node; node = node->next) {
        node->value.Apply();
        ListAppend(engine.reassignments, node->value);
    }
    ListFreeAll(read);
    View()->RedrawAll();
    SetModified(true);
}

bool ModemMenu::ReadBomb(const std::string& text) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    in >> x >> y;
    if (!in || !Engine().OnMap(x, y))
        return false;
    MoveToHex(x, y, false);
    BombEffects(x, y, false);
    return true;
}

void ModemMenu::ReadCommandReport(const std::string& text) {
    // The first character is the side as a digit, the second a separator, and the report starts at
    // the third. "0 text" is shown only on the machine whose localSide_ is 0.
    if (text.size() < 2 || text[0] - '0' != localSide_)
        return;
    CommandReport(text.substr(2).c_str(), localSide_);
}

void ModemMenu::ReadConditions(const std::string& text) {
    std::istringstream in(text);
    int condition = -1;
    int visibility = -1;
    int trend = 0;
    if (!(in >> condition >> visibility >> trend))
        return;
    if (condition < 0 || condition >= Units::WeatherConditions || visibility < 0 ||
        visibility > Units::MaxVisibility || trend < -1 || trend > 1)
        return;
    Control& engine = Engine();
    int storm = 0;
    // The storm value is optional: if it is missing or is neither 0 nor 1, the storm flag keeps
    // its state while the other three values still take effect. Those three are checked first, and
    // one out of range drops the whole message.
    const bool stormRead = static_cast<bool>(in >> storm) && (storm == 0 || storm == 1);
    engine.condition = condition;
    engine.visibility = visibility;
    engine.visibilityTrend = trend;
    if (stormRead) {
        if (storm)
            engine.groundFlags |= GroundStorm;
        else
            engine.groundFlags &= ~GroundStorm;
    }
}

void ModemMenu::ReadDeleteOrder(const std::string& text) {
    std::istringstream in(text);
    int id = -1;
    if (!(in >> id))
        return;
    Control& engine = Engine();
    if (const Item* organisation = engine.ob.FindItem(id))
        engine.DeleteOrder(organisation);
}

bool ModemMenu::ReadFire(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadFire");
    std::istringstream in(text);
    Control& engine = Engine();
    Counter firer;
    if (!firer.Read(in, engine.ob, engine.formatVersion))
        return false;
    int fx = -1;
    int fy = -1;
    int kind = 1;
    int tx = -1;
    int ty = -1;
    if (!(in >> fx >> fy >> kind >> tx >> ty) || !engine.OnMap(fx, fy) || !engine.OnMap(tx, ty))
        return false;
    int flag = 0;
    if (!(in >> flag))
        flag = 0;
    // The flash is set and drawn before the effects play, so that it is on the map while they run.
    engine.SetFlashAt(firer.display, fx, fy, DirectionSet(kind), tx, ty);
    View()->RedrawFlash();
    if (FollowsAction(tx, ty))
        SelectHex(tx, ty, false);
    if (flag == 0 || specialWeapon != 0)
        FireEffects(firer, fx, fy, tx, ty);
    else
        AnimateFire(firer, fx, fy, tx, ty);
    // Both ends are cleared before the redraw; otherwise the area between the hexes would be
    // painted with the flash still in it.
    engine.flash.from = HexPair{-1, -1};
    engine.flash.to = HexPair{-1, -1};
    View()->RedrawBetween(fx, fy, tx, ty);
    SetModified(true);
    return true;
}

bool ModemMenu::ReadHexCommand(const std::string& text) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    in >> x >> y;
    // The coordinates are read first and the same stream is handed on, so ApplyHexState continues
    // right behind them.
    if (!in || !Engine().OnMap(x, y) || !ApplyHexState(in, x, y, false))
        return false;
    Engine().UpdateHex(x, y);
    if (FollowsAction(x, y))
        SelectHex(x, y, false);
    else if (IsActionVisible(x, y))
        View()->RedrawHex(x, y);
    SetModified(true);
    return true;
}

bool ModemMenu::ReadHexRecord(const std::string& text) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    int value = 0;
    in >> x >> y >> value;
    Control& engine = Engine();
    if (!in || !engine.OnMap(x, y))
        return false;
    engine.objectives(x, y).points = value;
    // An objective whose nation belongs to no side gives -1 and must not be asked about fog. The
    // value is stored in any case; SyncHexInfo runs only when the owning side plays without fog.
    const int side = SideOfNation(engine.objectives(x, y).nation);
    if (side != -1 && !engine.IsAIFogOfWar(side))
        SyncHexInfo();
    SetModified(true);
    return true;
}

void ModemMenu::ReadHexReport(const std::string& text) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    if (!(in >> x >> y) || !Engine().OnMap(x, y))
        return;
    in.get();
    std::string report;
    // Reading up to a null character instead of a line end takes in all lines. The newline test
    // below can then tell a short note, shown at its hex, from a report for the dialog.
    std::getline(in, report, '\0');
    if (report.find('\n') == std::string::npos) {
        View()->SetMessage(CharString(report.c_str()), x, y);
        return;
    }
    ReadReportText(report);
}

bool ModemMenu::ReadHexState(const std::string& text) {
    return ReadHexStateAs(text, false);
}

// The shared reader behind 'g' and 'h', which differ only in whether the spotted marks in the
// state are applied too.
bool ModemMenu::ReadHexStateAs(const std::string& text, bool applySpotted) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    in >> x >> y;
    if (!in || !Engine().OnMap(x, y) || !ApplyHexState(in, x, y, applySpotted))
        return false;
    RefreshHex(x, y);
    SetModified(true);
    return true;
}

bool ModemMenu::ReadHexStateMarked(const std::string& text) {
    return ReadHexStateAs(text, true);
}

bool ModemMenu::ReadMine(const std::string& text) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    in >> x >> y;
    if (!in || !Engine().OnMap(x, y))
        return false;
    if (FollowsAction(x, y))
        MoveToHex(x, y, false);
    MineAttack(x, y, DirectionSet::None);
    return true;
}

// Both hexes are checked before either state is applied, and a second state that does not read puts
// the first back: a bad message must not leave the units of the first hex gone.
bool ModemMenu::ReadMove(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadMove");
    Control& engine = Engine();
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos)
        return false;
    // The first line holds the hex the move leaves, the second the one it enters. Each starts with
    // its coordinates, followed by the full state of that hex.
    std::istringstream from(text.substr(0, lineEnd));
    std::istringstream to(text.substr(lineEnd + 1));
    int fx = -1;
    int fy = -1;
    int tx = -1;
    int ty = -1;
    from >> fx >> fy;
    to >> tx >> ty;
    if (!from || !to || !engine.OnMap(fx, fy) || !engine.OnMap(tx, ty))
        return false;
    std::ostringstream saved;
    engine.WriteHexState(saved, fx, fy);
    if (!ApplyHexState(from, fx, fy, false))
        return false;
    if (!ApplyHexState(to, tx, ty, false)) {
        // The saved state is put back with its spotted marks, since it is this battle's own and
        // has to return complete.
        std::istringstream back(saved.str());
        engine.ReadHexState(back, fx, fy, true);
        return false;
    }
    engine.UpdateHex(tx, ty);
    // The hex entered is preferred. If it may not be followed but the one left may, as when a unit
    // slips into the fog, the view goes to the hex left. If neither is followed, only those that
    // are visible are redrawn.
    if (FollowsAction(tx, ty)) {
        if (IsActionVisible(fx, fy))
            View()->RedrawHex(fx, fy);
        SelectHex(tx, ty, false);
    } else if (FollowsAction(fx, fy)) {
        SelectHex(fx, fy, false);
    } else {
        if (IsActionVisible(fx, fy))
            View()->RedrawHex(fx, fy);
        if (IsActionVisible(tx, ty))
            View()->RedrawHex(tx, ty);
    }
    // A hex worth points is redrawn while objectives are shown, even if none of the branches above
    // drew it.
    if (engine.objectives(tx, ty).points > 0 && View()->ShowsObjectives())
        View()->RedrawHex(tx, ty);
    SetModified(true);
    return true;
}

void ModemMenu::ReadOrder(const std::string& text) {
    std::istringstream in(text);
    int id = -1;
    int x = -1;
    int y = -1;
    int flag = 0;
    if (!(in >> id >> x >> y >> flag))
        return;
    Control& engine = Engine();
    if (!engine.OnMap(x, y))
        return;
    if (Item* organisation = engine.ob.FindItem(id))
        engine.AddOrder(organisation, x, y, flag != 0);
}

void ModemMenu::ReadRailDamage(const std::string& text) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    if (!(in >> x >> y) || !Engine().OnMap(x, y))
        return;
    Engine().SetHexFlag(x, y, HexRailCut);
    View()->RedrawAll();
}

bool ModemMenu::ReadReinforce(const std::string& text) {
    std::istringstream in(text);
    int position = 0;
    if (!(in >> position))
        return false;
    List<Reinforce>& groups = Engine().ReinforcementList(-1);
    ListNode<Reinforce>* node = NodeAt(groups, position);
    if (!node)
        return false;
    // Played first, because the sound needs the group, which is gone once the node is removed.
    ReinforcementSound(node->value);
    ListRemove(groups, node);
    SetModified(true);
    return true;
}

bool ModemMenu::ReadRelease(const std::string& text) {
    if (!RemoveAtPosition(Engine().releases, text))
        return false;
    SetModified(true);
    return true;
}

// A unit is eliminated once: a record that names one already eliminated or still on the map is refused.
bool ModemMenu::ReadRemoved(const std::string& text) {
    std::istringstream in(text);
    Control& engine = Engine();
    Counter record;
    if (!record.Read(in, engine.ob, engine.formatVersion) || !record.unit)
        return false;
    for (const ListNode<Counter>* node = engine.eliminated.head; node; node = node->next)
        if (node->value.unit == record.unit)
            return false;
    int x = 0;
    int y = 0;
    if (engine.FindUnitById(record.unit, x, y))
        return false;
    ListAppend(engine.eliminated, record);
    return true;
}

void ModemMenu::ReadReport(const std::string& text) {
    if (text.find('\n') != std::string::npos) {
        ReadReportText(text);
        return;
    }
    // A single line belongs to no hex and is shown at the middle of the map; at a width of 40 that
    // is column 20.
    View()->SetMessage(CharString(text.c_str()), Engine().width / 2, Engine().height / 2);
}

// A report of several lines: a dialog outside network play while reports are wanted; Cancel stops
// them and the waits for the rest of a replay.
void ModemMenu::ReadReportText(const std::string& report) {
    if (IsNetworked() || !showReports_ || isMinimized())
        return;
    // The box runs the event loop. When Dispatch calls this, readerBusy_ is still set, so the
    // replay does not move on and arriving texts wait until the player answers.
    if (MessageBoxX(report.c_str(), "Report", MB_OKCANCEL) == IDCANCEL) {
        showReports_ = false;
        SetDelay(0);
    }
}

bool ModemMenu::ReadRestored(const std::string& text) {
    if (!RemoveAtPosition(Engine().eliminated, text))
        return false;
    SetModified(true);
    return true;
}

bool ModemMenu::ReadSideState(const std::string& text) {
    std::istringstream in(text);
    if (!Engine().ReadSideState(in))
        return false;
    SetModified(true);
    return true;
}

void ModemMenu::ReadStep(const std::string& text) {
    std::istringstream in(text);
    int x = -1;
    int y = -1;
    int position = 0;
    // A step only makes a sound, and only where the view follows the action: a hidden move must
    // not be heard either.
    if (!(in >> x >> y >> position) || !Engine().OnMap(x, y) || !FollowsAction(x, y))
        return;
    if (const ListNode<Counter>* node = NodeAt(Engine().stacks(x, y), position))
        MovementSound(x, y, node->value);
}

void ModemMenu::ReadStrategy(const std::string& text) {
    std::istringstream in(text);
    Control& engine = Engine();
    int strategy = 0;
    int operation = 0;
    if (!(in >> strategy >> operation))
        return;
    ListNode<Strategy>* node = NodeAt(engine.strategies, strategy);
    if (!node)
        return;
    // The operation may be missing, unlike the strategy. "2 0" applies the second strategy with no
    // operation, since NodeAt refuses 0.
    ListNode<Operation>* chosen = NodeAt(node->value.operations, operation);
    engine.ApplyStrategy(&node->value, chosen ? &chosen->value : nullptr);
    engine.RenumberPreOrders(strategy, operation);
    engine.SetPreOrders(engine.side);
    SetModified(true);
}

bool ModemMenu::ReadSupplyVariation(const std::string& text) {
    std::istringstream in(text);
    int position = 0;
    if (!(in >> position))
        return false;
    ListNode<SupplyVariation>* node = NodeAt(Engine().supplyVariations, position);
    if (!node)
        return false;
    Engine().ApplySupplyVariation(node);
    UpdateSelected();
    SetModified(true);
    return true;
}

// The record is read into a copy: one that names another unit is refused.
bool ModemMenu::ReadUnitRecord(const std::string& text) {
    std::istringstream in(text);
    int position = 0;
    if (!(in >> position))
        return false;
    Control& engine = Engine();
    ListNode<Counter>* node = NodeAt(engine.airUnits, position);
    if (!node)
        return false;
    Counter record;
    // Dispatch ignores the result, so a record for the wrong unit simply leaves the air unit as it
    // was.
    if (!record.Read(in, engine.ob, engine.formatVersion) || record.unit != node->value.unit)
        return false;
    node->value = record;
    return true;
}

bool ModemMenu::ReadWithdraw(const std::string& text) {
    Control& engine = Engine();
    if (!RemoveAtPosition(engine.withdrawals, text))
        return false;
    // Posted after the removal, so that listeners find the withdrawal already off the list.
    GameEvents::Instance().Post(GameEvents::Withdrawn, &engine);
    SetModified(true);
    return true;
}

void ModemMenu::ReleaseAdvanceHold() {
    TRACE_OP(2, "ModemMenu::ReleaseAdvanceHold");
    // The phase is advanced while advanceHeld_ is still set, so texts that arrive meanwhile stay
    // queued and do not act on the old phase. After that ScheduleNext restarts a replay, and
    // DrainInbound takes up what a network peer has sent.
    AdvanceNext(false);
    advanceHeld_ = false;
    ScheduleNext(0);
    DrainInbound();
}

void ModemMenu::ScheduleNext(int milliseconds) {
    TRACE_OP(2, "ModemMenu::ScheduleNext");
    // Pacing is for replays alone; in network play the messages come in by themselves and
    // DrainInbound works them off.
    if (IsNetworked() || !IsReplaying())
        return;
    // The wait cursor is made at the first real pause and then kept, so later pauses do not create
    // another. A pause of 0 does not make one.
    if (milliseconds != 0 && !replayCursor_)
        replayCursor_ = std::make_unique<WaitCursor>();
    SetTimer(ReplayTimer, milliseconds);
}
