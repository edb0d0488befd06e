// The overview picture and its dialog: picture points, rebuilding by size, unit cells at a small scale,
// the layer sizes by map size, the repaint request, clicks, Enter and the keys passed on.
#include "JumpDialog.h"
#include "UnitViewSupport.h"
#include "xmfc/Callback.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

using namespace engine_test;
using namespace viewtest;

class JumpMapTest : public UnitFixture {};

// A map of 50 by 40 hexes gets 5 pixels per column and 6 per row, 250 by 240. Larger maps get
// fewer: 200 by 100 hexes make 640 by 384.
TEST(JumpDialogSize, LayersFollowTheMapsSizeClass) {
    EXPECT_EQ(JumpDialog::LayerSize(50, 40), QSize(250, 240));
    EXPECT_EQ(JumpDialog::LayerSize(80, 60), QSize(399, 360));
    EXPECT_EQ(JumpDialog::LayerSize(200, 100), QSize(640, 384));
    EXPECT_EQ(JumpDialog::LayerSize(60, 120), QSize(200, 480));
    // One side without hexes empties both sides of the size.
    EXPECT_EQ(JumpDialog::LayerSize(0, 40), QSize(0, 0));
}

TEST_F(JumpMapTest, PicturePointsOfEvenAndOddColumns) {
    // The kit's map is 10 by 8 hexes.
    EXPECT_EQ(view->PointX(0, 100), 5);
    // 100 pixels over 10 columns give 10 each, and the point is the column's middle: 9 * 10 + 5 =
    // 95.
    EXPECT_EQ(view->PointX(9, 100), 95);
    // 80 pixels over 8 rows give 10 each. Even columns sit half a hex lower, so row 0 has its
    // centre at 10 in column 0 and at 5 in column 1.
    EXPECT_EQ(view->PointY(0, 0, 80), 10);
    EXPECT_EQ(view->PointY(1, 0, 80), 5);
}

TEST_F(JumpMapTest, ResizingRebuildsThePictureAndTheSameSizeKeepsIt) {
    QImage target(300, 300, QImage::Format_RGB32);
    QPainter dc(&target);
    view->DrawJumpMap(dc, 200, 160);
    ASSERT_TRUE(view->HasJumpBitmap());
    // The cache key changes with the pixels, so an equal key after the second call shows that the
    // picture was not drawn again.
    const qint64 first = view->JumpBitmap().cacheKey();
    view->DrawJumpMap(dc, 200, 160);
    EXPECT_EQ(view->JumpBitmap().cacheKey(), first);
    view->DrawJumpMap(dc, 240, 160);
    EXPECT_EQ(view->JumpBitmap().size(), QSize(240, 160));
    const qint64 second = view->JumpBitmap().cacheKey();
    // The link graph leaves the stored picture alone, while switching the areas drops it.
    view->SetLinkGraph(true);
    EXPECT_EQ(view->JumpBitmap().cacheKey(), second);
    view->SetAreas(true);
    EXPECT_FALSE(view->HasJumpBitmap());
    // No pixels, no picture.
    view->DrawJumpMap(dc, 0, 160);
    EXPECT_FALSE(view->HasJumpBitmap());
}

TEST_F(JumpMapTest, SmallScaleUnitsAreFilledSquares) {
    engine.Resize(200, 20);
    engine.SizeGrids();
    Place(KitInfantry0, 100, 10);
    Place(KitInfantry1, 20, 5);
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter dc(&picture);
        view->DrawJumpMapOverlay(dc, 400, 200);
    }
    // Scales the centre from map pixels to the picture. The multiplication comes first, as the
    // integer quotient alone would be 0.
    const QPoint at(400 * view->HexCentreX(100, 10) / view->MapPixelWidth(),
                    200 * view->HexCentreY(100, 10) / view->MapPixelHeight());
    int blue = 0;
    for (int y = at.y() - 5; y <= at.y() + 5; ++y)
        for (int x = at.x() - 5; x <= at.x() + 5; ++x)
            blue += (picture.pixel(x, y) & 0xffffffu) == 0x0000ffu;
    // The square is 6 by 6 pixels, within the 11 by 11 scanned. The other unit, 80 columns away at
    // 2 pixels each, lies outside.
    EXPECT_EQ(blue, 36);
}

class JumpDialogTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        parent.resize(400, 300);
        view->setParent(&parent);
        view->resize(200, 150);
        view->SetHorizontalRange(view->ColumnPitch(), engine.width - 1);
        view->SetVerticalRange(view->RowPitch(), engine.height - 1);
        dialog = std::make_unique<JumpDialog>(&parent, view.get());
        dialog->SetAfterJump(new ClassCallbackk<JumpDialogTest>(this, &JumpDialogTest::Jumped));
    }
    void TearDown() override {
        dialog.reset();
        // The view is a child of parent, which is destroyed before the base fixture's pointer and
        // deletes its children. The pointer lets go here, or the view would be deleted twice.
        view.release()->deleteLater();
        UnitFixture::TearDown();
    }
    void Jumped() { ++jumps; }
    void Press(Qt::MouseButton button, const QPoint& at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, dialog->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.get(), &press);
    }

    // Records the keys that reach the game window.
    class Parent : public QWidget {
    public:
        std::vector<int> keys;

    protected:
        void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
    };
    Parent parent;
    std::unique_ptr<JumpDialog> dialog;
    int jumps = 0;
};

TEST_F(JumpDialogTest, PaintBuildsTheLayersAndAClickJumps) {
    dialog->Show();
    // grab() paints at once, without the event loop, so the layers can be checked right after it.
    dialog->grab();
    ASSERT_TRUE(dialog->LayersReady());
    EXPECT_EQ(dialog->FinalLayer().size(), JumpDialog::LayerSize(engine.width, engine.height));
    const QSize size = dialog->size();
    Press(Qt::LeftButton, QPoint(size.width() * 3 / 4, size.height() / 2));
    EXPECT_EQ(jumps, 1);
    EXPECT_GT(view->CurrentX(), engine.width / 2);
    EXPECT_TRUE(dialog->isVisible());
    // The right button jumps as the left one does, but also hides the dialog.
    Press(Qt::RightButton, QPoint(1, 1));
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(view->CurrentX(), 0);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(JumpDialogTest, EnterHidesAndOtherKeysReachTheParent) {
    parent.show();
    dialog->Show();
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &other);
    QElapsedTimer waited;
    waited.start();
    // The key may arrive through the event queue after sendEvent has returned, so events run until
    // it does, for about five seconds at most.
    while (parent.keys.empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(parent.keys, std::vector<int>{Qt::Key_F5});
    EXPECT_TRUE(dialog->isVisible());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &enter);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(JumpDialogTest, ANewScenarioRebuildsTheLayers) {
    dialog->Show();
    dialog->grab();
    ASSERT_TRUE(dialog->LayersReady());
    // The layers must be gone when Post returns: no event loop pass lies between it and the check.
    GameEvents::Instance().Post(GameEvents::NewScenario, &engine);
    EXPECT_FALSE(dialog->LayersReady());
    GameEvents::Instance().Post(GameEvents::EndScenario, &engine);
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
