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
#include "UnitItem.h"

#include <QApplication>
#include <QFontMetrics>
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

// Where a text's glyphs go: its advance from the side it is aligned to, the font's height in the middle.
QRect Ink(const HexInfo& panel, const PanelText& text) {
    return QFontMetrics(panel.TextFont(text))
        .boundingRect(text.place, text.align | Qt::TextSingleLine, QString::fromStdString(text.text));
}

// The texts of a box, as the installed font draws them, never run into each other: the strength into the
// morale ("950 Men (100%)Morale D"), a long name into the values beside it.
TEST_F(HexInfoDemoTest, NoTwoTextsOfAUnitBoxOverlap) {
    HexInfo panel(&engine, view.get());
    panel.resize(188, 700);
    panel.OnCreate();
    const int w = panel.UnitBoxSize().width();
    ASSERT_GT(w, 0);
    int boxes = 0;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            panel.SetHex(x, y);
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                const Counter& counter = node->value;
                std::vector<PanelText> normal = panel.FactorLines(counter, 0, 0, w);
                normal.push_back(panel.NameLine(counter, 0, 0, w));
                for (const PanelText& line : panel.StatusLines(counter, 0, 0, w))
                    normal.push_back(line);
                std::vector<PanelText> alternate = panel.OrgChainLines(counter, 0, 0);
                for (const PanelText& row : panel.ValueRows(counter, 0, 0, w))
                    alternate.push_back(row);
                for (const std::vector<PanelText>* texts : {&normal, &alternate})
                    for (size_t i = 0; i < texts->size(); ++i)
                        for (size_t j = i + 1; j < texts->size(); ++j) {
                            const PanelText& a = (*texts)[i];
                            const PanelText& b = (*texts)[j];
                            if (a.text.empty() || b.text.empty())
                                continue;
                            EXPECT_FALSE(Ink(panel, a).intersects(Ink(panel, b)))
                                << counter.unit->name.c_str() << ": \"" << a.text << "\" and \"" << b.text
                                << "\"";
                        }
                ++boxes;
            }
        }
    }
    EXPECT_GT(boxes, 20);
}

} // namespace
