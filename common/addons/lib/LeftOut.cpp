#include "LeftOut.h"

#include "Logging.h"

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
    if (count > Shown)
        text += "\n- and " + std::to_string(count - Shown) + " more (the logs list them all)";
    return text + "\n\nSaving writes the file without them.";
}

void NoteLeftOut(const std::string& what) {
    TRACE_OP(4, "qx::NoteLeftOut");
    if (innermost)
        innermost->items_.push_back(what);
}

} // namespace qx
