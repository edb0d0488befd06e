#pragma once
// The game's 46 settings, kept in the profile section "Options", registered once per process in the
// order the window loads them; and the optional-rule help texts.
#include "GameOptions.h"

#include <string>
#include <unordered_map>
#include <vector>

enum ZoomLevel : int {};
enum ToolBarTypeValue : int {};
enum ToolBarCategoryValue : int {};
enum CursorSizeValue : int {};
enum ScrollingTypeValue : int {};
enum HexHighlightValue : int {};
enum HexInfoPosition : int {};
enum ContourColorValue : int {};
enum ContourWidthValue : int {};

namespace qx {
// The tool bar shown: type 0 none, 3 small, 4 medium, 5 large; category -1 static, 0-6 drawn.
extern int _toolbar_type;
extern int _toolbar_category;
// The hex highlight of the overlays: 0 shading, 1 outline.
extern int _hex_highlight_type;
} // namespace qx

class GameSettings {
public:
    static constexpr int OptionCount = 46;

    // Made on first use; the era-dependent defaults follow the title's era at that moment.
    static GameSettings& Instance();

    // Registers every option in table order the first time; afterwards does nothing.
    void RegisterAll();
    // Drops every option's change callback.
    void UnbindAll();
    std::vector<GameOptions::SerializedOptionBase*> All();
    GameOptions::GameOptionsImpl<OptionCount>& Registry() { return registry_; }

    template <class T> using Option = GameOptions::TypedOption<T>;
    Option<bool> intro{"intro", true};
    Option<bool> prompt{"prompt", true};
    Option<bool> beep{"beep", true};
    Option<bool> blink{"blink", true};
    Option<bool> smooth{"smooth", false};
    Option<bool> icons{"icons", false};
    Option<bool> outlines;
    Option<bool> sound{"sound", true};
    Option<bool> movement{"movement", true};
    Option<bool> background{"background", true};
    Option<bool> save{"save", true};
    Option<bool> last{"last", false};
    Option<ZoomLevel> initial{"initial", ZoomLevel(1)};
    Option<ToolBarTypeValue> toolbartype{"toolbartype", ToolBarTypeValue(4)};
    Option<ToolBarCategoryValue> toolbarcategory{"toolbarcategory", ToolBarCategoryValue(0)};
    Option<CursorSizeValue> cursorsize{"cursorsize", CursorSizeValue(1)};
    Option<ScrollingTypeValue> scrolling{"auto", ScrollingTypeValue(1)};
    Option<int> scrollingbuffer{"scrollingbuffer", 48};
    Option<HexHighlightValue> hexhighlighttype{"hexhighlighttype", HexHighlightValue(0)};
    Option<bool> highlight{"highlight", false};
    Option<bool> encrypt{"encrypt", false};
    Option<bool> nosave{"nosave", false};
    Option<HexInfoPosition> info{"info", HexInfoPosition(0)};
    Option<bool> altscroll{"altscroll", false};
    Option<bool> ask{"ask", false};
    Option<bool> continuous{"continuous", false};
    Option<bool> divisional;
    Option<bool> altlabels{"altlabels", true};
    Option<bool> counters{"counters", true};
    Option<bool> onmap{"onmap", true};
    Option<bool> fast{"fast", false};
    Option<int> delay{"delay", 1024};
    Option<int> delayisai{"delayisai", 1024};
    Option<int> delayinreplay{"delayinreplay", 1024};
    Option<bool> confirmspeeds{"confirmspeeds", true};
    Option<bool> wheel{"wheel", true};
    Option<bool> slopes{"slopes", true};
    Option<bool> contours;
    Option<ContourColorValue> contourscolor{"contourscolor", ContourColorValue(1)};
    Option<ContourWidthValue> contourswidth{"contourswidth", ContourWidthValue(2)};
    Option<int> labels{"labels", 1};
    Option<bool> areas{"areas", false};
    Option<bool> nightshading{"nightshading", true};
    Option<int> rules{"rules", 0x00D97F00};
    Option<int> rules32{"rules32", 0x00D97F04};
    Option<bool> backupsaves{"backupsaves", true};

private:
    GameSettings();

    GameOptions::GameOptionsImpl<OptionCount> registry_;
    bool registered_ = false;
};

// The help text of each optional rule, keyed by the rule's bit value.
const std::unordered_map<int, std::string>& OptionalRuleHelpTexts();
