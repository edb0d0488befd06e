// The players of a network game: the two sides' lists, whose first player commands the side, the
// organisations each player is given, and the messages that keep them alike on every machine. A text
// from a peer is checked whole (sides 0 or 1, ids that name a member, names of at most 79 characters,
// counts within the order of battle) before it changes anything.
#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Draw.h"
#include "KeyDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ModemMenu.h"
#include "MultiDialog.h"

#include <sstream>

namespace {

constexpr size_t MaxName = 79;
constexpr const char* MultiCaption = "Multi-Player Message";

bool ReadSide(std::istream& in, int& side) {
    return static_cast<bool>(in >> side) && (side == 0 || side == 1);
}

// A member's id: 1 and up; 0 would mean everybody.
bool ReadId(std::istream& in, uint32_t& id) {
    long long value = 0;
    if (!(in >> value) || value < 1 || value > static_cast<long long>(UINT32_MAX))
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

// One blank after the last number, then the name to the end of the line.
bool ReadName(std::istream& in, std::string& name) {
    if (in.get() != ' ')
        return false;
    std::getline(in, name);
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    return name.size() <= MaxName;
}

void ShowBox(const std::string& text) {
    MessageBoxX(text.c_str(), MultiCaption, MB_OK);
}

// The player of 'd' and 'u': a side, an id and the name to the end of the line.
bool ReadSideIdName(const std::string& text, int& side, uint32_t& id, std::string& name) {
    std::istringstream in(text);
    return ReadSide(in, side) && ReadId(in, id) && ReadName(in, name);
}

} // namespace

void ModemMenu::AddPlayer(const CharString& name, int side, uint32_t id) {
    TRACE_OP(1, "ModemMenu::AddPlayer");
    if (side != 0 && side != 1)
        return;
    if (!SideHasRoom(side, id)) {
        LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, "ModemMenu::AddPlayer",
               "player %u not added: %s has %d players", static_cast<unsigned>(id), SideName(side),
               MaxPlayersPerSide);
        const std::string text = std::string("Player '") + name.c_str() + "' cannot join: " + SideName(side) +
                                 " already has 16 players";
        ErrorMessage(text.c_str());
        return;
    }
    RemovePlayer(id);
    if (HoldsSide(side))
        ReleaseSide(side, id);
    MultiPlayer player;
    player.id = id;
    player.name = name;
    List<MultiPlayer>& list = players_[side];
    if (!list.head)
        AssignAllOrganizations(player, side);
    ListAppend(list, player);
    multiDialog_->AddPlayerItem(player, side);
    const int count = ListCount(list);
    if (playMode_ == NetworkHost) {
        SendPlayer(player, side, std::nullopt);
    } else if (!withHostSide_ && IsOwnId(id) && count == 1) {
        ShowBox("You are the Commander for your side");
        multiDialog_->SetCommander(true);
        KeyDialog dialog(-1, this);
        SendKey(dialog.DoModal() == IDOK ? dialog.key : std::string());
    }
    if (side != localSide_ && count > 1)
        scrollToEnemy_ = false;
}

// A player who joined a side the host played while it was moving takes it when a phase of the other side
// begins: every machine then has the phase advance before the player's 'd', and the side's next phase
// is the player's everywhere.
void ModemMenu::AdmitHeldJoins() {
    TRACE_OP(2, "ModemMenu::AdmitHeldJoins");
    if (heldJoins_.empty() || playMode_ != NetworkHost)
        return;
    std::vector<HeldJoin> joins;
    joins.swap(heldJoins_);
    for (const HeldJoin& join : joins)
        if (join.side == Engine().side)
            heldJoins_.push_back(join);
        else if (session_ && !session_->NameOf(join.id).empty())
            AddPlayer(join.name.c_str(), join.side, join.id);
}

void ModemMenu::AssignAllOrganizations(MultiPlayer& player, int side) {
    TRACE_OP(2, "ModemMenu::AssignAllOrganizations");
    player.organisations.clear();
    for (const ListNode<Item*>* node = Engine().ob.items.head; node; node = node->next)
        if (SideOfNation(node->value->nation) == side)
            player.organisations.push_back(node->value->id);
}

