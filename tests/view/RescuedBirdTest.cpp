// Rescued birds: their skin by colour, their path by side, the release (sink, grow, wait), the flight, and
// their recycling at the path's end, when culled off screen, and at a level's set-up.
#include <gtest/gtest.h>

#include "board/BubbleDef.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "view/BirdFlyRange.h"
#include "view/BirdSkeleton.h"
#include "view/BubbleResource.h"
#include "view/RescuedBirdManager.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

TEST(BirdSkin, ColourIndexIsClampedToTheEightSkins) {
    struct Case {
        int color, skin;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{5, 5}, Case{8, 8}, Case{9, 8}, Case{12, 8}, Case{-3, 1}})
        EXPECT_EQ(BirdSkeleton::SkinIndexOf(c.color), c.skin) << c.color;
}

TEST(BirdPath, FliesTowardsTheFarSide) {
    BirdFlyRange range;
    range.m_maxLocalBounds = Engine::Bounds({0, 0, 0}, {12.0f, 20.0f, 0.0f});
    // Exactly at x = 0 counts as the right side: left it flies, facing left.
    BirdFlyRange::Path atZero = range.GeneratePath({0.0f, 1.0f, 0.0f});
    EXPECT_FALSE(atZero.faceRight);
    ASSERT_EQ(atZero.points.size(), 3u);
    EXPECT_EQ(atZero.points[0], (Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(atZero.points[1], (Vector3{-3.0f, 3.5f, 0.0f}));
    EXPECT_EQ(atZero.points[2], (Vector3{-15.0f, 6.5f, 0.0f}));
    BirdFlyRange::Path left = range.GeneratePath({-0.5f, -2.0f, 0.0f});
    EXPECT_TRUE(left.faceRight);
    EXPECT_EQ(left.points[1], (Vector3{2.5f, 0.5f, 0.0f}));
    EXPECT_EQ(left.points[2], (Vector3{14.5f, 3.5f, 0.0f}));
}

class RescuedBirdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RuntimeOptions options;
        options.manualDelta = kFrame;
        Engine::Runtime::Init(options);
        root = &Engine::GameObject::Create("Scene")->transform();
        stageRoot = Engine::GameObject::Create("Stage", root)->AddComponent<Engine::RectTransform>();
        stageRoot->setSizeDelta({11.0f, 20.0f});
        manager = RescuedBirdManager::Create(root, &stageRoot->transform());
        manager->m_saveSoundGroupName.clear();
        manager->Setup();
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    /// A camera that sees `height` world units around the origin.
    Engine::Camera* Camera(float height) {
        auto* object = Engine::GameObject::Create("Camera", root);
        object->setTag("MainCamera");
        object->transform().setPosition({0, 0, -10});
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->setOrthographicSize(height / 2.0f);
        return camera;
    }
    BubbleDef Gem(int color) const {
        BubbleDef def;
        def.color = static_cast<uint8_t>(color);
        return def;
    }
    BirdSkeleton* Bird(size_t i = 0) const { return manager->flyingBirds()[i].skeleton; }
    /// Frames until the bird list is empty; how many, or -1.
    int FramesUntilAllRecycled(int maxFrames = 1200) {
        for (int i = 1; i <= maxFrames; ++i) {
            Engine::Runtime::Frame();
            if (manager->flyingBirds().empty()) return i;
        }
        return -1;
    }

    Engine::Transform* root = nullptr;
    Engine::RectTransform* stageRoot = nullptr;
    RescuedBirdManager* manager = nullptr;
};

TEST_F(RescuedBirdFixture, SetupTakesTheRangeInItsLocalSpace) {
    EXPECT_NEAR(manager->m_path->m_maxLocalBounds.extents.x, 5.5f, 1e-4f);
    EXPECT_NEAR(manager->m_path->m_maxLocalBounds.extents.y, 10.0f, 1e-4f);
}

TEST_F(RescuedBirdFixture, BirdWearsTheSkinOfItsColour) {
    ASSERT_NE(BubbleResource::Instance(), nullptr);
    manager->RescueBird(Gem(3), {1, 1, 0});
    manager->RescueBird(Gem(8), {1, 1, 0});
    manager->RescueBird(Gem(1), {1, 1, 0});
    ASSERT_EQ(manager->flyingBirds().size(), 3u);
    EXPECT_EQ(Bird(0)->m_skeleton->skeleton().skin()->name, "color3");
    EXPECT_EQ(Bird(1)->m_skeleton->skeleton().skin()->name, "color8");
    EXPECT_EQ(Bird(2)->m_skeleton->skeleton().skin()->name, "color1");
    // A skin number out of range: 0 wears color1, 12 color8.
    Bird(0)->SetupSkin(0);
    EXPECT_EQ(Bird(0)->m_skeleton->skeleton().skin()->name, "color1");
    Bird(0)->SetupSkin(12);
    EXPECT_EQ(Bird(0)->m_skeleton->skeleton().skin()->name, "color8");
}

TEST_F(RescuedBirdFixture, ReleaseSinksGrowsWaitsThenFliesAndIsRecycledAtThePathsEnd) {
    Camera(200.0f);  // sees the whole path
    manager->RescueBird(Gem(2), {2.0f, 3.0f, 0.0f});
    BirdSkeleton* bird = Bird();
    Engine::Transform& tr = *bird->m_moveTransform;
    EXPECT_EQ(tr.localPosition(), (Vector3{2.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(bird->gameObject()->activeSelf());

    Engine::Runtime::Frame();  // the flight's first step
    EXPECT_FLOAT_EQ(bird->m_skeleton->transform().localScale().x, -1.0f);  // right of the origin: faces left
    EXPECT_EQ(bird->m_skeleton->state().GetCurrent(0)->animationName(), "fly");
    EXPECT_LT(tr.localScale().x, 1.0f);
    Engine::Runtime::Frame();
    EXPECT_TRUE(bird->m_particleSystem->gameObject()->activeSelf());
    EXPECT_EQ(bird->m_particleSystem->transform().localPosition(), (Vector3{2.0f, 3.0f, 0.0f}));

    Engine::Runtime::RunFrames(15);
    EXPECT_FLOAT_EQ(tr.localScale().x, 1.0f);  // grown within a quarter second
    Engine::Runtime::RunFrames(15);
    EXPECT_NEAR(tr.localPosition().y, 2.0f, 1e-4f);  // sunk one unit in half a second
    Engine::Runtime::RunFrames(3);
    EXPECT_NEAR(tr.localPosition().x, 2.0f, 1e-4f);  // still waiting
    Engine::Runtime::RunFrames(6);
    EXPECT_LT(tr.localPosition().x, 2.0f);  // flying left

    // Path: (2, 2) to (-1, 4.5) to (-12, 7.5), about 15 units at 6 units a second.
    const int frames = FramesUntilAllRecycled();
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(frames * kFrame, 15.3f / 6.0f, 0.3f);
    EXPECT_FALSE(bird->gameObject()->activeSelf());
    EXPECT_FALSE(bird->m_particleSystem->gameObject()->activeSelf());
    EXPECT_EQ(manager->pooledBirdCount(), 1u);

    // The next rescue reuses the pooled bird.
    manager->RescueBird(Gem(4), {-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Bird(), bird);
    EXPECT_EQ(manager->pooledBirdCount(), 0u);
    Engine::Runtime::Frame();
    EXPECT_FLOAT_EQ(bird->m_skeleton->transform().localScale().x, 1.0f);  // left of the origin: faces right
}

TEST_F(RescuedBirdFixture, BirdOffScreenIsRecycledBeforeItsPathEnds) {
    Camera(8.0f);  // sees y from -4 to 4: the bird leaves it early on its way up
    manager->RescueBird(Gem(1), {-1.0f, 0.0f, 0.0f});
    const int frames = FramesUntilAllRecycled();
    ASSERT_GT(frames, 0);
    EXPECT_LT(frames * kFrame, 0.6f + 15.0f / 6.0f - 0.5f);
    EXPECT_EQ(manager->pooledBirdCount(), 1u);
}

TEST_F(RescuedBirdFixture, NoBirdIsCulledInItsFirstHalfSecond) {
    // Without any camera every bird counts as culled: each goes right after its first half second.
    manager->RescueBird(Gem(1), {0.0f, 0.0f, 0.0f});
    Engine::Runtime::RunFrames(29);
    EXPECT_EQ(manager->flyingBirds().size(), 1u);
    const int frames = FramesUntilAllRecycled(10);
    EXPECT_GT(frames, 0);
}

TEST_F(RescuedBirdFixture, SetupWhileBirdsFlyRecyclesThemAll) {
    Camera(200.0f);
    manager->RescueBird(Gem(1), {0.0f, 0.0f, 0.0f});
    manager->RescueBird(Gem(2), {1.0f, 0.0f, 0.0f});
    Engine::Runtime::RunFrames(40);
    BirdSkeleton* flying = Bird(0);
    ASSERT_TRUE(Engine::Tweens::IsTweening(flying->m_moveTransform));
    manager->Setup();
    EXPECT_TRUE(manager->flyingBirds().empty());
    EXPECT_EQ(manager->pooledBirdCount(), 2u);
    EXPECT_FALSE(Engine::Tweens::IsTweening(flying->m_moveTransform));
    EXPECT_FALSE(flying->gameObject()->activeSelf());
    const Vector3 stopped = flying->m_moveTransform->localPosition();
    Engine::Runtime::RunFrames(30);
    EXPECT_EQ(flying->m_moveTransform->localPosition(), stopped);
}

TEST_F(RescuedBirdFixture, TemplateInstancesStartInactiveAndLeaveTheTemplateAsItWas) {
    BirdSkeleton* original = BirdSkeleton::Create(root);
    manager->m_birdSkeletonTemplate = original;
    manager->RescueBird(Gem(5), {0.0f, 0.0f, 0.0f});
    BirdSkeleton* bird = Bird();
    EXPECT_NE(bird, original);
    EXPECT_TRUE(original->gameObject()->activeSelf());
    EXPECT_TRUE(bird->gameObject()->activeSelf());
    EXPECT_EQ(bird->transform().parent(), manager->m_birdContainer);
    EXPECT_NE(bird->m_moveTransform, original->m_moveTransform);
    EXPECT_FALSE(bird->m_particleSystem->gameObject()->activeSelf());
    EXPECT_EQ(bird->m_skeleton->skeleton().skin()->name, "color5");
}

}  // namespace
