#pragma once
// The two battles the benchmarks run on, opened as the game opens them: the demo title's scenario and
// the large benchmark scenario, each with its own home folder.
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace bench_battle {

struct Title {
    const char* home;
    const char* scenario;
};

inline constexpr Title Large = {QX_BENCH_DATA, "Scenarios/Bench.scn"};
inline constexpr Title Demo = {QX_DEMO_DATA, "Scenarios/Valcresse.scn"};

inline void UseTitle(const Title& title) {
    qx::_test_mode = true;
    ApplyTitle(0);
    qx::SetGameHomeDirectory(title.home);
}

// A freshly opened battle; a scenario that does not load ends the program.
inline std::unique_ptr<Control> Open(const Title& title) {
    UseTitle(title);
    auto engine = std::make_unique<Control>();
    std::ifstream file(std::string(title.home) + "/" + title.scenario, std::ios::binary);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    const int byHand[2] = {0, 0};
    const bool clear[2] = {false, false};
    CharString report;
    if (!engine->New(in, byHand, clear, report, 0)) {
        std::fprintf(stderr, "%s does not load\n", title.scenario);
        std::exit(1);
    }
    return engine;
}

// One battle per title, opened quietly once and kept for every benchmark of the run.
inline Control& Battle(const Title& title) {
    static std::unique_ptr<Control> engines[2];
    std::unique_ptr<Control>& engine = engines[&title == &Large ? 0 : 1];
    if (!engine) {
        qx::_loglevel = 0;
        engine = Open(title);
    }
    UseTitle(title);
    return *engine;
}

} // namespace bench_battle
