// The effect manager's pools: each play's pool, space, scale and sound; one sound per pool and frame; the
// rising pops; recycling on odd frames with the idle cap; the reset that leaves three pools playing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "EffectFixture.h"
#include "board/BubbleView.h"
#include "engine/render/ParticleSystem.h"
#include "view/BubbleResource.h"
#include "view/BubbleScoreEffectManager.h"
#include "view/HintEffects.h"
#include "view/ModifiedBubbleEffectManager.h"
#include "view/NumberToastEffectManager.h"

namespace {

using namespace EffectTest;
using namespace Morvu::BubbleGameNS;
using Engine::Vector3;

// Off the origin and different in x and y, so a missing position or swapped axes would show.
constexpr Vector3 kAt{1.5f, 2.0f, 0.0f};
// Given to the template before each table play. A play that sets no scale of its own must leave
// its particle at this value.
constexpr float kTemplateScale = 0.8f;

// Takes the end of the running list, where the latest play is expected, and gives null when
// nothing runs.
RecycleParticle* Newest(const RecycleParticlePool& pool) {
    return pool.m_runningObjects.Last() != nullptr ? pool.m_runningObjects.Last()->Value() : nullptr;
}

// One row of the play table: the call to make and what it must leave behind.
struct PlayCase {
    const char* name;
    std::function<void(EffectManager&)> play;
    // A pointer to member, because the table is built before any fixture has a manager; the test
    // applies it to its own manager.
    RecycleParticlePool* EffectManager::*pool;
    // World means parented to the world and placed by world position. Board means parented to the
    // board's effects and placed by local position. BoardAtWorld has the board's parent, but the
    // position given is a world one.
    enum Space { World, Board, BoardAtWorld } space;
    /// The local scale the play leaves; kTemplateScale when it keeps the template's.
    float scale;
    bool sounds;
};

// The test framework finds this by argument type and prints the row's name in place of its raw
// bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class EffectPlayTest : public EffectFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(EffectPlayTest, PlaysFromItsPoolInItsSpaceWithItsScaleAndSound) {
    const PlayCase& c = GetParam();
    // The board has scrolled, so board-local and world positions differ.
    boardRoot->setPosition({0.0f, 3.0f, 0.0f});
    RecycleParticlePool* pool = manager->*c.pool;
    ASSERT_NE(pool, nullptr);
    // Particles are copied from the template, so its scale has to be set before the play makes the
    // first copy.
    pool->m_objectTemplate->transform().setLocalScale({kTemplateScale, kTemplateScale, kTemplateScale});
    // With nothing running beforehand, the counts after the play belong to that play alone.
    for (RecycleParticlePool* other : manager->Pools()) ASSERT_EQ(other->runningCount(), 0);

    c.play(*manager);

    // A play that used the wrong pool fails twice here: its own pool shows 0 and the other shows
    // 1.
    for (RecycleParticlePool* other : manager->Pools()) EXPECT_EQ(other->runningCount(), other == pool ? 1 : 0) << other->gameObject()->name();
    RecycleParticle* particle = Newest(*pool);
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(particle->gameObject()->activeInHierarchy());
    EXPECT_TRUE(particle->IsAlive());
    EXPECT_EQ(particle->transform().parent(), c.space == PlayCase::World ? world : boardEffects);
    // With the board 3 up, a Board play at y 2 has local y 2 and world y 5, while a BoardAtWorld
    // play has world y 2 and local y -1. Reading the wrong one of the two would fail.
    const Vector3 placed = c.space == PlayCase::Board ? particle->transform().localPosition() : particle->transform().position();
    EXPECT_NEAR(placed.x, kAt.x, 1e-5f);
    EXPECT_NEAR(placed.y, kAt.y, 1e-5f);
    EXPECT_FLOAT_EQ(particle->transform().localScale().x, c.scale);
    // Depth is checked too, since the template starts with the same scale on each axis and a play
    // has to change them together.
    EXPECT_FLOAT_EQ(particle->transform().localScale().z, c.scale);
    EXPECT_EQ(NewSounds(), c.sounds ? 1 : 0);
}