void ModemMenu::AssignOrganization() {
    TRACE_OP(1, "ModemMenu::AssignOrganization");
    const int side = multiDialog_->SelectedSide();
    const Item* organisation = Engine().ob.FindItem(multiDialog_->SelectedOrganisation());
    if (side < 0 || !organisation) {
        ErrorMessage("No selections have been made for assignment");
        return;
    }
    if (side != localSide_) {
        ErrorMessage("Cannot make assignments for other side");
        return;
    }
    if (SideOfNation(organisation->nation) != side) {
        ErrorMessage("Cannot make assignments across sides");
        return;
    }
    const int position = multiDialog_->SelectedPosition();
    ListNode<MultiPlayer>* node = position >= 0 ? ListNodeAt(players_[side], position + 1) : nullptr;
    if (!node)
        return;
    DeassignOrganization();
    node->value.organisations.push_back(organisation->id);
    multiDialog_->SetPlayerImages(node->value, position + 1, side);
    if (CommandedHighlightShown())
        HighlightAssigned();
    SendOrganizations(node->value, side, std::nullopt);
}

void ModemMenu::ChangeCommander(int position, int side) {
    TRACE_OP(1, "ModemMenu::ChangeCommander");
    // The commander itself, or nobody at the position: nothing to change.
    if ((side != 0 && side != 1) || position < 2)
        return;
    List<MultiPlayer>& list = players_[side];
    ListNode<MultiPlayer>* node = ListNodeAt(list, position);
    if (!node || !list.head)
        return;
    const MultiPlayer former = list.head->value;
    const MultiPlayer promoted = node->value;
    ListRemove(list, node);
    ListPrepend(list, promoted);
    multiDialog_->RefreshPlayerLists();
    multiDialog_->RefreshTrees();
    if (playMode_ == NetworkHost)
        return;
    if (IsOwnId(former.id)) {
        ShowBox("You have been demoted from Commander of your side");
        multiDialog_->SetCommander(false);
    }
    if (IsOwnId(promoted.id)) {
        ShowBox("You have been promoted to Commander of your side");
        multiDialog_->SetCommander(true);
    }
}

void ModemMenu::CollectAssignments(List<Item*>& mine, List<Item*>& others) const {
    TRACE_OP(2, "ModemMenu::CollectAssignments");
    if (!sessionPlayer_ || (localSide_ != 0 && localSide_ != 1))
        return;
    const OB& ob = Engine().ob;
    for (const ListNode<MultiPlayer>* node = players_[localSide_].head; node; node = node->next)
        for (const int id : node->value.organisations)
            if (Item* organisation = ob.FindItem(id))
                ListAppend(node->value.id == *sessionPlayer_ ? mine : others, organisation);
}

bool ModemMenu::CommandedHighlightShown() {
    return View()->Highlight() == ForcesDraw::HighlightCommanded;
}

void ModemMenu::DeassignOrganization() {
    TRACE_OP(1, "ModemMenu::DeassignOrganization");
    const Item* organisation = Engine().ob.FindItem(multiDialog_->SelectedOrganisation());
    if (!organisation || SideOfNation(organisation->nation) != localSide_)
        return;
    const int side = localSide_;
    int position = 1;
    for (ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next, ++position) {
        std::vector<int>& held = node->value.organisations;
        const auto found = std::find(held.begin(), held.end(), organisation->id);
        if (found == held.end())
            continue;
        held.erase(found);
        multiDialog_->UnmarkAssignments({organisation->id}, side);
        multiDialog_->SetPlayerImages(node->value, position, side);
        if (CommandedHighlightShown())
            HighlightAssigned();
        SendOrganizations(node->value, side, std::nullopt);
        return;
    }
}

// A side whose last player left is played by the host's A/I, so that the battle goes on; a player who
// joins takes it back. The members see the host's texts for a side without players as the side's own.
void ModemMenu::HoldSide(int side) {
    TRACE_OP(1, "ModemMenu::HoldSide");
    if (playMode_ != NetworkHost || side == localSide_ || players_[side].head || heldSides_[side] ||
        battleEnded_)
        return;
    heldSides_[side] = true;
    Control& engine = Engine();
    if (!engine.IsAIControlled(side))
        engine.SetAI(side, engine.IsAIFogOfWar(side));
    qx::_isai[side] = true;
    LOG_AT(LOG_ENGINE, false, INFO, ID_TEXT, "ModemMenu::HoldSide",
           "no player is left on side %d: the host's A/I plays it until a player joins", side);
    ShowBox(std::string("No player is left on the ") + SideName(side) +
            " side: the computer plays it until a player joins");
    UpdateStatus();
    if (engine.side == side && !engine.title.IsBlank() && !WaitingForCaller())
        StartLocalAI();
}

