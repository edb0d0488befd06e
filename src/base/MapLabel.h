#pragma once
// A text drawn on the map at a position in hex units.
#include "CharString.h"
#include "List.h"
#include "Logging.h"

#include <iosfwd>

class MapLabel {
public:
    // No map reaches this far in either direction: a record placed beyond it ends the labels, so that
    // every position read turns into pixels without overflow.
    static constexpr double MaxPosition = 1e6;
    // Two positions this close are one place: a position is written with six significant digits, which
    // move one below 1000 by half a thousandth of a hex at most, and the corner of a sub-map added and
    // taken away again may leave a last bit behind; no drawing tells such places apart. A removal mark
    // read back from its file still finds the label it marks, however finely that was placed.
    static constexpr double Tolerance = 1e-3;

    MapLabel();
    MapLabel(double x, double y, int size, int alignment, int colour, const char* text);

    bool operator==(const MapLabel& other) const;
    bool operator!=(const MapLabel& other) const {
        TRACE_OP(4, "MapLabel::operator!=");
        return !(*this == other);
    }

    // The same place (within the tolerance), size, alignment and colour; SameAs also the same text.
    bool SamePlace(const MapLabel& other) const;
    bool SameAs(const MapLabel& other) const;

    // x y size alignment colour, one separating blank, the text to the line end.
    std::istream& Read(std::istream& in);
    std::ostream& Write(std::ostream& out) const;

    double x;
    double y;
    int size;      // 0-3
    int alignment; // 0 left, 1 centre, 2 right
    int colour;    // 0 plain, 1 water, 2 trees
    CharString text;
};

// The labels section of a map file: the list is emptied, then filled in file order until a label cannot
// be read; a label equal to the one read just before it is dropped.
void ReadMapLabels(std::istream& in, List<MapLabel>& labels);
// Inserts a copy of the label before the first label of the list whose text is greater (compared byte by
// byte as unsigned characters), else at the end; labels of equal text stay in the order they came. A label
// the list already holds (SameAs) is refused: false, nothing inserted.
bool InsertLabelSorted(List<MapLabel>& labels, const MapLabel& label);
// The label of the list nearest to (x, y); of labels equally near the first in the list; none for an
// empty list.
const MapLabel* FindNearestMapLabel(const List<MapLabel>& labels, double x, double y);
std::istream& ReadDoublePair(std::istream& in, double& x, double& y);
// Each with at most six significant digits and no trailing zeros.
std::ostream& WriteDoublePair(std::ostream& out, double x, double y);
