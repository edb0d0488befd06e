/*
 * Checks the linked list, its iterator, the nearest-ancestor search and the queue. The list keeps
 * a lopsided shape: next ends in null, while the head's prev points at the last node, so the end
 * is reached without a walk. Edits at either end must repair that link, which is why many tests
 * call ExpectShape after changing the list. Nodes are freed explicitly with ListFreeAll, by the
 * fixture for its own list and by the tests for their local ones.
 */
#include "List.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Follows next only, so a wrong prev link goes unnoticed here; ExpectShape covers that direction.
std::vector<int> Values(const List<int>& list) {
    std::vector<int> values;
    for (ListNode<int>* node = list.head; node; node = node->next)
        values.push_back(node->value);
    return values;
}

// Every link agrees: head->prev is the last node, each other prev is the node before it.
void ExpectShape(const List<int>& list) {
    if (!list.head)
        return;
    ListNode<int>* before = nullptr;
    for (ListNode<int>* node = list.head; node; node = node->next) {
        // The head has no node before it; its prev can be checked only after the loop, once the
        // last node is known.
        if (before) {
            EXPECT_EQ(node->prev, before);
        }
        before = node;
    }
    // For a list of one node this means that the node's prev is itself.
    EXPECT_EQ(list.head->prev, before);
    EXPECT_EQ(before->next, nullptr);
}

class ListOfThree : public ::testing::Test {
protected:
    void SetUp() override {
        for (int v : {10, 20, 30})
            ListAppend(list, v);
    }
    // Frees whatever the test left in the list, so tests may add or remove nodes without cleaning
    // up.
    void TearDown() override { ListFreeAll(list); }
    List<int> list;
};

} // namespace

TEST(List, AppendAndPrependOnEmptyGiveTheSameShape) {
    List<int> appended;
    ListNode<int>* a = ListAppend(appended, 1);
    EXPECT_EQ(a->prev, a);
    EXPECT_EQ(appended.head->prev, a);
    List<int> prepended;
    ListNode<int>* p = ListPrepend(prepended, 1);
    EXPECT_EQ(p->prev, p);
    EXPECT_EQ(p->next, nullptr);
    ListFreeAll(appended);
    ListFreeAll(prepended);
    EXPECT_EQ(appended.head, nullptr);
}

TEST(List, NodeAtCountsFromOneWithZeroForTheLast) {
    List<int> empty;
    for (int n : {-1, 0, 1, 2})
        EXPECT_EQ(ListNodeAt(empty, n), nullptr) << n;

    List<int> one;
    ListNode<int>* only = ListAppend(one, 7);
    struct Case {
        int n;
        ListNode<int>* expected;
    };
    // Positions count from 1, 0 means the last node, a position past the end gives null and a
    // negative one gives the first. One node cannot tell first from last; the next test does, with
    // 30 at 0 and 10 at -3.
    for (const Case& c : {Case{0, only}, Case{1, only}, Case{2, nullptr}, Case{-1, only}, Case{-50, only}})
        EXPECT_EQ(ListNodeAt(one, c.n), c.expected) << c.n;
    ListFreeAll(one);
}

TEST_F(ListOfThree, NodeAtWalksTheList) {
    EXPECT_EQ(ListNodeAt(list, 0)->value, 30);
    EXPECT_EQ(ListNodeAt(list, 1)->value, 10);
    EXPECT_EQ(ListNodeAt(list, 3)->value, 30);
    EXPECT_EQ(ListNodeAt(list, 4), nullptr);
    EXPECT_EQ(ListNodeAt(list, -3)->value, 10);
    EXPECT_EQ(ListCount(list), 3);
}

TEST_F(ListOfThree, RemovingTheLastRelinksHeadToTheNewLast) {
    ListNode<int>* second = ListNodeAt(list, 2);
    ListRemove(list, ListNodeAt(list, 0));
    // The head's prev pointed at the removed 30 and must now name 20, or the next append would
    // link to a dead node.
    EXPECT_EQ(list.head->prev, second);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{10, 20}));
    ExpectShape(list);
}

TEST_F(ListOfThree, RemovingTheFirstMakesTheSecondHeadPointingAtTheLast) {
    ListNode<int>* second = ListNodeAt(list, 2);
    ListNode<int>* last = ListNodeAt(list, 0);
    ListRemove(list, list.head);
    EXPECT_EQ(list.head, second);
    // The new head's prev has to change from the removed 10 to the last node, as if it had always
    // been the head.
    EXPECT_EQ(second->prev, last);
    ExpectShape(list);
}

TEST_F(ListOfThree, RemovingTheMiddleLinksItsNeighbours) {
    ListRemove(list, ListNodeAt(list, 2));
    EXPECT_EQ(Values(list), (std::vector<int>{10, 30}));
    ExpectShape(list);
}

