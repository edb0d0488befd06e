#include "CaptionWidth.h"
#include "MessageBox.h"
#include "PlatformTestSupport.h"
#include "xmfc/SmartDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

TEST(DialogFractions, PlaceWithinTheParentsClientArea) {
    struct Case {
        float vertical;
        float horizontal;
        QSize size;
        QPoint expected;
    };
    const QRect client(0, 0, 800, 600);
    const Case cases[] = {
        {0.5f, 0.5f, {200, 100}, {300, 250}}, // centred
        {0.0f, 0.0f, {200, 100}, {0, 0}},     // top-left corner
        {1.0f, 1.0f, {200, 100}, {600, 500}}, // bottom-right corner
        {1.5f, -1.0f, {200, 100}, {0, 500}},  // outside 0..1 acts as the nearer end
        {0.5f, 0.5f, {201, 101}, {300, 250}}, // halves by integer division
        {0.6666667f, 0.75f, {200, 100}, {450, 333}},
        {0.5f, 0.5f, {1000, 700}, {-100, -50}}, // larger than the parent
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSmartDialog::PlaceByFractions(client, c.size, c.vertical, c.horizontal), c.expected)
            << c.vertical << "," << c.horizontal;
    EXPECT_EQ(CSmartDialog::PlaceByFractions(QRect(10, 20, 800, 600), {200, 100}, 0.5f, 0.5f),
              QPoint(310, 270));
}

