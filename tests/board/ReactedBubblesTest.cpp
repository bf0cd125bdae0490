// Which bubbles have reacted to a modifier's pops, with several modifiers alive at once.
#include <gtest/gtest.h>

#include <memory>

#include "board/BoardModifier.h"
#include "board/OnBoardBubble.h"

namespace {

using Morvu::BubbleGameNS::OnBoardBubble;
using Morvu::BubbleGameNS::ReactedBubbles;

TEST(ReactedBubblesTest, EachSetTakesABubbleOnceWhicheverSetMarkedItFirst) {
    OnBoardBubble bubble;
    OnBoardBubble other;
    auto first = std::make_unique<ReactedBubbles>();
    EXPECT_EQ(first->count(&bubble), 0u);
    EXPECT_TRUE(first->insert(&bubble));
    EXPECT_FALSE(first->insert(&bubble));
    EXPECT_EQ(first->count(&bubble), 1u);
    EXPECT_EQ(first->count(&other), 0u);
    EXPECT_FALSE(first->insert(nullptr));

    // A second live set cannot take the first one's mark, yet takes the bubble once as well.
    auto second = std::make_unique<ReactedBubbles>();
    EXPECT_EQ(second->count(&bubble), 0u);
    EXPECT_TRUE(second->insert(&bubble));
    EXPECT_FALSE(second->insert(&bubble));
    EXPECT_EQ(first->count(&bubble), 1u);
    EXPECT_EQ(second->count(&bubble), 1u);

    // Once the first set is gone its mark is free: a third set takes it, and the second still knows the bubble.
    first.reset();
    auto third = std::make_unique<ReactedBubbles>();
    EXPECT_TRUE(third->insert(&bubble));
    EXPECT_FALSE(third->insert(&bubble));
    EXPECT_FALSE(second->insert(&bubble)) << "the bubble reacted to the second set already";
    EXPECT_EQ(second->count(&bubble), 1u);
    EXPECT_TRUE(second->insert(&other));
    EXPECT_EQ(third->count(&other), 0u);
}

}  // namespace
