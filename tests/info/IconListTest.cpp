// The unit icon lists: which counter an item of a hex's list stands for, where an item's symbol, status
// mark and text go, grey items, the icon style and the inversion of a selected item's text part.
#include "Counter.h"
#include "EngineKit.h"
#include "InfoTestSupport.h"
#include "SymbolTables.h"
#include "UnitList.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

using namespace engine_test;

namespace {

using info_test::EnsureApplication;

// Every other item is not available.
class GreyedList : public UnitList {
public:
    using UnitList::UnitList;
    // With the fixture's three items, only index 1 comes out grey, so one list shows both text
    // colours.
    bool IsItemGreyed(int index) const override { return index % 2 == 1; }
};

class IconListTest : public EngineFixture {
protected:
    void SetUp() override {
        // Qt needs a QApplication before any widget exists, so this comes ahead of creating the
        // list.
        EnsureApplication();
        EngineFixture::SetUp();
        // All three counters share hex 2,2, and the order of these calls is the stack order the
        // tests index by.
        infantry = &Place(*engine, KitInfantry0, 2, 2);
        armour = &Place(*engine, KitArmour0, 2, 2);
        engineers = &Place(*engine, KitEngineer0, 2, 2);
        list = std::make_unique<GreyedList>(engine.get());
        for (const char* text : {"1st Battalion", "70th Tank Battalion", "1st Engineers"})
            list->addItem(text);
        // The item texts are plain strings; an item is tied to its counter only by its index in
        // this hex's stack.
        list->SetHex(2, 2);
    }

    Counter* infantry = nullptr;
    Counter* armour = nullptr;
    Counter* engineers = nullptr;
    std::unique_ptr<GreyedList> list;
};

TEST_F(IconListTest, AHexsItemsAreItsCountersInStackOrder) {
    EXPECT_EQ(list->ItemUnit(0), infantry);
    EXPECT_EQ(list->ItemUnit(1), armour);
    EXPECT_EQ(list->ItemUnit(2), engineers);
    EXPECT_EQ(list->ItemUnit(3), nullptr);
    EXPECT_EQ(list->ItemUnit(-1), nullptr);
    // The three items stay in the list, but with no hex behind them the lookup yields null.
    list->SetHex(-1, -1);
    EXPECT_EQ(list->ItemUnit(0), nullptr);
    EXPECT_EQ(IconList(engine.get()).ItemUnit(0), nullptr);
}

TEST_F(IconListTest, TheStatusMarkShiftsTheTextAndGreyItemsTakeTheDisabledColour) {
    // The marked items are 1 and 2, while item 0 stays plain as the case without a mark.
    engineers->flags |= CounterBroken;
    armour->flags |= CounterDisrupted;
    const QRect rect(0, 40, 200, 32);
    struct Case {
        int index;
        QPoint markFrom;
        int textLeft;
    };
    // A default QPoint is (0, 0), which isNull() reports as null, so it stands for "no mark".
    // Unmarked text starts where the symbol ends, at -5 + 32 = 27; a mark moves it 18 further, to
    // 45.
    const Case cases[] = {{0, QPoint(), 27}, {1, QPoint(288, 32), 45}, {2, QPoint(320, 32), 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const IconItemLayout layout = list->ItemLayout(c.index, rect);
        EXPECT_EQ(layout.symbol, QRect(-5, 40, 32, 32));
        EXPECT_EQ(layout.cell, SymbolIndex(*list->ItemUnit(c.index), false));
        EXPECT_EQ(layout.markFrom, c.markFrom);
        EXPECT_EQ(layout.mark.isNull(), c.markFrom.isNull());
        if (!layout.mark.isNull()) {
            // The mark spans x 20 to 52, so it overlaps both the symbol's right edge at 27 and the
            // start of the text at 45.
            EXPECT_EQ(layout.mark, QRect(27 - 7, 40, 32, 32));
        }
        // The text's right edge stays at 200, so a mark narrows it from 173 to 155.
        EXPECT_EQ(layout.text, QRect(c.textLeft, 40, 200 - c.textLeft, 32));
        const QColor grey = list->palette().color(QPalette::Disabled, QPalette::Text);
        // Item 2 has a mark but keeps the normal colour, so grey follows IsItemGreyed and not the
        // counter's state.
        EXPECT_EQ(layout.textColour, c.index == 1 ? grey : list->palette().color(QPalette::Text));
    }
}

TEST_F(IconListTest, TheIconStyleTakesTheIconCells) {
    list->SetIconStyle(true);
    EXPECT_EQ(list->ItemLayout(1, QRect(0, 0, 200, 32)).cell, IconIndex(*armour));
    // Switching back shows that the style is read on each layout and leaves nothing behind.
    list->SetIconStyle(false);
    EXPECT_EQ(list->ItemLayout(1, QRect(0, 0, 200, 32)).cell, SymbolIndex(*armour, false));
}

TEST_F(IconListTest, ItemsAreASymbolHighAndTheSelectionInvertsOnlyTheText) {
    const QSize size = list->MeasureItem(0);
    EXPECT_EQ(size.height(), IconList::SymbolSize);
    EXPECT_EQ(size.width(), 32 + QFontMetrics(list->ListFont()).horizontalAdvance("1st Battalion"));

    QImage picture(200, 32, QImage::Format_RGB32);
    for (const bool selected : {false, true}) {
        picture.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter dc(&picture);
            list->DrawItem(dc, 0, picture.rect(), selected, false);
        }
        const QColor base = list->palette().color(QPalette::Base);
        const QColor inverted(255 - base.red(), 255 - base.green(), 255 - base.blue());
        // The top row of the text part holds no letters.
        EXPECT_EQ(picture.pixelColor(30, 0), selected ? inverted : base);
        EXPECT_EQ(picture.pixelColor(10, 0), QColor(Qt::white));
    }
    // An item without a counter draws nothing.
    picture.fill(Qt::white);
    {
        QPainter dc(&picture);
        list->SetHex(-1, -1);
        // Both flags are set, so a selection drawn without a counter would show up here.
        list->DrawItem(dc, 0, picture.rect(), true, true);
    }
    EXPECT_EQ(picture.pixelColor(30, 0), QColor(Qt::white));
}

} // namespace
