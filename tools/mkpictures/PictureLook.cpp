/*
 * Settles what a manual picture shows and how: one function scans the engine's stacks for a hex,
 * the other hands the current option values to a view. Neither keeps state of its own.
 */
#include "PictureLook.h"

#include "Control.h"
#include "Draw.h"
#include "GameSettings.h"
#include "Logging.h"

namespace pictures {

QPoint FullestHex(Control& engine) {
    TRACE_OP(2, "pictures::FullestHex");
    QPoint fullest(0, 0);
    int most = 0;
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            if (const int count = ListCount(engine.stacks(x, y)); count > most) {
                // Only a strictly larger count replaces the hex: of counts 3, 5, 5 the first 5
                // stays. A map without counters gives (0, 0).
                most = count;
                fullest = QPoint(x, y);
            }
    return fullest;
}

void UseGameLook(Draw& view, const GameSettings& settings) {
    TRACE_OP(1, "pictures::UseGameLook");
    view.SetUnitIcons(settings.icons.Get());
    view.SetDivisionalMarkings(settings.divisional.Get());
    view.SetAltLabelStyle(settings.altlabels.Get());
    view.SetCounters3D(settings.counters.Get());
    view.SetHexOutlines(settings.outlines.Get());
    view.SetSlopes(settings.slopes.Get(), false);
    view.SetContours(settings.contours.Get(), false);
    view.SetAreas(settings.areas.Get());
    view.SetNightShading(settings.nightshading.Get());
    view.SetAltHighlight(settings.highlight.Get());
    view.SetLabelMode(settings.labels.Get(), false);
}

} // namespace pictures