bool ModemMenu::HoldsSide(int side) const {
    return playMode_ == NetworkHost && (side == 0 || side == 1) && heldSides_[side];
}

// The side this machine now plays sees its whole battle; the other keeps the fog of war the first had.
void ModemMenu::LiftFogOfWar(int side) {
    TRACE_OP(2, "ModemMenu::LiftFogOfWar");
    Control& engine = Engine();
    const bool fog = engine.IsAIFogOfWar(side);
    engine.SetFogOfWar(side, false);
    engine.SetFogOfWar(OtherSide(side), fog);
}

void ModemMenu::MarkPlayerDone(uint32_t id, int side) {
    TRACE_OP(2, "ModemMenu::MarkPlayerDone");
    if (side != 0 && side != 1)
        return;
    for (ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next)
        if (node->value.id == id) {
            node->value.flags |= MultiPlayer::DoneFlag;
            break;
        }
    multiDialog_->RefreshPlayerLists();
}

void ModemMenu::MatchHostSide() {
    TRACE_OP(2, "ModemMenu::MatchHostSide");
    const int hostSide = session_ ? SideOfPlayer(session_->HostId()) : -1;
    if (hostSide >= 0)
        withHostSide_ = hostSide == localSide_;
}

void ModemMenu::ModemReady() {
    TRACE_OP(1, "ModemMenu::ModemReady");
    if (!sessionPlayer_)
        return;
    MarkPlayerDone(*sessionPlayer_, localSide_);
    SendReady();
}

// The organisation chosen in the dialog shows in the information panel.
void ModemMenu::MultiSelected() {
    TRACE_OP(2, "ModemMenu::MultiSelected");
    DisplayUnit(Engine().ob.FindItem(multiDialog_->SelectedOrganisation()));
}

void ModemMenu::OnMultiPlayerDialog() {
    TRACE_OP(1, "ModemMenu::OnMultiPlayerDialog");
    if (!HasSession()) {
        ErrorMessage("Multi-Player dialog only available under network play");
        return;
    }
    multiDialog_->Open();
}

void ModemMenu::PlayerJoined(const std::string& name, uint32_t id) {
    TRACE_OP(1, "ModemMenu::PlayerJoined");
    ErrorMessage(("Player '" + name + "' has joined the game").c_str());
    if (playMode_ == NetworkHost)
        ResyncPlayer(id);
    // The newcomer has its battle: what the others sent since it came follows it.
    if (session_)
        session_->Admit(id);
}

// A player who leaves hands their organisations to the commander of their side, so that no unit is
// left without a player; the host confirms the commander's list to everybody.
void ModemMenu::PlayerLeft(const std::string& name, uint32_t id) {
    TRACE_OP(1, "ModemMenu::PlayerLeft");
    // At the battle's end everybody goes: that is no news, and nobody takes anything over. Nor does a
    // machine out of the session: the battle goes on elsewhere, and nothing is its own to play.
    if (battleEnded_ || (session_ && (session_->Ended() || session_->IsOut()))) {
        RemovePlayer(id);
        return;
    }
    const bool wasCommander = IsSideCommander(localSide_);
    const int leftSide = SideOfPlayer(id);
    // The host's leave is followed by the session's migration and the new host's full state.
    const bool hostLeft = session_ && id == knownHost_;
    std::vector<int> held[2];
    for (int side = 0; side < 2; ++side)
        for (const ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next)
            if (node->value.id == id) {
                held[side] = node->value.organisations;
                break;
            }
    RemovePlayer(id);
    for (int side = 0; side < 2; ++side) {
        if (held[side].empty() || !players_[side].head)
            continue;
        MultiPlayer& commander = players_[side].head->value;
        for (const int organisation : held[side])
            if (!commander.Holds(organisation))
                commander.organisations.push_back(organisation);
        multiDialog_->SetPlayerImages(commander, 1, side);
        if (side == localSide_ && CommandedHighlightShown())
            HighlightAssigned();
        if (playMode_ == NetworkHost)
            SendOrganizations(commander, side, std::nullopt);
    }
    ShowBox("Player '" + name + "' has left the game");
    std::erase_if(heldJoins_, [id](const HeldJoin& join) { return join.id == id; });
    if (leftSide >= 0 && !players_[leftSide].head)
        HoldSide(leftSide);
    if (!wasCommander && IsSideCommander(localSide_)) {
        ShowBox("You are the Commander for your side");
        ResetTimer();
        multiDialog_->SetCommander(true);
        // Its battle may lack the old host's last texts: it plays on once the new host's has come.
        if (!hostLeft)
            TestModeFollowCommand();
    }
}

