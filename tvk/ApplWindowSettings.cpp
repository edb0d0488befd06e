// The game window's settings: their change callbacks, loading and saving, and the optional-rule mask.
#include "ApplWindow.h"
#include "Control.h"
#include "Draw.h"
#include "GameSettings.h"
#include "HexInfo.h"
#include "Logging.h"
#include "Misc.h"

#include <algorithm>
#include <climits>

namespace {
// Sets an option back inside its range; true when it was outside (the new value has been announced).
template <class T> bool Clamp(GameOptions::TypedOption<T>& option, T current, int low, int high) {
    // Returning true tells the calling callback to stop: Set has already run that callback again
    // with the corrected value. A tool bar category of 9 becomes 6, the nested call acts on 6, and
    // the outer call must not go on with its stale 9.
    const int value = static_cast<int>(current);
    if (value >= low && value <= high)
        return false;
    option.Set(static_cast<T>(std::clamp(value, low, high)));
    return true;
}

// Maps a tool bar type to one of 0, 3, 4 or 5, the values that MakeToolBar tells apart: 1 becomes
// 3, 2 becomes 4, and 6 or more becomes 5. A result maps to itself, which is what ends the
// repeated announcement in the toolbartype callback after one round.
int NormalisedToolBarType(int type) {
    if (type < 0)
        return 0;
    if (type == 1)
        return 3;
    if (type == 2)
        return 4;
    return type >= 6 ? 5 : type;
}
} // namespace

// Each callback learns whether this is the window's first announcement of the option (the load at its
// creation), so that a second window of the process starts its views as the first one did.
void ApplWindow::GetConfig() {
    TRACE_OP(1, "ApplWindow::GetConfig");
    GameSettings& s = GameSettings::Instance();
    ViewSettings& v = viewSettings_;
    // Assigns the option's listener so that the callback gets loadingConfig_ as its third argument
    // in place of the option's own flag, which is dropped. The member is read at the time of the
    // call, so one callback serves both the load and later changes. The listener holds this
    // window's pointer.
    const auto bind = [this](auto& option, auto change) {
        using T = decltype(option.Get());
        option.listener = [this, change](T previous, T current, bool) {
            change(previous, current, loadingConfig_);
        };
    };
    bind(s.beep, [&v](bool, bool on, bool) { v.beep = on; });
    bind(s.blink, [this](bool, bool on, bool) {
        if (on != view_->ShowsBlink())
            view_->SetBlink(on);
    });
    bind(s.smooth, [this](bool, bool on, bool) { view_->SetSmoothScroll(on); });
    bind(s.icons, [this](bool, bool on, bool) {
        if (on != view_->UnitIconsOn())
            view_->SetUnitIcons(on);
    });
    bind(s.outlines, [this](bool, bool on, bool) {
        if (on != view_->ShowsHexOutlines())
            view_->SetHexOutlines(on);
    });
    bind(s.background, [this](bool, bool on, bool) {
        if (on)
            PlayBackground(true);
        else
            StopBackground();
    });
    // During the load only the global is stored and no bar is built; a later change deletes the
    // bar and makes a new one.
    bind(s.toolbartype, [this, &s](ToolBarTypeValue, ToolBarTypeValue type, bool initial) {
        const int normal = NormalisedToolBarType(type);
        if (normal != type) {
            // Announces the corrected type to this same callback, which then does the work, so the
            // outer call only has to return.
            s.toolbartype.Set(ToolBarTypeValue(normal));
            return;
        }
        if (initial)
            qx::_toolbar_type = type;
        else
            RemakeToolBarType(type);
    });
    bind(s.toolbarcategory, [this, &s](ToolBarCategoryValue, ToolBarCategoryValue category, bool initial) {
        if (Clamp(s.toolbarcategory, category, -1, 6))
            return;
        if (initial)
            qx::_toolbar_category = category;
        else
            RemakeToolBarCategory(category);
    });
    bind(s.cursorsize, [this, &s](CursorSizeValue, CursorSizeValue size, bool initial) {
        if (initial || Clamp(s.cursorsize, size, 0, 2))
            return;
        // Cursor indexes come in groups of three sizes: 0 to 2 in move mode, 3 to 5 otherwise, 6
        // to 8 with a special weapon chosen. Size 1 with a special weapon gives 1 + 6 = 7.
        const int offset = IsMoveMode() ? 0 : specialWeapon != 0 ? 6 : 3;
        view_->SetCursorIndex(size + offset);
    });
    bind(s.scrolling, [this](ScrollingTypeValue, ScrollingTypeValue kind, bool) {
        if (kind == qx::_scrolling_type)
            return;
        qx::_scrolling_type = kind;
        view_->SetAutoScroll(kind == 1 || kind == 2);
    });
    bind(s.scrollingbuffer, [this](int, int pixels, bool) { view_->SetEdgeBand(pixels); });
    bind(s.hexhighlighttype, [this](HexHighlightValue, HexHighlightValue kind, bool) {
        if (kind == qx::_hex_highlight_type)
            return;
        qx::_hex_highlight_type = kind;
        view_->RedrawAll();
    });
    bind(s.highlight, [this](bool, bool on, bool initial) {
        view_->SetAltHighlight(on);
        if (!initial) {
            panel_->update();
            view_->RedrawAll();
        }
    });
    // Clamp comes first: when it corrects the value, the nested call has already placed the panel.
    // The layout waits during the load.
    bind(s.info, [this, &s](HexInfoPosition, HexInfoPosition position, bool initial) {
        if (Clamp(s.info, position, 0, 3) || position == panelPosition_)
            return;
        panelPosition_ = position;
        panel_->SetPosition(position);
        if (!initial)
            LayOut();
    });
    bind(s.altscroll, [&v](bool, bool on, bool) { v.altScroll = on; });
    // The load passes the value on even when the view already reports it; later an unchanged value
    // is skipped. The other callbacks that test initial first work the same way.
    bind(s.divisional, [this](bool, bool on, bool initial) {
        if (initial || on != view_->DivisionalMarkingsOn())
            view_->SetDivisionalMarkings(on);
    });
    bind(s.altlabels, [this](bool, bool on, bool initial) {
        if (initial || on != view_->ShowsAltLabelStyle())
            view_->SetAltLabelStyle(on);
    });
    bind(s.counters, [this](bool, bool on, bool initial) {
        if (initial || on != view_->Counters3DOn())
            view_->SetCounters3D(on);
    });
    bind(s.onmap, [this](bool, bool on, bool) {
        onMapResults_ = on;
        engine_->testMode = on;
    });
    // A negative delay waits no time, as 0 does, but the speed rules scale it out of the numbers' range.
    const auto delay = [](GameOptions::TypedOption<int>& option, int& slot) {
        // Both captures are references, so the listener writes straight to the global delay. For
        // -5, Clamp sets 0, the nested call stores that 0 in the slot, and the outer call leaves
        // the slot alone.
        return [&option, &slot](int, int ms, bool) {
            if (!Clamp(option, ms, 0, INT_MAX))
                slot = ms;
        };
    };
    bind(s.delay, delay(s.delay, qx::_delay));
    bind(s.delayisai, delay(s.delayisai, qx::_delay_isai));
    bind(s.delayinreplay, delay(s.delayinreplay, qx::_delay_in_replay));
    bind(s.slopes, [this](bool, bool on, bool initial) {
        if (initial || on != view_->ShowsSlopes())
            view_->SetSlopes(on, !initial);
    });
    bind(s.contours, [this](bool, bool on, bool initial) {
        if (initial || on != view_->ShowsContours())
            view_->SetContours(on, !initial);
    });
    // The view settings are the record of the colour in force; an equal value causes no redraw.
    bind(s.contourscolor, [this, &s, &v](ContourColorValue, ContourColorValue colour, bool initial) {
        if (Clamp(s.contourscolor, colour, 0, 2) || colour == v.contourColor)
            return;
        v.contourColor = colour;
        if (!initial)
            view_->RedrawAll();
    });
    bind(s.contourswidth, [this, &s, &v](ContourWidthValue, ContourWidthValue current, bool initial) {
        if (Clamp(s.contourswidth, current, 1, 3) || current == v.contourWidth)
            return;
        v.contourWidth = current;
        if (!initial)
            view_->RedrawAll();
    });
    bind(s.areas, [this](bool, bool on, bool initial) {
        if (initial || on != view_->ShowsAreas())
            view_->SetAreas(on);
    });
    // The load hands over only a value of on, even if the view reports it already; off goes to the
    // view only when it differs from what is shown.
    bind(s.nightshading, [this](bool, bool on, bool initial) {
        if (on != view_->ShowsNightShading() || (initial && on))
            view_->SetNightShading(on);
    });
    settingsWindow = this;
    // The listeners must be bound before this point, because the load is what announces the stored
    // values to them. The loading flag surrounds Load alone, so that every later change counts as
    // a live one.
    s.RegisterAll();
    loadingConfig_ = true;
    s.Registry().Load();
    loadingConfig_ = false;
    // Labels have no callback here, so their mode is read from the option once the load is done.
    view_->SetLabelMode(s.labels.Get(), false);
    // A start view from 0 to 4 overrides the stored zoom, so this has to follow the load; any
    // other number keeps the stored one.
    if (startView >= 0 && startView <= 4)
        s.initial.Set(ZoomLevel(startView));
    // Needs the loaded options, as the mask is put together from two of them.
    engine_->optionFlags = static_cast<int>(GetRuleMask());
}

