// The animations: the tracer's dashes, the frame pause by the action delay, the plain wait in 2D, the
// place of an explosion at a hexside and the staggered schedule of the three bursts, watched on the
// animation layer at every pause.
#include "Random.h"
#include "UnitItem.h"
#include "UnitViewSupport.h"

#include <vector>

namespace {

using namespace engine_test;
using namespace viewtest;
using media::ProbeCode;

// Notes every pause and what the layer shows at the watched points then.
class WatchedView : public UnitView {
public:
    using UnitView::UnitView;
    // The lengths asked for, in call order; an entry of 0 still counts as a pause.
    std::vector<int> pauses;
    std::vector<QPoint> watched;
    // Indexed as seen[pause][point], with the points in the order of watched.
    std::vector<std::vector<ProbeCode>> seen;

protected:
    // Replaces the real wait, so the tests run without delay and the layer is read at the moment a
    // frame would be visible.
    void Pause(int milliseconds) override {
        pauses.push_back(milliseconds);
        std::vector<ProbeCode> codes;
        for (const QPoint& point : watched) {
            // The watched points are map pixels while the layer covers the window, so the scroll
            // offset is taken off first.
            const uint32_t rgb =
                AnimationLayer().pixel(point - QPoint(ScrollPixelX(), ScrollPixelY())) & 0xffffffu;
            // Anything that is not a probe colour becomes sheet -1, which the tests read as no
            // picture at that point.
            codes.push_back(media::IsProbeColour(rgb) ? media::DecodeProbe(rgb) : ProbeCode{-1, -1, -1});
        }
        seen.push_back(codes);
    }
};

class AnimateDrawTest : public ::testing::Test, private ApplicationFirst {
protected:
    void SetUp() override {
        qx::_loglevel = 0;
        BuildKit(engine);
        view->resize(900, 520);
        view->show();
        view->SetMode(4);
        // The delay is a global of the program, so TearDown puts the old value back for later
        // tests. 1024 is the lowest value at which the pauses have a length, as 1023 gives zeros.
        saved = qx::_delay;
        qx::_delay = 1024;
    }
    void TearDown() override { qx::_delay = saved; }

