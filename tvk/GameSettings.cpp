/*
 * Builds the one settings object of the process, hands its options to the registry and holds the
 * help texts of the optional rules. The object is made on the first call of Instance, when the
 * title's era decides three of the defaults, so the title must be known before then. RegisterAll
 * walks the list from All and passes each option to the registry once; UnbindAll later detaches
 * the change callbacks but leaves values and registration alone. A new option has to be entered
 * both in the list of All and in that of UnbindAll.
 */
#include "GameSettings.h"

#include "Logging.h"
#include "Misc.h"

namespace qx {
// These are plain variables separate from the options. Their starting values equal the defaults
// the header gives toolbartype (4), toolbarcategory (0) and hexhighlighttype (0), so a default
// changed there has to be changed here too, or the two disagree until something sets them.
int _toolbar_type = 4;
int _toolbar_category = 0;
int _hex_highlight_type = 0;
} // namespace qx

// The three era-dependent defaults are fixed when the settings are first made, once the title is known.
GameSettings::GameSettings()
    : outlines("outlines", !IsWWI()), divisional("divisional", IsWWI()), contours("contours", IsWWI()) {}

// Builds a new vector on each call, but the pointers in it lead to the members of this object, so
// the caller must not delete them and they are good only as long as the settings live. The base
// pointer lets options of bool, int and enum types stand in one list.
std::vector<GameOptions::SerializedOptionBase*> GameSettings::All() {
    // The order here is the order of registration. The list has 46 entries, the same number as
    // OptionCount, which is also the registry's template argument; adding or removing an option
    // means changing the member, this list and the count together.
    return {&intro,
            &prompt,
            &beep,
            &blink,
            &smooth,
            &icons,
            &outlines,
            &sound,
            &movement,
            &background,
            &save,
            &last,
            &initial,
            &toolbartype,
            &toolbarcategory,
            &cursorsize,
            &scrolling,
            &scrollingbuffer,
            &hexhighlighttype,
            &highlight,
            &encrypt,
            &nosave,
            &info,
            &altscroll,
            &ask,
            &continuous,
            &divisional,
            &altlabels,
            &counters,
            &onmap,
            &fast,
            &delay,
            &delayisai,
            &delayinreplay,
            &confirmspeeds,
            &wheel,
            &slopes,
            &contours,
            &contourscolor,
            &contourswidth,
            &labels,
            &areas,
            &nightshading,
            &rules,
            &rules32,
            &backupsaves};
}

GameSettings& GameSettings::Instance() {
    // The constructor runs once, on the first call, and the language guarantees this even when
    // threads race for it. IsWWI is asked only then: if it is true, outlines defaults to off and
    // divisional and contours to on; if false, the other way round. A title that changes
    // afterwards does not alter these defaults.
    static GameSettings settings;
    return settings;
}

