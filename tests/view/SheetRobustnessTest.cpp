// The demo battle drawn over sprite sheets spoilt on disc: sheets cut short, of another size or depth,
// or not pictures at all. The view loads what it can take and leaves out the rest, and every view mode
// draws over the sheets it took without reading outside them.
#include "CountingStreamBuffer.h"
#include "MediaMutations.h"
#include "UnitItem.h"
#include "UnitViewSupport.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace viewtest;

// The map sheets spoilt, each with the set that loads it: terrain, covers, sides and roads of both kinds
// of view. A set of no sheet is the map-wide symbols, which load on their own.
struct MapSheet {
    const char* file;
    MapDraw::Sheet sheet;
    const char* set;
    bool withDoubled;
};

const MapSheet MapSheets[] = {{"2DNormal100.bmp", MapDraw::Terrain2D, "2DNormal", true},
                              {"2DNormal50.bmp", MapDraw::Terrain2D, "2DNormal", true},
                              {"2DNormal200.bmp", MapDraw::Terrain2D, "2DNormal", true},
                              {"2DFeatures100.bmp", MapDraw::Features2D, "2DFeatures", true},
                              {"2DFeatures50.bmp", MapDraw::Features2D, "2DFeatures", true},
                              {"2DHexSides100.bmp", MapDraw::HexSides2D, "2DHexSides", true},
                              {"2DPrimary100.bmp", MapDraw::Primary2D, "2DPrimary", true},
                              {"3DNormal100.bmp", MapDraw::Terrain3D, "3DNormal", false},
                              {"3DNormal50.bmp", MapDraw::Terrain3D, "3DNormal", false},
                              {"3DTrees100.bmp", MapDraw::Trees3D, "3DTrees", false},
                              {"3DFeatures100.bmp", MapDraw::Features3D, "3DFeatures", false},
                              {"3DSymbols100.bmp", MapDraw::Symbols3D, "3DSymbols", false},
                              {"3DSymbols50.bmp", MapDraw::Symbols3D, "3DSymbols", false},
                              {"2DSymbolsLg.bmp", MapDraw::Symbols3D, nullptr, false},
                              {"2DSymbolsSm.bmp", MapDraw::Symbols3D, nullptr, false},
                              {"2DSymbolsMag.bmp", MapDraw::Symbols3D, nullptr, false}};

// The files of a nation's folder that the view loads.
const char* const NationSheets[] = {"2DSymbolsLg.bmp",  "2DSymbolsSm.bmp", "2DSymbolsMag.bmp",
                                    "3DSymbols100.bmp", "3DSymbols50.bmp", "3DCounters100.bmp",
                                    "3DCounters50.bmp"};

class SheetView : public UnitView {
public:
    using MapDraw::LoadSet;
    using UnitView::UnitView;
};

class SheetRobustness : public ::testing::Test, private ApplicationFirst {
protected:
    void SetUp() override {
        qx::_loglevel = 0;
        qx::_test_mode = true;
        ApplyTitle(0);
        HomeFolder demo(QX_DEMO_DATA);
        std::ifstream file(std::string(QX_DEMO_DATA) + "/Scenarios/Valcresse.scn", std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        ASSERT_TRUE(engine_test::OpenScenario(engine, in, 0));
        ASSERT_TRUE(folder.isValid());
        std::set<std::string> own = {media::MapFolder};
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                    if (node->value.unit)
                        own.insert(NationKeyword(node->value.unit->nation));
        test_support::LinkMediaHome(QX_MEDIA_HOME, Home(), own);
        for (const std::string& name : own)
            if (name != media::MapFolder)
                nations.push_back(name);
    }
    void TearDown() override {
        SetMapKeyString("");
        SetNationSide(0);
        SetTitleEra(0);
        qx::_test_mode = false;
    }

    // Replaces one sheet of the home by a spoilt copy of the generated one and loads it again; answers
    // its place.
    fs::path SpoilAndLoad(test_support::ByteMutator& mutator) {
        const bool map = nations.empty() || mutator.Below(2) == 0;
        const MapSheet& sheet = MapSheets[mutator.Below(static_cast<int>(std::size(MapSheets)))];
        const fs::path relative =
            map ? fs::path(media::MapFolder) / sheet.file
                : fs::path(nations[static_cast<size_t>(mutator.Below(static_cast<int>(nations.size())))]) /
                      NationSheets[mutator.Below(static_cast<int>(std::size(NationSheets)))];
        test_support::WriteSpoilt(Home() / relative,
                                  mutator.Spoil(test_support::FileBytes(fs::path(QX_MEDIA_HOME) / relative),
                                                test_support::BitmapHeaderFields));
        if (!map) {
            view->LoadNationSheets();
            view->LoadCounterSheets();
        } else if (sheet.set) {
            view->LoadSet(sheet.sheet, sheet.set, sheet.withDoubled);
        } else {
            view->LoadSymbolSheets();
        }
        return relative;
    }

    fs::path Home() const { return folder.path().toStdString(); }

    void LoadAll() {
        view->LoadBitmaps();
        view->LoadSymbolSheets();
        view->LoadNationSheets();
        view->LoadCounterSheets();
    }

    // The whole map in the view's mode.
    void DrawAll() {
        QImage image(view->MapPixelWidth(), view->MapPixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter dc(&image);
        view->DrawLayers(dc, image.rect());
    }

    QTemporaryDir folder;
    std::vector<std::string> nations;
    Control engine;
    std::unique_ptr<SheetView> view = std::make_unique<SheetView>(&engine);
};

TEST_F(SheetRobustness, EveryModeDrawsOverWhateverSheetsLoaded) {
    HomeFolder home(Home().string());
    LoadAll();
    test_support::ByteMutator mutator(4242);
    const int iterations = test_support::RobustnessIterations(16);
    for (int i = 0; i < iterations; ++i) {
        const fs::path spoilt = SpoilAndLoad(mutator);
        SCOPED_TRACE(spoilt.string() + " spoilt, " + std::to_string(i));
        view->SetMode(mutator.Below(5));
        DrawAll();
        test_support::LinkBack(QX_MEDIA_HOME, Home(), spoilt);
        if (::testing::Test::HasFailure())
            return;
    }
    LoadAll();
    EXPECT_NE(view->SheetOf(MapDraw::Features2D).At(media::Scale100), nullptr);
}

} // namespace
