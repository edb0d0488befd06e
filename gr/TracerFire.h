#pragma once
// A tracer line running from a firer to its target: dashes of a segment length with gaps as long, at
// most four visible at once; the head runs to the target and the tail follows until all are erased.
// Each dash saves what it covers and puts it back when it is erased.
#include "xmfc/XCBackingDC.h"

#include <QPen>
#include <QPoint>
#include <array>
#include <memory>

class TracerFire {
public:
    static constexpr int MaxSegment = 12;
    static constexpr int Visible = 4;

    TracerFire();

    void Init(const QPoint& start, const QPoint& end, int length);
    // Erases the oldest dash once the line is full or ended, then draws the next; true while a dash is
    // still shown.
    bool Step(QPainter& dc);
    // The ends of dash i.
    void Segment(int i, QPoint& from, QPoint& to) const;
    int Drawn() const { return drawn; }
    int Erased() const { return erased; }

private:
    // The dash starts before the end, seen along the main axis.
    bool Before(const QPoint& point) const;

    QPoint start;
    QPoint end;
    int length = MaxSegment;
    bool done = false;
    int drawn = 0;
    int erased = 0;
    bool mainX = true;
    std::array<std::unique_ptr<XCBackingDC>, Visible> saves;
    std::array<QPen, Visible> pens;
};
