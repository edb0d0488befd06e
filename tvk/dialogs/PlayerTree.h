#pragma once
// The organisations of one side with, as each one's picture, the position of the player who holds it.
#include "MultiPlayer.h"
#include "OrgTree.h"

class PlayerTree : public OrgTree {
public:
    // The two sides' player lists, which outlive the tree.
    PlayerTree(const char* title, const List<MultiPlayer>* players, QWidget* parent);

    // The position from 1 of the player of the organisation's side who holds it; -1 nobody.
    int ImageIndex(const Item& item) const override;

private:
    const List<MultiPlayer>* players_;
};