void ModemMenu::PromotePlayer() {
    TRACE_OP(1, "ModemMenu::PromotePlayer");
    const int position = multiDialog_->SelectedPosition();
    const int side = multiDialog_->SelectedSide();
    if (position <= 0 || side < 0)
        return;
    ChangeCommander(position + 1, side);
    SendCommander(position + 1, side);
}

bool ModemMenu::ReadCommander(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadCommander");
    std::istringstream in(text);
    int position = 0;
    int side = -1;
    if (!(in >> position) || !ReadSide(in, side) || position < 1 || position > ListCount(players_[side]))
        return false;
    ChangeCommander(position, side);
    return true;
}

bool ModemMenu::ReadJoin(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadJoin");
    if (playMode_ != NetworkHost)
        return false;
    std::istringstream in(text);
    uint32_t id = 0;
    int side = -1;
    std::string name;
    if (!ReadId(in, id) || !ReadSide(in, side) || !ReadName(in, name))
        return false;
    // A player already listed is back after its host went: it keeps its place and takes this battle.
    if (SideOfPlayer(id) >= 0) {
        ResyncPlayer(id);
        return true;
    }
    if (testMode)
        side = TestModeSide();
    else if (localSide_ != 0)
        side = OtherSide(side);
    // The host's A/I is in the middle of the side's phase: the newcomer takes over when it ends.
    if (HoldsSide(side) && Engine().side == side && !battleEnded_) {
        heldJoins_.push_back({id, side, name});
        ErrorMessage(
            ("Player '" + name + "' takes the " + SideName(side) + " side when its phase is over").c_str());
        // Nothing of the side is the newcomer's to move until then: it hears why it waits.
        SendTo(std::string("c01The computer finishes the ") + SideName(side) +
                   " phase first: you take the side when it is over",
               id);
        return true;
    }
    AddPlayer(name.c_str(), side, id);
    return true;
}

bool ModemMenu::ReadOrganizations(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadOrganizations");
    std::istringstream in(text);
    int side = -1;
    uint32_t id = 0;
    int count = -1;
    const OB& ob = Engine().ob;
    if (!ReadSide(in, side) || !ReadId(in, id) || !(in >> count) || count < 0 || count > ob.idCount)
        return false;
    std::vector<int> organisations;
    for (int i = 0; i < count; ++i) {
        int organisation = -1;
        if (!(in >> organisation))
            return false;
        // An id that names nothing of the side, or comes twice, adds nothing.
        const Item* item = ob.FindItem(organisation);
        if (item && SideOfNation(item->nation) == side &&
            std::find(organisations.begin(), organisations.end(), organisation) == organisations.end())
            organisations.push_back(organisation);
    }
    SetAssignments(id, side, organisations);
    return true;
}

bool ModemMenu::ReadPassControl(const std::string&) {
    TRACE_OP(2, "ModemMenu::ReadPassControl");
    SwapPlayerLists();
    localSide_ = OtherSide(localSide_);
    ResetTimer();
    return true;
}

bool ModemMenu::ReadPlayer(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadPlayer");
    int side = -1;
    uint32_t id = 0;
    std::string name;
    if (!ReadSideIdName(text, side, id, name))
        return false;
    const bool own = IsOwnId(id);
    if (own && side != localSide_)
        TakeSide(side);
    AddPlayer(name.c_str(), side, id);
    if (own)
        TestModeAI();
    return true;
}

bool ModemMenu::ReadReady(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadReady");
    std::istringstream in(text);
    uint32_t id = 0;
    if (!ReadId(in, id))
        return false;
    MarkPlayerDone(id, 0);
    MarkPlayerDone(id, 1);
    return true;
}

bool ModemMenu::ReadSwitchSide(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadSwitchSide");
    int side = -1;
    uint32_t id = 0;
    std::string name;
    if (!ReadSideIdName(text, side, id, name))
        return false;
    std::string shown;
    if (IsOwnId(id)) {
        withHostSide_ = !withHostSide_;
        localSide_ = side;
        LiftFogOfWar(side);
        if (CommandedHighlightShown())
            HighlightAssigned();
        else
            View()->RedrawAll();
        UpdateSelected();
        ClearOld();
        multiDialog_->RefreshTrees();
        shown = "You have been switched to the other side";
    } else {
        multiDialog_->RefreshTrees();
        if (CommandedHighlightShown())
            HighlightAssigned();
        shown = "Player '" + name + "' has changed sides";
    }
    ShowBox(shown);
    multiDialog_->SetCommander(IsSideCommander(localSide_));
    return true;
}