unsigned ApplWindow::GetRuleMask() const {
    GameSettings& s = GameSettings::Instance();
    // The rules option fills bits 0 to 15 and rules32 bits 16 to 31: 5 and 1 give 0x10005. Masking
    // the low half keeps the sign bits of a negative value out of the upper half.
    return (static_cast<unsigned>(s.rules.Get()) & 0xFFFFu) | (static_cast<unsigned>(s.rules32.Get()) << 16);
}

void ApplWindow::SaveConfig() {
    TRACE_OP(1, "ApplWindow::SaveConfig");
    GameSettings& s = GameSettings::Instance();
    // With this option on, the present view becomes the one the next start opens with.
    if (s.last.Get())
        s.initial.Set(ZoomLevel(view_->ViewMode()));
    // The globals hold the delays in force, so they are copied back into the options before these
    // are written.
    s.delay.Set(qx::_delay);
    s.delayisai.Set(qx::_delay_isai);
    s.delayinreplay.Set(qx::_delay_in_replay);
    s.Registry().Save();
}

// The nuclear termination rule is never stored: it lasts only while the program runs.
void ApplWindow::SetRuleMask(unsigned mask) {
    TRACE_OP(1, "ApplWindow::SetRuleMask");
    mask &= ~static_cast<unsigned>(OptionNuclearTermination);
    GameSettings& s = GameSettings::Instance();
    // Splits the mask the way GetRuleMask joins it: 0x10005 is kept as 5 and 1. Each half is at
    // most 0xFFFF, so neither turns negative as an int. The engine's optionFlags are not touched
    // here.
    s.rules.Set(static_cast<int>(mask & 0xFFFFu));
    s.rules32.Set(static_cast<int>(mask >> 16));
}
