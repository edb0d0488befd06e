#pragma once
// The room a heading keeps under it on its page, so that it never stands alone at a page's foot with
// what it heads on the next page.
#include <span>

namespace manuals {

// A paragraph or a picture under a heading, with the points it takes on the page.
struct Block {
    int height;
    bool picture;
};

// The points the heading needs left on its page: its own height and the first block under it, whole
// (a paragraph is never parted across pages), with a picture right after a first paragraph; never more
// than the page holds.
int HeadingRoom(int headingHeight, std::span<const Block> following, int pageHeight);

} // namespace manuals
