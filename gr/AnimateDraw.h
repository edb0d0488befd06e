#pragma once
// Short sprite animations over the drawn map while the game waits: explosions, bombing and assault
// strips, the impact of fire (three staggered bursts for indirect fire) and, in the 3D views, the muzzle
// flash with a tracer line. They draw on a transparent layer above the back buffer, shown by an
// immediate repaint of what they touch, and leave it empty when they end, so a redraw of the map in
// the meantime leaves nothing stale.
#include "TracerFire.h"
#include "ZoomDraw.h"

#include <QImage>
#include <array>
#include <memory>
#include <vector>

class FrameStrip;
class RandomSC;

class AnimateDraw : public ZoomDraw {
public:
    static constexpr int StripFrames = 12;
    static constexpr int FlashFrames = 7;
    static constexpr int PlainWaitPauses = 20;
    // The players each step of the three bursts moves; a pause follows each group.
    struct BurstGroup {
        int repeat;
        std::vector<int> players;
    };

    explicit AnimateDraw(Control* engine, QWidget* parent = nullptr);
    ~AnimateDraw() override;

    void AnimateAssault(int side, int x, int y);
    void AnimateBombing(int side, int x, int y);
    // At the hex centre, or toward one of its hexsides (64 none).
    void AnimateExplosion(int side, int x, int y, int hexside);
    // The muzzle flash and the tracer in 3D; elsewhere, or for a hidden firer, a plain wait.
    void AnimateFire(const Counter& counter, int firingX, int firingY, int toX, int toY);
    // The impact of the counter's fire at the target hex; 3D only.
    void AnimateFiring(int side, const Counter& counter, int x, int y);

    // Where an explosion at a hexside is drawn.
    QPoint ExplosionPoint(int x, int y, int hexside) const;
    QPoint FrameOrigin(int cell) const;
    int FrameSize() const { return viewMode == 3 ? 16 : 32; }
    // The players of the three bursts, from one draw in [0, 1): one of the six orders.
    static std::array<int, 3> BurstOrder(double r);
    static const std::vector<BurstGroup>& BurstSchedule();
    // The animations draw from this generator instead of a fresh one; null for a fresh one each time.
    void SetAnimationRandom(RandomSC* generator) { animationRandom = generator; }
    const QImage& AnimationLayer() const { return layer; }
    // The start of a tracer outside the visible map moves along its line onto the edge it crosses.
    QPoint TracerStart(const QPoint& start, const QPoint& end) const;

protected:
    // The pause between frames; overridden where the steps are watched.
    virtual void Pause(int milliseconds);
    void paintEvent(QPaintEvent* event) override;
    // 100 ms when the acting side's delay allows animations, else 0.
    int FramePause(int side) const;
    // One strip of the explosion sheet, centred on a point.
    void PlayStrip(int side, int cell, const QPoint& centre);
    void PlayBursts(int side, int x, int y);
    // Opens the layer in map pixels.
    void BeginLayer(QPainter& dc);
    void ClearLayer();
    void ShowLayer(const QRect& mapRect);
    QPoint HexPoint(int x, int y, DirectionSet display) const;
    double Draw01();

    TracerFire tracer;
    std::array<std::unique_ptr<FrameStrip>, 3> players;
    QImage layer;
    RandomSC* animationRandom = nullptr;
};
