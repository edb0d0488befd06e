// mkmedia: draws the demo title's pictures, sounds and videos, the same bytes on every run.
//   mkmedia [--only <text>] <home> <data>   the media of the home folder (<data> holds Data/*.oob)
//   mkmedia --probe [--alt] <home>          the probe pictures the drawing tests use
//   mkmedia --resources <folder>            the built-in resources and their media.qrc
//   mkmedia --contact <home> <resources> <folder>   contact sheets (PNG, cells numbered) of a home's
//                                           sheets and of the tool bars' strips among the resources
#include "CompoundItem.h"
#include "Contact.h"
#include "HexInfo.h"
#include "Nations.h"
#include "OB.h"
#include "Screens.h"
#include "Sheets.h"
#include "Sounds.h"
#include "UnitItem.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

using namespace media;
namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr
        << "usage: mkmedia [--only <text>] <home> <data> | --probe [--alt] <home> | --resources <folder> | "
           "--contact <home> <resources> <folder>\n";
    return 2;
}

// A plain, case-sensitive search over the whole path, the home folder's part included, so text
// that occurs there lets everything through. An empty text accepts every path.
bool Wanted(const std::string& only, const std::string& path) {
    return only.empty() || path.find(only) != std::string::npos;
}

// Bit n of spec.scales asks for scale n: 5, binary 101, gives scales 0 and 2 and skips 1. A value
// of 0 does not mean none but Scale100 alone.
void WriteSheet(const std::string& folder, const SheetSpec& spec, const SheetLayout& layout,
                const std::string& only) {
    for (int scale = 0; scale < 3; ++scale) {
        if (spec.scales == 0 ? scale != Scale100 : !(spec.scales & (1u << scale)))
            continue;
        const std::string path = folder + "/" + SheetFileName(spec, scale);
        // Tested before RenderSheet, so a sheet the filter leaves out is not drawn either.
        if (Wanted(only, path))
            WriteBmp(path, RenderSheet(spec, scale, layout));
    }
}

// Chooses scales and file names by the same rule as WriteSheet; the two must stay alike for the
// probes to take the real sheets' places.
void WriteProbeSheet(const std::string& folder, const SheetSpec& spec, int code) {
    for (int scale = 0; scale < 3; ++scale) {
        if (spec.scales == 0 ? scale != Scale100 : !(spec.scales & (1u << scale)))
            continue;
        WriteBmp(folder + "/" + SheetFileName(spec, scale), ProbeSheet(spec, scale, code));
    }
}

// Walks the tree depth first. An item that is not a unit is cast unchecked to CompoundItem, so a
// further kind of item would need its own branch here.
void CollectUnits(const List<Item*>& items, std::map<std::string, UnitPicture>& out) {
    for (ListNode<Item*>* node = items.head; node; node = node->next) {
        Item* item = node->value;
        if (item->IsUnit()) {
            const UnitItem* unit = static_cast<const UnitItem*>(item);
            const CharString path = HexInfo::PicturePath(NationKeyword(unit->nation), unit->second);
            // emplace leaves an existing entry alone: units sharing a picture path yield one
            // picture, with the type and mobility of the first one met.
            out.emplace(path.c_str(), UnitPicture{unit->nation, path.c_str(), unit->type, unit->mobility});
        } else {
            CollectUnits(static_cast<const CompoundItem*>(item)->children, out);
        }
    }
}

std::map<std::string, UnitPicture> ShippedUnits(const std::string& data) {
    std::map<std::string, UnitPicture> units;
    const fs::path folder = fs::path(data) / "Data";
    // directory_iterator would throw on a missing folder; this way the run goes on without unit
    // pictures.
    if (!fs::exists(folder))
        return units;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".oob")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        OB ob;
        if (!ob.Read(in)) {
            std::cerr << "mkmedia: cannot read " << entry.path() << "\n";
            continue;
        }
        CollectUnits(ob.items, units);
    }
    return units;
}