void ModemMenu::ReleaseSide(int side, uint32_t id) {
    TRACE_OP(1, "ModemMenu::ReleaseSide");
    heldSides_[side] = false;
    // Switching a side's A/I off also lifts its fog of war, which stays the game's.
    Control& engine = Engine();
    const bool fog = engine.IsAIFogOfWar(side);
    engine.UnsetAI(side);
    engine.SetFogOfWar(side, fog);
    qx::_isai[side] = false;
    LOG_AT(LOG_ENGINE, false, INFO, ID_TEXT, "ModemMenu::ReleaseSide", "player %u takes side %d over",
           static_cast<unsigned>(id), side);
    UpdateStatus();
}

void ModemMenu::RemovePlayer(uint32_t id) {
    TRACE_OP(1, "ModemMenu::RemovePlayer");
    RemovePlayerFromSide(id, 0);
    RemovePlayerFromSide(id, 1);
    if (CommandedHighlightShown())
        HighlightAssigned();
}

void ModemMenu::RemovePlayerFromSide(uint32_t id, int side) {
    TRACE_OP(2, "ModemMenu::RemovePlayerFromSide");
    List<MultiPlayer>& list = players_[side];
    int position = 0;
    for (ListNode<MultiPlayer>* node = list.head; node; node = node->next, ++position)
        if (node->value.id == id) {
            const MultiPlayer removed = node->value;
            ListRemove(list, node);
            multiDialog_->RemovePlayerItem(removed, position, side);
            return;
        }
}

void ModemMenu::ResetAssignments(int side) {
    TRACE_OP(2, "ModemMenu::ResetAssignments");
    if (side != 0 && side != 1)
        return;
    for (ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next)
        if (node == players_[side].head)
            AssignAllOrganizations(node->value, side);
        else
            node->value.organisations.clear();
}

void ModemMenu::ResetPlayerLists() {
    TRACE_OP(1, "ModemMenu::ResetPlayerLists");
    ListFreeAll(players_[0]);
    ListFreeAll(players_[1]);
    heldSides_[0] = heldSides_[1] = false;
    heldJoins_.clear();
    multiDialog_->RefreshPlayerLists();
    multiDialog_->RefreshTrees();
    ResetTimer();
    scrollToEnemy_ = true;
    // A session before this one may have left this machine host or commander.
    multiDialog_->SetHost(false);
    multiDialog_->SetCommander(false);
    if (playMode_ != NetworkHost || !sessionPlayer_)
        return;
    const std::string name = session_ ? session_->NameOf(*sessionPlayer_) : std::string();
    AddPlayer(name.c_str(), localSide_, *sessionPlayer_);
    multiDialog_->SetHost(true);
    multiDialog_->SetCommander(true);
}

void ModemMenu::ResyncPlayer(uint32_t id) {
    TRACE_OP(1, "ModemMenu::ResyncPlayer");
    // A battle still waiting for the caller's key goes out to everybody once it arrives.
    if (!WaitingForCaller())
        SendAllTo(id);
    for (int side = 0; side < 2; ++side)
        for (const ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next) {
            SendPlayer(node->value, side, id);
            SendOrganizations(node->value, side, id);
        }
}

void ModemMenu::SendAllTo(uint32_t player) {
    TRACE_OP(1, "ModemMenu::SendAllTo");
    SendTo(FullStateText(), player);
}

void ModemMenu::SendCommander(int position, int side) {
    SendTo("y" + std::to_string(position) + " " + std::to_string(side), 0);
}

void ModemMenu::SendJoin() {
    if (!sessionPlayer_)
        return;
    const std::string name = session_ ? session_->NameOf(*sessionPlayer_) : std::string();
    SendTo("e" + std::to_string(*sessionPlayer_) + " " + std::to_string(localSide_) + " " + name, 0);
}

void ModemMenu::SendKey(const std::string& key) {
    SendTo("k" + key, 0);
}

void ModemMenu::SendOrganizations(const MultiPlayer& player, int side, std::optional<uint32_t> to) {
    std::string text = "t" + std::to_string(side) + " " + std::to_string(player.id) + " " +
                       std::to_string(player.organisations.size());
    for (const int organisation : player.organisations)
        text += "\n" + std::to_string(organisation);
    SendTo(text, to.value_or(0));
}

