// The panel over the demo scenario and the generated media: every unit has its picture, and a stack
// draws in both forms and both views. With QX_INFO_SNAPSHOTS naming a folder, the pictures are written
// there as "panel-<form>-<view>.png".
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "EngineKit.h"
#include "HexInfo.h"
#include "InfoTestSupport.h"
#include "Logging.h"
#include "Misc.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class HexInfoDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        info_test::EnsureApplication();
        qx::_loglevel = 0;
        qx::_test_mode = true;
        savedHome = qx::_GameHomeDirectory();
        savedSides[0] = SideName(0);
        savedSides[1] = SideName(1);
        ApplyTitle(0);
        qx::SetGameHomeDirectory(QX_DEMO_DATA);
        std::ifstream file(std::string(QX_DEMO_DATA) + "/Scenarios/Valcresse.scn", std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        ASSERT_TRUE(engine_test::OpenScenario(engine, in, 0));
        qx::SetGameHomeDirectory(QX_MEDIA_HOME);
        view = std::make_unique<Draw>(&engine);
        view->LoadSymbolSheets();
        view->LoadNationSheets();
    }
    void TearDown() override {
        qx::SetGameHomeDirectory(savedHome);
        SetMapKeyString("");
        SetNationSide(0);
        SetTitleEra(0);
        // The title's side names would reach the texts of the tests that follow.
        SetSideNames(savedSides[0].c_str(), savedSides[1].c_str());
        qx::_test_mode = false;
    }

    // The hex with the most counters.
    QPoint FullestHex() const {
        QPoint fullest(-1, -1);
        int most = 0;
        for (int x = 0; x < engine.width; ++x) {
            for (int y = 0; y < engine.height; ++y) {
                const int count = ListCount(engine.stacks(x, y));
                if (count > most) {
                    most = count;
                    fullest = QPoint(x, y);
                }
            }
        }
        return fullest;
    }

    std::string savedHome;
    std::string savedSides[2];
    Control engine;
    std::unique_ptr<Draw> view;
};

TEST_F(HexInfoDemoTest, EveryUnitHasItsPictureAndAStackDrawsInBothFormsAndViews) {
    const QPoint hex = FullestHex();
    ASSERT_GE(hex.x(), 0);
    const char* folder = std::getenv("QX_INFO_SNAPSHOTS");
    for (const int position : {HexInfo::Left, HexInfo::Bottom}) {
        HexInfo panel(&engine, view.get());
        panel.resize(position == HexInfo::Left ? QSize(188, 700) : QSize(900, 125));
        panel.OnCreate();
        panel.SetPosition(position);
        panel.Reset();
        EXPECT_STREQ(panel.MissingPictures().c_str(), "");
        panel.SetHexUnits(hex.x(), hex.y(), {0});
        EXPECT_FALSE(panel.ShownIndices().empty());
        const QImage normal = panel.Image().copy(panel.rect());
        panel.OnTabDown();
        const QImage alternate = panel.Image().copy(panel.rect());
        panel.OnTabUp();
        EXPECT_NE(normal, alternate);
        if (folder) {
            const QString form = position == HexInfo::Left ? "vertical" : "horizontal";
            normal.save(QString("%1/panel-%2-normal.png").arg(folder, form));
            alternate.save(QString("%1/panel-%2-alternate.png").arg(folder, form));
        }
    }
}

} // namespace
