#pragma once
// What each scenario value may hold. The scenario reader refuses a value outside its field, and the
// editor's dialogs ask the same table before a value reaches the engine, so that what the editor
// writes reads back as it was. A few fields are narrower than what the reader takes, where a wider
// value would read back changed: a turn below 1 of an A/I order, a release probability outside 1-100.
#include "CharString.h"
#include "FieldRange.h"
#include "Misc.h"
#include "PreOrder.h"
#include "Reinforce.h"
#include "SupplyRange.h"

#include <string>

class AIBridgeCommand;
class Date;
class Map;
class Release;
class Scheduled;
class SupplyVariation;
class Withdraw;

namespace field {

// Header values.
constexpr FieldRange FirstSide{"Side", 0, 1};
constexpr FieldRange Visibility{"Visibility", 0, 99};
constexpr FieldRange VisibilityTrend{"Visibility trend", -1, 1};
// Supply levels, rail capacity changes, supply source values and supply variations, which the supply
// rules scale by 100 and sum.
constexpr FieldRange Supply{"Supply", -MaxSupplyValue, MaxSupplyValue};
constexpr FieldRange GroundCondition{"Ground condition", ConditionNormal, ConditionFrozen};
constexpr FieldRange Turn{"Turn", 1, PreOrder::MaxTurn};
constexpr FieldRange Month{"Month", 1, 12};
constexpr FieldRange Day{"Day", 1, 31};
constexpr FieldRange Hour{"Hour", 0, 23};
// Points of victory levels and objectives: any whole number.
constexpr FieldRange Points{"Points", INT_MIN, INT_MAX};
// The per-side limits of the modern header: a negative limit is withheld until the other side first
// fires such a weapon, so any whole number.
constexpr FieldRange Limit{"Limit", INT_MIN, INT_MAX};
// The last turn of a timed objective, 0 for none.
constexpr FieldRange EndTurn{"End Turn", 0, PreOrder::MaxTurn};
// How far the editor's Shift moves everything on the map, in hexes.
constexpr FieldRange MapShift{"Shift", -10000, 10000};

// Per-hex values: the owner of a supply source or SAM site, -1 for none.
constexpr FieldRange HexOwner{"Side", -1, 1};
// The range of a SAM site, in hexes.
constexpr FieldRange SAMRange{"Range", 0, INT_MAX};

// Scheduled events. A release below 1 percent reads back as one released on contact.
constexpr FieldRange ReleaseProbability{"Probability", 1, 100};
constexpr FieldRange Probability{"Probability", 0, 100};
// The random steps of an arriving group; the reader refuses more.
constexpr FieldRange Scatter{"Scatter", 0, Reinforce::MaxScatter};
// The protection radius of an arriving group, in hexes; a negative radius keeps the group away from
// friendly units, so any whole number.
constexpr FieldRange Protection{"Protection", INT_MIN, INT_MAX};
// A/I bridge orders: the three commands, on a turn of the battle.
constexpr FieldRange BridgeCommand{"Command", 0, 2};

// A/I orders: a turn below 1 reads back as another order (0 loses the direct flag, -3 becomes a
// direct order of turn 3); the end is 0 for none.
constexpr FieldRange OrderTurn{"Turn", 1, PreOrder::MaxTurn};

} // namespace field

// "(x, y) is not on the map of <width> columns and <height> rows".
std::string OffMapText(const Map& map, int x, int y);
// "" for a hex on the map, or for -1, -1 where none is allowed; else the refusal.
CharString CheckHex(const Map& map, int x, int y, bool noneAllowed);
// A module file as the header names it: a bare name, or "Folder\\name", of a file that is there.
CharString CheckModuleFile(const char* folder, const char* name);
// A date's month, day and hour; the year is any.
CharString CheckDate(const Date& date);
// A scheduled reinforcement the editor would store: its date, probability ("Reinforcement probability is
// invalid"), arrival hex ("Reinforcement arrival hex is invalid: " and where it lies), conditional
// location (on the map or none) and scatter.
CharString CheckScheduled(const Map& map, const Scheduled& record);
// A release: its organisation, date and probability; a release triggered on contact may have 0 percent,
// which reads back as such; a negative one would read back positive.
CharString CheckRelease(const Release& release);
CharString CheckWithdrawal(const Withdraw& withdrawal);
CharString CheckSupplyVariation(const SupplyVariation& variation);
// Side, hex on the map, one hexside, one of the three commands and a turn.
CharString CheckBridgeCommand(const Map& map, const AIBridgeCommand& command);
// Turn, end turn and destination of an order the editor would add; an order without a destination reads
// back as a direct one, so it must be one.
CharString CheckPreOrder(const Map& map, const PreOrder& order);
