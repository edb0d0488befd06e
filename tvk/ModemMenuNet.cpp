// The network session of the multi-player layer: hosting and calling, members joining and leaving, and
// which member may send what.
#include "Auxiliary.h"
#include "Control.h"
#include "ExitCodes.h"
#include "IPAddressDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ModemMenu.h"
#include "MultiDialog.h"
#include "NetRights.h"
#include "PeerLink.h"
#include "PeerSession.h"
#include "PlayerDialog.h"
#include "Profile.h"
#include "Terminal.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr const char* Section = "Options";
constexpr const char* SessionLostText = "You are no longer in the network session";
constexpr const char* SessionEndedText = "The host has ended the network session";
constexpr const char* BattleOverText = "The battle is over and the host has ended the network session";

// The player id a text of 'e' or 'j' begins with; none when it holds no number.
std::optional<uint32_t> LeadingId(const std::string& text) {
    std::istringstream in(text.substr(1));
    long long id = -1;
    if (!(in >> id) || id < 0 || id > static_cast<long long>(UINT32_MAX))
        return std::nullopt;
    return static_cast<uint32_t>(id);
}

// The side a text names in its first field ('t', 'K'); -1 when none.
int LeadingSide(const std::string& text) {
    std::istringstream in(text.substr(1));
    int side = -1;
    if (!(in >> side) || (side != 0 && side != 1))
        return -1;
    return side;
}

bool Leads(const List<MultiPlayer>& players, uint32_t id) {
    return players.head && players.head->value.id == id;
}

} // namespace

// Nobody answers in an unattended run: the proposed name and the password of the settings.
bool ModemMenu::AskPlayer(PlayerChoice& choice, bool hostFixed) {
    TRACE_OP(1, "ModemMenu::AskPlayer");
    if (testMode)
        return true;
    PlayerDialog dialog(choice.name, hostFixed, choice.password, this);
    if (dialog.DoModal() != IDOK)
        return false;
    choice.name = dialog.name;
    choice.withHost = dialog.withHost;
    if (dialog.password != choice.password)
        qx::Profile().SetString(Section, "netpassword", dialog.password);
    choice.password = dialog.password;
    return true;
}

void ModemMenu::AttachSession(std::unique_ptr<SessionLink> link) {
    TRACE_OP(1, "ModemMenu::AttachSession");
    session_ = std::move(link);
    if (session_) {
        sessionPlayer_ = session_->LocalId();
        knownHost_ = session_->HostId();
    } else {
        sessionPlayer_.reset();
    }
}

// Posted on every machine that is still in the session after its host went, once it is back in it. Texts
// in flight with the old host are lost, so the battles may differ: a member back under the new host says
// so with its join, and the host answers it with the full state and the players (ReadJoin). A full state
// sent to all at once would miss the members that have not come back yet.
void ModemMenu::BecameHost() {
    TRACE_OP(1, "ModemMenu::BecameHost");
    if (!session_ || !IsNetworked())
        return;
    knownHost_ = session_->HostId();
    LOG_AT(LOG_ENGINE, false, INFO, ID_TEXT, "ModemMenu::BecameHost",
           "player %u hosts the network session now", static_cast<unsigned>(knownHost_));
    MatchHostSide();
    if (!session_->IsHost()) {
        SendJoin();
        return;
    }
    if (playMode_ == NetworkHost)
        return;
    MessageBoxX("You are now the host computer", "Multi-Player Message", MB_OK);
    playMode_ = NetworkHost;
    multiDialog_->SetHost(true);
    // The old host may have been the last player of its side.
    HoldSide(OtherSide(localSide_));
    // Its battle is the one every member takes on: its A/I may go on at once.
    TestModeFollowCommand();
}

void ModemMenu::CloseSession() {
    TRACE_OP(1, "ModemMenu::CloseSession");
    if (session_) {
        // What the old session sent is not read, nor is its held phase advance carried out.
        inbound_.clear();
        if (advanceHeld_) {
            KillTimer(AdvanceHoldTimer);
            advanceHeld_ = false;
        }
        // A battle that is over ends the session for all: no member looks for a new host.
        if (battleEnded_ && session_->IsHost()) {
            LOG_AT(LOG_ENGINE, false, INFO, ID_TEXT, "ModemMenu::CloseSession", "%s",
                   "the battle is over: the network session ends for every member");
            session_->End();
        } else {
            session_->Close();
        }
        session_.reset();
    }
    sessionPlayer_.reset();
    heldSides_[0] = heldSides_[1] = false;
    heldJoins_.clear();
}

