// The tool bar: the kind the settings choose and the row breaks for the frame's width and the screen.
#include "MediaLayout.h"
#include "TvkTestSupport.h"
#include "xmfc/FlowToolBar.h"
#include "xmfc/XCDrawnToolBar.h"

#include <QImage>
#include <QToolButton>

namespace {

using tvktest::WindowFixture;

// Checks which tool bar a window builds from its settings, which pictures and commands it carries,
// and after which entries its rows break. Most tests write a profile before making the window;
// some then change GameSettings and ask the window for its bar again. Category -1 gives the static
// bar and categories from 0 the drawn one. Row breaks are worked out by WrapToolBar, so the
// fixture's maximised and screenWidth have to be set before that call.
class ToolBarTest : public WindowFixture {};

// Collects the entries after which a new row starts, with separators counted in the index. A
// result of {41} means that entries 0 to 41 form the first row and 42 opens the second.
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
    // Item rectangles are relative to the bar while the grab covers the whole window, so each one
    // is shifted by the bar's place in the window.
    const QPoint origin = bar->mapTo(&window, QPoint(0, 0));
    int image = 0;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        // A separator has no picture in the strip, so it must not advance image; otherwise each
        // later button would be compared with its neighbour's picture.
        if (bar->IsSeparator(i))
            continue;
        const QRect r = bar->ItemRect(i);
        const QImage shown = screen.copy(r.translated(origin));
        const QImage up = strip.copy(image * r.width(), 0, r.width(), r.height());
        // The strip holds two rows of equal height, and the lower one, starting at r.height(), is
        // the checked look.
        const QImage down = strip.copy(image * r.width(), r.height(), r.width(), r.height());
        EXPECT_TRUE(shown == up || shown == down) << "button " << i << ", command " << bar->CommandAt(i);
        ++image;
    }
    // The strip has to be used up exactly: a picture too many or too few would show here even if
    // each button matched.
    EXPECT_EQ(image * bar->ItemRect(0).width(), strip.width());

    for (int type = 3; type <= 5; ++type) {
        SCOPED_TRACE(type);
        // The category goes to -1 first so that the window has a static bar, which is then fetched
        // anew for each type.
        GameSettings::Instance().toolbarcategory.Set(ToolBarCategoryValue(-1));
        GameSettings::Instance().toolbartype.Set(ToolBarTypeValue(type));
        FlowToolBar* flow = window.StaticToolBar();
        ASSERT_TRUE(flow);
        // Types 3 to 5 index the size and strip tables from 0, hence type - 3.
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
            // Static strips have a single row, so button b is the square that starts at b * size.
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

    // A very wide frame leaves the break before the category's own buttons as the one to be seen,
    // since nothing wraps for lack of room.
    window.resize(3000, 800);
    GameSettings::Instance().toolbarcategory.Set(ToolBarCategoryValue(1));
    XCDrawnToolBar* bar = window.DrawnToolBar();
    ASSERT_TRUE(bar);
    // Choosing a category swaps the static bar for a drawn one, so a pointer to the old bar must
    // not be used after the change.
    EXPECT_EQ(nullptr, window.StaticToolBar());
    // The common part is entries 0 to 37, and category 1 adds 16 of its own: 38 + 16 = 54.
    EXPECT_EQ(54, bar->ButtonCount());
    window.WrapToolBar(3000);
    int rows = 1;
    // The last entry is left out because a break after it would open no further row.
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
    // The bar still exists with type 0, holding one entry and three pixels high, so callers get an
    // object and not null.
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
    // Entry 41 splits the 83 entries into rows of 42 and 41; at 800 the breaks at 29 and 59 give
    // rows of 30, 30 and 23.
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
    // Breaks may fall only on separators, so a group is never split between two rows.
    for (int i : breaks)
        EXPECT_TRUE(bar->IsSeparator(i)) << i;
    // Every row keeps its groups of five inside the frame.
    for (int i = 0; i < bar->ButtonCount(); ++i)
        EXPECT_LE(bar->ItemRect(i).right(), 700) << i;
    // The same bar changes its rule once maximised: fixed breaks chosen by the screen's width
    // replace the measuring of groups.
    maximised = true;
    screenWidth = 1280;
    window.WrapToolBar(1280);
    EXPECT_EQ((std::vector<int>{23, 47, 71}), Breaks(*bar));
}

