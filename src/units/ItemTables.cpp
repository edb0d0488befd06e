/*
 * Translates between the words of the order-of-battle text and the numbers the program uses. The
 * keyword and name tables are indexed by their enum or nation number, so a word's position is its
 * value and the tables must keep that order. Number-to-word functions check the range and fall
 * back to a placeholder, while word-to-number functions search the same table and return -1 for an
 * unknown word. The factory uses a separate token list, which also tells a unit from a formation.
 */
#include "ItemTables.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <cstring>

namespace {

// The trailing period marks a unit: "D." makes a unit of echelon 3, while "D" makes a formation of
// the same echelon.
const char* const UnitTokens[EchelonCount] = {"AG.", "A.", "K.", "D.",  "G.",  "R.",
                                              "B.",  "C.", "P.", "KG.", "CC.", "TF."};
const char* const UpperTokens[EchelonCount] = {"AG", "A", "K", "D",  "G",  "R",
                                               "B",  "C", "P", "KG", "CC", "TF"};
// AG keeps its capitals here, so a formation written with this token is read back as an upper-case
// one.
const char* const LowerTokens[EchelonCount] = {"AG", "a", "k", "d",  "g",  "r",
                                               "b",  "c", "p", "kg", "cc", "tf"};

// Ordered as UnitType: "HQ" is 0 and "PRT" is 25. Inserting a word in the middle would renumber
// those after it.
const char* const TypeKeywords[UnitTypeCount] = {
    "HQ", "INF", "ARM", "ART", "HART", "ROC", "AT", "ENG", "REC", "AA",  "HAA", "HVY", "MOR",
    "MG", "PAR", "COM", "FI",  "BO",   "HBO", "RA", "DES", "BAT", "SUP", "GM",  "SG",  "PRT"};

// Shares its index with MobilityNames, so a change to one table needs the same change in the
// other. The pairing is by position: "AC" at 6 goes with "Soft Halftrk" and "PM" at 7 with
// "Armored Car".
const char* const MobilityKeywords[MobilityCount] = {"FT", "SKI", "BI",  "MNT", "MC",  "MOT", "AC",
                                                     "PM", "HT",  "TRK", "RL",  "AIR", "NAV", "HEL"};

// Display text only; some entries hold blanks and could not be read back as a single word.
const char* const MobilityNames[MobilityCount] = {
    "Foot",        "Ski",          "Bicycle", "Horse", "Motorcycle", "Motorized", "Soft Halftrk",
    "Armored Car", "Hard Halftrk", "Tracked", "Rail",  "Aircraft",   "Naval",     "Helicopter"};

// The position is the nation number: "German" is 0, "Italian" is 1. Compound names are joined by
// hyphens because the readers take a nation as one blank-delimited word. There must be NationCount
// entries: a shorter list would still compile, but its tail would be null pointers, which the
// search would pass to strcmp.
const char* const NationKeywords[NationCount] = {"German",
                                                 "Italian",
                                                 "Rumanian",
                                                 "Hungarian",
                                                 "Finnish",
                                                 "Russian",
                                                 "Polish",
                                                 "Norwegian",
                                                 "British",
                                                 "French",
                                                 "Netherland",
                                                 "Belgian",
                                                 "French-Vichy",
                                                 "Greek",
                                                 "Yugoslavian",
                                                 "American",
                                                 "Italian-Allied",
                                                 "Rumanian-Allied",
                                                 "French-Free",
                                                 "German-SS",
                                                 "Russian-Guards",
                                                 "American-AB",
                                                 "British-AB",
                                                 "Canadian",
                                                 "Commonwealth",
                                                 "Egyptian",
                                                 "Israeli",
                                                 "Iraqi",
                                                 "Kuwaiti",
                                                 "Republican-Guard",
                                                 "Syrian",
                                                 "Jordanian",
                                                 "West-German",
                                                 "East-German",
                                                 "South-Korean",
                                                 "North-Korean",
                                                 "Luftwaffe",
                                                 "NATO",
                                                 "Warsaw-Pact",
                                                 "Czechoslovakia",
                                                 "Austria",
                                                 "Denmark",
                                                 "Chinese",
                                                 "Taiwan",
                                                 "Iranian",
                                                 "Iranian-Guard",
                                                 "Austro-Hungarian",
                                                 "Japanese",
                                                 "American-Marine",
                                                 "Slovakian",
                                                 "NKVD",
                                                 "South-Vietnamese",
                                                 "Vietnam-Marines",
                                                 "North-Vietnamese",
                                                 "Iranian-Basij",
                                                 "Serbian",
                                                 "Montenegrin",
                                                 "Bulgarian",
                                                 "Ottoman"};

// Morale rises towards A: 1 gives "F", 6 gives "A", and 0 gives "X".
const char* const MoraleLetters[] = {"X", "F", "E", "D", "C", "B", "A"};

// The singular and plural of what one strength class counts.
struct Noun {
    const char* one;
    const char* many;
};

// Ordered as StrengthClassCode, like the lower-case table below.
const Noun Nouns[StrengthClassCount] = {{"Man", "Men"},      {"Gun", "Guns"},       {"Vehicle", "Vehicles"},
                                        {"Plane", "Planes"}, {"Turret", "Turrets"}, {"Ship", "Ships"}};
const Noun LowerNouns[StrengthClassCount] = {{"man", "men"},          {"gun", "guns"},
                                             {"vehicle", "vehicles"}, {"plane", "planes"},
                                             {"turret", "turrets"},   {"ship", "ships"}};

// The tokens in the order the factory tries them: per echelon the unit form, the capitals, the lower case.
struct Token {
    const char* text;
    int echelon;
    // Chooses the class the factory creates: UnitItem when true, CompoundItem when false.
    bool unit;
    // Handed on to a new formation; the factory does not use it for a unit.
    bool upperCase;
};

// AG has two entries and each other echelon three, since there is no lower-case "ag". Tokens are
// compared whole and with case, so "A" cannot catch "AG" or "a", and the order does not affect
// which entry matches. A new echelon needs entries here as well as in the three token tables.
const Token Tokens[] = {
    {"AG.", EchelonAG, true, true}, {"AG", EchelonAG, false, true},  {"A.", EchelonA, true, true},
    {"A", EchelonA, false, true},   {"a", EchelonA, false, false},   {"K.", EchelonK, true, true},
    {"K", EchelonK, false, true},   {"k", EchelonK, false, false},   {"D.", EchelonD, true, true},
    {"D", EchelonD, false, true},   {"d", EchelonD, false, false},   {"G.", EchelonG, true, true},
    {"G", EchelonG, false, true},   {"g", EchelonG, false, false},   {"R.", EchelonR, true, true},
    {"R", EchelonR, false, true},   {"r", EchelonR, false, false},   {"B.", EchelonB, true, true},
    {"B", EchelonB, false, true},   {"b", EchelonB, false, false},   {"C.", EchelonC, true, true},
    {"C", EchelonC, false, true},   {"c", EchelonC, false, false},   {"P.", EchelonP, true, true},
    {"P", EchelonP, false, true},   {"p", EchelonP, false, false},   {"KG.", EchelonKG, true, true},
    {"KG", EchelonKG, false, true}, {"kg", EchelonKG, false, false}, {"CC.", EchelonCC, true, true},
    {"CC", EchelonCC, false, true}, {"cc", EchelonCC, false, false}, {"TF.", EchelonTF, true, true},
    {"TF", EchelonTF, false, true}, {"tf", EchelonTF, false, false}};

// The array length is deduced from the table, so the loop covers it exactly. The comparison is
// exact and respects case: "French" does not match "French-Vichy", and "german" matches nothing.
template <int N> int IndexOf(const char* const (&table)[N], const char* word) {
    for (int i = 0; i < N; ++i) {
        if (std::strcmp(table[i], word) == 0)
            return i;
    }
    return -1;
}

// Lets both noun functions treat class -1, a unit that counts none of these, as a null noun
// instead of an index.
const Noun* NounOf(const Noun (&table)[StrengthClassCount], int strengthClass) {
    return strengthClass >= 0 && strengthClass < StrengthClassCount ? &table[strengthClass] : nullptr;
}

} // namespace

