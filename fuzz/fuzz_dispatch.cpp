// The action-message dispatcher over the demo battle. An input is a control byte and then messages, each
// closed by "|" as a recording holds them: bit 0 of the control byte plays a network caller instead of
// no mode, bit 1 makes side 1 the local side. Every input meets the battle afresh.
#include "FuzzWindow.h"
#include "SessionLink.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

class NullLink : public SessionLink {
public:
    bool Send(uint32_t, const std::string&) override { return true; }
    uint32_t LocalId() const override { return 2; }
    bool IsHost() const override { return false; }
    uint32_t HostId() const override { return 1; }
    bool IsOut() const override { return false; }
    std::string NameOf(uint32_t) const override { return "Peer"; }
    void Close() override {}
};

// A long input is mostly mutations of one message: a bound keeps every run short.
constexpr int MostMessages = 64;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzwindow::Window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    fuzzwindow::Reload();
    MainWindow& window = fuzzwindow::Window();
    const bool network = data[0] & 1;
    if (network) {
        window.SetPlayMode(ModemMenu::NetworkCaller);
        window.AttachSession(std::make_unique<NullLink>());
    }
    window.SetLocalSide((data[0] >> 1) & 1);
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t start = 0;
    for (int count = 0; count < MostMessages && start < input.size(); ++count) {
        size_t end = input.find('|', start);
        if (end == std::string::npos)
            end = input.size();
        window.Dispatch(input.substr(start, end - start));
        start = end + 1;
        // The recording's line break after each message.
        if (start < input.size() && input[start] == '\n')
            ++start;
    }
    fuzzwindow::Pump();
    if (network)
        window.AttachSession(nullptr);
    window.SetPlayMode(ModemMenu::NoMode);
    return 0;
}
