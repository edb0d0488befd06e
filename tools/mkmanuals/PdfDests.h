#pragma once
// Named destinations of a PDF file written with a classic cross-reference table: an incremental update
// that gives the catalog a /Dests dictionary (name -> page and height) and an outline (the bookmarks a
// viewer lists beside the pages), and the reading of both back. The PDF writer of the toolkit can do
// neither; the game's Help buttons open the manuals at the destinations.
#include <compare>
#include <map>
#include <string>
#include <vector>

namespace pdfdests {

// Where a destination opens: a page and the height on it that the viewer brings to the top.
struct Place {
    int page;        // from 0, in the order of the page tree
    double top = -1; // points from the page's foot; -1 leaves the viewer's own
    auto operator<=>(const Place&) const = default;
};

struct Destination {
    std::string name;
    int page;
    double top = -1;
};

// Appends to the file's bytes an update whose catalog names the destinations and, with outline set,
// lists them in their order as the outline; false with a reason when the file's structure is not
// understood (then the bytes are unchanged).
bool AppendDestinations(std::string& pdf, const std::vector<Destination>& destinations, bool outline,
                        std::string& error);

// The destinations that the file's latest catalog names, with their places; empty when it names none or
// the structure is not understood.
std::map<std::string, Place> ReadDestinations(const std::string& pdf);
// The titles of the outline's items in their order; empty without an outline.
std::vector<std::string> ReadOutline(const std::string& pdf);

// A PDF name's characters, with "#xx" for every byte that cannot stand in a name (blank, delimiters, '#').
std::string EncodeName(const std::string& name);
std::string DecodeName(const std::string& encoded);

} // namespace pdfdests
