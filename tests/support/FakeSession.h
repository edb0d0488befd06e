#pragma once
// A network session without a network: it records what the multi-player layer sends, and the test plays
// the other members by calling the layer's handlers with their texts and events.
#include "SessionLink.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class FakeSession : public SessionLink {
public:
    struct Sent {
        uint32_t to;
        std::string text;
    };

    FakeSession(uint32_t localId, bool host) : localId_(localId), host_(host) {}

    bool Send(uint32_t to, const std::string& text) override {
        sent.push_back({to, text});
        return true;
    }
    uint32_t LocalId() const override { return localId_; }
    bool IsHost() const override { return host_; }
    uint32_t HostId() const override { return hostId; }
    bool IsOut() const override { return out; }
    std::string NameOf(uint32_t id) const override {
        const auto found = names.find(id);
        return found == names.end() ? std::string() : found->second;
    }
    void Close() override {
        closed = true;
        if (closings)
            closings->push_back("close");
    }
    void End() override {
        ended = true;
        closed = true;
        if (closings)
            closings->push_back("end");
    }
    bool Ended() const override { return hostEnded; }
    void Admit(uint32_t id) override { admitted.push_back({id, sent.size()}); }
    void Conclude() override { concluded = true; }
    bool InDoubt() override { return inDoubt; }
    void CarryOn() override {
        if (carryingOn)
            carryingOn();
    }
    std::optional<std::pair<std::string, uint32_t>> PopMember() override {
        if (members.empty())
            return std::nullopt;
        auto member = members.front();
        members.pop_front();
        return member;
    }

    // The letters of the texts sent, in order: "dtdt" for two players' lists.
    std::string Letters() const {
        std::string letters;
        for (const Sent& item : sent)
            letters += item.text.empty() ? '?' : item.text[0];
        return letters;
    }

    std::vector<Sent> sent;
    std::map<uint32_t, std::string> names;
    // The joins and leaves the session announces, oldest first, as the test queues them.
    std::deque<std::pair<std::string, uint32_t>> members;
    bool closed = false;
    bool ended = false;     // this machine ended the session (End)
    bool hostEnded = false; // the host told this machine that the session ended
    bool concluded = false; // the battle is over: a host lost ends the session
    bool inDoubt = false;   // back from a stop, not yet sure it is still in the session
    // Called when the layer lets the session go on after its host went.
    std::function<void()> carryingOn;
    // Each newcomer admitted, with the number of texts sent before it was.
    std::vector<std::pair<uint32_t, size_t>> admitted;
    // How the layer let go of the session, kept where the test reads it after the session is gone.
    std::vector<std::string>* closings = nullptr;
    uint32_t hostId = 1;
    bool out = false;
    uint32_t localId_;
    bool host_;
};
