// The scenario reader over hostile bytes, on the demo title's map, order of battle and parameter data.
// The first byte picks the reader: 0 a new battle as the game opens one (Control::New), the A/I on both
// sides when bit 2 is set, played on one phase when it opens; 1 the scenario file alone as the game's
// file menu reads it onto a scratch engine; 2 its header; 3 one of the files the demo scenario names
// (bits 2-3: the order of battle, the parameter data, the A/I parameters) in place of the demo's, after
// which the demo scenario is opened under the A/I and played one phase on. The rest is the file.
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "FuzzEngine.h"
#include "Logging.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// The files the demo scenario names that an input may stand in for, under the home folder.
const char* const NamedFiles[] = {"Data/Valcresse.oob", "Data/morvane.pdt", "Data/main.ai"};

const std::string& DemoScenario() {
    static const std::string text = fuzzengine::ReadAll(fuzzengine::Home() + "/Scenarios/Valcresse.scn");
    return text;
}

int DemoRules() {
    static const int rules = [] {
        Control header;
        std::istringstream file(DemoScenario());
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

void OpenAndPlay(std::istream& in, bool ai) {
    Control engine;
    const int aiOn[2] = {ai, ai};
    const bool fog[2] = {ai, false};
    CharString report;
    qx::_data_error = false;
    if (engine.New(in, aiOn, fog, report, DemoRules()))
        PlayOnePhase(engine);
}

// The demo scenario with the named file's bytes in place of the demo's; the demo's put back after.
void OpenWithNamedFile(int which, const uint8_t* data, size_t size) {
    const std::string path = fuzzengine::Home() + "/" + NamedFiles[which];
    static std::string kept[std::size(NamedFiles)];
    if (kept[which].empty())
        kept[which] = fuzzengine::ReadAll(path);
    fuzzengine::WriteHomeFile(NamedFiles[which], data, size);
    std::istringstream file(DemoScenario());
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    OpenAndPlay(in, true);
    fuzzengine::WriteHomeFile(NamedFiles[which], reinterpret_cast<const uint8_t*>(kept[which].data()),
                              kept[which].size());
}

void MakeSeeds(const std::string& folder) {
    const std::string& text = DemoScenario();
    fuzzengine::WriteSeed(folder, "new", std::string(1, '\0') + text);
    fuzzengine::WriteSeed(folder, "new-ai", std::string(1, '\4') + text);
    fuzzengine::WriteSeed(folder, "scratch", std::string(1, '\1') + text);
    fuzzengine::WriteSeed(folder, "header", std::string(1, '\2') + text.substr(0, text.find("\n1 ")));
    const char* const names[] = {"named-ob", "named-pdata", "named-ai"};
    for (size_t which = 0; which < std::size(NamedFiles); ++which)
        fuzzengine::WriteSeed(folder, names[which],
                              std::string(1, static_cast<char>(3 | which << 2)) +
                                  fuzzengine::ReadAll(fuzzengine::Home() + "/" + NamedFiles[which]));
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
    const int which = (control >> 2) & 3;
    if ((control & 3) == 3) {
        if (which < static_cast<int>(std::size(NamedFiles)))
            OpenWithNamedFile(which, data + 1, size - 1);
        return 0;
    }
    std::istringstream file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    qx::_data_error = false;
    Control engine;
    switch (control & 3) {
    case 0:
        OpenAndPlay(in, (control & 4) != 0);
        break;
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
