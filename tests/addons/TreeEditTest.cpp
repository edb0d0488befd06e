// The selection after entries leave an organisation tree, over a plain tree of named nodes.
#include "TreeEdit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Node {
    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    Node* Add(const std::string& childName) {
        children.push_back(std::make_unique<Node>());
        children.back()->name = childName;
        children.back()->parent = this;
        return children.back().get();
    }
};

// The adapter: the tree's top-level nodes are the children of a hidden holder.
struct Tree {
    Node holder;

    Node* Parent(Node* node) const { return node->parent == &holder ? nullptr : node->parent; }
    Node* NextSibling(Node* node) const {
        auto& siblings = node->parent->children;
        auto at =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == node; });
        return at + 1 == siblings.end() ? nullptr : (at + 1)->get();
    }
    Node* FirstChild(Node* node) const {
        return node->children.empty() ? nullptr : node->children.front().get();
    }
    void Delete(Node* node) {
        auto& siblings = node->parent->children;
        siblings.erase(
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == node; }));
    }
    Node* Find(Node* from, const std::string& name) {
        if (from->name == name)
            return from;
        for (auto& child : from->children) {
            if (Node* found = Find(child.get(), name))
                return found;
        }
        return nullptr;
    }
    Node* Find(const std::string& name) { return Find(&holder, name); }
};

// Root
//   Army
//     Corps            (next sibling: Reserve)
//       Division
//         Battalion    (alone)
//     Reserve
//       Brigade
//         Company A, Company B
//   Lone
//     Platoon
std::unique_ptr<Tree> Build() {
    auto tree = std::make_unique<Tree>();
    Node* root = tree->holder.Add("Root");
    Node* army = root->Add("Army");
    army->Add("Corps")->Add("Division")->Add("Battalion");
    Node* brigade = army->Add("Reserve")->Add("Brigade");
    brigade->Add("Company A");
    brigade->Add("Company B");
    root->Add("Lone")->Add("Platoon");
    return tree;
}

std::string NameOf(const Node* node) {
    return node ? node->name : "none";
}

TEST(TreeEditTest, TheSelectionAfterARemoval) {
    struct Case {
        const char* removed;
        const char* selected;
        std::vector<const char*> gone; // emptied formations removed with it
    };
    const Case cases[] = {
        {"Company A", "Company B", {}},
        {"Company B", "Brigade", {}}, // no sibling after it: the formation, which keeps Company A
        {"Battalion",
         "Reserve",
         {"Division", "Corps"}},       // the empty formations go, the Corps' sibling follows
        {"Platoon", "Root", {"Lone"}}, // up to the top level, which stays
        {"Root", "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        auto tree = Build();
        EXPECT_EQ(NameOf(SelectAfterRemove(*tree, tree->Find(c.removed))), c.selected);
        EXPECT_EQ(tree->Find(c.removed), nullptr);
        for (const char* name : c.gone)
            EXPECT_EQ(tree->Find(name), nullptr) << name;
    }
    auto tree = Build();
    EXPECT_EQ(SelectAfterRemove(*tree, static_cast<Node*>(nullptr)), nullptr);
}

TEST(TreeEditTest, TheDeepestChildFollowsFirstChildren) {
    auto tree = Build();
    EXPECT_EQ(NameOf(DeepestChild(*tree, tree->Find("Root"))), "Battalion");
    EXPECT_EQ(NameOf(DeepestChild(*tree, tree->Find("Reserve"))), "Company A");
    EXPECT_EQ(NameOf(DeepestChild(*tree, tree->Find("Platoon"))), "Platoon");
    EXPECT_EQ(DeepestChild(*tree, static_cast<Node*>(nullptr)), nullptr);
}

} // namespace