int WriteHome(const std::string& home, const std::string& data, const std::string& only) {
    const std::string map = home + "/" + MapFolder;
    MakeFolder(map);
    for (const SheetSpec& spec : MapSheets(DefaultLayout))
        WriteSheet(map, spec, DefaultLayout, only);
    for (int nation = 0; nation < NationCount; ++nation) {
        const std::string folder = home + "/" + NationKeyword(nation);
        // The filter is matched against the folder with its slash. Once that matches, so does each
        // sheet path below it, so these files are written together or not at all.
        if (!Wanted(only, folder + "/"))
            continue;
        MakeFolder(folder + "/" + UnitsFolder);
        for (const SheetSpec& spec : NationSheets(nation))
            WriteSheet(folder, spec, DefaultLayout, only);
        WriteBmp(folder + "/" + NationUnitbox, UnitboxPicture(nation, false));
        WriteBmp(folder + "/" + NationUnitboxBack, UnitboxPicture(nation, true));
        WriteBmp(folder + "/" + NationFlag, FlagPicture(nation));
    }
    for (const auto& [path, unit] : ShippedUnits(data)) {
        const std::string file = home + "/" + path;
        if (Wanted(only, file)) {
            // With a filter, the loop above may have skipped this nation and not made its folder,
            // so each picture sees to its own.
            MakeFolder(fs::path(file).parent_path().string());
            WriteBmp(file, UnitPictureImage(unit));
        }
    }
    if (Wanted(only, home + "/" + InfoFolder + "/"))
        WriteInfoPictures(home, false);
    if (Wanted(only, home + "/" + ScreensFolder + "/"))
        WriteScreens(home, false);
    if (Wanted(only, home + "/" + MediaFolder + "/")) {
        WriteSounds(home + "/" + MediaFolder);
        WriteVideos(home + "/" + MediaFolder);
    }
    return 0;
}

// The alt flag changes only the layout handed to MapSheets; the nation, info and screen pictures
// are the same either way.
int WriteProbe(const std::string& home, bool alt) {
    const SheetLayout& layout = alt ? AlternativeLayout : DefaultLayout;
    const std::string map = home + "/" + MapFolder;
    MakeFolder(map + "/Desert");
    const std::vector<SheetSpec> sheets = MapSheets(layout);
    for (size_t i = 0; i < sheets.size(); ++i) {
        WriteProbeSheet(map, sheets[i], static_cast<int>(i));
        // The code is the sheet's place in MapSheets, so reordering that list changes it. The
        // offset tells the Desert copy from the one in the map folder.
        WriteProbeSheet(map + "/Desert", sheets[i], static_cast<int>(i) + DesertProbeOffset);
    }
    for (int nation = 0; nation < NationCount; ++nation) {
        const std::string folder = home + "/" + NationKeyword(nation);
        MakeFolder(folder);
        const std::vector<SheetSpec> own = NationSheets(nation);
        // Each nation has a block of 16 codes: sheets count from 0, and 8, 9 and 10 are the two
        // unit boxes and the flag. For nation 2, sheet 3 gets NationProbeBase + 35 and the flag
        // NationProbeBase + 42. A ninth sheet would take the first unit box's code.
        for (size_t kind = 0; kind < own.size(); ++kind)
            WriteProbeSheet(folder, own[kind], NationProbeBase + nation * 16 + static_cast<int>(kind));
        // Drawn for real first and then filled over, so the probe keeps the picture's size.
        QImage box = UnitboxPicture(nation, false);
        box.fill(QColor::fromRgb(ProbeColour(NationProbeBase + nation * 16 + 8, 0, 0)));
        WriteBmp(folder + "/" + NationUnitbox, box);
        box.fill(QColor::fromRgb(ProbeColour(NationProbeBase + nation * 16 + 9, 0, 0)));
        WriteBmp(folder + "/" + NationUnitboxBack, box);
        QImage flag = FlagPicture(nation);
        flag.fill(QColor::fromRgb(ProbeColour(NationProbeBase + nation * 16 + 10, 0, 0)));
        WriteBmp(folder + "/" + NationFlag, flag);
    }
    WriteInfoPictures(home, true);
    WriteScreens(home, true);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // QGuiApplication chooses its platform plugin when constructed, so this must come first.
    // Offscreen needs no display; a value already set wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    int rc = 0;
    if (argc == 3 && std::strcmp(argv[1], "--resources") == 0) {
        WriteResources(argv[2]);
    } else if (argc >= 3 && std::strcmp(argv[1], "--probe") == 0) {
        const bool alt = argc == 4 && std::strcmp(argv[2], "--alt") == 0;
        rc = WriteProbe(argv[argc - 1], alt);
    } else if (argc == 5 && std::strcmp(argv[1], "--contact") == 0) {
        rc = WriteContactSheets(argv[2], argv[3], argv[4]);
    } else if (argc == 5 && std::strcmp(argv[1], "--only") == 0) {
        rc = WriteHome(argv[3], argv[4], argv[2]);
    } else if (argc == 3 && argv[1][0] != '-') {
        // The dash check sends a mistyped option with one argument to Usage instead of taking it
        // for the home folder.
        rc = WriteHome(argv[1], argv[2], "");
    } else {
        return Usage();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("mkmedia: done in %.1f s\n", seconds);
    return rc;
}