TEST(DialogMonitor, RectanglesAreMovedOntoTheWorkArea) {
    struct Case {
        QRect r;
        bool resizable;
        QRect expected;
    };
    const QRect area(0, 0, 1000, 700);
    const QSize minimum(300, 200);
    const Case cases[] = {
        {{100, 100, 400, 300}, true, {100, 100, 400, 300}},  // inside: unchanged
        {{900, 100, 400, 300}, false, {600, 100, 400, 300}}, // past the right edge
        {{100, 600, 400, 300}, false, {100, 400, 400, 300}}, // past the bottom
        {{-50, -20, 400, 300}, false, {0, 0, 400, 300}},     // past the left and top
        {{5000, 5000, 400, 300}, false, {600, 400, 400, 300}},
        {{200, 100, 1200, 900}, false, {0, 0, 1200, 900}}, // larger: top-left on the area's
        {{200, 100, 1200, 900}, true, {0, 0, 1000, 700}},  // resizable: shrunk to the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptOnWorkArea(c.r, area, c.resizable, minimum), c.expected);
    // Never shrunk below the dialog's minimum size.
    EXPECT_EQ(KeptOnWorkArea({50, 50, 600, 400}, QRect(0, 0, 250, 150), true, minimum),
              QRect(0, 0, 300, 200));
    // A second monitor's work area counts for a window on it; off every monitor means the primary one.
    qx::SetWorkAreas({QRect(0, 0, 1000, 700), QRect(1000, 0, 800, 600)});
    EXPECT_EQ(qx::WorkAreaOf(QRect(1500, 100, 100, 100)), QRect(1000, 0, 800, 600));
    EXPECT_EQ(qx::WorkAreaOf(QRect(5000, 5000, 100, 100)), QRect(0, 0, 1000, 700));
    qx::SetWorkAreas({});
}

TEST(DialogLayout, MoveAndGrowRatios) {
    struct Case {
        LayoutItem item;
        QRect control;
        int nW;
        int nH;
        LayoutRatios expected;
    };
    const QSize initial(200, 100);
    const Case cases[] = {
        {{1, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT}, {10, 10, 180, 60}, 0, 0, {0, 0, 100, 100}},
        {{2, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}, {120, 75, 70, 20}, 0, 0, {100, 100, 0, 0}},
        {{3, 0, 0}, {90, 40, 20, 20}, 0, 0, {50, 50, 0, 0}},                 // proportional: centre 100,50
        {{4, 0, 0}, {0, 0, 20, 20}, 0, 0, {5, 10, 0, 0}},                    // centre 10,10
        {{5, ANCHOR_TOP, GROW_WIDTH}, {0, 0, 90, 20}, 2, 0, {50, 0, 50, 0}}, // width shared by two
        {{6, ANCHOR_LEFT, GROW_HEIGHT}, {0, 0, 20, 20}, 0, 3, {0, 33, 0, 33}},
        {{7, ANCHOR_LEFT | ANCHOR_RIGHT, GROW_WIDTH}, {0, 0, 20, 20}, 0, 0, {0, 10, 100, 0}}, // left wins
    };
    for (const Case& c : cases) {
        const LayoutRatios r = LayoutRatiosOf(c.item, c.control, initial, c.nW, c.nH);
        EXPECT_EQ(r.moveX, c.expected.moveX) << c.item.id;
        EXPECT_EQ(r.moveY, c.expected.moveY) << c.item.id;
        EXPECT_EQ(r.sizeX, c.expected.sizeX) << c.item.id;
        EXPECT_EQ(r.sizeY, c.expected.sizeY) << c.item.id;
    }
}

// A parent window at a known place, a profile in a temporary folder and one large monitor.
class DialogTest : public platformtest::ScriptedFixture {
protected:
    void SetUp() override {
        ScriptedFixture::SetUp();
        qx::SetWorkAreas({QRect(0, 0, 1920, 1080)});
        parent.move(100, 50);
        parent.resize(800, 600);
        parent.show();
        QCoreApplication::processEvents();
    }

    // A fixed 200 x 100 dialog without controls.
    std::unique_ptr<CSmartDialog> Dialog(int remember, float vertical = 0.5f, float horizontal = 0.5f) {
        auto dialog = std::make_unique<CSmartDialog>("TestDialog", &parent, vertical, horizontal, remember);
        dialog->resize(200, 100);
        return dialog;
    }

    // Runs a dialog modally; the script sees it shown and may move it; answers where its client area
    // stood (the frame around it is the window manager's).
    QRect Run(CSmartDialog& dialog, QPoint moveTo = QPoint(-1, -1), QSize resizeTo = QSize()) {
        QRect shown;
        ui.AnswerDialog([&](QDialog& d) {
            shown = d.geometry();
            if (moveTo != QPoint(-1, -1))
                d.setGeometry(QRect(moveTo, d.size()));
            if (resizeTo.isValid())
                d.resize(resizeTo);
            return int{IDOK};
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return shown;
    }

    QMainWindow parent;
};

TEST_F(DialogTest, FirstShowingUsesTheFractionsThenTheRememberedPlace) {
    const QPoint centred = parent.mapToGlobal(QPoint(300, 250));
    EXPECT_EQ(Run(*Dialog(3), QPoint(40, 30)), QRect(centred, QSize(200, 100)));
    EXPECT_EQ(profile->GetInt("DialogPreferences", "TestDialog_POS_SAVED", 0), 1);
    EXPECT_EQ(profile->GetInt("DialogPreferences", "TestDialog_POS_X", 0), 40);
    EXPECT_EQ(profile->GetInt("DialogPreferences", "TestDialog_POS_Y", 0), 30);
    EXPECT_EQ(profile->GetInt("DialogPreferences", "TestDialog_SIZE_X", 0), 200);

    EXPECT_EQ(Run(*Dialog(3)).topLeft(), QPoint(40, 30)) << "a new dialog object remembers the place";

    CSmartDialog::ClearAllPreferences();
    EXPECT_FALSE(profile->Has("DialogPreferences", "TestDialog_POS_X"));
    EXPECT_EQ(Run(*Dialog(3)).topLeft(), centred) << "cleared: back to the fractions";
}

TEST_F(DialogTest, WithoutRememberBitsNothingIsSaved) {
    Run(*Dialog(0), QPoint(40, 30));
    EXPECT_FALSE(profile->Has("DialogPreferences", "TestDialog_POS_SAVED"));
    EXPECT_EQ(Run(*Dialog(0, 0.0f, 0.0f)).topLeft(), parent.mapToGlobal(QPoint(0, 0)));
}

TEST_F(DialogTest, RememberOneKeepsThePositionAndTwoTheSize) {
    profile->SetInt("DialogPreferences", "TestDialog_POS_SAVED", 1);
    profile->SetInt("DialogPreferences", "TestDialog_POS_X", 60);
    profile->SetInt("DialogPreferences", "TestDialog_POS_Y", 70);
    profile->SetInt("DialogPreferences", "TestDialog_SIZE_SAVED", 1);
    profile->SetInt("DialogPreferences", "TestDialog_SIZE_X", 320);
    profile->SetInt("DialogPreferences", "TestDialog_SIZE_Y", 240);

    auto positionOnly = Dialog(1);
    positionOnly->SetResizable(true);
    EXPECT_EQ(Run(*positionOnly), QRect(60, 70, 200, 100));

    auto sizeOnly = Dialog(2);
    sizeOnly->SetResizable(true);
    const QRect sized = Run(*sizeOnly);
    EXPECT_EQ(sized.topLeft(), parent.mapToGlobal(QPoint(300, 250)));
    EXPECT_EQ(sized.size(), QSize(320, 240));
}

TEST_F(DialogTest, ASavedPlaceOffEveryMonitorComesBackOntoThePrimaryOne) {
    qx::SetWorkAreas({QRect(0, 0, 1024, 768), QRect(1024, 0, 800, 600)});
    profile->SetInt("DialogPreferences", "TestDialog_POS_SAVED", 1);
    profile->SetInt("DialogPreferences", "TestDialog_POS_X", 5000);
    profile->SetInt("DialogPreferences", "TestDialog_POS_Y", 4000);
    auto dialog = Dialog(1);
    Run(*dialog);
    EXPECT_EQ(dialog->frameGeometry().bottomRight(), QPoint(1023, 767));

    profile->SetInt("DialogPreferences", "TestDialog_POS_X", 1700);
    profile->SetInt("DialogPreferences", "TestDialog_POS_Y", 550);
    Run(*dialog);
    EXPECT_EQ(dialog->frameGeometry().bottomRight(), QPoint(1823, 599)) << "kept on the second monitor";

    // A place above and left of the screen (a profile written while dialogs crept upwards): the frame,
    // title bar and all, comes back onto the screen.
    profile->SetInt("DialogPreferences", "TestDialog_POS_X", -20);
    profile->SetInt("DialogPreferences", "TestDialog_POS_Y", -20);
    Run(*dialog);
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_GT(dialog->geometry().top(), 0) << "the client area lies below the frame's top";
}

// A window manager that frames a window only once it is shown and leaves its client area where it was
// put, as many do under X11. The frame appears for the offscreen platform at the window's next placement.
void FrameOnceShown(QWidget& shown) {
    QWindow* window = shown.windowHandle();
    const QRect client = window->geometry();
    window->setFlags(window->flags() & ~Qt::FramelessWindowHint);
    window->setGeometry(client.translated(0, 1));
    window->setGeometry(client);
}

// Stored from the frame and given back to a window not framed yet, each showing came up a frame's
// height higher than the last one was left.
TEST_F(DialogTest, ADialogReopensWhereItWasLeftWhenTheFrameComesAfterShowing) {
    struct Case {
        int remember;
        QPoint movedTo; // where the person leaves it at the first showing; (-1, -1): not moved
    };
    const Case cases[] = {{1, {-1, -1}}, {1, {400, 300}}, {3, {500, 20}}};
    for (const Case& c : cases) {
        CSmartDialog::ClearAllPreferences();
        std::vector<QRect> shown;
        for (int showing = 0; showing < 3; ++showing) {
            auto dialog = Dialog(c.remember);
            dialog->setWindowFlag(Qt::FramelessWindowHint);
            ui.AnswerDialog([&](QDialog& d) {
                FrameOnceShown(d);
                EXPECT_NE(d.frameGeometry(), d.geometry()) << "framed";
                shown.push_back(d.geometry());
                if (showing == 0 && c.movedTo != QPoint(-1, -1))
                    d.setGeometry(QRect(c.movedTo, d.size()));
                return int{IDOK};
            });
            dialog->DoModal();
        }
        ASSERT_EQ(shown.size(), 3u);
        const QRect left = c.movedTo == QPoint(-1, -1) ? shown[0] : QRect(c.movedTo, shown[0].size());
        EXPECT_EQ(shown[1], left) << c.movedTo.x() << "," << c.movedTo.y();
        EXPECT_EQ(shown[2], left) << c.movedTo.x() << "," << c.movedTo.y();
    }
}

TEST_F(DialogTest, AResizableDialogNeverShrinksBelowItsDesignedSize) {
    auto dialog = Dialog(2);
    dialog->SetResizable(true);
    Run(*dialog, QPoint(-1, -1), QSize(50, 40));
    EXPECT_EQ(dialog->MinimumSize(), QSize(200, 100));
    EXPECT_EQ(dialog->size(), QSize(200, 100));
    EXPECT_TRUE(dialog->isSizeGripEnabled());
    EXPECT_EQ(profile->GetInt("DialogPreferences", "TestDialog_SIZE_X", 0), 200);
}

TEST_F(DialogTest, LayoutItemsMoveAndGrowWithTheDialog) {
    CSmartDialog dialog("LayoutDialog", &parent, 0.5f, 0.5f, 0);
    dialog.resize(200, 100);
    dialog.SetResizable(true);
    auto* list = new QListWidget(&dialog);
    list->setGeometry(10, 10, 180, 60);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setGeometry(120, 75, 70, 20);
    auto* label = new QLabel("Units", &dialog);
    label->setGeometry(10, 75, 50, 20);
    auto* middle = new QLabel("?", &dialog);
    middle->setGeometry(90, 40, 20, 20);
    dialog.SetControl(101, list);
    dialog.SetControl(1, ok);
    dialog.SetControl(102, label);
    dialog.SetControl(103, middle);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.AddLayoutItems({{101, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                           {1, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0},
                           {102, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                           {103, 0, 0},
                           {999, ANCHOR_TOP, 0}}, // no such control: skipped
                          0);
    dialog.resize(300, 160);
    EXPECT_EQ(list->geometry(), QRect(10, 10, 280, 120));
    EXPECT_EQ(ok->geometry(), QRect(220, 135, 70, 20));
    EXPECT_EQ(label->geometry(), QRect(10, 135, 50, 20));
    EXPECT_EQ(middle->geometry(), QRect(140, 70, 20, 20));
    dialog.resize(200, 100);
    EXPECT_EQ(list->geometry(), QRect(10, 10, 180, 60));
    dialog.reject();
}

// A dialog opened from the first paint of a maximised window meets the window before the window
// manager has sized it: it is placed in the work area the window will fill, not in the window's passing
// place (the screen's top-left corner).
TEST_F(DialogTest, AMaximisedParentNotSizedYetPlacesTheDialogInItsWorkArea) {
    QMainWindow pending;
    pending.resize(160, 120);
    pending.setWindowState(Qt::WindowMaximized);
    CSmartDialog dialog("PendingDialog", &pending, 0.5f, 0.5f, 0);
    dialog.resize(200, 100);
    EXPECT_EQ(Run(dialog).topLeft(), QPoint(860, 490));

    // Sized, the window's client area counts again.
    pending.setGeometry(10, 10, 1900, 1060);
    CSmartDialog sized("SizedDialog", &pending, 0.0f, 0.0f, 0);
    sized.resize(200, 100);
    EXPECT_EQ(Run(sized).topLeft(), pending.mapToGlobal(QPoint(0, 0)));
}

// The title bar would cut a caption wider than the dialog: a dialog of fixed places and one laid out
// by Qt both grow to show it whole, and keep that width.
TEST_F(DialogTest, ADialogIsAsWideAsItsCaption) {
    const QString caption = "A caption much wider than the little dialog under it";
    auto placed = Dialog(0);
    placed->setWindowTitle(caption);
    const int needed = qx::CaptionWidth(*placed, caption);
    ASSERT_GT(needed, 200);
    EXPECT_EQ(Run(*placed).size(), QSize(needed, 100));

    CSmartDialog laidOut("LaidOutDialog", &parent, 0.5f, 0.5f, 0);
    laidOut.setWindowTitle(caption);
    auto* column = new QVBoxLayout(&laidOut);
    column->addWidget(new QLabel("OK?", &laidOut));
    EXPECT_GE(Run(laidOut).width(), needed);
    EXPECT_GE(laidOut.width(), needed);

    auto plain = Dialog(0);
    plain->setWindowTitle("Find");
    EXPECT_EQ(Run(*plain).size(), QSize(200, 100)) << "a caption that fits changes nothing";
}

TEST_F(DialogTest, AFixedDialogKeepsItsSize) {
    auto dialog = Dialog(3);
    Run(*dialog, QPoint(-1, -1), QSize(400, 300));
    EXPECT_EQ(dialog->size(), QSize(200, 100));
}

} // namespace