// Plays that set a size use the bubble scale as their unit. The two bombs share a pool at 2.0 and
// 2.5 times it, so a reused particle must be scaled again on each play.
const float k = BubbleView::kScale;
// Each row becomes a test of its own with a fresh fixture. The row's name ends the test name, so
// it must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, EffectPlayTest,
    ::testing::Values(
        PlayCase{"WoodBurst", [](EffectManager& m) { m.PlayWoodBurstWorld(kAt); }, &EffectManager::m_woodBreakPool, PlayCase::World, k, true},
        PlayCase{"InkSplash", [](EffectManager& m) { m.PlayInkSplashWorld(kAt); }, &EffectManager::m_inkPool, PlayCase::World, k, true},
        PlayCase{"BigBomb", [](EffectManager& m) { m.PlayBombBurstWorld(kAt, true); }, &EffectManager::m_bombPool, PlayCase::World, 2.5f * k, true},
        PlayCase{"Bomb", [](EffectManager& m) { m.PlayBombBurstWorld(kAt, false); }, &EffectManager::m_bombPool, PlayCase::World, 2.0f * k, true},
        PlayCase{"Timbo", [](EffectManager& m) { m.PlayTimboBurstWorld(kAt); }, &EffectManager::m_timboPool, PlayCase::World, k, true},
        PlayCase{"SoapWithSound", [](EffectManager& m) { m.PlaySoapBubbleBurstWorld(kAt, true); }, &EffectManager::m_soapBubblePool, PlayCase::World, k, true},
        PlayCase{"SoapSilent", [](EffectManager& m) { m.PlaySoapBubbleBurstWorld(kAt, false); }, &EffectManager::m_soapBubblePool, PlayCase::World, k, false},
        PlayCase{"DropSilent", [](EffectManager& m) { m.PlayBubbleDropBurstWorld(kAt, false); }, &EffectManager::m_bubbleDropBurstPool, PlayCase::World, k, false},
        PlayCase{"DropWithSound", [](EffectManager& m) { m.PlayBubbleDropBurstWorld(kAt, true); }, &EffectManager::m_bubbleDropBurstPool, PlayCase::World, k, true},
        PlayCase{"Ice", [](EffectManager& m) { m.PlayIceBurstWorld(kAt); }, &EffectManager::m_icePool, PlayCase::World, k, true},
        PlayCase{"SpiderWeb", [](EffectManager& m) { m.PlaySpiderWebBurstWorld(kAt); }, &EffectManager::m_spiderWebPool, PlayCase::World, k, true},
        PlayCase{"Cloud", [](EffectManager& m) { m.PlayCloudBurstWorld(kAt); }, &EffectManager::m_cloudBreakPool, PlayCase::World, k, true},
        PlayCase{"Clone", [](EffectManager& m) { m.PlayClone(kAt); }, &EffectManager::m_clonePool, PlayCase::Board, kTemplateScale, true},
        PlayCase{"CloneWorld", [](EffectManager& m) { m.PlayCloneWorld(kAt); }, &EffectManager::m_clonePool, PlayCase::BoardAtWorld, kTemplateScale, true},
        PlayCase{"Laser", [](EffectManager& m) { m.PlayDirectionalLaser(kAt, 30.0f); }, &EffectManager::m_directionalLaserPool, PlayCase::Board, kTemplateScale, true},
        PlayCase{"Lightning", [](EffectManager& m) { m.PlayLightning(kAt); }, &EffectManager::m_lightningPool, PlayCase::Board, kTemplateScale, true},
        PlayCase{"ColorMatch", [](EffectManager& m) { m.PlayColorMatch(kAt, 3); }, &EffectManager::m_colorMatchPool, PlayCase::Board, kTemplateScale, true},
        PlayCase{"ColorMatchWorld", [](EffectManager& m) { m.PlayColorMatchWorld(kAt, 3); }, &EffectManager::m_colorMatchPool, PlayCase::World, kTemplateScale, true},
        PlayCase{"Chameleon", [](EffectManager& m) { m.PlayChameleon(kAt, 5); }, &EffectManager::m_chameleonPool, PlayCase::Board, k, true}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

using EffectManagerTest = EffectFixture;

TEST_F(EffectManagerTest, TheLaserTakesItsRotation) {
    // The angle is checked on the local rotation, so the laser is turned relative to the board's
    // effect container.
    manager->PlayDirectionalLaser(kAt, 30.0f);
    EXPECT_FLOAT_EQ(Newest(*manager->m_directionalLaserPool)->transform().localRotationZ(), 30.0f);
}

TEST_F(EffectManagerTest, APoolSoundsOncePerFrameAndASilentPlayLeavesTheFrameItsSound) {
    manager->PlayBombBurstWorld(kAt, false);
    // Same pool and same frame: this bomb gets its own particle but adds no second sound, so there
    // are two running and one voice.
    manager->PlayBombBurstWorld(kAt, true);
    EXPECT_EQ(NewSounds(), 1);
    EXPECT_EQ(manager->m_bombPool->runningCount(), 2);
    // A new frame number lets the pool sound again.
    Frames(1);
    manager->PlayBombBurstWorld(kAt, false);
    EXPECT_EQ(NewSounds(), 1);
    // Another pool has its own sound in the same frame.
    manager->PlayWoodBurstWorld(kAt);
    EXPECT_EQ(NewSounds(), 1);

    Frames(1);
    manager->PlaySoapBubbleBurstWorld(kAt, false);
    EXPECT_EQ(NewSounds(), 0);
    // Still the frame of the silent play. Had that play used up the frame, this one would stay
    // quiet and count 0.
    manager->PlaySoapBubbleBurstWorld(kAt, true);
    EXPECT_EQ(NewSounds(), 1);
}

TEST_F(EffectManagerTest, APoolWithoutASoundNameStillTakesTheFrame) {
    RecycleParticlePool* pool = manager->m_woodBreakPool;
    pool->m_soundGroupName.clear();
    Engine::LogCapture log;
    manager->PlayWoodBurstWorld(kAt);
    EXPECT_EQ(NewSounds(), 0);
    // The frame is marked as used although nothing was heard, and the empty log shows that a
    // missing name is passed over without a message.
    EXPECT_EQ(pool->m_lastPlayFrameCount, Engine::Time::frameCount());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(EffectManagerTest, PopsRiseAlongAChainAndStartAgainAfterAPause) {
    std::vector<std::string> heard;
    // Plays one match, notes which pop steps are sounding, then stops them. The order matters:
    // voices left playing would be heard again on the next call, and stopping them earlier would
    // leave nothing to note.
    auto pop = [&] {
        manager->PlayColorMatch(kAt, 2);
        for (int i = 1; i <= 8; ++i)
            if (IsPlaying("pop_" + std::to_string(i))) heard.push_back("pop_" + std::to_string(i));
        NewSounds();
    };
    // Ten pops a few frames apart: each sounding frame one step higher, the top step held.
    for (int i = 0; i < 10; ++i) {
        // Three frames, 0.05 seconds, lie between pops: a new frame, so the pool may sound again,
        // and too short a pause to break the chain. Pops 1 to 8 climb one step each, and pops 9
        // and 10 stay on pop_8.
        pop();
        Frames(3);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"pop_1", "pop_2", "pop_3", "pop_4", "pop_5", "pop_6", "pop_7", "pop_8",
                                               "pop_8", "pop_8"}));
    // Pops of one frame, from two pools, sound the same step.
    heard.clear();
    Frames(3);
    manager->PlayColorMatch(kAt, 2);
    manager->PlayIceBurstWorld(kAt);
    // Each pool gives its own voice, hence two, but the step belongs to the chain they share. Six
    // frames, 0.1 seconds, have passed since the last pop, so the chain is still at the top.
    EXPECT_EQ(Engine::Audio::playingCount(), 2);
    EXPECT_TRUE(IsPlaying("pop_8"));
    NewSounds();
    // A pause longer than the chain gap starts again at the bottom.
    Frames(static_cast<int>(PopSoundChain::kChainGap / kFrame) + 2);
    // The wait above cuts the gap down to whole frames, so its two extra frames are what carry it
    // past the gap.
    pop();
    EXPECT_EQ(heard, (std::vector<std::string>{"pop_1"}));
}

