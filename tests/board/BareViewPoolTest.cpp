// The bare view factory's pools: what comes back while under a parent the pool hands out to waits there,
// inactive, and serves the next one asked for under it without a move; what waits under a parent that goes
// goes with it, and the pool never hands that out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/BoardPhysicsScene.h"
#include "board/BubbleCollider.h"
#include "board/BubbleColliderHolder.h"
#include "board/BubbleView.h"
#include "board/IBubbleViewFactory.h"
#include "board/OnBoardBubble.h"
#include "engine/EngineFixture.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::GameObject;
using Engine::Transform;

// The three cells do not touch one another and each has its own colour. A later test looks the
// second one up as At(2, 0), so it has to stay on that cell.
constexpr const char* kThreeBubbles = R"({"bubbles":[{"pos":{"x":-2,"y":0},"kindType":1,"color":1},
                                                     {"pos":{"x":2,"y":0},"kindType":1,"color":2},
                                                     {"pos":{"x":0,"y":-1},"kindType":1,"color":3}]})";

class BareBoardPoolTest : public TestSupport::ShotFixture {
protected:
    // gtest constructs the fixture before it calls SetUp, so the flag already holds when SetUp
    // runs.
    BareBoardPoolTest() { m_nullPresentation = true; }

    // Views are collected by address, so two sets are equal only when the very same objects are in
    // use, whatever order the bubbles come in. A view shared by two bubbles would count once, so a
    // full set size also shows that each bubble has its own.
    std::set<GameObject*> Views() const {
        std::set<GameObject*> views;
        for (OnBoardBubble* bubble : board->m_bubbles) views.insert(bubble->bubbleView->gameObject());
        return views;
    }
    std::set<GameObject*> Colliders() const {
        std::set<GameObject*> colliders;
        for (OnBoardBubble* bubble : board->m_bubbles)
            colliders.insert(bubble->bubbleColliderHolder->bubbleCollider->gameObject());
        return colliders;
    }
};

TEST_F(BareBoardPoolTest, AResetBoardWaitsInPlaceAndTheNextLoadTakesItUpWithoutMakingOrMoving) {
    LoadRound(kThreeBubbles);
    Step();
    const std::set<GameObject*> views = Views();
    const std::set<GameObject*> colliders = Colliders();
    ASSERT_EQ(views.size(), 3u);
    ASSERT_EQ(colliders.size(), 3u);
    Transform* container = board->m_bubbleContainerTransform;
    Transform* colliderParent = physics->boardTransform;
    // Both counts are taken with the bubbles in place. Had the second load made new objects beside
    // the waiting ones, the counts at the end would be higher.
    const int containerChildren = container->childCount();
    const int colliderChildren = colliderParent->childCount();

    manager->ResetBoard();
    for (GameObject* view : views) {
        EXPECT_FALSE(view->activeSelf());
        EXPECT_EQ(view->transform().parent(), container);
    }
    for (GameObject* collider : colliders) {
        EXPECT_FALSE(collider->activeSelf());
        EXPECT_EQ(collider->transform().parent(), colliderParent);
    }

    LoadRound(kThreeBubbles);
    Step();
    // Which bubble gets which view is left open: the sets match even if the pool hands the views
    // out in another order.
    EXPECT_EQ(Views(), views);
    EXPECT_EQ(Colliders(), colliders);
    for (GameObject* object : Views()) EXPECT_TRUE(object->activeInHierarchy());
    for (GameObject* object : Colliders()) EXPECT_TRUE(object->activeInHierarchy());
    EXPECT_EQ(container->childCount(), containerChildren);
    EXPECT_EQ(colliderParent->childCount(), colliderChildren);
}

TEST_F(BareBoardPoolTest, ABoardOfOverAThousandBubblesIsStrippedWholeAndTakenUpAgainByTheNextLoad) {
    // Big enough for the reset to fetch its bubbles ahead: full rows from row 0 up.
    std::string level = R"({"bubbles":[)";
    int count = 0;
    // i walks a grid eleven cells wide, while count only grows for cells that are written. Odd
    // rows have no cell at x = 5, so i = 21 (row 1) is skipped and two rows give 21 bubbles. Rows
    // 0 to 103 hold 52 * 21 = 1092, and row 104 adds the last 8, from x = -5 to x = 2.
    for (int i = 0; count < 1100; ++i) {
        const int y = i / 11, x = i % 11 - 5;
        if (y % 2 == 1 && x == 5) continue;
        // The first entry gets no comma because count is still 0 when it is compared, and the same
        // expression then counts the entry. For i = 0 the text is
        // {"pos":{"x":-5,"y":0},"kindType":1,"color":1}.
        level += (count++ > 0 ? "," : "") + std::string(R"({"pos":{"x":)") + std::to_string(x) + R"(,"y":)" +
                 std::to_string(y) + R"(},"kindType":1,"color":)" + std::to_string(1 + i % 5) + "}";
    }
    level += "]}";
    LoadRound(level);
    Step();
    const std::set<GameObject*> views = Views();
    const std::set<GameObject*> colliders = Colliders();
    ASSERT_EQ(views.size(), 1100u);
    ASSERT_EQ(colliders.size(), 1100u);

    manager->ResetBoard();
    EXPECT_TRUE(board->m_bubbles.Empty());
    for (GameObject* view : views) EXPECT_FALSE(view->activeSelf());
    for (GameObject* collider : colliders) EXPECT_FALSE(collider->activeSelf());

    LoadRound(level);
    Step();
    EXPECT_EQ(Views(), views);
    EXPECT_EQ(Colliders(), colliders);
}