// The rights are judged when a text's turn comes, not when it arrives: a phase advance or a change of
// commander queued before it must count.
bool ModemMenu::MayDispatch(uint32_t from, const std::string& text) {
    TRACE_OP(3, "ModemMenu::MayDispatch");
    if (text.empty())
        return false;
    const char letter = text[0];
    const Control& engine = Engine();
    const int mover = engine.side == 0 || engine.side == 1 ? engine.side : -1;
    NetRights::Sender sender;
    sender.host = session_ && from == session_->HostId();
    // A side without players is the host's to play.
    const bool hostPlays = sender.host && mover >= 0 && !players_[mover].head;
    sender.moverCommander = hostPlays || (mover >= 0 && Leads(players_[mover], from));
    sender.moverPlayer = hostPlays || (mover >= 0 && SideOfPlayer(from) == mover);
    if (letter == 'e' || letter == 'j')
        sender.aboutItself = LeadingId(text) == from;
    if (letter == 't') {
        const int side = LeadingSide(text);
        sender.textSideCommander = side >= 0 && Leads(players_[side], from);
    }
    if (letter == 'K') {
        sender.moverRecord = mover >= 0 && LeadingSide(text) == mover;
    } else if (letter == 'H' || letter == 'I') {
        std::istringstream in(text.substr(1));
        int id = -1;
        const Item* organisation = (in >> id) ? engine.ob.FindItem(id) : nullptr;
        sender.moverRecord = organisation && SideOfNation(organisation->nation) == mover;
    } else if (letter == 'N') {
        std::istringstream in(text.substr(1));
        int position = 0;
        const ListNode<Strategy>* node =
            (in >> position) && position >= 1 ? ListNodeAt(engine.strategies, position) : nullptr;
        sender.moverRecord = node && node->value.side == mover;
    }
    if (NetRights::Allowed(letter, sender))
        return true;
    const unsigned char shown = static_cast<unsigned char>(letter);
    LOG_AT(LOG_ERROR, false, WARNING, ID_TEXT, "ModemMenu::MayDispatch",
           "refused a text '%c' (0x%02X) from player %u: %s may send it",
           shown >= 0x20 && shown < 0x7f ? letter : '?', shown, from,
           NetRights::NameOf(NetRights::RuleOf(letter)));
    return false;
}

std::string ModemMenu::NetListenAddress() {
    return qx::Profile().GetString(Section, "netlisten", "");
}

int ModemMenu::NetPort() {
    const int port = qx::Profile().GetInt(Section, "netport", qx::PeerSession::DefaultPort);
    return port >= 0 && port <= 65535 ? port : qx::PeerSession::DefaultPort;
}

// A start that fails leaves the mode, the side and the session as they were. An unattended run has
// nothing left to do.
// A battle in its last phase is over for this machine once its host went: only the host could end the
// phase, and a new host would play on where the host's battle has ended.
void ModemMenu::HostGone() {
    TRACE_OP(1, "ModemMenu::HostGone");
    if (!session_)
        return;
    if (battleEnded_ || Engine().IsLastPhase())
        session_->Conclude();
    session_->CarryOn();
}

void ModemMenu::NetworkStartFailed(const char* text) {
    TRACE_OP(1, "ModemMenu::NetworkStartFailed");
    MessageBoxX(text, "Direct Play Error", MB_OK);
    if (!testMode)
        return;
    qx::PrintToTerminal(stderr, std::string("Direct Play Error: ") + text + "\n");
    EndProgram(ExitNetworkFailed);
}

void ModemMenu::OnBecameHost() {
    TRACE_OP(1, "ModemMenu::OnBecameHost");
    if (session_)
        QueueEvent([this] { BecameHost(); });
}

void ModemMenu::OnHostGone() {
    TRACE_OP(1, "ModemMenu::OnHostGone");
    if (session_)
        QueueEvent([this] { HostGone(); });
}

// One session at a time: the caller command while hosting leaves the host's session first, as the
// toggle would, and the host command while calling does the same.
void ModemMenu::OnModemClient() {
    TRACE_OP(1, "ModemMenu::OnModemClient");
    if (playMode_ == NetworkCaller) {
        CanLeaveMode();
        return;
    }
    if (playMode_ == NetworkHost && !CanLeaveMode())
        return;
    PlayerChoice choice{"Caller", false, SessionPassword()};
    if (!AskPlayer(choice, false))
        return;
    std::string address = "127.0.0.1";
    if (!testMode) {
        IPAddressDialog dialog(this);
        if (dialog.DoModal() != IDOK)
            return;
        address = dialog.address;
        if (address.empty())
            return NetworkStartFailed(
                "Error establishing system as caller\n\nNo IP address was given: type the "
                "address of the host, as \"host\" or \"host:port\".");
    }
    update();
    auto link = std::make_unique<PeerLink>(*this);
    qx::PeerSession& peer = link->Peer();
    // A caller listens too, on the host's interface, should the session ever need it as its host.
    if (!peer.Initialize() || !peer.CreateDeviceAddress(NetListenAddress(), NetPort()))
        return NetworkStartFailed("Error initializing Direct Play");
    peer.SetPassword(choice.password);
    if (!peer.SetPeerName(choice.name))
        return NetworkStartFailed("Error establishing system as caller");
    // The members already there and the host's first texts come in while the caller waits for its
    // welcome; the texts wait for the mode.
    session_ = std::move(link);
    joining_ = true;
    const bool joined = peer.EnumHosts(address) && peer.Connect();
    joining_ = false;
    if (!joined) {
        const bool refused = peer.PasswordRefused();
        CloseSession();
        return NetworkStartFailed(
            refused ? "The host refused the password: the session password must be the host's"
                    : "Error establishing system as caller");
    }
    sessionPlayer_ = session_->LocalId();
    knownHost_ = session_->HostId();
    playMode_ = NetworkCaller;
    withHostSide_ = choice.withHost;
    localSide_ = withHostSide_ ? 0 : 1;
    ResetPlayerLists();
    SendJoin();
    OnCommunicationDialog();
    Reset();
    DrainInbound();
}