TEST_F(EffectManagerTest, FinishedParticlesAreRecycledOnTheNextOddFrame) {
    RecycleParticlePool* pool = manager->m_bombPool;
    manager->PlayBombBurstWorld(kAt, false);
    RecycleParticle* particle = Newest(*pool);
    const int deadAfter = FramesUntil([&] { return !particle->IsAlive(); });
    ASSERT_GT(deadAfter, 0);
    // The pools look for finished particles in the update phase of odd frames, before the
    // particles advance. One that dies in frame 40 is taken in frame 41; one that dies in frame 41
    // was still alive at that frame's look and waits until frame 43.
    const int deadFrame = Engine::Time::frameCount();
    if (deadFrame % 2 == 0) {
        // Not looked at on an even frame.
        EXPECT_EQ(pool->runningCount(), 1);
        Frames(1);
    } else {
        // This frame's look came before the particles' step; the next odd frame takes it.
        Frames(2);
    }
    EXPECT_EQ(Engine::Time::frameCount() % 2, 1);
    EXPECT_EQ(pool->runningCount(), 0);
    EXPECT_EQ(pool->idleCount(), 1);
    EXPECT_FALSE(particle->gameObject()->activeSelf());
    // An idle particle leaves the world for the pool's own container and stays inactive there
    // until the next play.
    EXPECT_EQ(particle->transform().parent(), pool->m_containerTransform);
    // The next play reuses it.
    manager->PlayBombBurstWorld(kAt, false);
    EXPECT_EQ(Newest(*pool), particle);
    EXPECT_EQ(pool->idleCount(), 0);
}

