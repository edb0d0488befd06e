#pragma once
// Plays the frames of one animation, which stand side by side in one row of a sprite sheet, at one
// place: every step puts back the background saved at the start and draws the next frame over it.
#include "xmfc/XCBackingDC.h"

class XCBitmap;

class FrameStrip {
public:
    // The background store holds an area of up to width x height pixels.
    FrameStrip(int width, int height);

    // Frame 0 is at from in sheet; dest's width is also the width of one frame. lastFrame is exclusive;
    // with loopFrame >= 0 the animation goes on from that frame instead of ending.
    void Start(QPainter& dc, const QRect& dest, const XCBitmap* sheet, const QPoint& from, int lastFrame,
               int loopFrame);
    // Draws the next frame over the restored background; false once the animation is over, after the
    // step that erased its last frame.
    bool Step(QPainter& dc);

    int Frame() const { return frame_; }

private:
    bool DrawNext(QPainter& dc);
    void RestoreBackground(QPainter& dc);
    void SetFrame(int n);

    const XCBitmap* sheet_ = nullptr;
    int frame_ = 0;
    int lastFrame_ = 0;
    QPoint from_;
    int loopFrame_ = -1;
    int sheetX0_ = 0;
    QRect dest_;
    XCBackingDC background_;
};