TEST_F(BareBoardPoolTest, AViewBackFromElsewhereWaitsUnderThePoolsHolder) {
    LoadRound(kThreeBubbles);
    Step();
    OnBoardBubble* bubble = At(2, 0);
    ASSERT_NE(bubble, nullptr);
    BubbleView* view = bubble->bubbleView;
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    view->transform().SetParent(&elsewhere->transform(), false);
    // The view comes back while it hangs under a foreign parent, so it may not wait where it is,
    // as it would after a reset.
    manager->DestroyBubbleView(*bubble);
    EXPECT_FALSE(view->gameObject()->activeInHierarchy());
    EXPECT_NE(view->transform().parent(), &elsewhere->transform());
    // Destroy takes effect at the end of the frame, which the Step below runs. A view still under
    // this object would go with it.
    Engine::Destroy(elsewhere);
    Step();
    EXPECT_TRUE(view->IsAlive());
}

/// The factory on its own, on a bare runtime.
class BareViewFactoryTest : public EngineTests::EngineTest {
protected:
    IBubbleViewFactory& factory = IBubbleViewFactory::Bare();
    BubbleDef def = [] {
        BubbleDef d;
        d.kindType = BubbleKind::Type::Color;
        d.color = 1;
        return d;
    }();
};

TEST_F(BareViewFactoryTest, WhatWaitsUnderAParentGoesWithItAndIsNeverHandedOutAgain) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    BubbleView* kept = factory.CreateBubbleViewFromPool(&def, &first->transform(), false);
    factory.RecycleBubble(kept);
    ASSERT_EQ(kept->transform().parent(), &first->transform());
    // Its parent goes at this frame's end: a view asked for under another parent in this frame is another one.
    Engine::Destroy(first);
    // At this point kept is still a live object, so looking only at whether a waiting view exists
    // would pick it. The pool has to notice that the parent is on its way out.
    BubbleView* now = factory.CreateBubbleViewFromPool(&def, &second->transform(), false);
    EXPECT_NE(now, kept);
    Engine::Runtime::Frame();
    ASSERT_TRUE(now->IsAlive());
    EXPECT_TRUE(now->gameObject()->activeInHierarchy());
    EXPECT_EQ(now->transform().parent(), &second->transform());

    // The same once the parent is gone, and for a new parent that asks in its place.
    factory.RecycleBubble(now);
    GameObject* third = GameObject::Create("Third");
    BubbleView* again = factory.CreateBubbleViewFromPool(&def, &third->transform(), false);
    EXPECT_EQ(again, now);  // it waited under a parent that still stands, and moves to the new one
    EXPECT_EQ(again->transform().parent(), &third->transform());
    // This takes effect at once and takes the view under it along, while that view is handed out
    // and not waiting in the pool.
    Engine::DestroyImmediate(third);
    GameObject* fourth = GameObject::Create("Fourth");
    BubbleView* fresh = factory.CreateBubbleViewFromPool(&def, &fourth->transform(), false);
    ASSERT_NE(fresh, nullptr);
    // A frame is run before the checks, so a destroy still pending on the new view would show up
    // here.
    Engine::Runtime::Frame();
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_TRUE(fresh->gameObject()->activeInHierarchy());
}

TEST_F(BareViewFactoryTest, ACircleColliderWaitsUnderItsParentOutOfTheRulesAndGoesWithIt) {
    BubbleDef circle = def;
    circle.patternType = BubblePattern::Type::One;
    GameObject* parent = GameObject::Create("Colliders");
    std::unique_ptr<BubbleColliderHolder> holder = factory.GetColliderForBubble(circle, &parent->transform());
    ASSERT_NE(holder, nullptr);
    BubbleCollider* collider = holder->bubbleCollider;
    // The holder's ownership moves back to the factory, and only the raw collider pointer stays
    // here for the checks.
    factory.RecycleBubbleCollider(std::move(holder));
    EXPECT_EQ(collider->transform().parent(), &parent->transform());
    EXPECT_FALSE(collider->gameObject()->activeInHierarchy());
    // A waiting collider must not keep pointing at a bubble, whose record may be gone before the
    // collider is used again.
    EXPECT_EQ(collider->bubble, nullptr);
    std::unique_ptr<BubbleColliderHolder> back = factory.GetColliderForBubble(circle, &parent->transform());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bubbleCollider, collider);
    EXPECT_TRUE(collider->gameObject()->activeInHierarchy());

    factory.RecycleBubbleCollider(std::move(back));
    // This time the collider is waiting in the pool when its parent goes. The pool's entry must go
    // too, or the next request would get a dead collider.
    Engine::DestroyImmediate(parent);
    GameObject* next = GameObject::Create("Next");
    std::unique_ptr<BubbleColliderHolder> made = factory.GetColliderForBubble(circle, &next->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->bubbleCollider->IsAlive());
    EXPECT_EQ(made->bubbleCollider->transform().parent(), &next->transform());
    EXPECT_TRUE(made->bubbleCollider->gameObject()->activeInHierarchy());
}

}  // namespace