// The maximised static bar's breaks by type and screen width, at both edges of every band.
TEST_F(ToolBarTest, MaximisedStaticBarsBreakByTheScreenBands) {
    // Neighbouring widths such as 1365 and 1366 pin the edge of a band: for type 4 the breaks drop
    // from three to two there, and to one at 1680.
    const struct {
        int type;
        int screen;
        std::vector<int> breaks;
    } rows[] = {
        {3, 1023, {29, 59}},     {3, 1024, {41}},         {3, 1365, {41}},     {3, 1366, {41}},
        {3, 1679, {41}},         {3, 1680, {41}},         {3, 1919, {41}},     {3, 1920, {}},
        {4, 1024, {23, 47, 71}}, {4, 1365, {23, 47, 71}}, {4, 1366, {29, 59}}, {4, 1679, {29, 59}},
        {4, 1680, {41}},         {4, 1919, {41}},         {4, 1920, {41}},     {5, 1366, {29, 59}},
        {5, 1920, {41}},
    };
    for (const auto& row : rows) {
        // The previous window goes before the profile is rewritten, so each row is checked on a
        // window made under its own settings.
        windows.clear();
        WriteProfile("[Options]\nintro=0\ntoolbartype=" + std::to_string(row.type) +
                     "\ntoolbarcategory=-1\n");
        MainWindow& window = MakeWindow();
        FlowToolBar* bar = window.StaticToolBar();
        ASSERT_TRUE(bar);
        maximised = true;
        screenWidth = row.screen;
        window.WrapToolBar(row.screen);
        EXPECT_EQ(Breaks(*bar), row.breaks) << "type " << row.type << ", screen " << row.screen;
    }
}

// Each category's drawn bar: its count of entries and its own buttons after the common part.
TEST_F(ToolBarTest, EachCategoryShowsItsOwnButtonsAfterTheCommonPart) {
    const std::vector<int> own[] = {
        {301,  302,  307,  305,  306,  313,  314,  315,  311,  308,  312,  316,  318,  504,  502, 309,
         310,  401,  404,  403,  402,  602,  701,  705,  706,  707,  1701, 1702, 807,  806,  811, 821,
         809,  812,  810,  817,  803,  804,  901,  905,  903,  902,  904,  1022, 1016, 814,  801, 816,
         1001, 1007, 1011, 1002, 1008, 1003, 1012, 1013, 1006, 1020, 1004, 1005, 1023, 1009, 1010},
        {301, 302, 307, 305, 306, 313, 314, 315, 311, 308, 312, 901, 905, 903, 902, 904},
        {316, 318, 504, 502, 309, 310},
        {401, 404, 403, 402},
        {602, 701, 705, 706, 707},
        {1701, 1702, 807, 806, 811, 821, 809, 812, 810, 817, 803, 804, 814, 801, 816},
        {1022, 1016, 1001, 1007, 1011, 1002, 1008, 1003, 1012, 1013, 1006, 1020, 1004, 1005, 1023, 1009,
         1010},
    };
    // Each count is the 38 common entries plus the category's own list, for example 38 + 63 = 101
    // for category 0 and 38 + 4 = 42 for category 3.
    const int entries[] = {101, 54, 44, 42, 43, 53, 55};
    WriteProfile("[Options]\nintro=0\ntoolbartype=4\ntoolbarcategory=0\n");
    MainWindow& window = MakeWindow();
    for (int category = 0; category < 7; ++category) {
        GameSettings::Instance().toolbarcategory.Set(ToolBarCategoryValue(category));
        XCDrawnToolBar* bar = window.DrawnToolBar();
        ASSERT_TRUE(bar) << category;
        EXPECT_EQ(bar->ButtonCount(), entries[category]) << category;
        std::vector<int> shown;
        for (int i = 38; i < bar->ButtonCount(); ++i)
            shown.push_back(bar->CommandAt(i));
        EXPECT_EQ(shown, own[category]) << category;
    }
}

TEST_F(ToolBarTest, NarrowFrameWrapsCategoryButtonsButKeepsTheCommonRow) {
    WriteProfile("[Options]\nintro=0\ntoolbartype=4\ntoolbarcategory=0\n");
    MainWindow& window = MakeWindow();
    XCDrawnToolBar* bar = window.DrawnToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(101, bar->ButtonCount());
    // With a frame this wide the common part lies in one row, so the right edge of entry 37 gives
    // its full width. QRect::right() is the last pixel inside, hence the + 1.
    window.WrapToolBar(100000);
    const int commonWidth = bar->ItemRect(37).right() + 1;
    // Ten pixels to spare keep the common row whole, while the 63 buttons after it need several
    // rows of that width.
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
            // The key is taken from the last " (" so that earlier brackets in the text do no harm.
            // In "Save (Ctrl+S)" open is 4 and the size 13, so mid(6, 6) yields "Ctrl+S".
            const int open = tip.lastIndexOf(" (");
            if (open < 0 || !tip.endsWith(')'))
                continue;
            const QKeySequence key(tip.mid(open + 2, tip.size() - open - 3));
            int ran = 0;
            // The window's own handler and its state are not what is checked here: only the key.
            router.Add(id, [&ran]() { ++ran; });
            // The command is forced on, because its usual state in a fresh window could keep the
            // key from running it.
            router.AddUpdate(id, [](qx::CommandUi& entry) { entry.Enable(true); });
            router.TranslateKey(key);
            // Exactly one run is wanted: 0 means the key is not bound to this command, and 2 that
            // one press runs it twice.
            EXPECT_EQ(ran, 1) << tip.toStdString();
        }
    }
}

} // namespace
