// The saved-battle reader over hostile bytes: the scenario body with the battle's state, then the A/I
// section. The first byte picks the reader: 0 the whole save into a fresh engine, which plays on into its
// next phase when it reads; 1 a side's orders (bit 2 the side) into the demo battle, played one turn
// under the A/I. The rest is the file.
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "FuzzEngine.h"
#include "Logging.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

bool ReadBattle(Control& engine, const std::string& text) {
    std::istringstream file(text);
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    qx::_data_error = false;
    return engine.Read(in);
}

std::string Saved(const Control& engine) {
    std::ostringstream out;
    engine.Write(out);
    return out.str();
}

void BeginPhase(Control& engine) {
    HexPositions hexes;
    List<int> lists[6];
    engine.NewPhase(hexes, lists[0], lists[1], lists[2], lists[3], lists[4], lists[5]);
    ListFreeAll(hexes);
    for (List<int>& list : lists)
        ListFreeAll(list);
}

// The demo battle under the A/I, saved at the start of its second phase.
const std::string& DemoSave() {
    static const std::string save = [] {
        const std::string text = fuzzengine::ReadAll(fuzzengine::Home() + "/Scenarios/Valcresse.scn");
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        Control engine;
        const int aiOn[2] = {1, 1};
        const bool fog[2] = {true, false};
        CharString report;
        if (!engine.New(in, aiOn, fog, report, 0) || !engine.NextPhase())
            std::abort();
        BeginPhase(engine);
        return Saved(engine);
    }();
    return save;
}

void PlayOn(Control& engine) {
    static_cast<void>(Saved(engine));
    static_cast<void>(engine.StatusText());
    if (engine.NextPhase())
        BeginPhase(engine);
    static_cast<void>(Saved(engine));
}

void MakeSeeds(const std::string& folder) {
    Control engine;
    if (!ReadBattle(engine, DemoSave()))
        std::abort();
    fuzzengine::WriteSeed(folder, "battle", std::string(1, '\0') + DemoSave());
    for (int side = 0; side < 2; ++side) {
        std::ostringstream orders;
        engine.WriteOrders(orders, side);
        fuzzengine::WriteSeed(folder, "orders-" + std::to_string(side),
                              std::string(1, static_cast<char>(1 | side << 2)) + orders.str());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzengine::Home();
    DemoSave();
    return fuzzengine::MakeSeedsIfAsked(MakeSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int control = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto engine = std::make_unique<Control>();
    if ((control & 1) == 0) {
        if (ReadBattle(*engine, text))
            PlayOn(*engine);
        return 0;
    }
    if (!ReadBattle(*engine, DemoSave()))
        std::abort();
    std::istringstream file(text);
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    qx::_data_error = false;
    if (engine->ReadOrders(in, (control >> 2) & 1))
        PlayOn(*engine);
    return 0;
}
