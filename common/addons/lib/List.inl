#pragma once
// The list and queue operations; included at the end of List.h.

template <class T> ListNode<T>* ListAppend(List<T>& list, const T& value) {
    auto* node = new ListNode<T>(value);
    if (!list.head) {
        list.head = node;
        return node;
    }
    ListNode<T>* last = list.head->prev;
    last->next = node;
    node->prev = last;
    list.head->prev = node;
    return node;
}

// Stops at the other list's last node as it was on entry, so that appending a list to itself
// doubles it instead of running on forever.
template <class T> void ListAppendAll(List<T>& list, const List<T>& other) {
    if (!other.head)
        return;
    const ListNode<T>* last = other.head->prev;
    for (const ListNode<T>* node = other.head;; node = node->next) {
        ListAppend(list, node->value);
        if (node == last)
            break;
    }
}

template <class T> List<T>& ListAssign(List<T>& list, const List<T>& other) {
    if (&list != &other) {
        ListFreeAll(list);
        ListAppendAll(list, other);
    }
    return list;
}

template <class T> void ListCopy(List<T>& list, const List<T>& other) {
    list.head = nullptr;
    ListAppendAll(list, other);
}

template <class T> int ListCount(const List<T>& list) {
    int count = 0;
    for (const ListNode<T>* node = list.head; node; node = node->next)
        ++count;
    return count;
}

template <class T> void ListFreeAll(List<T>& list) {
    ListNode<T>* node = list.head;
    while (node) {
        ListNode<T>* next = node->next;
        delete node;
        node = next;
    }
    list.head = nullptr;
}

template <class T> int ListIndexOf(const List<T>& list, const ListNode<T>* node) {
    int index = 1;
    for (const ListNode<T>* at = list.head; at; at = at->next, ++index) {
        if (at == node)
            return index;
    }
    return 0;
}

template <class T>
ListNode<T>* ListInsertBefore(List<T>& list, std::type_identity_t<ListNode<T>>* node, const T& value) {
    if (!node)
        return ListAppend(list, value);
    if (node == list.head)
        return ListPrepend(list, value);
    auto* inserted = new ListNode<T>(value);
    ListNode<T>* before = node->prev;
    before->next = inserted;
    inserted->prev = before;
    inserted->next = node;
    node->prev = inserted;
    return inserted;
}

template <class T> ListNode<T>* ListNext(ListIterator<T>& it) {
    ListNode<T>* node = it.current;
    if (node)
        it.current = node->next;
    return node;
}

template <class T> ListNode<T>* ListNodeAt(const List<T>& list, int n) {
    if (!list.head)
        return nullptr;
    if (n == 0)
        return list.head->prev;
    ListNode<T>* node = list.head;
    for (int i = 1; i < n && node; ++i)
        node = node->next;
    return node;
}

template <class T> ListNode<T>* ListPrepend(List<T>& list, const T& value) {
    auto* node = new ListNode<T>(value);
    if (list.head) {
        node->next = list.head;
        node->prev = list.head->prev;
        list.head->prev = node;
    }
    list.head = node;
    return node;
}

template <class T> void ListRemove(List<T>& list, ListNode<T>* node) {
    ListNode<T>* after = node->next;
    ListNode<T>* before = node->prev;
    if (node == before) {
        list.head = nullptr;
    } else {
        if (node == list.head)
            list.head = after;
        else
            before->next = after;
        // The removed last node's successor is the head, whose prev names the new last node.
        (after ? after : list.head)->prev = before;
    }
    delete node;
}

template <class P, class I> P NearestListedAncestor(const List<P>& list, const I* item) {
    P result = nullptr;
    for (const ListNode<P>* node = list.head; node; node = node->next) {
        P listed = node->value;
        if (listed && listed->Contains(item) && (!result || result->Contains(listed)))
            result = listed;
    }
    return result;
}

template <class T> void QueueFreeAll(Queue<T>& queue) {
    QueueNode<T>* node = queue.head;
    while (node) {
        QueueNode<T>* next = node->next;
        delete node;
        node = next;
    }
    queue.head = queue.tail = nullptr;
}

template <class T> void QueueInit(Queue<T>& queue) {
    queue.head = queue.tail = nullptr;
}

template <class T> T QueuePop(Queue<T>& queue) {
    QueueNode<T>* node = queue.head;
    T value = node->value;
    queue.head = node->next;
    delete node;
    if (!queue.head)
        queue.tail = nullptr;
    return value;
}

template <class T> void QueuePush(Queue<T>& queue, const T& value) {
    auto* node = new QueueNode<T>{value, nullptr};
    if (queue.head) {
        queue.tail->next = node;
        queue.tail = node;
    } else {
        queue.head = queue.tail = node;
    }
}
