#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/ParticleSystem.h"
#include "support/CountAllocations.h"

using namespace Engine;
using namespace RenderTest;

TEST_F(RenderFixture, ReservedSystemsPlayAndLoopForAnyTimeWithoutAllocating) {
    // A pooled burst, and a looping fountain with bursts and a rate whose particles outlive several cycles: what
    // was reserved holds everything either has alive at once, however long it runs.
    auto* object = GameObject::Create("Effect");
    object->SetActive(false);
    auto* burst = object->AddComponent<ParticleSystem>();
    burst->main.playOnAwake = false;
    burst->main.loop = false;
    burst->main.duration = 0.05f;
    burst->main.startLifetime = {0.2f, 0.6f};
    burst->emission.rateOverTime = 0.0f;
    burst->emission.bursts = {{0.0f, 25}};
    auto* fountain = GameObject::Create("Fountain", &object->transform())->AddComponent<ParticleSystem>();
    fountain->main.playOnAwake = false;
    fountain->main.duration = 0.1f;
    fountain->main.startLifetime = {0.1f, 0.45f};
    fountain->main.gravityModifier = 1.0f;
    fountain->emission.rateOverTime = 50.0f;
    fountain->emission.bursts = {{0.0f, 3}, {0.05f, 2}};
    burst->Reserve();
    object->SetActive(true);
    Runtime::Frame();

    g_counting = true;
    g_allocations = 0;
    burst->Play();
    Runtime::RunFor(60.0f);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_FALSE(burst->IsAlive(false));
    EXPECT_GT(fountain->particleCount(), 10);
}
