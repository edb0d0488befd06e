// The replay reader over a hostile recording: the messages it hands out are the file cut at each "|"
// with the rest of that line passed over, and it ends at the end of the file. The first messages are
// then played on the demo battle through the replay's own timer step, to its end.
#include "FuzzWindow.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Expected(const std::string& input) {
    std::vector<std::string> texts;
    size_t start = 0;
    for (;;) {
        const size_t bar = input.find('|', start);
        if (bar == std::string::npos)
            return texts;
        texts.push_back(input.substr(start, bar - start));
        const size_t line = input.find('\n', bar);
        if (line == std::string::npos)
            return texts;
        start = line + 1;
    }
}

constexpr int MostSteps = 32;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzwindow::Window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzwindow::Home() + "/Saves/fuzz.btr";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << input;
    }
    MainWindow& window = fuzzwindow::Window();
    window.ModemReplay(path);
    window.KillTimer(ModemMenu::ReplayTimer);
    std::vector<std::string> read;
    for (std::string text; window.ReadReplayData(text); text.clear())
        read.push_back(text);
    if (read != Expected(input))
        std::abort();
    window.StopReplay();

    fuzzwindow::Reload();
    window.ModemReplay(path);
    window.KillTimer(ModemMenu::ReplayTimer);
    for (int step = 0; step < MostSteps && window.IsReplaying(); ++step)
        window.ReplayTimeout();
    window.KillTimer(ModemMenu::ReplayTimer);
    window.StopReplay();
    return 0;
}
