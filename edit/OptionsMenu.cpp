/*
 * Connects the settings commands to the state they change and keeps the check marks in step with
 * it. AddCommands, run once from the constructor, registers a handler for each item and one update
 * handler, OnUpdateSettings, for the whole range. Some settings are inherited members of the
 * window, others live in the map view or the panel; the check marks are read from the same places,
 * so no second copy has to be kept.
 */
#include "OptionsMenu.h"

#include "Draw.h"
#include "HexInfo.h"
#include "Logging.h"

namespace edit {
namespace {
// The view modes of the Initial View items 1302 to 1306.
const int InitialViewModes[] = {0, 1, 4, 3, 2};
} // namespace

OptionsMenu::OptionsMenu(WindowHooks hooks) : ApplWindow(std::move(hooks)) {
    TRACE_OP(1, "OptionsMenu::OptionsMenu");
    AddCommands();
}

OptionsMenu::~OptionsMenu() {
    TRACE_OP(1, "OptionsMenu::~OptionsMenu");
}

void OptionsMenu::AddCommands() {
    TRACE_OP(1, "OptionsMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    // The handlers below keep this pointer, so the view must exist before this layer is
    // constructed and must not be replaced while the commands can run.
    Draw* view = View();
    router.Add(1201, [this]() { prompt_ = !prompt_; });
    router.Add(1202, [this]() { beep_ = !beep_; });
    router.Add(1203, [view]() { view->SetBlink(!view->ShowsBlink()); });
    router.Add(1204, [view]() { view->SetSmoothScroll(!view->IsSmoothScroll()); });
    router.Add(1206, [this]() { wheel_ = !wheel_; });
    router.Add(1207, [this, view]() { SetUnitIcons(!view->UnitIconsOn()); });
    router.Add(1208, [view]() { view->SetHexOutlines(!view->ShowsHexOutlines()); });
    router.Add(1209, [this]() { confirm_ = !confirm_; });
    router.Add(1210, [this]() {
        complete_ = !complete_;
        RebuildToolBar();
    });
    router.Add(1211, [view]() { view->SetAltHighlight(!view->AltHighlightOn()); });
    router.Add(1212, [view]() { view->SetAltLabelStyle(!view->ShowsAltLabelStyle()); });
    router.Add(1213, [view]() { view->SetNightShading(!view->ShowsNightShading()); });
    router.Add(1214, [view]() { view->SetCounters3D(!view->Counters3DOn()); });
    router.Add(1215, [this]() { altScroll_ = !altScroll_; });
    // The ids run against the values: 1250 gives type 2, 1251 type 1 and 1252 type 0, which turns
    // auto-scroll off.
    router.AddRange(1250, 1252, [this, view](int id) {
        scrollingType_ = 1252 - id;
        view->SetAutoScroll(scrollingType_ != 0);
    });
    // initial_ keeps its value here; last_ alone decides whether it counts, and choosing a view
    // mode turns last_ off again.
    router.Add(1301, [this]() { last_ = true; });
    // The table is indexed by the offset from 1302, so 1304 takes entry 2, which is mode 4.
    // OnUpdateSettings uses the same lookup, and both need an entry for every id of the range.
    router.AddRange(1302, 1306, [this](int id) {
        initial_ = InitialViewModes[id - 1302];
        last_ = false;
    });
    router.AddRange(1401, 1404, [this](int id) {
        Panel()->SetPosition(id - 1401);
        LayOut();
    });
    router.AddUpdateRange(1201, 1404, [this](qx::CommandUi& ui) { OnUpdateSettings(ui); });
}

void OptionsMenu::OnUpdateSettings(qx::CommandUi& ui) {
    TRACE_OP(4, "OptionsMenu::OnUpdateSettings");
    const Draw* view = View();
    const int id = ui.Id();
    // While last_ is set none of these five is checked; the mark is then on 1301, handled in the
    // switch.
    if (id >= 1302 && id <= 1306) {
        ui.SetCheck(!last_ && initial_ == InitialViewModes[id - 1302]);
        return;
    }
    if (id >= 1401 && id <= 1404) {
        ui.SetCheck(Panel()->Position() == id - 1401);
        return;
    }
    if (id >= 1250 && id <= 1252) {
        ui.SetCheck(scrollingType_ == 1252 - id);
        return;
    }
    switch (id) {
    case 1201:
        ui.SetCheck(prompt_);
        break;
    case 1202:
        ui.SetCheck(beep_);
        break;
    case 1203:
        ui.SetCheck(view->ShowsBlink());
        break;
    case 1204:
        ui.SetCheck(view->IsSmoothScroll());
        break;
    case 1206:
        ui.SetCheck(wheel_);
        break;
    case 1207:
        ui.SetCheck(view->UnitIconsOn());
        break;
    case 1208:
        ui.SetCheck(view->ShowsHexOutlines());
        break;
    case 1209:
        ui.SetCheck(confirm_);
        break;
    case 1210:
        ui.SetCheck(complete_);
        break;
    case 1211:
        ui.SetCheck(view->AltHighlightOn());
        break;
    case 1212:
        ui.SetCheck(view->ShowsAltLabelStyle());
        break;
    case 1213:
        ui.SetCheck(view->ShowsNightShading());
        break;
    case 1214:
        ui.SetCheck(view->Counters3DOn());
        break;
    case 1215:
        ui.SetCheck(altScroll_);
        break;
    case 1301:
        ui.SetCheck(last_);
        break;
    // The update range also spans ids that have no setting here, such as 1205; they are left as
    // they are.
    default:
        break;
    }
}
} // namespace edit