void ModemMenu::SendPassControl() {
    SendTo("q", 0);
}

void ModemMenu::SendPlayer(const MultiPlayer& player, int side, std::optional<uint32_t> to) {
    SendTo("d" + std::to_string(side) + " " + std::to_string(player.id) + " " + player.name.c_str(),
           to.value_or(0));
}

void ModemMenu::SendReady() {
    if (sessionPlayer_)
        SendTo("j" + std::to_string(*sessionPlayer_), 0);
}

void ModemMenu::SendSwitchSide(int side, uint32_t id, const CharString& name) {
    SendTo("u" + std::to_string(side) + " " + std::to_string(id) + " " + name.c_str(), 0);
}

void ModemMenu::SetAssignments(uint32_t id, int side, const std::vector<int>& organisations) {
    TRACE_OP(1, "ModemMenu::SetAssignments");
    if (side != 0 && side != 1)
        return;
    int position = 1;
    for (ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next, ++position)
        if (node->value.id == id) {
            multiDialog_->UnmarkAssignments(node->value.organisations, side);
            node->value.organisations = organisations;
            multiDialog_->SetPlayerImages(node->value, position, side);
        }
    if (CommandedHighlightShown() && side == localSide_)
        HighlightAssigned();
    if (IsOwnId(id)) {
        OnMultiPlayerDialog();
        ShowBox("Your org assignments have been changed");
    }
}

void ModemMenu::SetSide(int side) {
    TRACE_OP(1, "ModemMenu::SetSide");
    const int before = localSide_;
    localSide_ = side;
    if (side != before && HasSession()) {
        SwapPlayerLists();
        SendPassControl();
    }
}

bool ModemMenu::SideHasRoom(int side, uint32_t id) const {
    int others = 0;
    for (const ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next)
        if (node->value.id != id)
            ++others;
    return others < MaxPlayersPerSide;
}

int ModemMenu::SideOfPlayer(uint32_t id) const {
    for (int side = 0; side < 2; ++side)
        for (const ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next)
            if (node->value.id == id)
                return side;
    return -1;
}

void ModemMenu::SwapPlayerLists() {
    TRACE_OP(1, "ModemMenu::SwapPlayerLists");
    std::swap(players_[0], players_[1]);
    multiDialog_->RefreshPlayerLists();
}

void ModemMenu::SwitchPlayer() {
    TRACE_OP(1, "ModemMenu::SwitchPlayer");
    const int position = multiDialog_->SelectedPosition();
    const int side = multiDialog_->SelectedSide();
    if (position < 0 || side < 0)
        return;
    const ListNode<MultiPlayer>* node = ListNodeAt(players_[side], position + 1);
    if (!node || IsOwnId(node->value.id))
        return;
    const MultiPlayer player = node->value;
    const int other = OtherSide(side);
    if (!SideHasRoom(other, player.id)) {
        ErrorMessage((std::string(SideName(other)) + " already has 16 players").c_str());
        return;
    }
    if (HoldsSide(other) && Engine().side == other) {
        ErrorMessage(
            (std::string("The computer plays the ") + SideName(other) + " side until its phase is over")
                .c_str());
        return;
    }
    AddPlayer(player.name, other, player.id);
    if (CommandedHighlightShown())
        HighlightAssigned();
    SendSwitchSide(other, player.id, player.name);
}

void ModemMenu::TakeSide(int side) {
    TRACE_OP(1, "ModemMenu::TakeSide");
    localSide_ = side;
    LiftFogOfWar(side);
    MatchHostSide();
    View()->RedrawAll();
}

void ModemMenu::TestModeFollowCommand() {
    TRACE_OP(1, "ModemMenu::TestModeFollowCommand");
    // The leaves of a session that let this machine go end nothing but the session.
    if (!testMode || !IsNetworked() || (session_ && session_->IsOut()))
        return;
    const bool playing = Engine().IsAIControlled(localSide_);
    TestModeAI();
    if (!playing && Engine().IsAIControlled(localSide_) && Engine().side == localSide_ && IsLocalControl())
        StartLocalAI();
}

// Asked on the host, whose own side wins a tie.
int ModemMenu::TestModeSide() const {
    const int other = OtherSide(localSide_);
    return ListCount(players_[other]) < ListCount(players_[localSide_]) ? other : localSide_;
}
