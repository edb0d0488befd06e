/*
 * Plays sprite animations as blocking loops: BeginLayer opens a painter on the layer, a player is
 * started or stepped, the painter is closed, and ShowLayer repaints the touched rectangle before
 * Pause waits. ClearLayer and a last ShowLayer then take the final frame off the screen. Positions
 * are in map pixels; BeginLayer and ShowLayer take off the scroll offset. The animations share one
 * layer and the same players, so one must end before the next starts.
 */
#include "AnimateDraw.h"

#include "Control.h"
#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"
#include "xmfc/FrameStrip.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {

constexpr int AnimationDelay = 1024;
constexpr int StepPause = 100;
// Cells are counted along the rows of the sheet, and FrameOrigin turns a number into pixels. Each
// of these starts a strip.
constexpr int ExplosionCell = 24;
constexpr int BombingCell = 36;
constexpr int AssaultCell = 108;
constexpr std::array<int, 3> BurstCells = {12, 24, 36};

QRect Square(const QPoint& centre, int edge) {
    return QRect(centre.x() - edge / 2, centre.y() - edge / 2, edge, edge);
}

bool PointsToArmour(int type) {
    return type == TypeARM || type == TypeART || type == TypeHART || type == TypeROC || type == TypeAT ||
           type == TypeMOR;
}

} // namespace

AnimateDraw::AnimateDraw(Control* engine_, QWidget* parent) : ZoomDraw(engine_, parent) {
    TRACE_OP(1, "AnimateDraw::AnimateDraw");
    for (auto& player : players)
        player = std::make_unique<FrameStrip>(media::FrameSize, media::FrameSize);
}

AnimateDraw::~AnimateDraw() = default;

void AnimateDraw::AnimateAssault(int side, int x, int y) {
    TRACE_OP(1, "AnimateDraw::AnimateAssault");
    PlayStrip(side, AssaultCell, QPoint(HexCentreX(x, y), HexCentreY(x, y)));
}

void AnimateDraw::AnimateBombing(int side, int x, int y) {
    TRACE_OP(1, "AnimateDraw::AnimateBombing");
    PlayStrip(side, BombingCell, QPoint(HexCentreX(x, y), HexCentreY(x, y)));
}

void AnimateDraw::AnimateExplosion(int side, int x, int y, int hexside) {
    TRACE_OP(1, "AnimateDraw::AnimateExplosion");
    PlayStrip(side, ExplosionCell, ExplosionPoint(x, y, hexside));
}

void AnimateDraw::AnimateFire(const Counter& counter, int firingX, int firingY, int toX, int toY) {
    TRACE_OP(1, "AnimateDraw::AnimateFire");
    const int side = counter.Side();
    const int pause = FramePause(side);
    const bool hidden = engine->IsAIFogOfWar(side) && !engine->IsSpotted(firingX, firingY, -1);
    if (!Is3D() || hidden || !FiringSheet()) {
        for (int i = 0; i < PlainWaitPauses; ++i)
            Pause(pause);
        return;
    }
    const int frame = FrameSize();
    QPoint flash(HexCentreX(firingX, firingY), HexCentreY(firingX, firingY));
    const int place = DirectionIndex(counter.display);
    if (place < 6) {
        flash = HexPoint(firingX, firingY, counter.display);
        // Offsets by facing, from straight up and on clockwise: with a frame of 32, facing 1 moves
        // the flash 24 right and 16 up.
        const QPoint moves[6] = {{0, -3 * frame / 4},         {3 * frame / 4, -frame / 2},
                                 {3 * frame / 4, frame / 4},  {0, frame / 2},
                                 {-3 * frame / 4, frame / 4}, {-3 * frame / 4, -frame / 2}};
        const int facing = DirectionIndex(counter.facing);
        if (facing < 6)
            flash += moves[facing];
    }
    // The tracer's ends come from the engine's flash record, not from the counter, so that record
    // must already describe this shot.
    const Target::Flash& record = engine->flash;
    const QPoint raise(0, -frame / 4);
    const QPoint end = HexPoint(toX, toY, record.targetDisplay) + raise;
    const QPoint start = TracerStart(HexPoint(firingX, firingY, record.firerDisplay) + raise, end);
    tracer.Init(start, end, viewMode == 3 ? 6 : 12);
    const int facing = DirectionIndex(counter.facing);
    const QRect flashRect = Square(flash, frame);
    // Normalized because the end may lie left of or above the start. Each repaint below uses this
    // one area, so it has to hold both the flash and the whole tracer.
    const QRect touched = flashRect | QRect(start, end).normalized().adjusted(-2, -2, 2, 2);
    {
        QPainter dc;
        BeginLayer(dc);
        players[0]->Start(dc, flashRect, FiringSheet(), QPoint(0, frame * (facing < 6 ? facing : 0)),
                          FlashFrames, -1);
    }
    // Draws one picture: the tracer moves each time, the flash only when asked. The inner block
    // ends the painter before ShowLayer, because the repaint reads the layer.
    const auto step = [&](bool withFlash) {
        bool more = false;
        {
            QPainter dc;
            BeginLayer(dc);
            if (withFlash)
                players[0]->Step(dc);
            more = tracer.Step(dc);
        }
        ShowLayer(touched);
        Pause(pause / 2);
        return more;
    };
    // The flash moves at every second tracer step, so two half pauses of 50 ms give a flash frame
    // 100 ms. After these 16 steps the tracer runs on alone until it reports its end.
    for (int i = 0; i < 8; ++i) {
        step(true);
        step(false);
    }
    while (step(false)) {
    }
    ClearLayer();
    ShowLayer(touched);
}

