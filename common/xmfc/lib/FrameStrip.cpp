/*
 * Plays a row of pictures from a sheet in one place on the screen. Start saves the background and
 * must come first; Step then restores it and draws the next frame. The sheet is not owned and must
 * outlive the playing.
 */
#include "xmfc/FrameStrip.h"

#include "Logging.h"
#include "xmfc/XCBitmap.h"

FrameStrip::FrameStrip(int width, int height) : background_(width, height) {
    TRACE_OP(1, "FrameStrip::FrameStrip");
}

bool FrameStrip::DrawNext(QPainter& dc) {
    TRACE_OP(4, "FrameStrip::DrawNext");
    // With lastFrame 3 and loopFrame 1, frames 0, 1, 2, 1, 2 are drawn. Without a loop the fourth
    // call draws nothing and returns false, after Step has wiped frame 2.
    if (frame_ == lastFrame_ && loopFrame_ >= 0)
        SetFrame(loopFrame_);
    if (frame_ < lastFrame_) {
        if (sheet_)
            sheet_->BlitTransparent(dc, dest_, from_);
        from_.rx() += dest_.width();
    }
    ++frame_;
    return frame_ <= lastFrame_;
}

void FrameStrip::RestoreBackground(QPainter& dc) {
    TRACE_OP(1, "FrameStrip::RestoreBackground");
    background_.Restore(dc);
}

void FrameStrip::SetFrame(int n) {
    TRACE_OP(1, "FrameStrip::SetFrame");
    frame_ = n;
    from_.setX(sheetX0_ + n * dest_.width());
}

void FrameStrip::Start(QPainter& dc, const QRect& dest, const XCBitmap* sheet, const QPoint& from,
                       int lastFrame, int loopFrame) {
    TRACE_OP(1, "FrameStrip::Start");
    sheet_ = sheet;
    dest_ = dest;
    from_ = from;
    lastFrame_ = lastFrame;
    loopFrame_ = loopFrame;
    frame_ = 0;
    sheetX0_ = from.x();
    background_.Save(dc, dest);
}

bool FrameStrip::Step(QPainter& dc) {
    TRACE_OP(1, "FrameStrip::Step");
    if (frame_ > 0 && frame_ <= lastFrame_)
        RestoreBackground(dc);
    return DrawNext(dc);
}