    HomeFolder home{ProbeHome};
    ViewEngine engine;
    // Declared after engine because it takes its address; members are destroyed in reverse order,
    // so the view goes first.
    std::unique_ptr<WatchedView> view = std::make_unique<WatchedView>(&engine);
    int saved = 0;
};

TEST(TracerFire, DashesRunToTheTargetAndTheTailFollows) {
    viewtest::EnsureApplication();
    QImage image(120, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    TracerFire tracer;
    tracer.Init(QPoint(0, 10), QPoint(100, 10), 20);
    std::vector<bool> steps;
    std::vector<int> lit;
    // The bound of 12 only keeps a tracer that never ends from hanging the test; nine steps are
    // expected.
    for (int i = 0; i < 12; ++i) {
        QPainter dc(&image);
        const bool more = tracer.Step(dc);
        dc.end();
        steps.push_back(more);
        int count = 0;
        for (int x = 0; x < 120; ++x)
            count += qAlpha(image.pixel(x, 10)) != 0;
        lit.push_back(count);
        if (!more)
            break;
    }
    // Dashes of 12 at 0, 24, 48, 72 and 96; at most four shown.
    EXPECT_EQ(steps, (std::vector<bool>{true, true, true, true, true, true, true, true, false}));
    // A dash of 12 lights 13 pixels, as both ends are drawn. The count grows to four dashes (52),
    // stays there while the fifth appears and the first goes, then falls by one dash a step; the
    // step that shows none returns false.
    EXPECT_EQ(lit, (std::vector<int>{13, 26, 39, 52, 52, 39, 26, 13, 0}));
    // A tracer whose ends coincide ends at once.
    tracer.Init(QPoint(5, 5), QPoint(5, 5), 12);
    QPainter dc(&image);
    EXPECT_FALSE(tracer.Step(dc));
}

TEST(TracerFire, TheMinorCoordinateFollowsTheLine) {
    TracerFire tracer;
    // The line is longer in x (40) than in y (20), so dashes are measured along x. Dash 1 starts
    // 24 along: x = 50 - 24 = 26, y = 50 + 24 / 2 = 62. It ends 36 along, at x = 14 and y = 68.
    tracer.Init(QPoint(50, 50), QPoint(10, 70), 12);
    QPoint from;
    QPoint to;
    tracer.Segment(1, from, to);
    EXPECT_EQ(from, QPoint(26, 62));
    EXPECT_EQ(to, QPoint(14, 68));
    // Here y is the longer direction. At 12 along it, x would be 3 * 12 / 40 = 0.9, which is cut
    // to 0.
    tracer.Init(QPoint(0, 0), QPoint(3, -40), 12);
    tracer.Segment(0, from, to);
    EXPECT_EQ(to, QPoint(0, -12));
}

TEST_F(AnimateDrawTest, NoPausesBelowTheAnimationDelay) {
    qx::_delay = 1023;
    view->AnimateExplosion(0, 4, 3, 64);
    // Below the threshold the animation still calls Pause 13 times, once for each of the 12 frames
    // and once after clearing, but with length 0.
    EXPECT_EQ(view->pauses, std::vector<int>(13, 0));
    view->pauses.clear();
    qx::_delay = 1024;
    view->AnimateBombing(0, 4, 3);
    EXPECT_EQ(view->pauses, std::vector<int>(13, 100));
}

TEST_F(AnimateDrawTest, FireIn2DIsAPlainWaitAndFiringNothing) {
    view->SetMode(1);
    const Counter gun(KitUnitItem(engine, KitArtillery0));
    view->AnimateFire(gun, 2, 2, 5, 5);
    EXPECT_EQ(view->pauses, std::vector<int>(20, 100));
    view->pauses.clear();
    // The same gun that waited in AnimateFire causes no pause at all here in mode 1.
    view->AnimateFiring(0, gun, 5, 5);
    EXPECT_TRUE(view->pauses.empty());
}

TEST_F(AnimateDrawTest, AnExplosionOnTheDownSideLiesHalfARowBelow) {
    const QPoint centre(view->HexCentreX(4, 3), view->HexCentreY(4, 3));
    const QPoint point = view->ExplosionPoint(4, 3, DirectionSet::Down);
    EXPECT_EQ(point, centre + QPoint(0, view->HalfRowPitch()));
    view->watched = {point};
    view->AnimateExplosion(0, 4, 3, DirectionSet::Down);
    ASSERT_EQ(view->seen.size(), 13u);
    for (int frame = 0; frame < 12; ++frame) {
        EXPECT_EQ(view->seen[frame][0].sheet, ExplosionsCode) << frame;
        // The row of the explosion sheet stays the same while the column steps with the frame.
        EXPECT_EQ(view->seen[frame][0].row, 2);
        EXPECT_EQ(view->seen[frame][0].column, frame);
    }
    EXPECT_EQ(view->seen[12][0].sheet, -1);
    // The layer must be fully transparent again, not just free of probe colours, or remains would
    // cover the map.
    EXPECT_EQ(qAlpha(view->AnimationLayer().pixel(point)), 0);
}

TEST_F(AnimateDrawTest, ThreeBurstsFollowTheirScheduleInTheDrawnOrder) {
    EXPECT_EQ(AnimateDraw::BurstOrder(0.0), (std::array<int, 3>{0, 1, 2}));
    // The results fit the six orders of 0, 1, 2 counted from 0 in ascending order: 0.99 * 6 = 5.94
    // picks the last, and the 0.5 used below gives 3, which is 1, 2, 0.
    EXPECT_EQ(AnimateDraw::BurstOrder(0.99), (std::array<int, 3>{2, 1, 0}));
    // Holds exactly one draw; that none remains afterwards shows the firing used it.
    ScriptedRandom script{0.5};
    RandomSC generator(1);
    generator.Script(&script);
    view->SetAnimationRandom(&generator);
    const QPoint c(view->HexCentreX(4, 3), view->HexCentreY(4, 3));
    const int l = view->HalfColumnPitch() / 2;
    const int u = view->HalfRowPitch() / 2 + 10;
    const int d = view->HalfRowPitch() / 2 - 10;
    // Spots 0, 1 and 2: upper left, upper right and lower middle of the hex. The 10 in u and d
    // shifts all three up by ten pixels.
    view->watched = {c + QPoint(-l, -u), c + QPoint(l, -u), c + QPoint(0, d)};
    Counter gun(KitUnitItem(engine, KitArtillery0));
    ASSERT_TRUE(gun.unit->flags & UnitIndirectFire);
    view->AnimateFiring(0, gun, 4, 3);
    EXPECT_EQ(script.Remaining(), 0u);
    // The bursts start 4 frames apart and last 12, so the last ends after 4 + 4 + 12 = 20 frames.
    // Each burst's end adds one pause with its spot cleared, at 12, 17 and 22, which makes 23.
    // Hence pause 16 shows column 11 of the second burst, not 12: one clearing pause lies between.
    ASSERT_EQ(view->pauses.size(), 23u);
    // Draw 0.5 gives the order 1, 2, 0: the first player bursts at the second spot with row 2, the
    // second at the third spot with row 3, the third at the first spot with row 1.
    const auto frameAt = [&](size_t pause, size_t spot) {
        // Packs row and column into one number, so 203 is row 2, column 3; -1 means no explosion
        // there.
        const ProbeCode code = view->seen[pause][spot];
        return code.sheet == ExplosionsCode ? code.row * 100 + code.column : -1;
    };
    EXPECT_EQ(frameAt(3, 1), 203);
    EXPECT_EQ(frameAt(3, 2), -1);
    EXPECT_EQ(frameAt(11, 1), 211);
    EXPECT_EQ(frameAt(11, 2), 307);
    EXPECT_EQ(frameAt(11, 0), 103);
    EXPECT_EQ(frameAt(12, 1), -1);
    EXPECT_EQ(frameAt(16, 2), 311);
    EXPECT_EQ(frameAt(17, 2), -1);
    EXPECT_EQ(frameAt(21, 0), 111);
    EXPECT_EQ(frameAt(22, 0), -1);
}

TEST_F(AnimateDrawTest, FlashAndTracerIn3D) {
    Counter gun(KitUnitItem(engine, KitArmour0));
    gun.display = DirectionSet(DirectionSet::Up);
    gun.facing = DirectionSet(DirectionSet::DownRight);
    engine.flash.from = HexPair{2, 2};
    engine.flash.to = HexPair{6, 3};
    view->AnimateFire(gun, 2, 2, 6, 3);
    // Eight double steps, then the tracer's remaining steps: every pause is half a frame pause.
    ASSERT_GE(view->pauses.size(), 16u);
    EXPECT_EQ(view->pauses.front(), 50);
    EXPECT_TRUE(std::all_of(view->pauses.begin(), view->pauses.end(), [](int p) { return p == 50; }));
    const QImage& layer = view->AnimationLayer();
    int shown = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            shown += qAlpha(layer.pixel(x, y)) != 0;
    // After the last pause nothing of the flash or the tracer may remain on the layer.
    EXPECT_EQ(shown, 0);
}

TEST_F(AnimateDrawTest, ATracerFromOutsideStartsOnTheEdgeItCrosses) {
    const QRect visible = view->VisibleMapRect();
    const QPoint end = visible.center();
    const QPoint left(visible.left() - 100, end.y());
    // The line is level, so moving the start to the left edge leaves its y unchanged.
    EXPECT_EQ(view->TracerStart(left, end), QPoint(visible.left(), end.y()));
    // Along the edge it stays where it is.
    const QPoint above(visible.left() - 10, visible.top() - 50);
    // This line runs straight down ten pixels left of the view and never crosses the left edge: y
    // is cut to the top while x stays outside.
    EXPECT_EQ(view->TracerStart(above, QPoint(visible.left() - 10, visible.top() + 20)).y(), visible.top());
    EXPECT_EQ(view->TracerStart(above, QPoint(visible.left() - 10, visible.top() + 20)).x(),
              visible.left() - 10);
}

} // namespace
