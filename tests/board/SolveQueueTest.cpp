// The solve queue: what it tells of the entries waiting and how long it keeps their modifiers.
#include <gtest/gtest.h>

#include <memory>

#include "board/BoardModifier.h"
#include "board/BubbleSystem.h"
#include "board/OnBoardBubble.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Queue = BubbleSystem::SolveBubbleQueue;
using Reason = BubbleSystem::Reason;

// A modifier that does nothing, needed only for its lifetime.
class IdleModifier : public BubbleSystem::BoardModifier {
public:
    void Start() override {}
};

TEST(SolveQueueTest, TheModifierOfAnEntryOutlivesItsSolvingEvenWhenTheSolvingQueuesMore) {
    Queue queue(4);
    OnBoardBubble first;
    OnBoardBubble second;
    auto matchMaker = std::make_shared<IdleModifier>();
    // A weak pointer watches the modifier without keeping it alive.
    const std::weak_ptr<BubbleSystem::BoardModifier> match = matchMaker;
    queue.Add(&first, matchMaker);
    // The test gives up its own reference, so from here on only the queue can keep the modifier
    // alive.
    matchMaker.reset();
    ASSERT_FALSE(match.expired()) << "the queued entry keeps its modifier";

    const BubbleSystem::SolveBubbleInfo taken = queue.TakeFirst();
    // The taken entry holds a plain pointer, so the queue must go on owning the modifier while the
    // entry is being solved. An entry added with a modifier gets the reason BoardModifier by
    // itself.
    EXPECT_EQ(taken.boardModifier, match.lock().get());
    EXPECT_EQ(taken.reason, Reason::BoardModifier);
    EXPECT_TRUE(queue.Empty());
    // Solving the entry pops a bubble whose neighbour is queued with another modifier: the queue was empty.
    auto otherMaker = std::make_shared<IdleModifier>();
    const std::weak_ptr<BubbleSystem::BoardModifier> other = otherMaker;
    queue.Add(&second, otherMaker);
    otherMaker.reset();
    EXPECT_FALSE(match.expired()) << "the entry being solved still needs its modifier";
    // With the second entry waiting, the release does nothing, not even for the modifier already
    // taken.
    queue.ReleaseSolved();
    EXPECT_FALSE(match.expired()) << "entries wait: nothing is released";

    EXPECT_EQ(queue.TakeFirst().sourceBubble, &second);
    EXPECT_FALSE(other.expired());
    // Now the queue is empty, so both modifiers go in one call.
    queue.ReleaseSolved();
    EXPECT_TRUE(match.expired());
    EXPECT_TRUE(other.expired());
}

TEST(SolveQueueTest, TellsWhetherAnEntryOfTheShotsTouchWaits) {
    Queue queue(2);
    OnBoardBubble a;
    OnBoardBubble b;
    EXPECT_FALSE(queue.HasCollidedEntry());
    queue.Add(&a, Reason::NeighbourRemoved);
    EXPECT_FALSE(queue.HasCollidedEntry());
    queue.Add(&b, Reason::PlayerBubbleCollided);
    // The same bubble may wait twice with different reasons, and the third entry exceeds the
    // starting capacity of 2.
    queue.Add(&a, Reason::PlayerBubbleCollided);
    EXPECT_TRUE(queue.HasCollidedEntry());
    queue.TakeFirst();
    queue.TakeFirst();
    // The takes removed one untouched and one collided entry. Only the collided one may lower the
    // tally, which leaves the second entry of bubble a.
    EXPECT_TRUE(queue.HasCollidedEntry()) << "one of the two still waits";
    queue.TakeFirst();
    EXPECT_FALSE(queue.HasCollidedEntry());
    queue.Add(&a, Reason::PlayerBubbleCollided);
    // Clearing must also reset what is known of collided entries, not just the entries.
    queue.Clear();
    EXPECT_FALSE(queue.HasCollidedEntry());
    EXPECT_TRUE(queue.Empty());
}

TEST(SolveQueueTest, PeekSeesTheEntriesStillWaitingInTheOrderTheyWillBeTaken) {
    Queue queue(2);
    OnBoardBubble a;
    OnBoardBubble b;
    OnBoardBubble c;
    EXPECT_EQ(queue.Peek(0), nullptr);
    queue.Add(&a, Reason::PlayerBubble);
    queue.Add(&b, Reason::NeighbourRemoved);
    queue.Add(&c, Reason::Spirit);  // past the first capacity
    // Checked before the pointers are used, since Peek returns null past the last waiting entry.
    ASSERT_NE(queue.Peek(2), nullptr);
    EXPECT_EQ(queue.Peek(0)->sourceBubble, &a);
    EXPECT_EQ(queue.Peek(2)->sourceBubble, &c);
    EXPECT_EQ(queue.Peek(3), nullptr);

    queue.TakeFirst();
    ASSERT_NE(queue.Peek(1), nullptr);
    // Index 0 always means the next entry to be taken, so each take shifts the indices by one.
    EXPECT_EQ(queue.Peek(0)->sourceBubble, &b);
    EXPECT_EQ(queue.Peek(1)->sourceBubble, &c);
    EXPECT_EQ(queue.Peek(1)->reason, Reason::Spirit);
    EXPECT_EQ(queue.Peek(2), nullptr);

    queue.TakeFirst();
    queue.TakeFirst();
    EXPECT_EQ(queue.Peek(0), nullptr) << "the taken entries are not seen again";
    queue.Add(&b, Reason::MovingBooster);
    ASSERT_NE(queue.Peek(0), nullptr);
    // After the queue has run empty, a new entry is again found at index 0, not behind the three
    // old ones.
    EXPECT_EQ(queue.Peek(0)->sourceBubble, &b);
    EXPECT_EQ(queue.Peek(1), nullptr);
}

}  // namespace
