/*
 * Sums the heights of the blocks that must stay with a heading.
 */
#include "HeadingRoom.h"

#include <algorithm>

namespace manuals {

int HeadingRoom(int headingHeight, std::span<const Block> following, int pageHeight) {
    int needed = headingHeight;
    for (size_t i = 0; i < following.size() && i < 2; ++i) {
        const Block& block = following[i];
        // Heading 20, paragraph 50, picture 200 need 270; with a second paragraph instead, 70.
        if (i > 0 && !block.picture)
            break;
        needed += block.height;
        if (block.picture)
            break;
    }
    return std::min(needed, pageHeight);
}

} // namespace manuals