void ModemMenu::OnModemServer() {
    TRACE_OP(1, "ModemMenu::OnModemServer");
    if (playMode_ == NetworkHost) {
        CanLeaveMode();
        return;
    }
    if (playMode_ == NetworkCaller && !CanLeaveMode())
        return;
    PlayerChoice choice{"Host", true, SessionPassword()};
    if (!AskPlayer(choice, true))
        return;
    update();
    auto link = std::make_unique<PeerLink>(*this);
    qx::PeerSession& peer = link->Peer();
    if (!peer.Initialize() || !peer.CreateDeviceAddress(NetListenAddress(), NetPort()))
        return NetworkStartFailed("Error initializing Direct Play");
    peer.SetPassword(choice.password);
    if (!peer.SetPeerName(choice.name) || !peer.Host(TitleTableRow(RunningTitleIndex()).displayTitle))
        return NetworkStartFailed("Error establishing system as host");
    LOG_AT(LOG_ENGINE, false, INFO, 1, "ModemMenu::OnModemServer", "network host listening on port %d",
           peer.Port());
    AttachSession(std::move(link));
    playMode_ = NetworkHost;
    localSide_ = 0;
    withHostSide_ = true;
    ResetPlayerLists();
    OnCommunicationDialog();
    Reset();
}

void ModemMenu::OnNetworkText(uint32_t from, const std::string& text) {
    TRACE_OP(2, "ModemMenu::OnNetworkText");
    if (!session_ || from == 0 || text.empty())
        return;
    inbound_.push_back({from, text, {}});
    DrainInbound();
}

void ModemMenu::OnPlayerJoined() {
    TRACE_OP(1, "ModemMenu::OnPlayerJoined");
    if (!session_)
        return;
    if (auto member = session_->PopMember())
        QueueEvent([this, joined = *member] { PlayerJoined(joined.first, joined.second); });
}

void ModemMenu::OnPlayerLeft() {
    TRACE_OP(1, "ModemMenu::OnPlayerLeft");
    if (!session_)
        return;
    if (auto member = session_->PopMember())
        QueueEvent([this, left = *member] { PlayerLeft(left.first, left.second); });
}

void ModemMenu::OnResyncWithRemote() {
    TRACE_OP(1, "ModemMenu::OnResyncWithRemote");
    if (playMode_ == NoMode)
        return ErrorMessage("Resync only applies when using modem");
    if (localSide_ != Engine().side)
        return ErrorMessage("Resync can only be performed under local control");
    SendAll();
}

// The host dropped this machine, or no member took it back after its host went: what it plays on is no
// longer anybody's battle.
void ModemMenu::OnSessionLost() {
    TRACE_OP(1, "ModemMenu::OnSessionLost");
    if (!session_)
        return;
    // The host told of the end: what it sent before comes first, the battle's last phase among it.
    if (session_->Ended()) {
        QueueEvent([this] { SessionEnded(); });
        return;
    }
    LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, "ModemMenu::OnSessionLost",
           "player %u is no longer in the network session",
           static_cast<unsigned>(sessionPlayer_.value_or(0)));
    // The battle stays as the session had it, for the person to save: the A/I plays no further.
    StopLocalAI();
    CloseMode();
    MessageBoxX(SessionLostText, "Multi-Player Message", MB_OK);
    ErrorMessage(SessionLostText);
    if (testMode)
        EndProgram(ExitNetworkFailed);
}

void ModemMenu::SessionEnded() {
    TRACE_OP(1, "ModemMenu::SessionEnded");
    if (!session_)
        return;
    LOG_AT(LOG_ENGINE, false, INFO, ID_TEXT, "ModemMenu::SessionEnded", "%s",
           "the host ended the network session");
    if (!battleEnded_) {
        StopLocalAI();
        CloseMode();
        MessageBoxX(SessionEndedText, "Multi-Player Message", MB_OK);
        ErrorMessage(SessionEndedText);
        if (testMode)
            EndProgram(ExitNetworkFailed);
        return;
    }
    // The battle is over here too: it stays in the window, and the end is all there is to say.
    CloseSession();
    playMode_ = NoMode;
    MessageBoxX(BattleOverText, "Multi-Player Message", MB_OK);
    ErrorMessage(BattleOverText);
}

std::string ModemMenu::SessionPassword() {
    return qx::Profile().GetString(Section, "netpassword", "");
}
