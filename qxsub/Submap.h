#pragma once
// The submap editor's document: a base map named by its file in the maps folder, a rectangle of that map
// (its upper-left corner hex and its size in hexes) and the labels the sub-map adds to the base map or,
// with an empty text, takes away from it; their positions are relative to the corner. The editing the
// mouse makes (the corners, adding and deleting labels) keeps the sub-map's labels in step with the
// labels of the map as shown, so that the game, which applies the file's labels to the base map in file
// order (Map::ReadSub), sees what the editor showed.
#include "CharString.h"
#include "List.h"
#include "MapLabel.h"

#include <iosfwd>

class Map;

namespace qxsub {

class Submap {
public:
    enum class ReadResult {
        NotMap,    // no map file at all: the first word is no map format version
        NotSubmap, // the first number is a full map file's version
        Refused,   // a sub-map file whose header cannot be used (logged)
        Read,
    };

    Submap();
    ~Submap();
    Submap(const Submap&) = delete;
    Submap& operator=(const Submap&) = delete;

    // No name, corner (0, 0), size 1 by 1, no labels.
    void Clear();
    // A new sub-map on the whole of a base map: its name, corner (0, 0), the map's size, no labels.
    void SetBase(const char* baseName, const Map& map);
    // The labels are emptied first. The header must pass the checks of every sub-map reader
    // (Map::ReadSubHeader): a bare base name and a rectangle some map can hold, which becomes the area
    // the game shows (Map::SubmapAreaOf). Given a map, the base map is read into it next, as the game
    // reads it (Map::ReadSubBaseOf): one that does not read, or does not hold the corner, refuses the
    // file at the line that names it. Then labels one per line in file order to the first that cannot be
    // read, each kept at its place on the base map.
    ReadResult Read(std::istream& in, Map* base = nullptr);
    // "0", the base name, the corner and the size, then one line per label; false when the stream failed.
    bool Write(std::ostream& out) const;

    // The labels moved by the corner onto the base map's labels, in file order, as Map::ApplyLabel
    // applies them for the game; a label with text that the map holds already is dropped from the
    // sub-map, since it adds nothing.
    void ApplyTo(Map& map);

    // ---- Editing ----
    // The upper-left corner goes to (x, y), an odd column lowered to the even one left of it; the
    // lower-right corner stays (the width rounded up to even), and so does every label on the map (their
    // stored positions change by the corner's move). False, nothing changed, unless the hex lies left of
    // and above the lower-right corner.
    bool MoveUpperLeftCorner(int x, int y);
    // The lower-right corner goes to (x, y), the width rounded up to even as the game shows it. False,
    // nothing changed, when the hex lies left of or above the upper-left corner.
    bool MoveLowerRightCorner(int x, int y);
    // Every label gets x + (corner x - x) and y + (corner y - y).
    void ShiftLabels(int newX, int newY);
    // A label at its place on the map goes into the map's labels and, relative to the corner, into the
    // sub-map's, each in text order. False, and nothing added to either, when the map holds it already or
    // it has no text (the file would read it as a removal mark).
    bool AddLabel(Map& map, const MapLabel& mapLabel);
    // Deletes a label of the map's labels (the very node the pointer names): the sub-map's own label at
    // that place is dropped; a base map's label gets a removal mark instead (a label of the same place,
    // size, alignment and colour without text), which goes before the sub-map's labels with text so that
    // the game removes the base map's label and no label the sub-map adds.
    void DeleteLabel(Map& map, const MapLabel* mapLabel);
    // The sub-map's side of a deletion: true when a label with text of the sub-map was dropped, false
    // when a removal mark was added.
    bool RemoveSubmapLabel(const MapLabel& mapLabel);

    CharString baseName;
    // The blanks, tabs and carriage returns that ended the header's lines in the file read, as
    // CharString::GetLine leaves them (a CR LF file's line end is no part of them): written back after the
    // marker, the name and the rectangle, so that the header is given back byte for byte.
    struct LineEnds {
        CharString marker;
        CharString name;
        CharString area;
    } ends;
    // The corner (x, y) and the size as the file holds them.
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    List<MapLabel> labels;
};

} // namespace qxsub
