#pragma once
// Where the selection goes when entries leave a tree that shows an organisation, written once over any
// tree through an adapter, so that the walk can be tried without a window. The adapter gives, for a
// node: Parent (null for a top-level node), NextSibling, FirstChild (null for none), and Delete, which
// removes the node with everything below it.
#include "Logging.h"

// Deletes the item. Its formations that it leaves empty go too, up to but not including the top level:
// the item's next sibling, else the next sibling of the lowest formation that still has one, else the
// last formation reached, is what to select next.
template <class Tree, class Node> Node* SelectAfterRemove(Tree& tree, Node* item) {
    TRACE_OP(2, "SelectAfterRemove");
    if (!item)
        return nullptr;
    Node* const next = tree.NextSibling(item);
    Node* parent = tree.Parent(item);
    tree.Delete(item);
    if (next)
        return next;
    Node* remembered = parent ? tree.NextSibling(parent) : nullptr;
    while (parent && !tree.FirstChild(parent) && tree.Parent(parent)) {
        Node* const grandparent = tree.Parent(parent);
        tree.Delete(parent);
        if (!remembered)
            remembered = tree.NextSibling(grandparent);
        parent = grandparent;
    }
    return remembered ? remembered : parent;
}

// The first child's first child, and so on: the deepest entry under the item along first children.
template <class Tree, class Node> Node* DeepestChild(Tree& tree, Node* item) {
    TRACE_OP(2, "DeepestChild");
    while (item && tree.FirstChild(item))
        item = tree.FirstChild(item);
    return item;
}
