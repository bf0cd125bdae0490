/*
 * Links nodes that live inside other objects into a doubly linked list. Each node records the list
 * it is in; that pointer is the membership test and also lets the node's destructor unlink it.
 * Insertions check the nodes and then go through Link, which together with Remove and Clear keeps
 * neighbours, both ends and the count in step. A node that fails its check is logged and the list
 * stays unchanged.
 */
#pragma once
// A doubly linked list whose nodes belong to the objects they stand for.
#include <cstddef>
#include <iterator>

#include "engine/core/Log.h"

namespace Engine {

template <typename T>
class LinkedList;

/// One entry of a LinkedList. Its owner makes it (usually as a member) and links it into at most one list at
/// a time; linking and unlinking allocate nothing. A node that is destroyed leaves its list first.
template <typename T>
class LinkedListNode {
public:
    explicit LinkedListNode(T value = T{}) : m_value(value) {}
    ~LinkedListNode() {
        // Without this the neighbours would keep pointers to a destroyed node.
        if (m_list != nullptr) m_list->Remove(*this);
    }
    LinkedListNode(const LinkedListNode&) = delete;
    LinkedListNode& operator=(const LinkedListNode&) = delete;

    T& Value() { return m_value; }
    const T& Value() const { return m_value; }
    /// The list the node is in, or null.
    LinkedList<T>* List() const { return m_list; }
    LinkedListNode* Next() const { return m_next; }
    LinkedListNode* Previous() const { return m_previous; }

private:
    friend class LinkedList<T>;
    T m_value;
    LinkedList<T>* m_list = nullptr;
    LinkedListNode* m_previous = nullptr;
    LinkedListNode* m_next = nullptr;
};

/// A list of nodes owned elsewhere. Walk it with First()/Next() when the walk removes nodes.
template <typename T>
class LinkedList {
public:
    LinkedList() = default;
    // Nodes may outlive the list; clearing their list pointers keeps their destructors from
    // calling into it.
    ~LinkedList() { Clear(); }
    // A copy would share nodes whose list pointer can name only one list.
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    int Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    LinkedListNode<T>* First() const { return m_first; }
    LinkedListNode<T>* Last() const { return m_last; }

    void AddLast(LinkedListNode<T>& node) {
        if (!CanLink(node)) return;
        Link(node, m_last, nullptr);
    }
    void AddFirst(LinkedListNode<T>& node) {
        if (!CanLink(node)) return;
        Link(node, nullptr, m_first);
    }
    void AddAfter(LinkedListNode<T>& at, LinkedListNode<T>& node) {
        // Since `at` is in this list, passing the same node for both arguments fails CanLink.
        if (!Holds(at) || !CanLink(node)) return;
        Link(node, &at, at.m_next);
    }
    void AddBefore(LinkedListNode<T>& at, LinkedListNode<T>& node) {
        if (!Holds(at) || !CanLink(node)) return;
        Link(node, at.m_previous, &at);
    }

    void Remove(LinkedListNode<T>& node) {
        // A missing neighbour means the node was at that end, so the list's own end pointer is
        // rewritten instead. Removing B from A, B, C joins A and C; removing a lone node leaves
        // both ends null.
        if (!Holds(node)) return;
        (node.m_previous != nullptr ? node.m_previous->m_next : m_first) = node.m_next;
        (node.m_next != nullptr ? node.m_next->m_previous : m_last) = node.m_previous;
        node.m_list = nullptr;
        node.m_previous = node.m_next = nullptr;
        --m_count;
    }

    /// Unlinks every node; the nodes themselves stay with their owners.
    void Clear() {
        for (LinkedListNode<T>* node = m_first; node != nullptr;) {
            // Read before the links are wiped, or the walk would stop after the first node.
            LinkedListNode<T>* next = node->m_next;
            node->m_list = nullptr;
            node->m_previous = node->m_next = nullptr;
            node = next;
        }
        m_first = m_last = nullptr;
        m_count = 0;
    }

    // Serves as both the mutable and the const iterator. A null node marks the end, so a
    // default-made iterator equals end(). Stepping reads the current node's next link, which
    // Remove sets to null, so removing that node inside a range-for loop ends the walk early.
    template <typename Node, typename Value>
    class BasicIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        BasicIterator() = default;
        explicit BasicIterator(Node* node) : m_node(node) {}
        reference operator*() const { return m_node->Value(); }
        pointer operator->() const { return &m_node->Value(); }
        BasicIterator& operator++() {
            m_node = m_node->Next();
            return *this;
        }
        BasicIterator operator++(int) {
            BasicIterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const BasicIterator&) const = default;

    private:
        Node* m_node = nullptr;
    };
    using iterator = BasicIterator<LinkedListNode<T>, T>;
    using const_iterator = BasicIterator<const LinkedListNode<T>, const T>;

    iterator begin() { return iterator(m_first); }
    iterator end() { return iterator(); }
    const_iterator begin() const { return const_iterator(m_first); }
    const_iterator end() const { return const_iterator(); }

private:
    bool CanLink(const LinkedListNode<T>& node) const {
        if (node.m_list == nullptr) return true;
        Log::Error("LinkedList: the node is already in a list");
        return false;
    }
    bool Holds(const LinkedListNode<T>& node) const {
        if (node.m_list == this) return true;
        Log::Error("LinkedList: the node is not in this list");
        return false;
    }
    // Expects an unlinked node and two adjacent places in this list, null standing for an end; the
    // callers make sure of both. With both null, the node becomes first and last.
    void Link(LinkedListNode<T>& node, LinkedListNode<T>* previous, LinkedListNode<T>* next) {
        node.m_list = this;
        node.m_previous = previous;
        node.m_next = next;
        (previous != nullptr ? previous->m_next : m_first) = &node;
        (next != nullptr ? next->m_previous : m_last) = &node;
        ++m_count;
    }

    LinkedListNode<T>* m_first = nullptr;
    LinkedListNode<T>* m_last = nullptr;
    int m_count = 0;
};

}  // namespace Engine