void AnimateDraw::AnimateFiring(int side, const Counter& counter, int x, int y) {
    TRACE_OP(1, "AnimateDraw::AnimateFiring");
    if (!Is3D() || !counter.unit)
        return;
    if (counter.unit->flags & UnitIndirectFire) {
        PlayBursts(side, x, y);
        return;
    }
    const QPoint point = HexPoint(x, y, engine->flash.targetDisplay) - QPoint(0, FrameSize() / 4);
    const double r = Draw01();
    // The draw picks the sheet row: 6 to 8 for the types of PointsToArmour, 4 or 5 for the others.
    // With r = 0.5 that is 6 + 1 = 7 or 4 + 1 = 5.
    const int row = PointsToArmour(counter.unit->type) ? 6 + static_cast<int>(std::floor(r * 3))
                                                       : 4 + static_cast<int>(std::floor(r * 2));
    PlayStrip(side, row * media::SymbolColumns, point);
}

void AnimateDraw::BeginLayer(QPainter& dc) {
    const QSize size = BackBuffer() ? BackBuffer()->size() : viewport()->size();
    // A new QImage holds undefined pixels, so it is cleared at once. With an unchanged size the
    // layer keeps what earlier steps drew.
    if (layer.size() != size) {
        layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
    }
    dc.begin(&layer);
    dc.translate(-ScrollPixelX(), -ScrollPixelY());
}

