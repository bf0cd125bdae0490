#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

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

/// One particle leaving the system's centre along its x axis at one unit a second, drawn as a point, so that its
/// bounds are where it is.
ParticleSystem* Dot(const std::string& name, float lifetime) {
    auto* ps = Burst(name, 1, lifetime);
    ps->main.startSpeed = 1.0f;
    ps->main.startSize = 0.0f;
    ps->shape.radius = 0.0f;
    ps->shape.arc = 0.0f;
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

TEST_F(RenderFixture, ParticlesOfOneBurstDieOneByOneOverTheirLifetimeRange) {
    auto* ps = Burst("Spread", 10, 0.2f);
    ps->main.startLifetime = {0.2f, 1.0f};
    ps->Play();
    const float start = Time::time();
    std::vector<float> deaths;
    int last = ps->particleCount();
    ASSERT_EQ(last, 10);
    while (ps->IsAlive() && Time::time() - start < 2.0f) {
        Runtime::Frame();
        const int now = ps->particleCount();
        EXPECT_LE(now, last);
        for (int k = now; k < last; ++k) deaths.push_back(Time::time() - start);
        last = now;
    }
    ASSERT_EQ(deaths.size(), 10u);
    EXPECT_TRUE(ps->isStopped());
    // Each lives within the range, and they go at different ages, not all with the last one.
    EXPECT_GE(deaths.front(), 0.2f - 1e-4f);
    EXPECT_LE(deaths.back(), 1.0f + 1.0f / 60.0f + 1e-4f);
    EXPECT_GE(std::set<float>(deaths.begin(), deaths.end()).size(), 8u);
}

TEST_F(RenderFixture, TheCapHoldsTheLivingParticlesOfASteadyRateAndTheDeadMakeRoom) {
    auto* ps = Burst("Stream", 0, 0.5f);
    ps->main.loop = true;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = {0.2f, 0.8f};
    ps->main.maxParticles = 20;
    ps->emission.rateOverTime = 120.0f;
    ps->emission.bursts = {{0.0f, 30}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 20);  // a burst beyond the cap makes what fits
    const float start = Time::time();
    int most = 0, fewest = 1000;
    while (Time::time() - start < 5.0f) {
        Runtime::Frame();
        const int n = ps->particleCount();
        EXPECT_LE(n, 20);
        most = std::max(most, n);
        if (Time::time() - start > 1.0f) fewest = std::min(fewest, n);
    }
    EXPECT_EQ(most, 20);
    // Two are due each frame, and some die each frame: the stream stays close to the cap.
    EXPECT_GE(fewest, 15);
}

TEST_F(RenderFixture, WorldParticlesStayWhereTheyWereBornAndLocalOnesFollowTheSystem) {
    struct Case {
        ParticleSimulationSpace space;
        float trailWidth;  // of the particles left along a path of 20 steps of 0.1
    };
    for (const Case& c : {Case{ParticleSimulationSpace::Local, 0.0f}, Case{ParticleSimulationSpace::World, 1.9f}}) {
        SCOPED_TRACE(static_cast<int>(c.space));
        auto* ps = Burst("Trail", 0, 10.0f);
        ps->main.loop = true;
        ps->main.simulationSpace = c.space;
        ps->main.startSpeed = 0.0f;
        ps->main.startSize = 0.0f;
        ps->shape.radius = 0.0f;
        ps->emission.rateOverTime = 60.0f;
        ps->emission.bursts.clear();
        ps->Play();
        for (int i = 1; i <= 20; ++i) {
            ps->transform().setLocalPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
            Runtime::Frame();
        }
        ASSERT_EQ(ps->particleCount(), 20);
        const Rect trail = ps->bounds();
        EXPECT_NEAR(trail.width, c.trailWidth, 1e-3f);
        EXPECT_NEAR(trail.x + trail.width, 2.0f, 1e-3f);  // the newest sits where the system is
        EXPECT_NEAR(trail.height, 0.0f, 1e-4f);
        Destroy(ps->gameObject());
        Runtime::Frame();
    }
}

TEST_F(RenderFixture, StopAndClearInTheMiddleLeavesNothingBehindForTheNextPlay) {
    auto* ps = Burst("Fountain", 4, 1.0f);
    ps->main.loop = true;
    ps->main.duration = 0.3f;
    ps->main.startLifetime = {0.5f, 1.5f};
    ps->emission.rateOverTime = 30.0f;
    ps->emission.bursts = {{0.0f, 4}, {0.1f, 3}};
    ps->Play();
    Runtime::RunFor(0.7f);
    ASSERT_GT(ps->particleCount(), 20);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->bounds(), Rect());
    Runtime::RunFor(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);

    // Played again, only the new cycle's particles count; none of the cleared ones comes back as they age.
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 4);
    Runtime::RunFor(0.2f);
    EXPECT_NEAR(ps->particleCount(), 4 + 3 + 6, 1);

    // A clear while emitting drops what is alive and the emission goes on.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting());
    Runtime::RunFor(0.1f);
    EXPECT_NEAR(ps->particleCount(), 3 + 4, 1);  // the rate's and the next cycle's first burst
}

