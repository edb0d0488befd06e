#pragma once
// Report texts may hold sections "<" first "|" second ">": the player who acted reads the first
// alternatives, the map and the peer the second.
#include "CharString.h"

// Resolves every section to one alternative; a "<" without a later "|" and ">" ends the resolving and
// the rest is kept as it stands.
void FilterReportText(CharString& out, const char* text, bool first);
