/*
 * Two label lists are kept in step here: the sub-map's own, with positions relative to its corner,
 * and that of a map, with positions on the whole map. Read fills the sub-map's list from a stream,
 * and ApplyTo then carries those labels onto the map's list. From there AddLabel and DeleteLabel
 * change both lists together, adding or subtracting the corner to get from one to the other. A
 * move of the upper-left corner rewrites the stored positions, so the labels stay put on the map.
 * Write puts header and labels out again in list order.
 */
#include "Submap.h"

#include "CountingStreamBuffer.h"
#include "FileText.h"
#include "LeftOut.h"
#include "Logging.h"
#include "Map.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <string>

namespace qxsub {
namespace {

// The labels end at the first line that is no label; anything but blanks from there on is left out.
void NoteLabelsLeftOut(std::istream& in) {
    TRACE_OP(1, "NoteLabelsLeftOut");
    const int line = StreamLine(in);
    // The label read that ended the list left the stream failed; without this, get() would return
    // end of file at once and leftover text would go unreported.
    in.clear();
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (!std::isspace(c)) {
            LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "Submap::Read",
                   "in %s(), labels from line %d on left out: no label", "Submap::Read", line);
            qx::NoteLeftOut("The labels from line " + std::to_string(line) + " on were left out: line " +
                            std::to_string(line) + " is not a label.");
            return;
        }
    }
}

// The blanks, tabs and carriage returns after a line's numbers up to its line end, which is left for the
// line's reader, kept as GetLine keeps a line's text; empty when anything else follows them.
CharString BlanksToLineEnd(std::istream& in) {
    TRACE_OP(1, "BlanksToLineEnd");
    std::string blanks;
    while (in.peek() == ' ' || in.peek() == '\t' || in.peek() == '\r')
        blanks += static_cast<char>(in.get());
    // A last line without a line end also gives an empty string, since peek() then returns end of
    // file.
    if (in.peek() != '\n')
        return "";
    // Just one carriage return goes, the one belonging to a CR LF line end; blank, tab, CR gives
    // blank, tab.
    if (!blanks.empty() && blanks.back() == '\r')
        blanks.pop_back();
    return blanks.c_str();
}

} // namespace

Submap::Submap() {
    TRACE_OP(1, "Submap::Submap");
}

Submap::~Submap() {
    ListFreeAll(labels);
}

bool Submap::AddLabel(Map& map, const MapLabel& mapLabel) {
    TRACE_OP(1, "Submap::AddLabel");
    // The map's list decides first: if it refuses the label, the sub-map's list is not touched.
    // With the corner at (4, 6), a label at (10, 9) is stored below as (6, 3).
    if (mapLabel.text.Length() == 0 || !InsertLabelSorted(map.labels, mapLabel))
        return false;
    MapLabel relative = mapLabel;
    relative.x -= x;
    relative.y -= y;
    InsertLabelSorted(labels, relative);
    return true;
}

// A label with text that the map holds already changes nothing for the game either; kept, it would
// make a later deletion of the map's label drop it instead of marking the map's label removed.
void Submap::ApplyTo(Map& map) {
    TRACE_OP(1, "Submap::ApplyTo");
    ListNode<MapLabel>* node = labels.head;
    while (node) {
        // Taken before the node may be removed from the list below.
        ListNode<MapLabel>* next = node->next;
        MapLabel moved = node->value;
        moved.x += x;
        moved.y += y;
        if (moved.text.Length() == 0)
            map.ApplyLabel(moved);
        else if (!InsertLabelSorted(map.labels, moved)) {
            qx::NoteLeftOut("The label \"" + filetext::ToUtf8(moved.text.c_str()) +
                            "\" was left out: the map holds the same label in the same place already.");
            ListRemove(labels, node);
        }
        node = next;
    }
}

void Submap::Clear() {
    TRACE_OP(1, "Submap::Clear");
    baseName = "";
    ends = {};
    x = 0;
    y = 0;
    width = 1;
    height = 1;
    ListFreeAll(labels);
}

void Submap::DeleteLabel(Map& map, const MapLabel* mapLabel) {
    TRACE_OP(1, "Submap::DeleteLabel");
    for (ListNode<MapLabel>* node = map.labels.head; node; node = node->next) {
        // Compared by address, not by content, so the caller must pass a pointer into this map's
        // list; any other pointer changes nothing. The sub-map's side goes first because it still
        // reads the label, and the caller's pointer must not be used afterwards.
        if (&node->value == mapLabel) {
            RemoveSubmapLabel(node->value);
            ListRemove(map.labels, node);
            return;
        }
    }
}

