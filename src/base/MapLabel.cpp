#include "MapLabel.h"

#include "Logging.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

namespace {

void WriteDouble(std::ostream& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.write(text, result.ptr - text);
}

} // namespace

MapLabel::MapLabel() : x(-1.0), y(-1.0), size(0), alignment(0), colour(0) {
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
    MapLabel read;
    if (!ReadDoublePair(in, read.x, read.y) || !(in >> read.size >> read.alignment >> read.colour))
        return in;
    if (!(std::fabs(read.x) <= MaxPosition && std::fabs(read.y) <= MaxPosition)) {
        in.setstate(std::ios::failbit);
        return in;
    }
    const int separator = in.get();
    if (separator != '\n' && in)
        read.text.GetLine(in, '\n');
    if (in)
        *this = read;
    return in;
}

std::ostream& MapLabel::Write(std::ostream& out) const {
    TRACE_OP(1, "MapLabel::Write");
    WriteDoublePair(out, x, y) << ' ' << size << ' ' << alignment << ' ' << colour << ' ' << text << '\n';
    return out;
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
