#pragma once
// The multi-player layer's session in play: the TCP peer session, whose announcements reach the
// window's handlers one item each, as the session queued them.
#include "SessionLink.h"

#include <memory>

class ModemMenu;

namespace qx {
class PeerSession;
}

class PeerLink : public SessionLink {
public:
    explicit PeerLink(ModemMenu& window);
    ~PeerLink() override;
    PeerLink(const PeerLink&) = delete;
    PeerLink& operator=(const PeerLink&) = delete;

    qx::PeerSession& Peer() const { return *peer_; }

    bool Send(uint32_t to, const std::string& text) override;
    void Admit(uint32_t id) override;
    void Conclude() override;
    void CarryOn() override;
    uint32_t LocalId() const override;
    bool IsHost() const override;
    uint32_t HostId() const override;
    bool IsOut() const override;
    std::string NameOf(uint32_t id) const override;
    void Close() override;
    void End() override;
    bool Ended() const override;
    bool InDoubt() override;
    std::optional<std::pair<std::string, uint32_t>> PopMember() override;

private:
    void OnReceived();

    ModemMenu& window_;
    // Deleted later: a handler that ends the session runs inside one of its signals.
    qx::PeerSession* peer_;
};
