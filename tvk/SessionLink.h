#pragma once
// What the multi-player layer asks of a network session. In play it is the TCP peer session; tests hand
// the layer a fake that records what was sent and plays the other machines' part.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class SessionLink {
public:
    virtual ~SessionLink() = default;
    // To one member, or to every other member when the id is 0.
    virtual bool Send(uint32_t to, const std::string& text) = 0;
    virtual uint32_t LocalId() const = 0;
    virtual bool IsHost() const = 0;
    // The member that hosts the session now: the first host until a migration hands it on.
    virtual uint32_t HostId() const = 0;
    // The host dropped this machine, or no survivor took it back after its host went.
    virtual bool IsOut() const = 0;
    // The name the session knows a member by, this machine's own included; empty for none.
    virtual std::string NameOf(uint32_t id) const = 0;
    virtual void Close() = 0;
    // The battle is over: the members are told before the links close, and none looks for a new host.
    virtual void End() { Close(); }
    // The host ended the session: no new host follows it.
    virtual bool Ended() const { return false; }
    // A host lets a newcomer hear the texts for everyone once it has sent it the battle: the others'
    // texts held meanwhile follow it in order.
    virtual void Admit(uint32_t) {}
    // The battle is over here: a host lost from now on ends the session rather than handing it on.
    virtual void Conclude() {}
    // Once the texts the lost host sent before it went are read: the session ends when the battle is
    // over here (Conclude), and a new host is looked for otherwise.
    virtual void CarryOn() {}
    // This machine, back from a stop, is not yet sure it is still in the session: nothing is played
    // meanwhile.
    virtual bool InDoubt() { return false; }
    // The member of the oldest join or leave not yet handled: its name and id.
    virtual std::optional<std::pair<std::string, uint32_t>> PopMember() { return std::nullopt; }
};
