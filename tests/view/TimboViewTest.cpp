// A timbo bubble's connectors grow in and shrink away, one queued animation per part.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "ViewFixture.h"
#include "view/TimboView.h"

namespace {

using namespace Morvu::BubbleGameNS;

// Holds one timbo view made by the factory. The tests pass time to TickAnimation by hand, so they
// reach exact points of an animation without running frames.
class TimboViewTest : public TestSupport::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // Makes sure the factory exists before the next line uses it. The asserts that follow stop
        // the setup early, since the helpers below index straight into the six parts.
        Factory();
        holder = factory->GetTimboView(parent);
        ASSERT_NE(holder->m_timboView, nullptr);
        view = dynamic_cast<TimboView*>(holder->m_timboView);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->m_parts.size(), 6u);
    }
    float Scale(int part) const { return view->m_parts[static_cast<size_t>(part)]->localScale().x; }
    bool Shown(int part) const { return view->m_parts[static_cast<size_t>(part)]->gameObject()->activeSelf(); }
    void Hide(int part) { view->m_parts[static_cast<size_t>(part)]->gameObject()->SetActive(false); }

    std::unique_ptr<TimboViewHolder> holder;
    TimboView* view = nullptr;
};

// An opening goes from scale 0.3 to 1 in 0.3 seconds and shows the hidden part itself. A tick of
// 0.075 is a quarter of the way; at half way the scale is already above 1. The third tick brings
// the time to 0.31, where the scale lands on exactly 1 and the entry leaves the queue.
TEST_F(TimboViewTest, AnOpeningOvershootsOutBackAndEndsAtFullSizeAfterThreeTenths) {
    Hide(2);
    view->StartOpenAnimation(2);
    ASSERT_EQ(view->m_animationContext.size(), 1u);
    EXPECT_FLOAT_EQ(view->m_animationContext[0].duration, 0.3f);
    EXPECT_TRUE(view->m_hasAnimation);
    view->TickAnimation(0.075f);
    EXPECT_TRUE(Shown(2));
    EXPECT_NEAR(Scale(2), Engine::Easing::Value(0.3f, 1.0f, 0.25f, Engine::Ease::OutBack), 1e-5f);
    view->TickAnimation(0.075f);
    EXPECT_GT(Scale(2), 1.0f);
    view->TickAnimation(0.16f);
    EXPECT_FLOAT_EQ(Scale(2), 1.0f);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(view->m_hasAnimation);
    EXPECT_TRUE(view->m_animationContext.empty());
}

// Runs the opening's range backwards, from 1 to 0.3. The part is still visible at 0.25 seconds and
// is hidden only when the time passes 0.3, so it does not vanish in mid-shrink. Its scale stays at
// 0.3.
TEST_F(TimboViewTest, AClosingEasesInBackAndHidesThePartAtItsEnd) {
    view->StartCloseAnimation(4);
    view->TickAnimation(0.15f);
    EXPECT_NEAR(Scale(4), Engine::Easing::Value(1.0f, 0.3f, 0.5f, Engine::Ease::InBack), 1e-5f);
    EXPECT_TRUE(Shown(4));
    view->TickAnimation(0.1f);
    EXPECT_TRUE(Shown(4));
    view->TickAnimation(0.06f);
    EXPECT_FALSE(Shown(4));
    EXPECT_NEAR(Scale(4), 0.3f, 1e-5f);
    EXPECT_FALSE(view->m_hasAnimation);
}

TEST_F(TimboViewTest, AnOpenOverAnOpenChangesNothingAndAnOpenOverACloseStartsOver) {
    Hide(1);
    view->StartOpenAnimation(1);
    view->TickAnimation(0.1f);
    view->StartOpenAnimation(1);
    // The second open is dropped: still one entry, with its time at 0.1. Starting over would make
    // a half-grown part jump back to 0.3.
    ASSERT_EQ(view->m_animationContext.size(), 1u);
    EXPECT_FLOAT_EQ(view->m_animationContext[0].time, 0.1f);

    view->StartCloseAnimation(3);
    // This tick also moves part 1 on to 0.25, so its opening is still queued and the new one for
    // part 3 is the second entry.
    view->TickAnimation(0.15f);
    EXPECT_NE(Scale(3), 1.0f);
    view->StartOpenAnimation(3);
    // The close is gone; the open starts at time 0, so from 0.3.
    ASSERT_EQ(view->m_animationContext.size(), 2u);
    EXPECT_TRUE(view->m_animationContext[1].isOpen);
    EXPECT_EQ(view->m_animationContext[1].index, 3);
    EXPECT_FLOAT_EQ(view->m_animationContext[1].time, 0.0f);
    // A tick of zero writes the scale for the present time without moving on, which makes the
    // starting size visible.
    view->TickAnimation(0.0f);
    EXPECT_NEAR(Scale(3), 0.3f, 1e-5f);
    // Long enough to end both openings, so the queue is empty before the last step and its size
    // can be compared with 1.
    view->TickAnimation(0.31f);
    EXPECT_TRUE(Shown(3));
    EXPECT_FLOAT_EQ(Scale(3), 1.0f);
    // The mirror: a close over an open replaces it.
    view->StartOpenAnimation(5);
    view->StartCloseAnimation(5);
    ASSERT_EQ(view->m_animationContext.size(), 1u);
    EXPECT_FALSE(view->m_animationContext[0].isOpen);
}

// Removing a view clears the holder's pointer and marks the object for destruction instead of
// keeping it for reuse. The next request must therefore build a new object, and two live holders
// must never share one.
TEST_F(TimboViewTest, TimboViewsAreNeverPooled) {
    Engine::GameObject* first = view->gameObject();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(view->transform().parent(), parent);
    factory->RemoveTimboView(*holder);
    EXPECT_EQ(holder->m_timboView, nullptr);
    EXPECT_TRUE(first->isDestroyPending());
    auto again = factory->GetTimboView(parent);
    ASSERT_NE(again->m_timboView, nullptr);
    auto* made = dynamic_cast<TimboView*>(again->m_timboView);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->gameObject(), first);
    auto other = factory->GetTimboView(parent);
    EXPECT_NE(other->m_timboView, again->m_timboView);
}

}  // namespace
