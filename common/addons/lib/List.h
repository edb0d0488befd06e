#pragma once
// The doubly linked list whose owner holds one head pointer: the first node's prev names the last
// node, the last node's next is null. And the singly linked first-in first-out queue.
#include <type_traits>

template <class T> struct ListNode {
    T value;
    ListNode* next;
    ListNode* prev;
    explicit ListNode(const T& v) : value(v), next(nullptr), prev(this) {}
};

template <class T> struct List { ListNode<T>* head = nullptr; };

template <class T> struct ListIterator {
    ListNode<T>* first;
    ListNode<T>* current;
    explicit ListIterator(const List<T>& list) : first(list.head), current(list.head) {}
};

template <class T> ListNode<T>* ListAppend(List<T>& list, const T& value);
template <class T> void ListAppendAll(List<T>& list, const List<T>& other);
template <class T> List<T>& ListAssign(List<T>& list, const List<T>& other);
template <class T> void ListCopy(List<T>& list, const List<T>& other);
template <class T> int ListCount(const List<T>& list);
template <class T> void ListFreeAll(List<T>& list);
template <class T> int ListIndexOf(const List<T>& list, const ListNode<T>* node);
// Inserts before node, or appends when node is null.
template <class T>
ListNode<T>* ListInsertBefore(List<T>& list, std::type_identity_t<ListNode<T>>* node, const T& value);
template <class T> ListNode<T>* ListNext(ListIterator<T>& it);
// 0 gives the last node, n >= 1 the n-th from 1 (null past the end), n < 0 the first.
template <class T> ListNode<T>* ListNodeAt(const List<T>& list, int n);
template <class T> ListNode<T>* ListPrepend(List<T>& list, const T& value);
template <class T> void ListRemove(List<T>& list, ListNode<T>* node);

// The deepest listed entry that contains item (Contains(item) is true for the item itself and its
// descendants); null when none does.
template <class P, class I> P NearestListedAncestor(const List<P>& list, const I* item);

template <class T> struct QueueNode {
    T value;
    QueueNode* next;
};

template <class T> struct Queue {
    QueueNode<T>* head = nullptr;
    QueueNode<T>* tail = nullptr;
};

template <class T> void QueueFreeAll(Queue<T>& queue);
template <class T> void QueueInit(Queue<T>& queue);
template <class T> T QueuePop(Queue<T>& queue);
template <class T> void QueuePush(Queue<T>& queue, const T& value);

#include "List.inl"
