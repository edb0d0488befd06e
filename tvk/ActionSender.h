#pragma once
// Where the multi-player layer's action messages go once written: the peer session in network play,
// the recording log in the other play modes. Each message arrives whole, as its writer made it.
#include <string>

struct HexXY {
    int x;
    int y;
};

class ActionSender {
public:
    virtual ~ActionSender() = default;
    virtual void Write(const std::string& text) = 0;
};

// Nobody listens beyond the recording log.
class SilentSender : public ActionSender {
public:
    void Write(const std::string&) override {}
};
