/*
 * Animates a tracer line by drawing one dash a step and putting back what lay under the oldest.
 * Init sets the line, then Step is called until it returns false; an earlier Init would forget the
 * dashes still shown. The counts of drawn and erased dashes, modulo Visible, choose the slot for
 * pen and saved background.
 */
#include "TracerFire.h"

#include "Logging.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

TracerFire::TracerFire()
    : pens{QPen(QColor(245, 160, 0), 1), QPen(QColor(245, 190, 0), 1), QPen(QColor(245, 180, 0), 1),
           QPen(QColor(245, 170, 0), 1)} {
    TRACE_OP(1, "TracerFire::TracerFire");
    // A dash covers at most 12 + 2 pixels each way, so it fits.
    for (auto& save : saves)
        save = std::make_unique<XCBackingDC>(MaxSegment + 2, MaxSegment + 2);
}

bool TracerFire::Before(const QPoint& point) const {
    if (mainX)
        return end.x() >= start.x() ? point.x() < end.x() : point.x() > end.x();
    return end.y() >= start.y() ? point.y() < end.y() : point.y() > end.y();
}

void TracerFire::Init(const QPoint& from, const QPoint& to, int segment) {
    TRACE_OP(2, "TracerFire::Init");
    start = from;
    end = to;
    length = std::min(segment, MaxSegment);
    done = false;
    drawn = 0;
    erased = 0;
    mainX = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
}

// The minor coordinate follows the line by integer division, signed toward the end.
void TracerFire::Segment(int i, QPoint& from, QPoint& to) const {
    const int major = mainX ? end.x() - start.x() : end.y() - start.y();
    const int minor = mainX ? end.y() - start.y() : end.x() - start.x();
    const int direction = major < 0 ? -1 : 1;
    const int minorSign = minor < 0 ? -1 : 1;
    const auto at = [&](int offset) {
        const int across = major == 0 ? 0 : minorSign * std::abs(minor * offset / major);
        return mainX ? QPoint(start.x() + direction * offset, start.y() + across)
                     : QPoint(start.x() + across, start.y() + direction * offset);
    };
    // From (0, 0) to (100, 50) with length 12, dash 1 runs from (24, 12) to (36, 18).
    from = at(2 * i * length);
    to = at(2 * i * length + length);
}

bool TracerFire::Step(QPainter& dc) {
    TRACE_OP(4, "TracerFire::Step");
    // Erasing comes first because the fifth dash takes the slot of the oldest and would overwrite
    // its saved background.
    if (done && erased < drawn) {
        saves[static_cast<size_t>(erased % Visible)]->Restore(dc);
        ++erased;
    }
    QPoint from;
    QPoint to;
    Segment(drawn, from, to);
    if (!Before(from)) {
        done = true;
    } else {
        const QRect covered(std::min(from.x(), to.x()) - 1, std::min(from.y(), to.y()) - 1,
                            std::abs(to.x() - from.x()) + 2, std::abs(to.y() - from.y()) + 2);
        const size_t slot = static_cast<size_t>(drawn % Visible);
        saves[slot]->Save(dc, covered);
        dc.save();
        dc.setPen(pens[slot]);
        dc.drawLine(from, to);
        dc.restore();
        ++drawn;
    }
    // Four dashes are out: from now on each step erases one, even while the head still runs.
    if (drawn == erased + Visible)
        done = true;
    return erased < drawn;
}