std::array<int, 3> AnimateDraw::BurstOrder(double r) {
    static constexpr std::array<std::array<int, 3>, 6> orders = {
        {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    // r = 0.5 gives index 3, the order {1, 2, 0}. The clamp keeps r = 1.0, which would give 6,
    // inside the table.
    const int index = std::clamp(static_cast<int>(std::floor(r * 6)), 0, 5);
    return orders[static_cast<size_t>(index)];
}

const std::vector<AnimateDraw::BurstGroup>& AnimateDraw::BurstSchedule() {
    // Player 1 joins after 4 steps and player 2 after 8. Each is stepped 13 times in all, one more
    // than StripFrames, so a change to one group has to be balanced in the others.
    static const std::vector<BurstGroup> schedule = {{4, {0}},    {4, {0, 1}}, {4, {0, 1, 2}}, {1, {0}},
                                                     {4, {1, 2}}, {1, {1}},    {4, {2}},       {1, {2}}};
    return schedule;
}

void AnimateDraw::ClearLayer() {
    layer.fill(Qt::transparent);
}

double AnimateDraw::Draw01() {
    if (animationRandom)
        return animationRandom->Next();
    RandomSC fresh;
    return fresh.Next();
}

// A slanted side takes the whole half column but only half of the half row: with half pitches of
// 30 and 20, UpRight adds (30, -10) and Up adds (0, -20).
QPoint AnimateDraw::ExplosionPoint(int x, int y, int hexside) const {
    const int w2 = HalfColumnPitch();
    const int h2 = HalfRowPitch();
    QPoint point(HexCentreX(x, y), HexCentreY(x, y));
    switch (hexside) {
    case DirectionSet::Up:
        return point + QPoint(0, -h2);
    case DirectionSet::UpRight:
        return point + QPoint(w2, -h2 / 2);
    case DirectionSet::DownRight:
        return point + QPoint(w2, h2 / 2);
    case DirectionSet::Down:
        return point + QPoint(0, h2);
    case DirectionSet::DownLeft:
        return point + QPoint(-w2, h2 / 2);
    case DirectionSet::UpLeft:
        return point + QPoint(-w2, -h2 / 2);
    default:
        return point;
    }
}

QPoint AnimateDraw::FrameOrigin(int cell) const {
    return QPoint(FrameSize() * (cell % media::SymbolColumns), FrameSize() * (cell / media::SymbolColumns));
}

// A delay under 1024 gives 0: the frames are still drawn, but Pause does not wait between them.
int AnimateDraw::FramePause(int side) const {
    return Delay(side) >= AnimationDelay ? StepPause : 0;
}

QPoint AnimateDraw::HexPoint(int x, int y, DirectionSet display) const {
    const int index = DirectionIndex(display);
    if (index >= 6)
        return QPoint(HexCentreX(x, y), HexCentreY(x, y));
    QPoint points[6];
    MarkerPoints(points, x, y);
    return points[index];
}

void AnimateDraw::paintEvent(QPaintEvent* event) {
    ZoomDraw::paintEvent(event);
    if (layer.isNull())
        return;
    QPainter dc(viewport());
    dc.drawImage(event->rect(), layer, event->rect());
}

void AnimateDraw::Pause(int milliseconds) {
    if (milliseconds > 0)
        PauseWait(milliseconds);
}

// The spots and the rows go to the players in one random order.
void AnimateDraw::PlayBursts(int side, int x, int y) {
    TRACE_OP(2, "AnimateDraw::PlayBursts");
    const int pause = FramePause(side);
    const XCBitmap* sheet = ExplosionSheet();
    const QPoint c(HexCentreX(x, y), HexCentreY(x, y));
    // k lifts all three spots: with a half row pitch of 20 and k = 5, two lie 15 above the centre
    // and one 5 below it.
    const int k = viewMode == 4 ? 10 : 5;
    const int l = HalfColumnPitch() / 2;
    const int u = HalfRowPitch() / 2 + k;
    const int d = HalfRowPitch() / 2 - k;
    const std::array<QPoint, 3> spots = {QPoint(c.x() - l, c.y() - u), QPoint(c.x() + l, c.y() - u),
                                         QPoint(c.x(), c.y() + d)};
    const std::array<int, 3> order = BurstOrder(Draw01());
    const int frame = FrameSize();
    QRect touched;
    {
        QPainter dc;
        BeginLayer(dc);
        // One number of the order picks both the spot and its cell, so a spot keeps its own strip
        // and the draw only decides when it plays: {1, 2, 0} starts with the upper right.
        for (size_t p = 0; p < 3; ++p) {
            const QRect dest = Square(spots[static_cast<size_t>(order[p])], frame);
            touched |= dest;
            players[p]->Start(dc, dest, sheet, FrameOrigin(BurstCells[static_cast<size_t>(order[p])]),
                              StripFrames, -1);
        }
    }
    for (const BurstGroup& group : BurstSchedule()) {
        for (int i = 0; i < group.repeat; ++i) {
            // Without a sheet nothing is drawn, yet the pauses still run their full time, unlike
            // PlayStrip, which returns at once.
            if (sheet) {
                QPainter dc;
                BeginLayer(dc);
                for (int p : group.players)
                    players[static_cast<size_t>(p)]->Step(dc);
            }
            ShowLayer(touched);
            Pause(pause);
        }
    }
    ClearLayer();
    ShowLayer(touched);
}

void AnimateDraw::PlayStrip(int side, int cell, const QPoint& centre) {
    TRACE_OP(2, "AnimateDraw::PlayStrip");
    const int pause = FramePause(side);
    const XCBitmap* sheet = ExplosionSheet();
    if (!sheet)
        return;
    const QRect dest = Square(centre, FrameSize());
    {
        QPainter dc;
        BeginLayer(dc);
        players[0]->Start(dc, dest, sheet, FrameOrigin(cell), StripFrames, -1);
    }
    bool more = true;
    while (more) {
        {
            QPainter dc;
            BeginLayer(dc);
            more = players[0]->Step(dc);
        }
        ShowLayer(dest);
        Pause(pause);
    }
    ClearLayer();
    ShowLayer(dest);
}

// Turns map pixels into viewport pixels and cuts off what is out of view. Unlike update, repaint
// paints before it returns, so a frame is on the screen before its pause starts.
void AnimateDraw::ShowLayer(const QRect& mapRect) {
    const QRect shown = mapRect.translated(-ScrollPixelX(), -ScrollPixelY()) & viewport()->rect();
    if (!shown.isEmpty() && isVisible())
        viewport()->repaint(shown);
}

// Onto the left or right edge first, then the top or bottom; a line along an edge stays.
QPoint AnimateDraw::TracerStart(const QPoint& start, const QPoint& end) const {
    const QRect visible = VisibleMapRect();
    QPointF point(start);
    const QPointF target(end);
    if (visible.contains(start))
        return start;
    // t is the share of the way to the target at which the line meets the edge: from -100 to 300
    // with the edge at 0, t = 0.25. A line parallel to the edge would divide by zero, and a t
    // outside 0 to 1 lies beyond the segment; both leave the point alone.
    const auto onto = [&](double edge, bool vertical) {
        const double from = vertical ? point.x() : point.y();
        const double to = vertical ? target.x() : target.y();
        if (to == from)
            return;
        const double t = (edge - from) / (to - from);
        if (t < 0 || t > 1)
            return;
        point = point + (target - point) * t;
    };
    if (point.x() < visible.left())
        onto(visible.left(), true);
    else if (point.x() > visible.right())
        onto(visible.right(), true);
    // Tests y after the first move: from (-100, -50) to (300, 150), with the view's corner at (0,
    // 0), the left edge already brings the point to (0, 0) and nothing is left to do.
    if (point.y() < visible.top())
        onto(visible.top(), false);
    else if (point.y() > visible.bottom())
        onto(visible.bottom(), false);
    return point.toPoint();
}
