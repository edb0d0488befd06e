// The network battle file read by the game window over the demo battle in network play. The first byte
// sets the reader's key length (bits 0-1, the key's bytes follow) and its side (bit 2); the rest is the
// file. A refused file leaves the battle and the side as they were; a good one starts the battle and the
// demo's is read again before the next input. With QX_FUZZ_MAKE_SEEDS set to a folder, the harness first
// writes files of the demo battle there with the window's own writer.
#include "Control.h"
#include "FuzzWindow.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Battle(MainWindow& window) {
    std::ostringstream out;
    window.Engine().Write(out);
    return out.str();
}

void MakeSeeds(const std::string& folder) {
    fuzzwindow::Reload();
    MainWindow& window = fuzzwindow::Window();
    struct Seed {
        const char* name;
        int side;
        const char* key;
    };
    const Seed seeds[] = {{"plain", 0, ""}, {"plain-side1", 1, ""}, {"key-k", 0, "k"}, {"key-abc", 1, "abc"}};
    for (const Seed& seed : seeds) {
        const std::string key = seed.key;
        window.SetLocalSide(seed.side);
        window.SetKey(key);
        std::ostringstream file;
        if (!window.ModemWrite(file))
            std::abort();
        // The reader of the seed is on the other side, with the writer's key.
        const char control = static_cast<char>(key.size() | (seed.side == 0 ? 4 : 0));
        std::ofstream out(folder + "/" + seed.name, std::ios::binary);
        out << control << key << file.str();
    }
    window.SetKey("");
    window.SetLocalSide(0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzzwindow::Initialize(MakeSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t keyLength = static_cast<size_t>(data[0] & 3);
    const int side = (data[0] & 4) != 0 ? 1 : 0;
    if (size < 1 + keyLength)
        return 0;
    MainWindow& window = fuzzwindow::Window();
    window.SetPlayMode(ModemMenu::NetworkHost);
    window.SetLocalSide(side);
    window.SetKey(input.substr(1, keyLength));
    const std::string before = Battle(window);
    std::istringstream in(input.substr(1 + keyLength));
    if (window.ModemRead(in)) {
        window.Startup();
        fuzzwindow::Pump();
        // The next input meets the demo battle again, not the one this file brought.
        fuzzwindow::Reload();
    } else if (window.LocalSide() != side || Battle(window) != before) {
        std::abort();
    }
    window.SetKey("");
    window.SetPlayMode(ModemMenu::NoMode);
    return 0;
}
