// The tool bar: the kind the settings choose and the row breaks for the frame's width and the screen.
#include "MediaLayout.h"
#include "TvkTestSupport.h"
#include "xmfc/FlowToolBar.h"
#include "xmfc/XCDrawnToolBar.h"

#include <QImage>
#include <QToolButton>

namespace {

using tvktest::WindowFixture;

class ToolBarTest : public WindowFixture {};

std::vector<int> Breaks(const FlowToolBar& bar) {
    std::vector<int> at;
    for (int i = 0; i < bar.ButtonCount(); ++i)
        if (bar.Wraps(i))
            at.push_back(i);
    return at;
}

// The first screen, as the window shows it with the settings a new player has: every button of the tool
// bar is its command's picture from the strip of the bar's size and category (the pictograms the media
// tests check), the bottom row's for a checked button. The static bars' buttons carry the pictures of
// their strips as well.
TEST_F(ToolBarTest, TheFirstScreensButtonsShowTheirCommandsPictures) {
    WriteProfile("[Options]\nintro=0\n");
    MainWindow& window = MakeWindow();
    window.resize(1280, 800);
    window.show();
    XCDrawnToolBar* bar = window.DrawnToolBar();
    ASSERT_TRUE(bar);
    const QImage screen = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage strip =
        QImage(QString(media::ResourcePrefix) + QString::number(media::DrawnStripFirstIds[1]) + ".bmp")
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(strip.isNull());
    const QPoint origin = bar->mapTo(&window, QPoint(0, 0));
    int image = 0;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        if (bar->IsSeparator(i))
            continue;
        const QRect r = bar->ItemRect(i);
        const QImage shown = screen.copy(r.translated(origin));
        const QImage up = strip.copy(image * r.width(), 0, r.width(), r.height());
        const QImage down = strip.copy(image * r.width(), r.height(), r.width(), r.height());
        EXPECT_TRUE(shown == up || shown == down) << "button " << i << ", command " << bar->CommandAt(i);
        ++image;
    }
    EXPECT_EQ(image * bar->ItemRect(0).width(), strip.width());

    for (int type = 3; type <= 5; ++type) {
        SCOPED_TRACE(type);
        GameSettings::Instance().toolbarcategory.Set(ToolBarCategoryValue(-1));
        GameSettings::Instance().toolbartype.Set(ToolBarTypeValue(type));
        FlowToolBar* flow = window.StaticToolBar();
        ASSERT_TRUE(flow);
        const int size = media::ToolBarImageSizes[static_cast<size_t>(type - 3)];
        const QImage pictures =
            QImage(QString(media::ResourcePrefix) +
                   QString::number(media::ToolBarStaticIds[static_cast<size_t>(type - 3)]) + ".bmp")
                .convertToFormat(QImage::Format_ARGB32);
        const QList<QToolButton*> buttons = flow->findChildren<QToolButton*>();
        ASSERT_EQ(buttons.size(), static_cast<qsizetype>(media::ToolBarStaticButtons));
        for (int b = 0; b < buttons.size(); ++b) {
            const QImage icon =
                buttons[b]->icon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(icon, pictures.copy(b * size, 0, size, size)) << "button " << b;
        }
    }
}

TEST_F(ToolBarTest, StaticAllToUnitAtMediumGivesTwoRowsFromThreeOhOne) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=4\ntoolbarcategory=-1\n");
    MainWindow& window = MakeWindow();
    ASSERT_TRUE(window.StaticToolBar());
    EXPECT_EQ(83, window.StaticToolBar()->ButtonCount());
    EXPECT_EQ(202, window.StaticToolBar()->CommandAt(0));
    EXPECT_TRUE(window.StaticToolBar()->IsSeparator(5));
    EXPECT_TRUE(window.StaticToolBar()->IsSeparator(77));

    window.resize(3000, 800);
    GameSettings::Instance().toolbarcategory.Set(ToolBarCategoryValue(1));
    XCDrawnToolBar* bar = window.DrawnToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(nullptr, window.StaticToolBar());
    EXPECT_EQ(54, bar->ButtonCount());
    window.WrapToolBar(3000);
    int rows = 1;
    for (int i = 0; i + 1 < bar->ButtonCount(); ++i)
        rows += bar->Wraps(i) ? 1 : 0;
    EXPECT_EQ(2, rows);
    EXPECT_TRUE(bar->Wraps(37));
    EXPECT_EQ(301, bar->CommandAt(38));
    EXPECT_EQ(bar->ItemRect(38).left(), bar->ItemRect(0).left());
}