TEST_F(RenderFixture, ALoopedSystemCountsTheSameOverManyCycles) {
    // Bursts of 3 and 2 every tenth of a second, each particle living a quarter: the count repeats each cycle.
    auto* ps = Burst("Pulse", 3, 0.25f);
    ps->main.loop = true;
    ps->main.duration = 0.1f;
    ps->emission.bursts = {{0.0f, 3}, {0.05f, 2}};
    ps->Play();
    Runtime::RunFor(1.0f);
    std::vector<int> early;
    for (int i = 0; i < 12; ++i) {
        Runtime::Frame();
        early.push_back(ps->particleCount());
    }
    Runtime::RunFor(120.0f - 0.2f);  // to the same phase about 1,200 cycles on
    for (int i = 0; i < 12; ++i) {
        Runtime::Frame();
        EXPECT_NEAR(ps->particleCount(), early[static_cast<size_t>(i)], 5) << "frame " << i;
        EXPECT_LE(ps->particleCount(), 15);
        EXPECT_GE(ps->particleCount(), 10);
    }
}

TEST_F(RenderFixture, AParticleFollowsTheCurveOfAFineStepIntegration) {
    // One particle leaving along the system's x axis at 3 units/s, 0.2 from the centre, falling with the world's
    // gravity. Local particles ride the system's placement, turned half way in some cases; the fall stays down.
    struct Case {
        const char* name;
        ParticleSimulationSpace space;
        float turnAfterHalf;  // degrees the system turns at 0.5 s
    };
    const Case cases[] = {{"world", ParticleSimulationSpace::World, 0.0f},
                          {"world, the system turning", ParticleSimulationSpace::World, 90.0f},
                          {"local", ParticleSimulationSpace::Local, 0.0f},
                          {"local, the system turning", ParticleSimulationSpace::Local, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::Create("Parent");
        parent->transform().setLocalPosition({1.0f, 2.0f, 0.0f});
        parent->transform().setLocalRotationZ(30.0f);
        parent->transform().setLocalScale({2.0f, 2.0f, 1.0f});
        auto* ps = Burst("Thrown", 1, 2.0f, &parent->transform());
        ps->main.simulationSpace = c.space;
        ps->main.startSpeed = 3.0f;
        ps->main.startSize = 0.0f;
        ps->main.gravityModifier = 1.0f;
        ps->shape.radius = 0.2f;
        ps->shape.arc = 0.0f;
        ps->Play();
        const Affine2D born = ps->transform().localToWorld();

        // Fine steps: the flight in the system's space, the fall in the world's.
        double flight = 0.2, fall = 0.0, fallSpeed = 0.0, stepped = 0.0, t = 0.0;
        const double h = 1e-5;
        bool turned = false;
        for (int frame = 0; frame < 90; ++frame) {
            Runtime::Frame();
            t += 1.0 / 60.0;
            while (stepped + h <= t + 1e-9) {
                fallSpeed -= 9.81 * h;
                fall += fallSpeed * h;
                flight += 3.0 * h;
                stepped += h;
            }
            // World particles keep the placement they were born with, local ones take the system's as it is now.
            const Affine2D placement = c.space == ParticleSimulationSpace::World ? born : ps->transform().localToWorld();
            const Vector2 expected = placement.Apply({static_cast<float>(flight), 0.0f}) + Vector2{0.0f, static_cast<float>(fall)};
            const Vector2 at = ps->bounds().center();
            EXPECT_NEAR(at.x, expected.x, 2e-3f) << "frame " << frame;
            EXPECT_NEAR(at.y, expected.y, 2e-3f) << "frame " << frame;
            if (!turned && t >= 0.5) {
                parent->transform().setLocalRotationZ(30.0f + c.turnAfterHalf);
                turned = true;
            }
        }
        Destroy(parent);
        Runtime::Frame();
    }
}

TEST_F(RenderFixture, EverySystemStepsEachFrameWhileOthersStopAroundIt) {
    // Short and long bursts side by side: as the short ones end in one frame, the long ones still move on by
    // every frame's time, and a system switched off stands still until it is switched on again.
    std::vector<ParticleSystem*> longOnes;
    for (int i = 0; i < 6; ++i) {
        auto* ps = Dot("Side" + std::to_string(i), i % 2 == 0 ? 0.1f : 1.0f);
        ps->Play();
        if (i % 2 == 1) longOnes.push_back(ps);
    }
    Runtime::RunFor(0.5f);
    for (ParticleSystem* ps : longOnes) {
        ASSERT_EQ(ps->particleCount(), 1);
        EXPECT_NEAR(ps->bounds().x, 0.5f, 1e-3f);
    }
    ParticleSystem* paused = longOnes.front();
    paused->gameObject()->SetActive(false);
    Runtime::RunFor(1.0f);
    EXPECT_FALSE(longOnes.back()->IsAlive());
    paused->gameObject()->SetActive(true);
    EXPECT_EQ(paused->particleCount(), 1);
    EXPECT_NEAR(paused->bounds().x, 0.5f, 1e-3f);
    Runtime::RunFor(0.25f);
    EXPECT_NEAR(paused->bounds().x, 0.75f, 1e-3f);
    Runtime::RunFor(0.3f);
    EXPECT_FALSE(paused->IsAlive());
}

TEST_F(RenderFixture, UnscaledSystemsMoveOnWhileGameTimeStands) {
    struct Case {
        bool unscaled;
        float x;  // where the particle is after half a second with game time stopped
    };
    for (const Case& c : {Case{false, 0.0f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(c.unscaled);
        auto* ps = Dot("Clock", 0.8f);
        ps->main.useUnscaledTime = c.unscaled;
        ps->Play();
        Time::setTimeScale(0.0f);
        Runtime::RunFor(0.5f);
        EXPECT_NEAR(ps->bounds().x, c.x, 1e-3f);
        Runtime::RunFor(0.5f);
        EXPECT_EQ(ps->IsAlive(), !c.unscaled);
        Time::setTimeScale(1.0f);
        Destroy(ps->gameObject());
        Runtime::Frame();
    }
}

TEST_F(RenderFixture, EveryBurstOfALongListGoesOffAtItsTimeAlsoInACopy) {
    // Five bursts, four set and one added: more than the list holds in place. A copy carries them all; a
    // shorter list set after a longer one leaves none of the longer one's behind.
    auto* ps = Burst("Salvo", 1, 10.0f);
    ps->main.duration = 1.0f;
    ps->main.maxParticles = 100;
    ps->emission.bursts = {{0.0f, 1}, {0.1f, 2}, {0.3f, 4}, {0.5f, 8}};
    ps->emission.bursts.push_back({0.7f, 16});
    ASSERT_EQ(ps->emission.bursts.size(), 5u);
    ps->gameObject()->SetActive(false);
    auto* copy = GameObject::Instantiate(*ps);
    ps->gameObject()->SetActive(true);
    copy->gameObject()->SetActive(true);
    ps->emission.bursts = {{0.0f, 3}};
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    ps->Play();
    copy->Play();
    const int expected[] = {1, 3, 7, 15, 31};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(copy->particleCount(), expected[step]);
        EXPECT_EQ(ps->particleCount(), 3);
        Runtime::RunFor(0.2f);
    }
}

TEST_F(RenderFixture, ASystemPassedOverWhileNothingIsDueEmitsLoopsAndDiesAsOneSteppedEveryFrame) {
    // The frame passes over an emitting system until its cycle reaches the next burst or its end, and looks
    // again at every system once a setting it reads changes. Each case runs twice from the same start: as the
    // frame steps it, and switched off (off the frame's list) and stepped by hand by every frame's time. Frame
    // by frame, both must show the same: particles, bounds, time into the cycle, emitting and alive.
    using Change = std::function<void(ParticleSystem&)>;
    struct Case {
        const char* name;
        Change setUp;
        int changeFrame;  // the frame before which `change` is made; -1: none
        Change change;
    };
    const Change none = [](ParticleSystem&) {};
    const Case cases[] = {
        {"one burst at the start", none, -1, none},
        {"bursts later in the cycle",
         [](ParticleSystem& ps) { ps.emission.bursts = {{0.0f, 2}, {0.1f, 3}, {0.25f, 1}}; }, -1, none},
        {"a burst at the cycle's end",
         [](ParticleSystem& ps) {
             ps.main.duration = 0.3f;
             ps.emission.bursts = {{0.0f, 1}, {0.3f, 4}};
         },
         -1, none},
        {"looping bursts",
         [](ParticleSystem& ps) {
             ps.main.loop = true;
             ps.main.duration = 0.2f;
             ps.emission.bursts = {{0.0f, 2}, {0.15f, 1}};
         },
         -1, none},
        {"looping, then the emission off",
         [](ParticleSystem& ps) {
             ps.main.loop = true;
             ps.main.duration = 0.15f;
         },
         30, [](ParticleSystem& ps) { ps.emission.enabled = false; }},
        {"a rate", [](ParticleSystem& ps) { ps.emission.rateOverTime = 30.0f; }, -1, none},
        {"a cycle of no length", [](ParticleSystem& ps) { ps.main.duration = 0.0f; }, -1, none},
        {"on real time", [](ParticleSystem& ps) { ps.main.useUnscaledTime = true; }, -1, none},
        {"a burst added while it plays", none, 4, [](ParticleSystem& ps) { ps.emission.bursts.push_back({0.2f, 4}); }},
        {"a burst moved while it plays", [](ParticleSystem& ps) { ps.emission.bursts = {{0.0f, 1}, {0.45f, 5}}; }, 3,
         [](ParticleSystem& ps) { ps.emission.bursts[1].time = 0.1f; }},
        {"a rate set while it plays", none, 5, [](ParticleSystem& ps) { ps.emission.rateOverTime = 20.0f; }},
        {"the cycle made longer while it plays", none, 20, [](ParticleSystem& ps) { ps.main.duration = 1.0f; }},
        {"the cycle made to loop while it plays", none, 10, [](ParticleSystem& ps) { ps.main.loop = true; }},
        {"the emission switched off while it plays", [](ParticleSystem& ps) { ps.emission.rateOverTime = 25.0f; }, 6,
         [](ParticleSystem& ps) { ps.emission.enabled = false; }},
    };
    struct Seen {
        int count;
        bool emitting, playing, alive;
        float time;
        Rect bounds;
    };
    const auto run = [](const Case& c, bool byHand) {
        RuntimeOptions options;
        options.width = 100;
        options.height = 100;
        options.manualDelta = 0.013f;  // not a fraction of the cycles' times
        Runtime::Init(options);
        auto* ps = Burst("Twin", 3, 0.4f);
        ps->main.maxParticles = 100;
        c.setUp(*ps);
        if (byHand) ps->gameObject()->SetActive(false);
        ps->Play();
        std::vector<Seen> seen;
        for (int frame = 0; frame < 120; ++frame) {
            if (frame == c.changeFrame) c.change(*ps);
            Runtime::Frame();
            if (byHand) ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
            seen.push_back({ps->particleCount(), ps->isEmitting(), ps->isPlaying(), ps->IsAlive(), ps->time(), ps->bounds()});
        }
        Runtime::Shutdown();
        return seen;
    };
    Runtime::Shutdown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Seen> passed = run(c, false), stepped = run(c, true);
        ASSERT_EQ(passed.size(), stepped.size());
        bool emitted = false;
        for (size_t frame = 0; frame < passed.size(); ++frame) {
            SCOPED_TRACE(frame);
            const Seen& p = passed[frame];
            const Seen& s = stepped[frame];
            EXPECT_EQ(p.count, s.count);
            EXPECT_EQ(p.emitting, s.emitting);
            EXPECT_EQ(p.playing, s.playing);
            EXPECT_EQ(p.alive, s.alive);
            EXPECT_EQ(p.time, s.time);
            EXPECT_EQ(p.bounds.x, s.bounds.x);
            EXPECT_EQ(p.bounds.y, s.bounds.y);
            EXPECT_EQ(p.bounds.width, s.bounds.width);
            EXPECT_EQ(p.bounds.height, s.bounds.height);
            emitted = emitted || s.count > 0;
        }
        EXPECT_TRUE(emitted);
    }
    RuntimeOptions options;
    options.width = 100;
    options.height = 100;
    Runtime::Init(options);
}

TEST_F(RenderFixture, ABurstMovedWhileGameTimeStandsStillGoesOffAtItsNewTime) {
    // A setting changed in a frame whose game time does not move (a pause) still counts once game time goes on:
    // the burst moved to an earlier time goes off there, and not never.
    auto* ps = Burst("Paused", 1, 2.0f);
    ps->main.maxParticles = 100;
    ps->emission.bursts = {{0.0f, 1}, {0.4f, 3}};
    ps->Play();
    Runtime::RunFor(0.05f);
    ASSERT_EQ(ps->particleCount(), 1);
    Time::setTimeScale(0.0f);
    ps->emission.bursts[1].time = 0.1f;
    Runtime::Frame();
    Runtime::Frame();
    Time::setTimeScale(1.0f);
    Runtime::RunFor(0.1f);  // past 0.1 s into the cycle, well before 0.4 s
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_GT(ps->time(), 0.1f);
    EXPECT_LT(ps->time(), 0.4f);
}
