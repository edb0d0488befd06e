/*
 * Reads, writes, compares and searches the text labels of a map. On the way out a record passes
 * through WriteDoublePair and the text's line writer; on the way back it passes through
 * ReadDoublePair, three integers and the rest of the line. Exact comparison drops repeats while a
 * file is read, whereas comparison within Tolerance decides whether an insertion is refused.
 */
#include "MapLabel.h"

#include "Logging.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

namespace {

// At most six significant digits and no trailing zeros, as label files have always held them.
void WriteDouble(std::ostream& out, double value) {
    // The longest result, such as -1.23457e-308, takes 13 characters. to_chars adds no terminating
    // zero, so the length written comes from result.ptr; 1234.5678 gives 1234.57.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    out.write(text, result.ptr - text);
}

} // namespace

MapLabel::MapLabel() : x(-1.0), y(-1.0), size(0), alignment(0), colour(0) {
    TRACE_OP(3, "MapLabel::MapLabel");
}

MapLabel::MapLabel(double x_, double y_, int size_, int alignment_, int colour_, const char* text_)
    : x(x_), y(y_), size(size_), alignment(alignment_), colour(colour_), text(text_ ? text_ : "") {
    TRACE_OP(3, "MapLabel::MapLabel");
}

bool MapLabel::operator==(const MapLabel& other) const {
    TRACE_OP(4, "MapLabel::operator==");
    return x == other.x && y == other.y && size == other.size && alignment == other.alignment &&
           colour == other.colour && text == other.text;
}

// A record whose line ends right after the colour has an empty text: the next line is another record.
std::istream& MapLabel::Read(std::istream& in) {
    TRACE_OP(4, "MapLabel::Read");
    // Filled first and copied over only on success, so a failed read leaves this label as it was.
    MapLabel read;
    if (!ReadDoublePair(in, read.x, read.y) || !(in >> read.size >> read.alignment >> read.colour))
        return in;
    // Negated so that a NaN, for which both comparisons are false, is refused as well.
    if (!(std::fabs(read.x) <= MaxPosition && std::fabs(read.y) <= MaxPosition)) {
        in.setstate(std::ios::failbit);
        return in;
    }
    // At the end of the input get() sets failbit, so a last record that stops after the colour
    // without a line break is not accepted.
    const int separator = in.get();
    if (separator != '\n' && in)
        read.text.GetLine(in, '\n');
    if (in)
        *this = read;
    return in;
}

bool MapLabel::SameAs(const MapLabel& other) const {
    TRACE_OP(4, "MapLabel::SameAs");
    return SamePlace(other) && text == other.text;
}

bool MapLabel::SamePlace(const MapLabel& other) const {
    TRACE_OP(4, "MapLabel::SamePlace");
    return std::fabs(x - other.x) <= Tolerance && std::fabs(y - other.y) <= Tolerance && size == other.size &&
           alignment == other.alignment && colour == other.colour;
}

std::ostream& MapLabel::Write(std::ostream& out) const {
    TRACE_OP(1, "MapLabel::Write");
    WriteDoublePair(out, x, y) << ' ' << size << ' ' << alignment << ' ' << colour << ' ';
    return text.WriteLine(out, '\n');
}

const MapLabel* FindNearestMapLabel(const List<MapLabel>& labels, double x, double y) {
    TRACE_OP(1, "FindNearestMapLabel");
    const MapLabel* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next) {
        const double dx = node->value.x - x;
        const double dy = node->value.y - y;
        // The squared distance orders labels just as the true one does, without a root. The strict
        // comparison below keeps the earlier of two equally near labels.
        const double distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = &node->value;
        }
    }
    return nearest;
}

bool InsertLabelSorted(List<MapLabel>& labels, const MapLabel& label) {
    TRACE_OP(1, "InsertLabelSorted");
    // The whole list is searched before anything is inserted: ReadMapLabels keeps file order, so
    // an equal label may stand behind one with a greater text.
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next) {
        if (node->value.SameAs(label))
            return false;
    }
    for (ListNode<MapLabel>* node = labels.head; node; node = node->next) {
        if (std::strcmp(label.text, node->value.text) < 0) {
            ListInsertBefore(labels, node, label);
            return true;
        }
    }
    ListAppend(labels, label);
    return true;
}

std::istream& ReadDoublePair(std::istream& in, double& x, double& y) {
    TRACE_OP(4, "ReadDoublePair");
    return in >> x >> y;
}

void ReadMapLabels(std::istream& in, List<MapLabel>& labels) {
    TRACE_OP(1, "ReadMapLabels");
    ListFreeAll(labels);
    MapLabel previous;
    MapLabel label;
    while (label.Read(in)) {
        if (label != previous)
            ListAppend(labels, label);
        // Moves on even when the label was dropped, so a run A A A B A is kept as A B A.
        previous = label;
    }
}

std::ostream& WriteDoublePair(std::ostream& out, double x, double y) {
    TRACE_OP(1, "WriteDoublePair");
    WriteDouble(out, x);
    out << ' ';
    WriteDouble(out, y);
    return out;
}
