#include "PictureLook.h"

#include "Draw.h"
#include "GameSettings.h"
#include "Logging.h"

namespace pictures {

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