const char* EchelonCode(int echelon) {
    TRACE_OP(4, "EchelonCode");
    // The fallback "X." is not in the factory's list, so an item written with it cannot be read
    // back.
    return echelon >= 0 && echelon < EchelonCount ? UnitTokens[echelon] : "X.";
}

const char* EquipmentNoun(int strengthClass, int count, bool plural) {
    TRACE_OP(4, "EquipmentNoun");
    const Noun* noun = NounOf(Nouns, strengthClass);
    if (!noun)
        return "Unknown";
    // Zero takes the plural, as in "0 Men". The plural flag overrides a count of one, so
    // (ClassMen, 1, true) gives "Men".
    return count != 1 || plural ? noun->many : noun->one;
}

const char* EquipmentNounLower(int strengthClass, int count) {
    TRACE_OP(4, "EquipmentNounLower");
    const Noun* noun = NounOf(LowerNouns, strengthClass);
    // The fallback keeps its capital even in this lower-case form.
    if (!noun)
        return "Unknown";
    return count != 1 ? noun->many : noun->one;
}

const char* FormationToken(int echelon, bool upperCase) {
    if (echelon < 0 || echelon >= EchelonCount)
        return "X";
    return upperCase ? UpperTokens[echelon] : LowerTokens[echelon];
}