// Each key is a single bit, from 0x00000001 to 0x20000000, so a caller with a mask of several
// rules must look up its bits one at a time: 0x00D97F00 as a whole is not a key and finds nothing.
// The map is const, so operator[] cannot be used on it; use find, or at, which throws for a bit
// without a text.
const std::unordered_map<int, std::string>& OptionalRuleHelpTexts() {
    // Built on the first call and kept until the program ends. Keys must stay unique, since of two
    // entries with the same key the map keeps only one and gives no error.
    static const std::unordered_map<int, std::string> texts = {
        {0x00000001,
         "When selected, the game engine advances by phases: Movement Phase, Defensive Fire Phase, Offensive "
         "Fire Phase, and Assault Phase. See the section 'Phased Play' in the User Manual for more details."},
        {0x00000002,
         "This rule only applies if using Manual Defensive Fire in a PBEM (Play-By-E-Mail) game. When "
         "selected, the computer will conduct the Defensive Fire Phase for the enemy side. This cuts in half "
         "the number of email transfers required to play a game using PBEM with Manual Defensive Fire."},
        {0x00000004, "When selected, it is possible to target Indirect Fire and Air Strikes against any hex "
                     "regardless of whether it is spotted by a friendly unit. However, Indirect Fire against "
                     "a hex not spotted by a friendly unit has its fire value quartered. While simplifying "
                     "the game, this rule provides a less historically accurate simulation."},
        {0x00000008, "When selected, each combat fire result is calculated as the average of two normal fire "
                     "results, reducing the variation in outcomes. For those more interested in a close game "
                     "than in historical accuracy."},
        {0x00000010, "When selected, each assault result is calculated as the average of two normal assault "
                     "results, reducing the variation in outcomes. For those more interested in a close game "
                     "than in historical accuracy."},
        {0x00000020, "Selecting this rule prevents units moving through an enemy Zone-of-Control into an "
                     "adjacent friendly occupied hex."},
        {0x00000040,
         "When selected, there is a probability that units conducting Indirect Fire will be spotted by the "
         "enemy, even when there is no clear Line-Of-Sight to the firing unit. It does not result directly "
         "in any counterbattery fire but makes it a possible option for a player."},
        {0x00000080, "Under this rule, units with Low Fatigue will recover from fatigue at 3x the normal "
                     "rate, units with Medium Fatigue at 2x the normal rate, and units with High Fatigue are "
                     "not affected. For players interested in a faster game over historical accuracy."},
        {0x00000100, "When selected, Indirect Fire of non-mortar, non-heavy weapon units is doubled in fire "
                     "value, but the movement point cost of firing is also doubled. Also, the value of such "
                     "Indirect fire is scaled according to the size of the unit stack in the target hex, "
                     "with larger stacks taking more damage and smaller stacks taking less."},
        {0x00000200,
         "When selected, the fire value of Air Strikes is scaled according to the size of the unit stack in "
         "the target hex, with larger stacks taking more damage and smaller stacks taking less."},
        {0x00000400, "When selected, if the target unit is a Soft target, then the value of direct fire is "
                     "scaled according to the size of the unit stack in the target hex, with larger stacks "
                     "taking more damage and smaller stacks taking less."},
        {0x00000800, "Using this rule requires that a unit use its Hard attack strength instead of assault "
                     "strength when assaulting vehicles that are Hard units. The effect of this rule is to "
                     "make assaults more difficult against armored targets."},
        {0x00001000, "Units are no longer capable of indirect fire immediately after moving. Each turn after "
                     "artillery has deployed from movement, the unit has a certain percentage chance of "
                     "setting up for indirect fire."},
        {0x00002000, "When selected, units that are active during Night turns will accumulate fatigue. This "
                     "is historical and discourages players from fighting day and night without rest."},
        {0x00004000,
         "When selected, a reconnaissance unit may use one third of its movement points to attempt to reveal "
         "concealed enemy units at a range of current visibility plus one hex."},
        {0x00008000,
         "When selected, no Low Fuel effects are used in the game and no units become Low on Fuel."},
        {0x00010000, "When selected, the further you move from your supply base, the lower the supply you "
                     "will receive, especially if you are in difficult terrain."},
        {0x00020000, "This rule provides an alternate way of representing supply by requiring the player to "
                     "manage actual supply units. It is only available in those scenarios which state in "
                     "their description that it is an option."},
        {0x00040000, "When selected, Broken units, which have been assaulted and have lost the assault but "
                     "have no valid retreat, are eliminated. Not applicable for Fanatical Nations."},
        {0x00080000, "When selected, the weather will follow a set pattern of possible weather based on the "
                     "historical record, rather than a variable set of parameters. If the historical weather "
                     "patterns are not provided with the scenario, then selecting this rule has no effect."},
        {0x00100000,
         "This rule causes conditions of low visibility to result in reductions in air unit availability."},
        {0x00200000, "When selected, a premature termination of the scenario is possible if at least half "
                     "the number of turns in the scenario have been played and one side in the scenario has "
                     "a Major Victory, with the implication being that a global nuclear war has started. "
                     "This rule is simply for entertainment and has no other effect on the game."},
        {0x00400000, "When selected, enemy units spotted using air recon cannot be targeted for air or "
                     "artillery attacks unless the enemy unit is also seen by a friendly ground unit that is "
                     "eligible to spot for the attack."},
        {0x00800000, "This rules enables differential accumulation rates of fatigue depending on a unit’s "
                     "Quality. See the section 'Fatigue' in the User Manual for more details."},
        {0x01000000, "When selected, flying helicopters and non-man-carrying helicopters cannot block the "
                     "retreat of ground units which are retreating as a result of an assault. When this "
                     "happens, the helicopters are automatically eliminated."},
        {0x02000000, "This rule delays, until the following turn, the reporting of any Disruption results "
                     "against an enemy unit."},
        {0x04000000,
         "This rule allows Amphibious units to move through a single water hex at the cost of their full "
         "Movement Allowance. They can only enter and exit the water hex via a non-water hex."},
        {0x08000000,
         "When selected, patrolling units will cancel deception effects of both partisans and deployed "
         "deception units. If not selected, Patrolling only cancels the deception effects of partisans."},
        {0x10000000,
         "This rule prevents Low Ammo units from firing at all, either defensively or offensively, in both "
         "phased and non-phased play. Low Ammo units can still assault and defend against assaults."},
        {0x20000000, "When selected, there is an effect in the game associated with radio communication "
                     "based on the Wireless Intercept PDT values. These values determine your ability to "
                     "detect enemy HQ units and potentially also the organization size."},
    };
    // Returned by reference to the static map, so callers may hold on to it or to a text in it
    // without copying.
    return texts;
}

void GameSettings::RegisterAll() {
    TRACE_OP(1, "GameSettings::RegisterAll");
    // Makes repeated calls harmless: without it a second call would pass the same 46 options to
    // the registry again. The flag is an unguarded bool, so first calls must not overlap on two
    // threads.
    if (registered_)
        return;
    // The registry is given the addresses of this object's own members, and both live in the same
    // object, so neither outlasts the other in use.
    for (GameOptions::SerializedOptionBase* option : All())
        registry_.Register(option);
    // Set only after the loop, so a registration broken off by an exception does not count as
    // done, and the next call starts again from the first option.
    registered_ = true;
}

// The settings last until the process ends, so a callback that refers to a shorter-lived object,
// such as a window, has to be dropped before that object goes. RegisterAll does not restore
// callbacks; whoever wants them again must set them anew.
void GameSettings::UnbindAll() {
    TRACE_OP(1, "GameSettings::UnbindAll");
    // The options have different types, one per TypedOption argument, so the lambda takes a pack
    // and the comma fold expands to one assignment for each. They are taken by reference because
    // clearing a copy would leave the real callback in place.
    const auto unbind = [](auto&... option) { ((option.listener = nullptr), ...); };
    // This list is written out by hand beside the one in All, and nothing checks one against the
    // other: an option left out here still compiles but keeps its callback. The order has no
    // effect on the result.
    unbind(intro, prompt, beep, blink, smooth, icons, outlines, sound, movement, background, save, last,
           initial, toolbartype, toolbarcategory, cursorsize, scrolling, scrollingbuffer, hexhighlighttype,
           highlight, encrypt, nosave, info, altscroll, ask, continuous, divisional, altlabels, counters,
           onmap, fast, delay, delayisai, delayinreplay, confirmspeeds, wheel, slopes, contours,
           contourscolor, contourswidth, labels, areas, nightshading, rules, rules32, backupsaves);
}
