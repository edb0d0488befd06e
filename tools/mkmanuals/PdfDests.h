#pragma once
// Named destinations of a PDF file written with a classic cross-reference table: an incremental update
// that gives the catalog a /Dests dictionary (name -> page), and the reading of that dictionary back.
// The PDF writer of the toolkit cannot name destinations; the game's Help buttons open the manuals at
// them.
#include <map>
#include <string>
#include <vector>

namespace pdfdests {

struct Destination {
    std::string name;
    int page; // from 0, in the order of the page tree
};

// Appends to the file's bytes an update whose catalog names the destinations; false with a reason when
// the file's structure is not understood (then the bytes are unchanged).
bool AppendDestinations(std::string& pdf, const std::vector<Destination>& destinations, std::string& error);

// The destinations that the file's latest catalog names, with their pages from 0; empty when it names
// none or the structure is not understood.
std::map<std::string, int> ReadDestinations(const std::string& pdf);

// A PDF name's characters, with "#xx" for every byte that cannot stand in a name (blank, delimiters, '#').
std::string EncodeName(const std::string& name);
std::string DecodeName(const std::string& encoded);

} // namespace pdfdests