bool Submap::MoveLowerRightCorner(int newX, int newY) {
    TRACE_OP(1, "Submap::MoveLowerRightCorner");
    if (newX < x || newY < y)
        return false;
    // Both corner hexes belong to the area, hence the 1: from column 4 to column 8 is 5 columns,
    // rounded up to 6.
    const Map::SubmapArea area = Map::SubmapAreaOf(x, y, newX - x + 1, newY - y + 1);
    width = area.width;
    height = area.height;
    return true;
}

bool Submap::MoveUpperLeftCorner(int newX, int newY) {
    TRACE_OP(1, "Submap::MoveUpperLeftCorner");
    // The size is measured from the far edge, which stays: with x 4 and width 6 the edge is 10, so
    // a new column 7 gives width 3, which becomes column 6 and width 4.
    const Map::SubmapArea area = Map::SubmapAreaOf(newX, newY, x + width - newX, y + height - newY);
    if (area.x >= x + width || newY >= y + height)
        return false;
    // Must come before x and y are set, because the shift is the old corner minus the new one.
    ShiftLabels(area.x, area.y);
    x = area.x;
    y = area.y;
    width = area.width;
    height = area.height;
    return true;
}

Submap::ReadResult Submap::Read(std::istream& in, Map* base) {
    TRACE_OP(1, "Submap::Read");
    // The labels are gone whatever the result; the name, line ends and rectangle keep their old
    // values unless header and base map are both accepted.
    ListFreeAll(labels);
    int first = -1;
    if (!(in >> first) || (first != 0 && (first < Map::OldestVersion || first > Map::NewestVersion)))
        return ReadResult::NotMap;
    if (first != 0)
        return ReadResult::NotSubmap;
    LineEnds read;
    read.marker = BlanksToLineEnd(in);
    Map::SubHeader header;
    if (!Map::ReadSubHeader(in, header))
        return ReadResult::Refused;
    read.name = header.nameEnd;
    read.area = BlanksToLineEnd(in);
    if (base && !base->ReadSubBaseOf(in, header))
        return ReadResult::Refused;
    // The frame is what the game will show; the labels keep their places on the base map.
    const Map::SubmapArea area = Map::SubmapAreaOf(header.x, header.y, header.width, header.height);
    baseName = header.name;
    ends = read;
    x = area.x;
    y = area.y;
    width = area.width;
    height = area.height;
    for (MapLabel label; label.Read(in);) {
        // The file counts from the header's corner, the list from the area's. With header column 7
        // lowered to 6, a label at 2 becomes 3, and both mean map column 9.
        label.x += header.x - area.x;
        label.y += header.y - area.y;
        ListAppend(labels, label);
    }
    NoteLabelsLeftOut(in);
    return ReadResult::Read;
}

bool Submap::RemoveSubmapLabel(const MapLabel& mapLabel) {
    TRACE_OP(1, "Submap::RemoveSubmapLabel");
    MapLabel relative = mapLabel;
    relative.x -= x;
    relative.y -= y;
    for (ListNode<MapLabel>* node = labels.head; node; node = node->next) {
        // Removal marks are passed over, so a label that the sub-map added is dropped outright and
        // needs no mark.
        if (node->value.text.Length() > 0 && node->value.SameAs(relative)) {
            ListRemove(labels, node);
            return true;
        }
    }
    // Without its text the copy becomes a removal mark. It goes behind the marks already there, so
    // they keep their order.
    relative.text = "";
    ListNode<MapLabel>* firstWithText = labels.head;
    while (firstWithText && firstWithText->value.text.Length() == 0)
        firstWithText = firstWithText->next;
    ListInsertBefore(labels, firstWithText, relative);
    return false;
}

void Submap::SetBase(const char* name, const Map& map) {
    TRACE_OP(1, "Submap::SetBase");
    Clear();
    baseName = name;
    width = map.width;
    height = map.height;
}

void Submap::ShiftLabels(int newX, int newY) {
    TRACE_OP(1, "Submap::ShiftLabels");
    for (ListNode<MapLabel>* node = labels.head; node; node = node->next) {
        // With the corner going from column 4 to 6, a stored 5 becomes 3: map column 9 before and
        // after.
        node->value.x += x - newX;
        node->value.y += y - newY;
    }
}

bool Submap::Write(std::ostream& out) const {
    TRACE_OP(1, "Submap::Write");
    ends.marker.WriteLine(out << '0', '\n');
    (baseName + ends.name).WriteLine(out, '\n') << x << ' ' << y << ' ' << width << ' ' << height;
    ends.area.WriteLine(out, '\n');
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next)
        node->value.Write(out);
    // One test at the end is enough, since a stream that has failed stays failed.
    return out.good();
}

} // namespace qxsub
