/*
 * Lists the monitors' usable areas and picks the one a window belongs to. A list given to
 * SetWorkAreas stays in a function-local static and takes precedence over the screens until an
 * empty one replaces it.
 */
#include "WorkAreas.h"

#include "Logging.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
std::vector<QRect>& Injected() {
    static std::vector<QRect> areas;
    return areas;
}

long long Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}
} // namespace

namespace qx {

void SetWorkAreas(std::vector<QRect> areas) {
    TRACE_OP(1, "SetWorkAreas");
    Injected() = std::move(areas);
}

QRect WorkAreaOf(const QRect& window) {
    TRACE_OP(1, "WorkAreaOf");
    const std::vector<QRect> areas = WorkAreas();
    if (areas.empty())
        return window;
    QRect best = areas.front();
    long long most = 0;
    for (const QRect& area : areas) {
        const long long overlap = Overlap(area, window);
        // Strictly greater, so a tie keeps the earlier area and no overlap keeps the first. With
        // 300x600 of a window on the first area and 500x600 on the second, 300000 beats 180000.
        if (overlap > most) {
            most = overlap;
            best = area;
        }
    }
    return best;
}

std::vector<QRect> WorkAreas() {
    TRACE_OP(1, "WorkAreas");
    if (!Injected().empty())
        return Injected();
    std::vector<QRect> areas;
    // Without a GUI application there are no screens to ask; WorkAreaOf then returns the window
    // itself.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.push_back(screen->availableGeometry());
    return areas;
}

} // namespace qx