// The caller owns the new item. The parent is passed to the constructor, but this function adds
// the item to no list, so the caller must do that. The item has no body yet; its Read fills that
// in.
Item* ItemFactory(int nation, const char* token, CompoundItem* parent) {
    TRACE_OP(4, "ItemFactory");
    for (const Token& candidate : Tokens) {
        if (std::strcmp(candidate.text, token) != 0)
            continue;
        // The period form decides here: "KG." gives a UnitItem, while "KG" and "kg" give
        // CompoundItems that differ in their upper-case argument.
        if (candidate.unit)
            return new UnitItem(nation, candidate.echelon, parent);
        return new CompoundItem(nation, candidate.echelon, parent, candidate.upperCase, 0);
    }
    return nullptr;
}

int MobilityFromKeyword(const char* keyword) {
    TRACE_OP(4, "MobilityFromKeyword");
    // Takes the short keyword, not the display name: "TRK" gives 9, "Tracked" gives -1.
    return IndexOf(MobilityKeywords, keyword);
}

const char* MobilityKeyword(int mobility) {
    TRACE_OP(4, "MobilityKeyword");
    return mobility >= 0 && mobility < MobilityCount ? MobilityKeywords[mobility] : "X";
}

const char* MobilityName(int mobility) {
    TRACE_OP(4, "MobilityName");
    return mobility >= 0 && mobility < MobilityCount ? MobilityNames[mobility] : "Unknown";
}

const char* MoraleLetter(int morale) {
    TRACE_OP(4, "MoraleLetter");
    // The bound 6 is the last index of MoraleLetters and must change with that table.
    return morale >= 0 && morale <= 6 ? MoraleLetters[morale] : "?";
}

// The caller decides what -1 means: the order-of-battle reader rejects the file, while an
// objective stores it as its nation.
int NationFromKeyword(const char* keyword) {
    TRACE_OP(4, "NationFromKeyword");
    return IndexOf(NationKeywords, keyword);
}

const char* NationKeyword(int nation) {
    TRACE_OP(4, "NationKeyword");
    // "X" is no nation keyword, so -1 survives a round trip: it is written as "X" and read back as
    // -1.
    return nation >= 0 && nation < NationCount ? NationKeywords[nation] : "X";
}

int UnitTypeFromKeyword(const char* keyword) {
    TRACE_OP(4, "UnitTypeFromKeyword");
    return IndexOf(TypeKeywords, keyword);
}

const char* UnitTypeKeyword(int type) {
    TRACE_OP(4, "UnitTypeKeyword");
    // A type outside the table is written as "X", which UnitTypeFromKeyword turns into -1.
    return type >= 0 && type < UnitTypeCount ? TypeKeywords[type] : "X";
}
