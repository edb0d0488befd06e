#pragma once
// The hex-information panel. So far only the naming of unit pictures, which the media generator and
// the panel share: a unit's picture lies in its nation's folder under "Units", named after its
// equipment text.
#include "CharString.h"

class HexInfo {
public:
    // The first candidate file of a unit's picture: "<keyword>/Units/<equipment>.bmp", the equipment
    // text cut at its end, a colon or a blank before a colon; a double quote becomes "in", an apostrophe
    // before a digit "19", an asterisk a plus sign and a slash a minus sign.
    static CharString PicturePath(const char* nationKeyword, const char* equipment);
    // The next candidate after an unsuccessful one: one piece (a nation or year prefix, a variant mark,
    // a sub-unit word, a lettered suffix) removed; empty when nothing is left to remove.
    static CharString ShortenPicturePath(const char* candidate);
};
