#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace Engine;
using namespace RenderTest;

namespace {
/// A one-shot system, set up while its object is inactive as templates are.
ParticleSystem* Burst(const std::string& name, int count, float lifetime, Transform* parent = nullptr) {
    auto* object = GameObject::Create(name, parent);
    object->SetActive(false);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = lifetime;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, count}};
    object->SetActive(true);
    return ps;
}
}  // namespace

TEST_F(RenderFixture, ABurstIsAliveUntilItsLastParticleDies) {
    auto* ps = Burst("Burst", 12, 1.0f);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->IsAlive());
    Runtime::RunFor(0.5f);
    EXPECT_FALSE(ps->isEmitting());  // the half-second cycle is over
    EXPECT_TRUE(ps->IsAlive());
    Runtime::RunFor(0.55f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(RenderFixture, AliveWithChildrenWaitsForTheLongestChild) {
    auto* root = Burst("Root", 3, 0.2f);
    auto* child = Burst("Child", 3, 1.0f, &root->transform());
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    Runtime::RunFor(0.5f);
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive());
    Runtime::RunFor(0.6f);
    EXPECT_FALSE(root->IsAlive());

    // Played without children, only the root runs.
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(RenderFixture, StoppingEndsTheEmissionOrClearsAtOnce) {
    auto* ps = Burst("Looping", 0, 1.0f);
    ps->main.loop = true;
    ps->main.duration = 1.0f;
    ps->emission.rateOverTime = 20.0f;
    ps->emission.bursts.clear();
    ps->Play();
    Runtime::RunFor(0.5f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->Stop();
    EXPECT_TRUE(ps->IsAlive());
    int before = ps->particleCount();
    Runtime::Frame();
    EXPECT_LE(ps->particleCount(), before);
    Runtime::RunFor(1.0f);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Runtime::RunFor(0.5f);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(RenderFixture, ALoopingSystemRepeatsItsBursts) {
    auto* ps = Burst("Pulse", 4, 10.0f);
    ps->main.loop = true;
    ps->main.duration = 0.5f;
    ps->emission.bursts = {{0.0f, 4}, {0.25f, 1}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 4);
    Runtime::RunFor(0.3f);
    EXPECT_EQ(ps->particleCount(), 5);
    Runtime::RunFor(0.25f);
    EXPECT_EQ(ps->particleCount(), 9);
}

TEST_F(RenderFixture, ParticlesFollowGameTimeAndGravity) {
    auto* ps = Burst("Falling", 1, 5.0f);
    ps->main.startSpeed = 0.0f;
    ps->main.gravityModifier = 1.0f;
    ps->main.startSize = 2.0f;
    ps->shape.radius = 0.0f;
    ps->Play();
    Time::setTimeScale(0.0f);
    Runtime::RunFor(0.5f);
    EXPECT_EQ(ps->bounds(), Rect(-1, -1, 2, 2));
    Time::setTimeScale(1.0f);
    Runtime::RunFor(0.5f);
    // Half a second of fall: about 1.2 units.
    EXPECT_NEAR(ps->bounds().center().y, -0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(RenderFixture, ParticlesDrawTheirStartColourTimesTheColourOverLife) {
    auto* ps = Burst("Glow", 1, 1.0f);
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 4.0f;
    ps->main.startColor = {1, 1, 0, 1};
    ps->shape.radius = 0.0f;
    ps->setSprite(Sprite::Square());
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = [](float t) { return Color(1.0f - t, 1.0f, 1.0f, 1.0f); };
    ps->Play();
    ExpectColor(Pixel(50, 50), {1, 1, 0});
    Runtime::RunFor(0.5f);
    Redraw();
    ExpectColor(Pixel(50, 50), {0.5f, 1, 0});
}

TEST_F(RenderFixture, PlayOnAwakeStartsWhenTheObjectIsActivated) {
    auto* object = GameObject::Create("Pooled");
    object->SetActive(false);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->emission.bursts = {{0.0f, 2}};
    EXPECT_FALSE(ps->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(RenderFixture, AWorldSpaceBurstStartsWhereTheSystemIsPlacedAndStaysInTheWorld) {
    // Placed under a moved, turned and scaled parent, every particle leaves the same point of the shape
    // (no arc), heading along the system's local x axis.
    auto* parent = GameObject::Create("Parent");
    parent->transform().setLocalPosition({5.0f, 3.0f, 0.0f});
    parent->transform().setLocalRotationZ(90.0f);
    parent->transform().setLocalScale({2.0f, 2.0f, 1.0f});
    auto* ps = Burst("World", 8, 1.0f, &parent->transform());
    ps->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->main.startSpeed = 1.0f;
    ps->main.startSize = 0.0f;
    ps->shape.radius = 0.5f;
    ps->shape.arc = 0.0f;
    ps->Play();
    ASSERT_EQ(ps->particleCount(), 8);
    Rect born = ps->bounds();
    EXPECT_NEAR(born.x, 5.0f, 1e-4f);
    EXPECT_NEAR(born.y, 6.0f, 1e-4f);
    EXPECT_NEAR(born.width, 0.0f, 1e-4f);
    EXPECT_NEAR(born.height, 0.0f, 1e-4f);

    // Moving the parent leaves them where they are; they fly on upwards at twice their local speed.
    parent->transform().setLocalPosition({15.0f, 3.0f, 0.0f});
    Runtime::RunFor(0.25f);
    Rect later = ps->bounds();
    EXPECT_NEAR(later.x, 5.0f, 1e-4f);
    EXPECT_NEAR(later.y, 6.5f, 0.05f);
}

TEST_F(RenderFixture, BurstParticlesStartOnTheShapesCircleWithinItsArc) {
    // One particle per system, so that its bounds' centre is where it was born; many systems draw many headings.
    struct Case {
        float arc;
        float radius;
    };
    for (const Case& c : {Case{360.0f, 1.0f}, Case{270.0f, 0.5f}, Case{90.0f, 2.0f}, Case{30.0f, 1.0f}}) {
        SCOPED_TRACE(c.arc);
        int quarters[4] = {0, 0, 0, 0};
        for (int i = 0; i < 200; ++i) {
            auto* ps = Burst("Ring", 1, 1.0f);
            ps->main.startSpeed = 0.0f;
            ps->main.startSize = 0.0f;
            ps->shape.radius = c.radius;
            ps->shape.arc = c.arc;
            ps->Play();
            ASSERT_EQ(ps->particleCount(), 1);
            const Vector2 at = ps->bounds().center();
            EXPECT_NEAR(std::sqrt(at.x * at.x + at.y * at.y), c.radius, 1e-5f);
            float degrees = std::atan2(at.y, at.x) * kRad2Deg;
            if (degrees < -0.01f) degrees += 360.0f;
            EXPECT_GE(degrees, -0.01f);
            EXPECT_LE(degrees, c.arc + 0.01f);
            ++quarters[std::clamp(static_cast<int>(degrees / 90.0f), 0, 3)];
            Destroy(ps->gameObject());
        }
        // The headings spread over the whole arc.
        for (int q = 0; q < 4; ++q) {
            if (c.arc >= 90.0f * static_cast<float>(q + 1)) {
                EXPECT_GT(quarters[q], 20) << "quarter " << q;
            } else if (c.arc <= 90.0f * static_cast<float>(q)) {
                EXPECT_EQ(quarters[q], 0) << "quarter " << q;
            }
        }
    }
}

TEST_F(RenderFixture, PlayingWithChildrenFollowsChildrenAddedOrSwitchedAfterTheFirstPlay) {
    auto* root = Burst("Effect", 2, 0.1f);
    auto* early = Burst("Early", 2, 0.1f, &root->transform());
    root->Play();
    EXPECT_TRUE(early->isPlaying());
    Runtime::RunFor(0.7f);
    ASSERT_FALSE(root->IsAlive());

    // A child added since, and one switched off: the next play finds them as they are now.
    auto* late = Burst("Late", 2, 0.1f, &root->transform());
    early->gameObject()->SetActive(false);
    root->Play();
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(late->particleCount(), 2);
    EXPECT_FALSE(early->isPlaying());
    EXPECT_TRUE(root->IsAlive());
    Runtime::RunFor(0.7f);
    EXPECT_FALSE(root->IsAlive());

    // A child destroyed is no longer asked.
    Destroy(late->gameObject());
    Runtime::Frame();
    root->Play();
    EXPECT_EQ(root->particleCount(), 2);
    EXPECT_TRUE(root->IsAlive());
}