TEST_F(EffectManagerTest, FifteenFinishingTogetherLeaveTenIdleAndDestroyFive) {
    RecycleParticlePool* pool = manager->m_icePool;
    std::vector<Engine::ParticleSystem*> systems;
    // The lifetimes are shortened on the template, inactive children included, so that the fifteen
    // copies made below inherit them and end together.
    pool->m_objectTemplate->gameObject()->GetComponentsInChildren(systems, true);
    for (Engine::ParticleSystem* ps : systems) ps->main.startLifetime = 0.3f;
    for (int i = 0; i < 15; ++i) manager->PlayIceBurstWorld(kAt);
    EXPECT_EQ(pool->runningCount(), 15);
    EXPECT_EQ(world->childCount(), 15);
    ASSERT_GT(FramesUntil([&] { return pool->runningCount() == 0; }), 0);
    // Of the fifteen, ten fill the idle list up to its cap and the other five are destroyed, so
    // neither the world nor the container keeps those five.
    EXPECT_EQ(pool->idleCount(), 10);
    EXPECT_EQ(world->childCount(), 0);
    // The template and the ten idle ones.
    EXPECT_EQ(pool->m_containerTransform->childCount(), 11);
}

// A board of 40 bubbles: the pop and landing pools make 40 idle particles each ahead, a few a frame, a chain
// of 40 pops takes them all without a copy, and all 40 come back; other pools keep their cap of ten.
TEST_F(EffectManagerTest, PopAndLandingPoolsKeepABoardsWorthMadeAheadAFewAFrame) {
    constexpr int kBoard = 40;
    RecycleParticlePool* pops = manager->m_colorMatchPool;
    RecycleParticlePool* drops = manager->m_bubbleDropBurstPool;
    manager->ReserveForBoard(kBoard);
    // The share for one call is counted over both pools together, not for each of them.
    EXPECT_EQ(pops->idleCount() + drops->idleCount(), EffectManager::kReservePerFrame);
    // Each call adds its share without a frame in between. The limit of 80 calls would suffice
    // even at one particle a call for two pools of 40, so it just stops a reserve that never
    // fills.
    for (int i = 0; i < 2 * kBoard && (pops->idleCount() < kBoard || drops->idleCount() < kBoard); ++i)
        manager->ReserveForBoard(kBoard);
    EXPECT_EQ(pops->idleCount(), kBoard);
    EXPECT_EQ(drops->idleCount(), kBoard);
    EXPECT_EQ(manager->m_icePool->idleCount(), 0);
    // A smaller board later keeps what is there.
    manager->ReserveForBoard(5);
    // The reserve only grows: asking for 5 after 40 leaves it at 40.
    EXPECT_EQ(pops->reserveCount(), kBoard);

    // Counts the template along with the idle particles, so it serves as a total to compare with
    // rather than as a number of particles.
    const int made = pops->m_containerTransform->childCount();
    for (int i = 0; i < kBoard; ++i) manager->PlayColorMatch(kAt, 1);
    EXPECT_EQ(pops->runningCount(), kBoard);
    EXPECT_EQ(pops->idleCount(), 0);
    // A play moves a particle from the container to the board's effects. The sum over both stays
    // the same only if no new copy was made.
    EXPECT_EQ(pops->m_containerTransform->childCount() + boardEffects->childCount(), made);
    ASSERT_GT(FramesUntil([&] { return pops->runningCount() == 0; }), 0);
    // A pool with a reserve keeps that many idle, so forty come back here where an ordinary pool
    // would keep ten.
    EXPECT_EQ(pops->idleCount(), kBoard);
    EXPECT_EQ(pops->m_containerTransform->childCount(), made);
}

