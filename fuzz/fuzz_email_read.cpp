// The play-by-e-mail turn file read by the game window over the demo battle: a refused file leaves the
// battle as it was, a good one starts the turn, and a turn with a replay plays it to its end. With
// QX_FUZZ_MAKE_SEEDS set to a folder, the harness first writes turn files of the demo battle there.
#include "Control.h"
#include "FuzzWindow.h"
#include "PbemFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int MostSteps = 64;

void MakeSeeds(const std::string& folder) {
    fuzzwindow::Reload();
    std::ostringstream battle;
    fuzzwindow::Window().Engine().Write(battle);
    pbem::TurnFile file;
    file.battle = pbem::SplitLines(battle.str());
    file.recording = {"D0 4 0 0|", "p|"};
    struct Seed {
        const char* name;
        pbem::Header header;
        int replay;
        int side;
    };
    const Seed seeds[] = {{"plain", pbem::Header::Plain, 0, 0},
                          {"plain-replay", pbem::Header::Plain, 1, 1},
                          {"scrambled", pbem::Header::Scrambled, 1, 0},
                          {"nosave", pbem::Header::ScrambledNoSave, 0, 1}};
    for (const Seed& seed : seeds) {
        file.header = seed.header;
        file.replay = seed.replay;
        file.side = seed.side;
        std::ofstream out(folder + "/" + seed.name, std::ios::binary);
        std::string error;
        if (!pbem::WriteTurnFile(out, file, ModemMenu::PbemKey(), error))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzzwindow::Initialize(MakeSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MainWindow& window = fuzzwindow::Window();
    window.SetPlayMode(ModemMenu::PlayByEmail);
    window.SetLocalSide(0);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (window.EmailRead(in)) {
        for (int step = 0; step < MostSteps && window.IsReplaying(); ++step)
            window.ReplayTimeout();
        window.KillTimer(ModemMenu::ReplayTimer);
        if (window.IsReplaying())
            window.StopReplay();
        fuzzwindow::Pump();
        // The next input meets the demo battle again, not the one this file brought.
        fuzzwindow::Reload();
    }
    window.SetPlayMode(ModemMenu::NoMode);
    return 0;
}
