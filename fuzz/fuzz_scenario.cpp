// The scenario reader over hostile bytes, on the demo title's map, order of battle and parameter data.
// The first byte picks the reader: 0 a new battle as the game opens one (Control::New), the A/I on both
// sides when bit 2 is set, played on one phase when it opens; 1 the scenario file alone as the game's
// file menu reads it onto a scratch engine; 2 its header. The rest is the file.
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "FuzzEngine.h"
#include "Logging.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

int DemoRules() {
    static const int rules = [] {
        const std::string text = fuzzengine::ReadAll(fuzzengine::Home() + "/Scenarios/Valcresse.scn");
        Control header;
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        if (!header.Scenario::Read(in))
            std::abort();
        return header.optionFlags;
    }();
    return rules;
}

void PlayOnePhase(Control& engine) {
    std::ostringstream out;
    engine.Units::Write(out);
    static_cast<void>(engine.VictoryBalance());
    if (!engine.NextPhase())
        return;
    HexPositions hexes;
    List<int> lists[6];
    engine.NewPhase(hexes, lists[0], lists[1], lists[2], lists[3], lists[4], lists[5]);
    ListFreeAll(hexes);
    for (List<int>& list : lists)
        ListFreeAll(list);
}

void MakeSeeds(const std::string& folder) {
    const std::string text = fuzzengine::ReadAll(fuzzengine::Home() + "/Scenarios/Valcresse.scn");
    fuzzengine::WriteSeed(folder, "new", std::string(1, '\0') + text);
    fuzzengine::WriteSeed(folder, "new-ai", std::string(1, '\4') + text);
    fuzzengine::WriteSeed(folder, "scratch", std::string(1, '\1') + text);
    fuzzengine::WriteSeed(folder, "header", std::string(1, '\2') + text.substr(0, text.find("\n1 ")));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzengine::Home();
    DemoRules();
    return fuzzengine::MakeSeedsIfAsked(MakeSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int control = data[0];
    std::istringstream file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    qx::_data_error = false;
    Control engine;
    switch (control & 3) {
    case 0: {
        const bool ai = (control & 4) != 0;
        const int aiOn[2] = {ai, ai};
        const bool fog[2] = {ai, false};
        CharString report;
        if (engine.New(in, aiOn, fog, report, DemoRules()))
            PlayOnePhase(engine);
        break;
    }
    case 1:
        if (engine.Units::Read(in)) {
            std::ostringstream out;
            engine.Units::Write(out);
        }
        break;
    default:
        engine.ReadHeader(in);
        break;
    }
    return 0;
}
