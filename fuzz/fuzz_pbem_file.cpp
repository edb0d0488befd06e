// The turn-file reader over hostile bytes: whatever reads must write and read back the same, and the
// preview and the header search must stop on any input.
#include "PbemFile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

bool Same(const pbem::TurnFile& a, const pbem::TurnFile& b) {
    return a.header == b.header && a.passwords[0] == b.passwords[0] && a.passwords[1] == b.passwords[1] &&
           a.replay == b.replay && a.side == b.side && a.battle == b.battle && a.recording == b.recording &&
           a.seed == b.seed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string key = "Morvane";

    pbem::TurnFile file;
    std::string error;
    std::istringstream in(text);
    if (pbem::ReadTurnFile(in, key, file, error)) {
        std::ostringstream out;
        if (pbem::WriteTurnFile(out, file, key, error)) {
            pbem::TurnFile again;
            std::istringstream back(out.str());
            if (!pbem::ReadTurnFile(back, key, again, error) || !Same(file, again))
                std::abort();
        }
    }

    std::istringstream previewIn(text);
    pbem::Preview preview;
    pbem::ReadPreview(previewIn, preview);
    std::istringstream headerIn(text);
    pbem::FindHeader(headerIn);
    pbem::SplitLines(text);
    return 0;
}
