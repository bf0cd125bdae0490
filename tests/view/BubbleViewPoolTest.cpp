/*
 * Checks how a BubbleFactory fills its pools over several frames, hands out views, colliders and
 * spare renderers, and takes them back, and how a single BubbleSpring steps. A test gives the
 * factory its pools before the first frame, because the preload starts in that frame. It then
 * takes an object with a definition and a parent, changes it, recycles it and looks at what comes
 * out next. Views keep a pointer to the caller's definition, so definitions must outlive the views
 * that use them. The spring tests need neither factory nor running engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BubbleDefBuilder.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "view/BubbleFactory.h"
#include "view/BubbleResource.h"
#include "board/BubbleSpring.h"
#include "view/ColorBubbleView.h"
#include "view/SlateBubbleView.h"
#include "view/WoodBubbleView.h"
#include "engine/anim/Animation.h"
#include "engine/tween/Tweens.h"
#include "ViewFixture.h"
#include "board/CuttleFishView.h"
#include "view/DirectionalLaserBubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;

// The pool's type sits in the kindType of its definition. A max of 0 means no limit, not an empty
// pool: a test below gets all seven views back into such a pool.
BubbleFactory::BubblePoolContext Pool(BubbleKind::Type type, int preload, int max) {
    BubbleFactory::BubblePoolContext pool;
    pool.bubbleDef.kindType = type;
    pool.preloadCount = preload;
    pool.maxCount = max;
    return pool;
}

class BubbleViewPoolTest : public ::testing::Test {
protected:
    // The engine is started and shut down around each test, so no object, tween or waiting routine
    // passes from one test to the next.
    void SetUp() override { Engine::Runtime::Init(); }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    /// A started factory with these pools; the preload routine has run up to its first wait.
    BubbleFactory* Factory(std::vector<BubbleFactory::BubblePoolContext> pools) {
        auto* factory = Engine::GameObject::Create("BubbleFactory")->AddComponent<BubbleFactory>();
        // The pools must be in place before Frame runs, since the preload goes through them in
        // that first frame.
        factory->m_poolDef = std::move(pools);
        parent = &Engine::GameObject::Create("Parent")->transform();
        Engine::Runtime::Frame();
        return factory;
    }
    // Gives a raw definition that has not been through the builder, so tests can see what
    // Construct or the builder adds to it.
    static BubbleDef Def(BubbleKind::Type type, uint8_t color = 1) {
        BubbleDef def;
        def.kindType = type;
        def.color = color;
        return def;
    }

    // Belongs to the engine, not to the fixture. It is set by Factory and is null until then.
    Engine::Transform* parent = nullptr;
    Engine::LogCapture log;
};

// The hundred is shared by all pools and filled in their order. Of the 250 views, the first frame
// makes 100 colour, the second makes 50 colour and 50 wood, and the third makes the last 50 wood.
TEST_F(BubbleViewPoolTest, PreloadMakesAtMostAHundredViewsAFrame) {
    BubbleFactory* factory = Factory({Pool(BubbleKind::Type::Color, 150, 0), Pool(BubbleKind::Type::Wood, 100, 0)});
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Color)->pool.size(), 100u);
    EXPECT_FALSE(factory->preloadCompleted());
    Engine::Runtime::Frame();
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Color)->pool.size(), 150u);
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Wood)->pool.size(), 50u);
    Engine::Runtime::Frame();
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Wood)->pool.size(), 100u);
    EXPECT_TRUE(factory->preloadCompleted());
    BubbleView* idle = factory->GetPool(BubbleKind::Type::Wood)->pool.front();
    // A waiting view is inactive, sits under the factory and holds no definition, so it draws
    // nothing and keeps no pointer to a bubble that may be gone.
    EXPECT_FALSE(idle->gameObject()->activeSelf());
    EXPECT_EQ(idle->transform().parent(), &factory->transform());
    EXPECT_EQ(idle->m_def, nullptr);
}

// The second entry for Color is neither found by GetPool nor filled by the preload, so its count
// of 5 is ignored and not added to the 2.
TEST_F(BubbleViewPoolTest, OnlyTheFirstPoolOfATypeIsUsed) {
    BubbleFactory* factory = Factory({Pool(BubbleKind::Type::Color, 2, 0), Pool(BubbleKind::Type::Color, 5, 0)});
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Color), &factory->m_poolDef[0]);
    EXPECT_TRUE(factory->m_poolDef[1].pool.empty());
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Wood), nullptr);
}

TEST_F(BubbleViewPoolTest, AFullPoolDestroysTheRecycledView) {
    BubbleFactory* factory = Factory({Pool(BubbleKind::Type::Color, 0, 3), Pool(BubbleKind::Type::Wood, 0, 0)});
    // The views keep pointers into this vector, so it gets its full size at once and does not grow
    // while they are in use.
    std::vector<BubbleDef> defs(5, Def(BubbleKind::Type::Color));
    std::vector<BubbleView*> views;
    for (BubbleDef& def : defs) views.push_back(factory->CreateBubbleViewFromPool(&def, parent, true));
    for (BubbleView* view : views) factory->RecycleBubble(view);
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Color)->pool.size(), 3u);
    // The first three fill the pool and the last two are destroyed. Destruction waits for a later
    // frame, so these pointers can still be read here.
    EXPECT_TRUE(views[3]->gameObject()->isDestroyPending());
    EXPECT_TRUE(views[4]->gameObject()->isDestroyPending());
    std::vector<BubbleDef> woods(7, Def(BubbleKind::Type::Wood, 0));
    std::vector<BubbleView*> woodViews;
    for (BubbleDef& def : woods) woodViews.push_back(factory->CreateBubbleViewFromPool(&def, parent, true));
    for (BubbleView* view : woodViews) factory->RecycleBubble(view);
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Wood)->pool.size(), 7u);
}

TEST_F(BubbleViewPoolTest, APooledViewIsSetUpAgainForANewDefinition) {
    BubbleFactory* factory = Factory({Pool(BubbleKind::Type::Color, 1, 0)});
    BubbleView* pooled = factory->GetPool(BubbleKind::Type::Color)->pool.front();
    // Leaves the waiting view scaled and turned, as an animation might. Taking it out must undo
    // both, or the next bubble would appear small and tilted.
    pooled->transform().setLocalScale({0.2f, 0.2f, 0.2f});
    pooled->transform().setLocalRotationZ(45.0f);
    BubbleDef def = Def(BubbleKind::Type::Color, 4);
    def.tags = BubbleTagDef::Tag::Bomb;
    BubbleView* view = factory->CreateBubbleViewFromPool(&def, parent, true);
    ASSERT_EQ(view, pooled);
    EXPECT_EQ(view->transform().parent(), parent);
    EXPECT_EQ(view->transform().localScale(), (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(view->transform().localRotationZ(), 0.0f);
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
    // The view holds the caller's own definition and not a copy, and the builder writes to it: the
    // Bomb tag set above is gone from def itself.
    EXPECT_EQ(view->m_def, &def);
    EXPECT_EQ(def.tags, BubbleTagDef::Tag::None);
    auto* color = dynamic_cast<ColorBubbleView*>(view);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->m_baseRenderer->sprite(), BubbleResource::Instance()->GetColorDesc(4).baseSprite);
}

// With no pool for the type, a request makes a new view at once and recycling it has nowhere to
// put it, so it is destroyed.
TEST_F(BubbleViewPoolTest, ATypeWithoutPoolIsMadeAndDestroyedEachTime) {
    BubbleFactory* factory = Factory({});
    BubbleDef def = Def(BubbleKind::Type::Wood, 0);
    BubbleView* view = factory->CreateBubbleViewFromPool(&def, parent, true);
    ASSERT_NE(dynamic_cast<WoodBubbleView*>(view), nullptr);
    factory->RecycleBubble(view);
    EXPECT_TRUE(view->gameObject()->isDestroyPending());
}

TEST_F(BubbleViewPoolTest, ConstructStampsTheTypeAndBuildsANewDefinitionOnce) {
    BubbleFactory* factory = Factory({});
    BubbleDef def = Def(BubbleKind::Type::Slate, 0);
    def.rotation = 2;
    // With false as the last argument the view does not take def. The Construct call without a
    // definition therefore makes one of its own, which the checks below tell apart by its address.
    BubbleView* view = factory->CreateBubble(&def, parent, false);
    ASSERT_NE(dynamic_cast<SlateBubbleView*>(view), nullptr);
    view->Construct();
    ASSERT_NE(view->m_def, nullptr);
    EXPECT_NE(view->m_def, &def);
    EXPECT_EQ(view->m_def->kindType, BubbleKind::Type::Slate);
    // The pattern comes from the builder, as the view's new definition was not given one here.
    EXPECT_EQ(view->m_def->patternType, BubblePattern::Type::Flat3);
    view->m_def->tags = BubbleTagDef::Tag::Bomb;
    view->Construct();
    // Bomb would be dropped by a second build, so finding it here shows that the same definition
    // is built once.
    EXPECT_EQ(view->m_def->tags, BubbleTagDef::Tag::Bomb);
    def.kindType = BubbleKind::Type::Color;
    // Now the view takes def. It overwrites the type with Slate but keeps the rotation of 2, which
    // gives 2 × 60 = 120 degrees.
    view->Construct(&def);
    EXPECT_EQ(def.kindType, BubbleKind::Type::Slate);
    EXPECT_FLOAT_EQ(view->transform().localRotationZ(), 120.0f);
}

// The kind of collider follows the definition's pattern. Circles wait in a pool, a slate's
// collider is made and destroyed each time, and the patterns Seven and Triangle give null, which a
// caller has to expect.
TEST_F(BubbleViewPoolTest, CollidersAreCirclesPooledOrSlatesMadeAndDestroyed) {
    BubbleFactory* factory = Factory({});
    BubbleDef one = Def(BubbleKind::Type::Color);
    auto circle = factory->GetColliderForBubble(one, parent);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->type, BubblePattern::Type::One);
    // The collider is noted down before its holder is moved away, because the holder can't be
    // asked afterwards.
    BubbleCollider* collider = circle->bubbleCollider;
    factory->RecycleBubbleCollider(std::move(circle));
    EXPECT_EQ(factory->GetCircleBubbleCollider(parent)->bubbleCollider, collider);

    BubbleDef slate = Def(BubbleKind::Type::Slate, 0);
    // The collider is chosen by patternType, which the builder sets to Flat3 for a slate. Without
    // this call the factory would not yet see a slate's pattern.
    BubbleDefBuilder::Build(slate);
    auto holder = factory->GetColliderForBubble(slate, parent);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->type, BubblePattern::Type::Flat3);
    Engine::GameObject* object = holder->bubbleCollider->gameObject();
    factory->RecycleBubbleCollider(std::move(holder));
    EXPECT_TRUE(object->isDestroyPending());
    // The circle was taken out again above and its holder dropped, so an empty pool means that the
    // slate's collider did not join the circles.
    EXPECT_TRUE(factory->m_circleBubbleColliderHolderPool.empty());

    BubbleDef seven;
    seven.patternType = BubblePattern::Type::Seven;
    EXPECT_EQ(factory->GetColliderForBubble(seven, parent), nullptr);
    seven.patternType = BubblePattern::Type::Triangle;
    EXPECT_EQ(factory->GetColliderForBubble(seven, parent), nullptr);
}

// A circle collider back from under a parent colliders were handed out to waits there, inactive; one back from
// anywhere else goes to the factory. What waits under a parent that is destroyed goes with it: the pool passes
// over it and makes a new one.
TEST_F(BubbleViewPoolTest, ACircleColliderWaitsUnderItsParentAndGoesWithIt) {
    BubbleFactory* factory = Factory({});
    BubbleDef one = Def(BubbleKind::Type::Color);
    auto first = factory->GetColliderForBubble(one, parent);
    auto second = factory->GetColliderForBubble(one, parent);
    auto third = factory->GetColliderForBubble(one, parent);
    BubbleCollider* a = first->bubbleCollider;
    // A Ref turns false once its object is gone. This object is destroyed later in the test, and a
    // plain pointer could not be asked about that.
    const Engine::Ref<Engine::GameObject> b(second->bubbleCollider->gameObject());
    // Counted while all three colliders are in use. Recycling one must leave the number unchanged,
    // as the collider stays under the same parent.
    const int children = parent->childCount();
    factory->RecycleBubbleCollider(std::move(first));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform().parent(), parent);
    EXPECT_EQ(parent->childCount(), children);

    Engine::Transform* elsewhere = &Engine::GameObject::Create("Elsewhere")->transform();
    // No collider has been handed out to this parent yet, so the one moved here counts as coming
    // from anywhere else and goes to the factory.
    third->bubbleCollider->transform().SetParent(elsewhere, false);
    factory->RecycleBubbleCollider(std::move(third));
    EXPECT_EQ(factory->m_circleBubbleColliderHolderPool.back()->bubbleCollider->transform().parent(), &factory->transform());

    auto again = factory->GetCircleBubbleCollider(elsewhere);
    EXPECT_EQ(again->bubbleCollider, a) << "oldest first";
    EXPECT_EQ(a->transform().parent(), elsewhere);
    EXPECT_TRUE(a->gameObject()->activeInHierarchy());
    // The one left in the pool is the collider that went to the factory. It has to be moved under
    // the new parent and switched on again.
    auto fromFactory = factory->GetCircleBubbleCollider(parent);
    EXPECT_EQ(fromFactory->bubbleCollider->transform().parent(), parent);
    EXPECT_TRUE(fromFactory->bubbleCollider->gameObject()->activeInHierarchy());

    factory->RecycleBubbleCollider(std::move(second));
    ASSERT_EQ(factory->m_circleBubbleColliderHolderPool.size(), 1u);
    // The destruction is carried out during the next frame. The pool still lists the collider that
    // waited under this parent, although its object is gone.
    Engine::Destroy(parent->gameObject());
    Engine::Runtime::Frame();
    EXPECT_FALSE(b) << "it went with its parent";
    auto fresh = factory->GetCircleBubbleCollider(elsewhere);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->bubbleCollider->IsAlive());
    EXPECT_EQ(fresh->bubbleCollider->transform().parent(), elsewhere);
    EXPECT_TRUE(fresh->bubbleCollider->gameObject()->activeInHierarchy());
    // The dead entry was taken out while looking for a collider, not just skipped, so it is not
    // met again on the next request.
    EXPECT_TRUE(factory->m_circleBubbleColliderHolderPool.empty());
}

// The pull is 120 × 1 × 0.02 = 2.4 towards zero. Divided by 1.002 it gives a velocity of about
// −2.395, and the position goes from 1 to about 0.952.
TEST(BubbleSpringTest, ASpringPullsBackTowardsItsTarget) {
    BubbleSpring spring;
    spring.m_position = {1.0f, 0.0f};
    // The position was set directly, which does not wake the spring, and a sleeping spring ignores
    // Tick.
    spring.m_isSleep = false;
    spring.Tick(0.02f);
    EXPECT_NEAR(spring.m_velocity.x, -2.4f / (1.0f + 0.1f * 0.02f), 1e-5f);
    EXPECT_NEAR(spring.m_position.x, 1.0f + spring.m_velocity.x * 0.02f, 1e-6f);
    EXPECT_EQ(spring.m_force, (Engine::Vector2{0, 0}));
}

TEST(BubbleSpringTest, AStillSpringFallsAsleepAfterHalfASecond) {
    BubbleSpring spring;
    // Even a zero force wakes the spring, which starts the count from nothing. After 24 steps it
    // has been still for 0.48 seconds, and the 25th brings it to 0.5.
    spring.AddForce({0.0f, 0.0f});
    EXPECT_FALSE(spring.m_isSleep);
    for (int i = 0; i < 24; ++i) spring.Tick(0.02f);
    EXPECT_FALSE(spring.m_isSleep);
    spring.Tick(0.02f);
    EXPECT_TRUE(spring.m_isSleep);
    EXPECT_EQ(spring.m_position, (Engine::Vector2{0, 0}));
}

TEST(BubbleSpringTest, ADisabledSpringDriftsInsteadOfReturning) {
    BubbleSpring spring;
    spring.EnableSpring(false);
    spring.AddForce({50.0f, 0.0f});
    spring.Tick(0.02f);
    const float speed = spring.m_velocity.x;
    EXPECT_GT(speed, 0.0f);
    spring.Tick(0.02f);
    // With the spring off, neither pull nor damping acts, and what is left is the drag: each step
    // divides the speed by 1.002, here from about 0.998 to 0.996.
    EXPECT_NEAR(spring.m_velocity.x, speed / (1.0f + 0.1f * 0.02f), 1e-5f);
    spring.Reset();
    EXPECT_TRUE(spring.m_isSleep);
    EXPECT_EQ(spring.m_velocity, (Engine::Vector2{0, 0}));
    // Reset puts the spring to sleep and clears its velocity but leaves the position. A caller
    // that wants the bubble back at its place has to set that itself.
    EXPECT_GT(spring.m_position.x, 0.0f);
}

}  // namespace

namespace {

using namespace Morvu::BubbleGameNS;

// Uses the shared view fixture, where Factory() stores the factory in a member instead of
// returning it to the test.
class BubbleFactoryRulesTest : public TestSupport::ViewFixture {};

TEST_F(BubbleFactoryRulesTest, TwoHundredFiftyViewsPreloadOverThreeFrames) {
    // Factory() runs the first frame: the routine stops after the 100th view.
    Factory({Pool(BubbleKind::Type::Color, 120, 0), Pool(BubbleKind::Type::Bomb, 130, 0)});
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Color)->pool.size(), 100u);
    EXPECT_TRUE(factory->GetPool(BubbleKind::Type::Bomb)->pool.empty());
    // The second frame makes the 20 colour views still due and spends the other 80 of its hundred
    // on the next pool. The 50 bombs left over need a third frame.
    Engine::Runtime::Frame();
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Color)->pool.size(), 120u);
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Bomb)->pool.size(), 80u);
    EXPECT_FALSE(factory->preloadCompleted());
    Engine::Runtime::Frame();
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Bomb)->pool.size(), 130u);
    EXPECT_TRUE(factory->preloadCompleted());
}

TEST_F(BubbleFactoryRulesTest, ARequestBeforeThePreloadReachesItsPoolMakesANewView) {
    // The 100 colour views use up the whole first frame, so the wood pool is still empty when the
    // request comes.
    Factory({Pool(BubbleKind::Type::Color, 100, 0), Pool(BubbleKind::Type::Wood, 5, 0)});
    ASSERT_TRUE(factory->GetPool(BubbleKind::Type::Wood)->pool.empty());
    BubbleDef def = Def(BubbleKind::Type::Wood, 0);
    BubbleView* view = factory->CreateBubbleViewFromPool(&def, parent, true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
    Engine::Runtime::Frame();
    // The view made on request does not count towards the preload, so the pool still gets its full
    // five.
    EXPECT_EQ(factory->GetPool(BubbleKind::Type::Wood)->pool.size(), 5u);
}

// Tweens and animations run on by themselves, so recycling has to stop them and put back what they
// changed. Otherwise the next bubble to use the view would move, shrink or turn with them.
TEST_F(BubbleFactoryRulesTest, AViewReturnedMidAnimationComesBackClean) {
    Factory({Pool(BubbleKind::Type::Color, 0, 0), Pool(BubbleKind::Type::DirectionalLaser, 0, 0)});
    BubbleDef def = Def(BubbleKind::Type::Color, 3);
    auto* view = dynamic_cast<ColorBubbleView*>(factory->CreateBubbleViewFromPool(&def, parent, true));
    ASSERT_NE(view, nullptr);
    // Falling off the board while it pops.
    Engine::Tweens::Move(view->transform(), {0, -10, 0}, 1.0f);
    Engine::Tweens::Scale(*view->m_baseTransform, 0.0f, 0.5f);
    Engine::Runtime::Frame();
    factory->RecycleBubble(view);
    EXPECT_FALSE(Engine::Tweens::IsTweening(&view->transform()));
    EXPECT_FALSE(Engine::Tweens::IsTweening(view->m_baseTransform));
    EXPECT_EQ(view->m_baseTransform->localScale(), (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(view->m_onBoardBubble, nullptr);

    BubbleDef next = Def(BubbleKind::Type::Color, 5);
    BubbleView* again = factory->CreateBubbleViewFromPool(&next, parent, true);
    ASSERT_EQ(again, view);
    // A move tween that was still alive would pull the view away from this place during the 30
    // frames below.
    again->transform().setLocalPosition({1, 2, 0});
    Engine::Runtime::RunFrames(30);
    EXPECT_EQ(again->transform().localPosition(), (Engine::Vector3{1, 2, 0}));
    EXPECT_EQ(view->m_baseTransform->localScale(), (Engine::Vector3{1, 1, 1}));

    // A laser caught turning and breathing stands still and upright.
    BubbleDef laserDef = Def(BubbleKind::Type::DirectionalLaser, 0);
    laserDef.rotation = 2;
    auto* laser = dynamic_cast<DirectionalLaserBubbleView*>(factory->CreateBubbleViewFromPool(&laserDef, parent, true));
    ASSERT_NE(laser, nullptr);
    laser->PlayIdleAnimation();
    // The laser is stopped on its way from 240 degrees, its angle at rotation 2. It returns with
    // rotation 1 and must stand at exactly 300, with nothing left of the turn.
    Engine::Tweens::LocalRotateZ(*laser->m_ctrlTransform, 60.0f, 0.5f);
    Engine::Runtime::Frame();
    factory->RecycleBubble(laser);
    EXPECT_FALSE(laser->m_idleAnimation->IsPlaying());
    EXPECT_FALSE(Engine::Tweens::IsTweening(laser->m_ctrlTransform));
    EXPECT_EQ(laser->m_ctrlTransform->localScale(), (Engine::Vector3{1, 1, 1}));
    BubbleDef laterLaser = Def(BubbleKind::Type::DirectionalLaser, 0);
    laterLaser.rotation = 1;
    ASSERT_EQ(factory->CreateBubbleViewFromPool(&laterLaser, parent, true), laser);
    EXPECT_FLOAT_EQ(laser->m_ctrlTransform->localRotationZ(), 300.0f);
}

TEST_F(BubbleFactoryRulesTest, SpareRenderersAndCuttlefishViewsAreReusedOldestFirst) {
    Factory();
    auto first = factory->GetBubbleSpriteRenderer(parent);
    auto second = factory->GetBubbleSpriteRenderer(parent);
    ASSERT_NE(first->spriteRenderer, nullptr);
    // The renderers are kept as plain pointers because the holders are moved into the factory, and
    // the tests below compare the objects themselves.
    Engine::SpriteRenderer* a = first->spriteRenderer;
    Engine::SpriteRenderer* b = second->spriteRenderer;
    factory->RecycleBubbleSpriteRenderer(std::move(first));
    factory->RecycleBubbleSpriteRenderer(std::move(second));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform().parent(), &factory->transform());
    // The first one returned comes out first, so a is due before b. Its holder is kept in reused,
    // and the next request must give b.
    auto reused = factory->GetBubbleSpriteRenderer(parent);
    EXPECT_EQ(reused->spriteRenderer, a);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform().parent(), parent);
    EXPECT_EQ(factory->GetBubbleSpriteRenderer(parent)->spriteRenderer, b);

    // Cuttlefish views are passed as plain pointers without a holder, but wait in the same way:
    // switched off and under the factory until the next request.
    CuttleFishView* fish = factory->GetCuttleFishView(parent);
    ASSERT_NE(fish, nullptr);
    factory->RecycleCuttleFishView(fish);
    EXPECT_FALSE(fish->gameObject()->activeSelf());
    EXPECT_EQ(fish->transform().parent(), &factory->transform());
    EXPECT_EQ(factory->GetCuttleFishView(parent), fish);
    EXPECT_TRUE(fish->gameObject()->activeSelf());
}

}  // namespace