TEST_F(ToolBarTest, TypeNoneLeavesAThinEmptyStrip) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=0\n");
    MainWindow& window = MakeWindow();
    ASSERT_TRUE(window.StaticToolBar());
    EXPECT_EQ(1, window.StaticToolBar()->ButtonCount());
    EXPECT_EQ(3, window.StaticToolBar()->sizeHint().height());
}

TEST_F(ToolBarTest, SmallStaticBarBreaksByTheMaximisedScreen) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=3\ntoolbarcategory=-1\n");
    MainWindow& window = MakeWindow();
    FlowToolBar* bar = window.StaticToolBar();
    ASSERT_TRUE(bar);
    maximised = true;
    screenWidth = 1920;
    window.WrapToolBar(1920);
    EXPECT_TRUE(Breaks(*bar).empty());
    screenWidth = 1280;
    window.WrapToolBar(1280);
    EXPECT_EQ(std::vector<int>{41}, Breaks(*bar));
    screenWidth = 800;
    window.WrapToolBar(800);
    EXPECT_EQ((std::vector<int>{29, 59}), Breaks(*bar));
}

TEST_F(ToolBarTest, MediumStaticBarMeasuresGroupsWhenNotMaximised) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=4\ntoolbarcategory=-1\n");
    MainWindow& window = MakeWindow();
    FlowToolBar* bar = window.StaticToolBar();
    ASSERT_TRUE(bar);
    maximised = false;
    window.WrapToolBar(700);
    const std::vector<int> breaks = Breaks(*bar);
    ASSERT_FALSE(breaks.empty());
    for (int i : breaks)
        EXPECT_TRUE(bar->IsSeparator(i)) << i;
    // Every row keeps its groups of five inside the frame.
    for (int i = 0; i < bar->ButtonCount(); ++i)
        EXPECT_LE(bar->ItemRect(i).right(), 700) << i;
    maximised = true;
    screenWidth = 1280;
    window.WrapToolBar(1280);
    EXPECT_EQ((std::vector<int>{23, 47, 71}), Breaks(*bar));
}

TEST_F(ToolBarTest, NarrowFrameWrapsCategoryButtonsButKeepsTheCommonRow) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=4\ntoolbarcategory=0\n");
    MainWindow& window = MakeWindow();
    XCDrawnToolBar* bar = window.DrawnToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(101, bar->ButtonCount());
    window.WrapToolBar(100000);
    const int commonWidth = bar->ItemRect(37).right() + 1;
    window.WrapToolBar(commonWidth + 10);
    for (int i = 0; i < 37; ++i)
        EXPECT_FALSE(bar->Wraps(i)) << i;
    EXPECT_TRUE(bar->Wraps(37));
    int later = 0;
    for (int i = 38; i + 1 < bar->ButtonCount(); ++i)
        later += bar->Wraps(i) ? 1 : 0;
    EXPECT_GT(later, 0);
}

// Every button of every category's bar says what it does, and a key that its tip names runs that command
// in this window: the tips promise no key that the menus and the keyboard do not keep.
TEST_F(ToolBarTest, EveryButtonHasATipAndEveryKeyItNamesRunsIt) {
    MainWindow& window = MakeWindow();
    qx::CommandRouter& router = window.Commands();
    for (int category = 0; category < media::ToolBarCategories; ++category) {
        for (int id : media::DrawnStripCommands(category)) {
            const QString tip = router.Tip(id);
            EXPECT_FALSE(tip.isEmpty()) << "command " << id;
            const int open = tip.lastIndexOf(" (");
            if (open < 0 || !tip.endsWith(')'))
                continue;
            const QKeySequence key(tip.mid(open + 2, tip.size() - open - 3));
            int ran = 0;
            // The window's own handler and its state are not what is checked here: only the key.
            router.Add(id, [&ran]() { ++ran; });
            router.AddUpdate(id, [](qx::CommandUi& entry) { entry.Enable(true); });
            router.TranslateKey(key);
            EXPECT_EQ(ran, 1) << tip.toStdString();
        }
    }
}

} // namespace
