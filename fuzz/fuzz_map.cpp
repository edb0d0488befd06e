// The map reader over hostile bytes: full maps and sub-maps (whose bases are the suite's test maps), plain
// and enciphered, and the labels section alone. The first byte: bits 0-1 pick the map key (none, the
// title's, which the test maps share, and another), bit 2 reads the labels section alone; the rest is
// the file. The suite's test maps lie beside the demo map, as bases of sub-maps.
// A map that reads holds grids of its size and links inside it, and writes what it reads back the same.
#include "CountingStreamBuffer.h"
#include "FuzzEngine.h"
#include "Logging.h"
#include "Map.h"
#include "MapLabel.h"
#include "Misc.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

void ExpectSound(const Map& map) {
    if (map.width < 1 || map.width > Map::MaxSide || map.height < 1 || map.height > Map::MaxSide ||
        map.hexes.Width() != map.width || map.hexes.Height() != map.height ||
        map.links.Width() != map.width || map.links.Height() != map.height)
        std::abort();
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            for (const HexLink& link : map.links(x, y)) {
                if (!map.OnMap(link.x, link.y))
                    std::abort();
            }
        }
    }
}

void ExpectWrittenReadsBack(const Map& map) {
    std::ostringstream out;
    if (!map.Write(out))
        return;
    Map again;
    std::istringstream in(out.str());
    if (!again.Read(in))
        std::abort();
    std::ostringstream twice;
    if (!again.Write(twice) || twice.str() != out.str())
        std::abort();
}

void MakeSeeds(const std::string& folder) {
    const std::string demo = fuzzengine::ReadAll(fuzzengine::Home() + "/Scenarios/Valcresse.map");
    const std::string tests = fuzzengine::Home() + "/Scenarios/";
    fuzzengine::WriteSeed(folder, "plain", std::string(1, '\1') + fuzzengine::ReadAll(tests + "plain.map"));
    fuzzengine::WriteSeed(folder, "sub", std::string(1, '\1') + fuzzengine::ReadAll(tests + "sub.map"));
    fuzzengine::WriteSeed(folder, "written",
                          std::string(1, '\1') + fuzzengine::ReadAll(tests + "written.map"));
    fuzzengine::WriteSeed(folder, "labels", std::string(1, '\4') + demo.substr(demo.rfind("Labels\n") + 7));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QX_TEST_DATA) + "/map/Scenarios"))
        std::filesystem::copy(entry.path(),
                              fuzzengine::Home() + "/Scenarios/" + entry.path().filename().string(),
                              std::filesystem::copy_options::overwrite_existing);
    return fuzzengine::MakeSeedsIfAsked(MakeSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int control = data[0];
    const char* const keys[] = {"", TitleTableRow(0).displayTitle, "Key", ""};
    SetMapKeyString(keys[control & 3]);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (control & 4) {
        List<MapLabel> labels;
        ReadMapLabels(in, labels);
        for (const ListNode<MapLabel>* node = labels.head; node; node = node->next) {
            std::ostringstream out;
            node->value.Write(out);
        }
        ListFreeAll(labels);
        return 0;
    }
    qx::_data_error = false;
    Map map;
    if (map.Read(in)) {
        ExpectSound(map);
        ExpectWrittenReadsBack(map);
    }
    return 0;
}