TEST_F(EffectManagerTest, AResetStopsTheLevelsEffectsAndLetsInkChameleonAndDropsPlayOn) {
    manager->PlayColorMatch(kAt, 1);
    manager->PlayBombBurstWorld(kAt, true);
    manager->PlayCloudBurstWorld(kAt);
    manager->PlayInkSplashWorld(kAt);
    manager->PlayChameleon(kAt, 2);
    manager->PlayBubbleDropBurstWorld(kAt, false);
    // Held so that the check after the reset looks at this very particle and not at a new one.
    RecycleParticle* ink = Newest(*manager->m_inkPool);
    // The combo hint and the number toast are not pools, so the reset has to hide the one and
    // empty the other separately.
    manager->m_comboHintFullEffect->Show();
    manager->m_numberToastEffectManager->ToastNumber(kAt, 2);

    manager->ResetState();

    for (RecycleParticlePool* pool : {manager->m_colorMatchPool, manager->m_bombPool, manager->m_cloudBreakPool}) {
        EXPECT_EQ(pool->runningCount(), 0);
        // No frame has run since the reset, so it hands the stopped particles back itself, ready
        // for reuse, without waiting for the next odd frame.
        EXPECT_EQ(pool->idleCount(), 1);
    }
    for (RecycleParticlePool* pool : {manager->m_inkPool, manager->m_chameleonPool, manager->m_bubbleDropBurstPool})
        EXPECT_EQ(pool->runningCount(), 1);
    EXPECT_TRUE(ink->IsAlive());
    EXPECT_FALSE(manager->m_comboHintFullEffect->gameObject()->activeSelf());
    EXPECT_TRUE(manager->m_numberToastEffectManager->m_effects.empty());
    // The three play to their end and go back by themselves.
    EXPECT_GT(FramesUntil([&] { return manager->m_inkPool->runningCount() == 0 && manager->m_chameleonPool->runningCount() == 0 &&
                                       manager->m_bubbleDropBurstPool->runningCount() == 0; }),
              1);
    // The wait above must take more than one frame, which shows that the three were really playing
    // on after the reset; a timeout, -1, fails there as well.
    EXPECT_EQ(manager->m_inkPool->idleCount(), 1);
}

TEST_F(EffectManagerTest, AColourMatchTakesTheSkinOfItsColourAndColourZeroTheRandomSkin) {
    const BubbleResource& resource = *BubbleResource::Instance();
    // Colour 4 uses its own skin description, while colour 0 is looked up at index 9, the random
    // skin.
    for (uint8_t color : {uint8_t{4}, uint8_t{0}}) {
        manager->PlayColorMatch(kAt, color);
        auto* particle = dynamic_cast<ColorMatchParticle*>(Newest(*manager->m_colorMatchPool));
        ASSERT_NE(particle, nullptr);
        const BubbleColorSkinDesc& skin = resource.GetColorDesc(color == 0 ? 9 : color);
        EXPECT_EQ(particle->m_spriteShapeParticleSystem->sprite(), skin.baseSprite);
        EXPECT_EQ(particle->m_particleSystem2->main.startColor, skin.color);
        // The colour over the lifetime is sampled at its start, where the skin's colour has to
        // appear.
        const Engine::Color early = particle->m_particleSystem1->colorOverLifetime.color(0.0f);
        EXPECT_FLOAT_EQ(early.r, skin.color.r);
        EXPECT_FLOAT_EQ(early.b, skin.color.b);
    }
    // Guards the loop above: if the two skins shared a sprite, its sprite checks could not tell
    // them apart.
    EXPECT_NE(resource.GetColorDesc(4).baseSprite, resource.GetColorDesc(9).baseSprite);
    manager->PlayChameleon(kAt, 6);
    // The chameleon shows the fragile sprite of its colour, not the base sprite that a colour
    // match uses.
    EXPECT_EQ(Newest(*manager->m_chameleonPool)->m_particleSystem->sprite(), resource.GetColorDesc(6).fragileColorSprite);
}

