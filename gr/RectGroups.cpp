#include "RectGroups.h"

#include "Logging.h"

#include <cstdint>

namespace {

int64_t Area(const QRect& rect) {
    return int64_t{rect.width()} * rect.height();
}

} // namespace

// A joined rectangle may now join another: the search starts again until none does.
void RectGroups::Add(const QRect& rect) {
    TRACE_OP(4, "RectGroups::Add");
    if (rect.isEmpty())
        return;
    QRect joined = rect;
    for (size_t i = 0; i < rects_.size();) {
        const QRect both = joined.united(rects_[i]);
        if (Area(both) > Area(joined) + Area(rects_[i])) {
            ++i;
            continue;
        }
        joined = both;
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
    }
    rects_.push_back(joined);
}