TEST(List, RemovingTheOnlyNodeEmptiesTheList) {
    List<int> list;
    ListRemove(list, ListAppend(list, 1));
    EXPECT_EQ(list.head, nullptr);
}

TEST_F(ListOfThree, InsertBeforeHeadMiddleAndNone) {
    ListInsertBefore(list, list.head, 5);
    // Position 0 is the last node, 30, so 25 lands between 20 and 30. A null position in the next
    // call means append.
    ListInsertBefore(list, ListNodeAt(list, 0), 25);
    ListNode<int>* appended = ListInsertBefore(list, nullptr, 40);
    EXPECT_EQ(Values(list), (std::vector<int>{5, 10, 20, 25, 30, 40}));
    EXPECT_EQ(list.head->prev, appended);
    ExpectShape(list);
}

TEST_F(ListOfThree, IndexOfIsOneBasedAndZeroForAForeignNode) {
    EXPECT_EQ(ListIndexOf(list, ListNodeAt(list, 0)), 3);
    List<int> other;
    // Holds 10, like the first node of the list: a search by value would answer 1, so the 0 shows
    // that nodes are compared by address.
    ListNode<int>* foreign = ListAppend(other, 10);
    EXPECT_EQ(ListIndexOf(list, foreign), 0);
    ListFreeAll(other);
}

TEST_F(ListOfThree, AssignCopiesAndSelfAssignKeeps) {
    List<int> copy;
    ListAppend(copy, 99);
    ListAssign(copy, list);
    EXPECT_EQ(Values(copy), Values(list));
    // The old 99 is gone and the values match, but the nodes are separate, so each list is freed
    // on its own.
    EXPECT_NE(copy.head, list.head);
    // Clearing the target first would destroy the source here, so the same list must be left
    // intact.
    ListAssign(list, list);
    EXPECT_EQ(Values(list), (std::vector<int>{10, 20, 30}));
    ListFreeAll(copy);
}

TEST_F(ListOfThree, AppendingAListToItselfDoublesIt) {
    // The copying has to stop at the original last node, 30; following next into the nodes just
    // added would never end.
    ListAppendAll(list, list);
    EXPECT_EQ(Values(list), (std::vector<int>{10, 20, 30, 10, 20, 30}));
    ExpectShape(list);
}

TEST_F(ListOfThree, IteratorVisitsEveryNodeOnce) {
    ListIterator<int> it(list);
    std::vector<int> seen;
    while (ListNode<int>* node = ListNext(it))
        seen.push_back(node->value);
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
    // A finished iterator stays finished: asking again gives null.
    EXPECT_EQ(ListNext(it), nullptr);
}

namespace {
// A formation tree: Contains is true for the item itself and everything below it.
struct Item {
    const Item* parent;
    bool Contains(const Item* item) const {
        // Climbs from the given item to its root, so the item itself counts and a null item gives
        // false.
        for (; item; item = item->parent) {
            if (item == this)
                return true;
        }
        return false;
    }
};
} // namespace

TEST(List, NearestListedAncestorTakesTheDeepestWhateverTheOrder) {
    const Item army{nullptr};
    const Item corps{&army};
    const Item division{&corps};
    const Item unit{&division};
    const Item stranger{nullptr};
    // Both orders are tried because army also contains unit: taking the first match would pass
    // with corps listed first and fail with army first.
    for (bool deepFirst : {false, true}) {
        List<const Item*> listed;
        ListAppend(listed, deepFirst ? &corps : &army);
        ListAppend(listed, deepFirst ? &army : &corps);
        EXPECT_EQ(NearestListedAncestor(listed, &unit), &corps);
        // A listed item counts as its own nearest ancestor.
        EXPECT_EQ(NearestListedAncestor(listed, &corps), &corps);
        EXPECT_EQ(NearestListedAncestor(listed, &stranger), nullptr);
        ListFreeAll(listed);
    }
}

TEST(Queue, PopsInOrderAndEmptiesCleanly) {
    Queue<int> queue;
    QueueInit(queue);
    QueuePush(queue, 1);
    QueuePush(queue, 2);
    EXPECT_EQ(QueuePop(queue), 1);
    EXPECT_EQ(QueuePop(queue), 2);
    EXPECT_EQ(queue.head, nullptr);
    // The tail must be cleared with the last pop, or the following push would hang 3 on a node
    // that is gone.
    EXPECT_EQ(queue.tail, nullptr);
    QueuePush(queue, 3);
    EXPECT_EQ(queue.head, queue.tail);
    QueueFreeAll(queue);
    EXPECT_EQ(queue.head, nullptr);
}