TEST_F(EffectManagerTest, AColourMatchBackFromItsPoolShowsTheColourOfEachPlay) {
    const BubbleResource& resource = *BubbleResource::Instance();
    // Remembers the particle of the first turn, so that later turns prove reuse. The order of
    // colours covers a repeat, a change, and returns to earlier colours, where a look left over
    // from the last play would show.
    ColorMatchParticle* first = nullptr;
    // The same particle each time: the same colour twice, another, the random skin, and back.
    for (uint8_t color : {uint8_t{4}, uint8_t{4}, uint8_t{2}, uint8_t{0}, uint8_t{2}, uint8_t{4}}) {
        // Names the colour in a failure; without the cast it would print as a character.
        SCOPED_TRACE(static_cast<int>(color));
        manager->PlayColorMatch(kAt, color);
        auto* particle = Newest(*manager->m_colorMatchPool)->AsColorMatch();
        ASSERT_NE(particle, nullptr);
        if (first == nullptr) first = particle;
        EXPECT_EQ(particle, first);
        const BubbleColorSkinDesc& skin = resource.GetColorDesc(color == 0 ? 9 : color);
        EXPECT_EQ(particle->m_spriteShapeParticleSystem->sprite(), skin.baseSprite);
        EXPECT_EQ(particle->m_particleSystem2->main.startColor, skin.color);
        const Engine::Color early = particle->m_particleSystem1->colorOverLifetime.color(0.0f);
        EXPECT_EQ(early, (Engine::Color{skin.color.r, skin.color.g, skin.color.b, 1.0f}));
        // Puts the particle back in its pool for the next turn. Without it the particle would
        // still be running, the next play would need another one, and the comparison with first
        // would fail.
        manager->ResetState();
    }
    // No bomb has been played yet, so the pool has no newest particle. The bomb played next shows
    // that AsColorMatch() gives null for another kind of particle.
    EXPECT_EQ(Newest(*manager->m_bombPool), nullptr);
    manager->PlayBombBurstWorld(kAt, false);
    EXPECT_EQ(Newest(*manager->m_bombPool)->AsColorMatch(), nullptr);
}

TEST_F(EffectManagerTest, ACloneStartedAtAWorldPositionMovesWithTheBoard) {
    manager->PlayCloneWorld(kAt);
    RecycleParticle* particle = Newest(*manager->m_clonePool);
    // The clone started at world y 2.0 with the board at 0. As a child of the board's effects it
    // is carried down by 1, to 1.0.
    boardRoot->setPosition({0.0f, -1.0f, 0.0f});
    EXPECT_NEAR(particle->transform().position().y, kAt.y - 1.0f, 1e-5f);
    manager->PlayBombBurstWorld(kAt, false);
    // The bomb hangs under the world, so the lowered board does not shift it and it stays at y
    // 2.0.
    EXPECT_NEAR(Newest(*manager->m_bombPool)->transform().position().y, kAt.y, 1e-5f);
}

TEST_F(EffectManagerTest, EffectsEndOnGameTimeFrameByFrame) {
    // Headless frames step the same clock as the window: a bomb blast lasts its particles' longest life.
    manager->PlayBombBurstWorld(kAt, true);
    RecycleParticle* particle = Newest(*manager->m_bombPool);
    float longest = 0.0f;
    std::vector<Engine::ParticleSystem*> systems;
    particle->gameObject()->GetComponentsInChildren(systems);
    // The blast is made of several systems, and it is alive as long as one of them is, so the
    // upper end of the longest start lifetime sets the limit.
    for (Engine::ParticleSystem* ps : systems) longest = std::max(longest, ps->main.startLifetime.max);
    const int frames = FramesUntil([&] { return !particle->IsAlive(); });
    EXPECT_LE(frames, static_cast<int>(std::ceil(longest / kFrame)) + 1);
    // At least 0.3 seconds, about 18 frames. This catches a blast that ends at once, and also the
    // -1 of a timeout, which the upper limit alone would let through.
    EXPECT_GE(frames, static_cast<int>(std::ceil(0.3f / kFrame)));
    // Paused, nothing ages.
    manager->PlayBombBurstWorld(kAt, true);
    particle = Newest(*manager->m_bombPool);
    Engine::Time::setTimeScale(0.0f);
    // At normal speed these frames would be over 3 seconds. With the time scale at zero the frames
    // still run, but the particles gain no age.
    Frames(200);
    EXPECT_TRUE(particle->IsAlive());
    // The time scale is shared by the whole engine, so it is put back before the test ends.
    Engine::Time::setTimeScale(1.0f);
}

}  // namespace
