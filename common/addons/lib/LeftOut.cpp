/*
 * Keeps the lists of a thread as a chain: a new list becomes the innermost and its destructor puts
 * the outer one back, so lists must end in the reverse order of their making. LeaveOutRestOfLine
 * logs leftover text in full and passes a shortened quote to NoteLeftOut.
 */
#include "LeftOut.h"

#include "CountingStreamBuffer.h"
#include "FileText.h"
#include "Logging.h"

#include <istream>

namespace qx {
namespace {
thread_local LeftOutList* innermost = nullptr;
} // namespace

LeftOutList::LeftOutList() : outer_(innermost) {
    TRACE_OP(2, "LeftOutList::LeftOutList");
    innermost = this;
}

LeftOutList::~LeftOutList() {
    TRACE_OP(2, "LeftOutList::~LeftOutList");
    innermost = outer_;
}

std::string LeftOutList::Text(const char* fileName) const {
    TRACE_OP(2, "LeftOutList::Text");
    std::string text =
        std::string("Some of ") + (fileName ? fileName : "") + " was left out when it was read:\n";
    const int count = static_cast<int>(items_.size());
    for (int each = 0; each < count && each < Shown; ++each)
        text += "\n- " + items_[each];
    // With 23 notes, 20 are listed and this line says 3 more.
    if (count > Shown)
        text += "\n- and " + std::to_string(count - Shown) + " more (the logs list them all)";
    return text + "\n\nSaving writes the file without them.";
}

void LeaveOutRestOfLine(std::istream& in, const char* after) {
    TRACE_OP(4, "qx::LeaveOutRestOfLine");
    if (in.fail())
        return;
    const int line = StreamLine(in);
    std::string rest;
    // At the very end of the file getline sets failbit too; the clear below drops it, so the
    // caller does not see a failed read.
    std::getline(in, rest);
    // The end of the file ends the line as a line end does.
    if (in.eof())
        in.clear(std::ios::eofbit);
    const size_t begin = rest.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return;
    rest = rest.substr(begin, rest.find_last_not_of(" \t\r") + 1 - begin);
    LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "qx::LeaveOutRestOfLine",
           "text after %s on line %d skipped: %s", after, line, rest.c_str());
    constexpr size_t Quoted = 60;
    // Cut before the conversion, while each letter is one byte, so no letter is split.
    const std::string quoted = rest.size() > Quoted ? rest.substr(0, Quoted) + "..." : rest;
    NoteLeftOut("The text \"" + filetext::ToUtf8(quoted) + "\" after " + after + " on line " +
                std::to_string(line) + " was left out.");
}

void NoteLeftOut(const std::string& what) {
    TRACE_OP(4, "qx::NoteLeftOut");
    if (innermost)
        innermost->items_.push_back(what);
}

} // namespace qx
