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

class HexInfoDemoTest : public info_test::DemoBattleFixture {
protected:
    void SetUp() override {
        DemoBattleFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        MakeView(QX_MEDIA_HOME);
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
