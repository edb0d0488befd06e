// The editor's settings in the profile section "Options", which the game of the title shares.
#include "ApplWindow.h"
#include "Draw.h"
#include "HexInfo.h"
#include "Logging.h"
#include "Misc.h"
#include "Profile.h"

#include <algorithm>

namespace edit {
namespace {
// Both LoadOptions and SaveOption use this section name, so a value is written back to the place
// it was read from.
const char* const Section = "Options";
} // namespace

// The map view and the hex panel must exist before this runs, because values are pushed straight
// into them. The record is emptied first, so later saves are compared with the newest values read.
void ApplWindow::LoadOptions() {
    TRACE_OP(1, "ApplWindow::LoadOptions");
    loadedOptions_.clear();
    // The raw profile value is recorded before the caller clamps it or turns it into a flag. A
    // stored "initial" of 9 stays 9 in the record while initial_ becomes 4, so an ordinary save
    // writes the 4 back.
    const auto load = [this](const char* key, int fallback) {
        const int value = qx::Profile().GetInt(Section, key, fallback);
        loadedOptions_[key] = value;
        return value;
    };
    prompt_ = load("prompt", 1) != 0;
    beep_ = load("beep", 1) != 0;
    view_->SetBlink(load("blink", 1) != 0);
    view_->SetSmoothScroll(load("smooth", 0) != 0);
    SetUnitIcons(load("icons", 0) != 0);
    // With nothing stored, a WWI title starts with contours and no hex outlines, and other titles
    // start the other way round.
    view_->SetHexOutlines(load("outlines", IsWWI() ? 0 : 1) != 0);
    view_->SetContours(load("contours", IsWWI() ? 1 : 0) != 0, false);
    last_ = load("last", 0) != 0;
    initial_ = std::clamp(load("initial", 1), 0, 4);
    scrollingType_ = std::clamp(load("auto", 1), 0, 2);
    // Type 0 switches automatic scrolling off in the view; types 1 and 2 both switch it on.
    view_->SetAutoScroll(scrollingType_ != 0);
    scrollingBuffer_ = std::max(0, load("scrollingbuffer", 48));
    view_->SetEdgeBand(scrollingBuffer_);
    confirm_ = load("confirm", 1) != 0;
    complete_ = load("complete", 0) != 0;
    view_->SetAltHighlight(load("highlight", 0) != 0);
    panel_->SetPosition(std::clamp(load("info", 0), 0, 3));
    altScroll_ = load("altscroll", 0) != 0;
    view_->SetDivisionalMarkings(load("divisional", IsWWI() ? 1 : 0) != 0);
    view_->SetAltLabelStyle(load("altlabels", 1) != 0);
    view_->SetCounters3D(load("counters", 1) != 0);
    wheel_ = load("wheel", 1) != 0;
    view_->SetLabelMode(load("labels", 1) != 0 ? 1 : 0, false);
    view_->SetNightShading(false);
}

void ApplWindow::SaveOption(const char* key, int value) {
    TRACE_OP(4, "ApplWindow::SaveOption");
    const auto loaded = loadedOptions_.find(key);
    // A key missing from the record counts as changed and is written.
    if (loaded != loadedOptions_.end() && loaded->second == value)
        return;
    qx::Profile().SetInt(Section, key, value);
}

void ApplWindow::SaveOptions() {
    TRACE_OP(1, "ApplWindow::SaveOptions");
    SaveOption("prompt", prompt_);
    SaveOption("beep", beep_);
    SaveOption("blink", view_->ShowsBlink());
    SaveOption("smooth", view_->IsSmoothScroll());
    SaveOption("icons", view_->UnitIconsOn());
    SaveOption("outlines", view_->ShowsHexOutlines());
    SaveOption("contours", view_->ShowsContours());
    // With last_ set, the view mode in use at saving becomes the next start's mode: leaving in
    // mode 2 stores 2. Otherwise the chosen initial_ is kept.
    SaveOption("initial", last_ ? view_->ViewMode() : initial_);
    SaveOption("last", last_);
    SaveOption("auto", scrollingType_);
    SaveOption("confirm", confirm_);
    SaveOption("complete", complete_);
    SaveOption("highlight", view_->AltHighlightOn());
    SaveOption("info", panel_->Position());
    SaveOption("divisional", view_->DivisionalMarkingsOn());
    SaveOption("altlabels", view_->ShowsAltLabelStyle());
    SaveOption("labels", view_->LabelMode() != 0 ? 1 : 0);
    SaveOption("counters", view_->Counters3DOn());
    SaveOption("altscroll", altScroll_);
    SaveOption("wheel", wheel_);
}
} // namespace edit
