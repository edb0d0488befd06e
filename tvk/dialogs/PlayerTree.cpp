/*
 * Gives each organisation the picture number of its holder by walking the player list of its side
 * and counting from 1.
 */
#include "PlayerTree.h"

#include "Item.h"
#include "Logging.h"
#include "Misc.h"

PlayerTree::PlayerTree(const char* name, const List<MultiPlayer>* players, QWidget* parent)
    : OrgTree(name, parent), players_(players) {}

int PlayerTree::ImageIndex(const Item& item) const {
    TRACE_OP(4, "PlayerTree::ImageIndex");
    // The nation is checked against its range first, so SideOfNation is not asked about an invalid
    // one.
    const int side = item.nation >= 0 && item.nation < NationCount ? SideOfNation(item.nation) : -1;
    if (side != 0 && side != 1)
        return -1;
    int position = 1;
    for (const ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next, ++position)
        if (node->value.Holds(item.id))
            return position;
    return -1;
}
