/*
 * Connects a peer session to the window: signals go out to the window's handlers, and the window's
 * calls are forwarded to the session. Any handler may destroy this link while the session is still
 * emitting, so a count of running handlers decides how the destructor disposes of the session.
 */
#include "PeerLink.h"

#include "Logging.h"
#include "ModemMenu.h"
#include "PeerSession.h"

namespace {

// Handlers of the session's signals at work, on the user-interface thread: a session ended inside one
// must outlive the signal.
int signalDepth = 0;

// Handlers can nest when one runs events, hence a count and not a flag. After the handler only the
// global is touched, because the link may be gone by then.
template <class Handler> void Guarded(Handler handler) {
    ++signalDepth;
    handler();
    --signalDepth;
}

} // namespace

PeerLink::PeerLink(ModemMenu& window) : window_(window), peer_(new qx::PeerSession(nullptr)) {
    TRACE_OP(1, "PeerLink::PeerLink");
    peer_->HoldNewcomers(true);
    peer_->HoldHostLoss(true);
    // These handlers capture the window and not this link, which a handler may destroy while it
    // runs.
    ModemMenu* owner = &window_;
    QObject::connect(peer_, &qx::PeerSession::Received, peer_, [this] { Guarded([this] { OnReceived(); }); });
    QObject::connect(peer_, &qx::PeerSession::PlayerJoined, peer_,
                     [owner] { Guarded([owner] { owner->OnPlayerJoined(); }); });
    QObject::connect(peer_, &qx::PeerSession::PlayerLeft, peer_,
                     [owner] { Guarded([owner] { owner->OnPlayerLeft(); }); });
    QObject::connect(peer_, &qx::PeerSession::BecameHost, peer_,
                     [owner] { Guarded([owner] { owner->OnBecameHost(); }); });
    QObject::connect(peer_, &qx::PeerSession::HostGone, peer_,
                     [owner] { Guarded([owner] { owner->OnHostGone(); }); });
    QObject::connect(peer_, &qx::PeerSession::SessionLost, peer_,
                     [owner] { Guarded([owner] { owner->OnSessionLost(); }); });
}

PeerLink::~PeerLink() {
    TRACE_OP(1, "PeerLink::~PeerLink");
    // Disconnecting comes first, so that nothing Close() emits can reach the window through a link
    // half destroyed.
    peer_->disconnect();
    peer_->Close();
    // Inside a handler the session is still on the call stack, so its deletion waits for the event
    // loop; otherwise it goes at once.
    if (signalDepth > 0)
        peer_->deleteLater();
    else
        delete peer_;
}

void PeerLink::Admit(uint32_t id) {
    TRACE_OP(2, "PeerLink::Admit");
    peer_->Admit(id);
}

void PeerLink::CarryOn() {
    TRACE_OP(2, "PeerLink::CarryOn");
    peer_->CarryOn();
}

void PeerLink::Close() {
    TRACE_OP(1, "PeerLink::Close");
    peer_->Close();
}

void PeerLink::Conclude() {
    TRACE_OP(2, "PeerLink::Conclude");
    peer_->Conclude();
}

void PeerLink::End() {
    TRACE_OP(1, "PeerLink::End");
    peer_->EndSession();
}

bool PeerLink::Ended() const {
    return peer_->Ended();
}

uint32_t PeerLink::HostId() const {
    return peer_->HostPlayerId();
}

bool PeerLink::InDoubt() {
    return peer_->InDoubt();
}

bool PeerLink::IsHost() const {
    return peer_->IsHost();
}

bool PeerLink::IsOut() const {
    return peer_->IsOut();
}

uint32_t PeerLink::LocalId() const {
    return peer_->LocalId();
}

std::string PeerLink::NameOf(uint32_t id) const {
    return peer_->NameOf(id);
}

void PeerLink::OnReceived() {
    TRACE_OP(3, "PeerLink::OnReceived");
    // Takes one message per signal; an empty queue is simply passed over.
    if (auto message = peer_->PopMessage()) {
        // The window may end the session, and this link with it, while it reads the text.
        ModemMenu& window = window_;
        // Touch no member after this call. The message is a local, so its text stays valid even if
        // the link is destroyed.
        window.OnNetworkText(message->from, message->text);
    }
}

std::optional<std::pair<std::string, uint32_t>> PeerLink::PopMember() {
    TRACE_OP(3, "PeerLink::PopMember");
    // Name and id sit in separate queues, and both are popped before either is tested, so the two
    // stay in step.
    auto name = peer_->PopPlayerName();
    auto id = peer_->PopPlayerId();
    if (!name || !id)
        return std::nullopt;
    return std::make_pair(std::move(*name), *id);
}

bool PeerLink::Send(uint32_t to, const std::string& text) {
    TRACE_OP(3, "PeerLink::Send");
    return peer_->Send(to, text);
}
