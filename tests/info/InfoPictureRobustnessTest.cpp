// The panel beside the map over pictures spoilt on disc: frames, unit boxes, name bar, shift arrows and
// unit pictures cut short, of another size or depth, or not pictures at all. The panel takes what it can
// and leaves out the rest, and draws a stack of the demo in every position without reading outside them.
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "EngineKit.h"
#include "HexInfo.h"
#include "InfoTestSupport.h"
#include "Logging.h"
#include "MediaLayout.h"
#include "MediaMutations.h"
#include "Misc.h"
#include "UnitItem.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class InfoPictureRobustness : public info_test::DemoBattleFixture {
protected:
    void SetUp() override {
        DemoBattleFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(folder.isValid());
        FindPictures();
        MakeView(Home().string());
    }

    fs::path Home() const { return folder.path().toStdString(); }

    // The pictures the panel may load for the demo's units, and the hex with the most of them; the
    // folders holding them become the home's own, so that each picture can be spoilt.
    void FindPictures() {
        int most = 0;
        std::set<std::string> own = {media::InfoFolder};
        for (int x = 0; x < engine.width; ++x) {
            for (int y = 0; y < engine.height; ++y) {
                int count = 0;
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node;
                     node = node->next, ++count)
                    if (node->value.unit)
                        own.insert(NationKeyword(node->value.unit->nation));
                if (count > most) {
                    most = count;
                    fullest = QPoint(x, y);
                }
            }
        }
        const fs::path media(QX_MEDIA_HOME);
        for (const fs::directory_entry& entry : fs::directory_iterator(media / media::InfoFolder))
            pictures.push_back(fs::relative(entry.path(), media));
        for (const std::string& nation : std::set<std::string>(own)) {
            if (nation == media::InfoFolder)
                continue;
            for (const char* name : {media::NationUnitbox, media::NationUnitboxBack, media::NationFlag})
                pictures.push_back(fs::path(nation) / name);
            const fs::path units = media / nation / media::UnitsFolder;
            if (!fs::is_directory(units))
                continue;
            own.insert((fs::path(nation) / media::UnitsFolder).string());
            for (const fs::directory_entry& entry : fs::directory_iterator(units))
                pictures.push_back(fs::relative(entry.path(), media));
        }
        test_support::LinkMediaHome(media, Home(), own);
    }

    // A new panel over the home's pictures, showing the fullest hex in a position, in both forms.
    void ShowStack(int position) {
        HexInfo panel(&engine, view.get());
        panel.resize(position == HexInfo::Left || position == HexInfo::Right ? QSize(188, 700)
                                                                             : QSize(900, 125));
        panel.OnCreate();
        panel.SetPosition(position);
        panel.Reset();
        panel.SetHexUnits(fullest.x(), fullest.y(), {0});
        panel.OnTabDown();
        panel.OnTabUp();
    }

    QTemporaryDir folder;
    std::vector<fs::path> pictures;
    QPoint fullest{-1, -1};
};

TEST_F(InfoPictureRobustness, EveryPositionDrawsOverWhateverPicturesLoaded) {
    ASSERT_GE(fullest.x(), 0);
    ASSERT_FALSE(pictures.empty());
    test_support::ByteMutator mutator(909);
    const int iterations = test_support::RobustnessIterations(24);
    for (int i = 0; i < iterations; ++i) {
        // Two pictures at a time: a spoilt frame with a spoilt box shows more than either alone.
        std::vector<fs::path> spoilt;
        for (int n = 0; n < 2; ++n) {
            const fs::path& relative =
                pictures[static_cast<size_t>(mutator.Below(static_cast<int>(pictures.size())))];
            if (std::find(spoilt.begin(), spoilt.end(), relative) != spoilt.end())
                continue;
            test_support::WriteSpoilt(
                Home() / relative, mutator.Spoil(test_support::FileBytes(fs::path(QX_MEDIA_HOME) / relative),
                                                 test_support::BitmapHeaderFields));
            spoilt.push_back(relative);
        }
        SCOPED_TRACE(spoilt.front().string() + " spoilt, " + std::to_string(i));
        ShowStack(mutator.Below(4));
        for (const fs::path& relative : spoilt)
            test_support::LinkBack(QX_MEDIA_HOME, Home(), relative);
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace
