/*
 * Tests a list that links the caller's own node objects in place: First and Last return the
 * addresses of the nodes that were passed in. Each node knows its list through List, which goes
 * back to null on removal, on Clear and when the list is destroyed; a node destroyed first takes
 * itself out. Values and ValuesBackwards walk the two directions separately, since a wrong
 * Previous link would not show in a forward walk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/LinkedList.h"
#include "engine/core/Log.h"

namespace {

using Engine::LinkedList;
using Engine::LinkedListNode;

std::vector<int> Values(const LinkedList<int>& list) {
    std::vector<int> values;
    for (int v : list) values.push_back(v);
    return values;
}

std::vector<int> ValuesBackwards(const LinkedList<int>& list) {
    std::vector<int> values;
    for (auto* node = list.Last(); node != nullptr; node = node->Previous()) values.push_back(node->Value());
    return values;
}

TEST(LinkedList, AddsInEveryPosition) {
    LinkedList<int> list;
    LinkedListNode<int> a(1), b(2), c(3), d(4), e(5);
    list.AddLast(b);
    list.AddFirst(a);
    list.AddLast(d);
    list.AddAfter(b, c);
    // Adds before the current head, so First has to move: 1 2 3 4 becomes 5 1 2 3 4.
    list.AddBefore(a, e);
    EXPECT_EQ(Values(list), (std::vector<int>{5, 1, 2, 3, 4}));
    EXPECT_EQ(ValuesBackwards(list), (std::vector<int>{4, 3, 2, 1, 5}));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.First(), &e);
    EXPECT_EQ(list.Last(), &d);
    EXPECT_EQ(c.List(), &list);
}

TEST(LinkedList, RemovesFromEveryPosition) {
    LinkedList<int> list;
    LinkedListNode<int> a(1), b(2), c(3), d(4);
    for (auto* node : {&a, &b, &c, &d}) list.AddLast(*node);
    list.Remove(b);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4}));
    // With 2 gone, these calls take off the head and then the tail, leaving 3 as both.
    list.Remove(a);
    list.Remove(d);
    EXPECT_EQ(Values(list), (std::vector<int>{3}));
    EXPECT_EQ(ValuesBackwards(list), (std::vector<int>{3}));
    EXPECT_EQ(b.List(), nullptr);
    EXPECT_EQ(b.Next(), nullptr);
    list.Remove(c);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    // A removed node can join again.
    list.AddLast(b);
    EXPECT_EQ(Values(list), (std::vector<int>{2}));
}

TEST(LinkedList, ClearAndDestructionUnlinkTheNodes) {
    LinkedListNode<int> a(1), b(2);
    {
        LinkedList<int> list;
        list.AddLast(a);
        list.AddLast(b);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(a.List(), nullptr);
        // Linked again so that the list's destructor, not Clear, has to unlink it.
        list.AddLast(a);
    }
    EXPECT_EQ(a.List(), nullptr);

    LinkedList<int> list;
    {
        // Declared in the inner scope, so it is destroyed while it sits between a and b, and those
        // two must then be joined to each other.
        LinkedListNode<int> gone(7);
        list.AddLast(a);
        list.AddLast(gone);
        list.AddLast(b);
    }
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.Count(), 2);
}

TEST(LinkedList, RefusesNodesOfOtherLists) {
    LinkedList<int> first, second;
    LinkedListNode<int> a(1), b(2);
    first.AddLast(a);
    Engine::LogCapture log;
    // The node a belongs to first, so each of these three calls is refused with one error, and
    // neither the lists nor b change.
    second.AddLast(a);
    second.Remove(a);
    second.AddAfter(a, b);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{"LinkedList: the node is already in a list", "LinkedList: the node is not in this list",
                                        "LinkedList: the node is not in this list"}));
    EXPECT_EQ(Values(first), (std::vector<int>{1}));
    EXPECT_TRUE(second.Empty());
    EXPECT_EQ(b.List(), nullptr);
}

TEST(LinkedList, IteratesByReference) {
    LinkedList<int> list;
    LinkedListNode<int> a(1), b(2);
    list.AddLast(a);
    list.AddLast(b);
    for (int& v : list) v *= 10;
    EXPECT_EQ(Values(list), (std::vector<int>{10, 20}));
    EXPECT_EQ(std::distance(list.begin(), list.end()), 2);
}

}  // namespace
