// Cuttlefish on a small board, with a frame time of 1/60 s and a fixed seed: a touched cuttlefish leaves its
// bubble and squirts ink onto a random visible colour bubble above it, which is colour-blocked from then on.
#include <gtest/gtest.h>

#include <string>

#include "board/BoardManager.h"
#include "board/BubbleView.h"
#include "board/BubbleCuttleFishController.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"
#include "support/ShotFixture.h"
#include "board/CuttleFishEffect.h"
#include "board/CuttleFishViewState.h"
#include "view/EffectManager.h"
#include "view/RecycleParticlePool.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Type = BubbleKind::Type;

constexpr uint32_t kCuttlefish = 1u << 30;

/// A level JSON: `bubbles` holds the entries, without the brackets.
std::string Level(const std::string& bubbles) { return R"({"bubbles":[)" + bubbles + "]}"; }

std::string Bubble(int x, int y, int kind, int color = 0, uint32_t tags = 0) {
    return R"({"pos":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(},"kindType":)" +
           std::to_string(kind) + R"(,"color":)" + std::to_string(color) + R"(,"tags":)" + std::to_string(tags) + "}";
}

/// Wood from column -2 to 2 in rows 1 and 2, which holds everything up and takes no ink.
std::string WoodRows() {
    std::string rows;
    for (int y = 1; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x) rows += "," + Bubble(x, y, 7);
    return rows;
}

class BubbleCuttleFishTest : public TestSupport::ShotFixture {
protected:
    BubbleSystem::BubbleCuttleFishController& cuttleFish() const { return *bubbleSystem->m_cuttleFishController; }
    static bool HasCuttleFish(const OnBoardBubble* bubble) {
        return bubble->cuttleFishState != nullptr && bubble->cuttleFishState->cuttleFishView != nullptr;
    }
    /// Ink splashes playing.
    int Splashes() const { return presentation->m_effectManager->m_inkPool->runningCount(); }
    /// Frames until every ink effect has reported, or -1.
    int FramesUntilInkDone(int maxFrames = 120) {
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (cuttleFish().m_effects.empty()) return i;
        }
        return -1;
    }
    /// Takes the bubble's view away while the bubble stays on the board.
    void LoseView(OnBoardBubble& bubble) {
        factory->RecycleBubble(bubble.bubbleView);
        bubble.bubbleView = nullptr;
    }
    static bool HasInk(const OnBoardBubble* bubble) {
        return bubble->cuttleFishState != nullptr && bubble->cuttleFishState->inkViewHolder != nullptr &&
               !bubble->cuttleFishState->isInController;
    }
};

TEST_F(BubbleCuttleFishTest, ATouchedCuttlefishInksTheColourBubbleAboveIt) {
    // The cuttlefish sits on (0, 0); the one colour bubble above it is (3, 2).
    LoadRound(Level(Bubble(0, 0, 1, 1, kCuttlefish) + WoodRows() + "," + Bubble(3, 2, 1, 2)));
    ASSERT_TRUE(HasCuttleFish(At(0, 0)));
    EXPECT_TRUE(At(0, 0)->IsColorBlocked());

    Shoot(Def(Type::Color, 4), {1, 0});
    // The shot attaches in frame 1 and its touch queues the hit.
    Step();
    EXPECT_TRUE(At(0, 0)->cuttleFishState->isInController);
    EXPECT_TRUE(cuttleFish().IsRunning());
    // A frame on the target is found and reserved; a frame later the ink leaves and the cuttlefish is gone.
    Step();
    ASSERT_NE(At(3, 2)->cuttleFishState, nullptr);
    EXPECT_TRUE(At(3, 2)->cuttleFishState->isInController);
    Step();
    EXPECT_EQ(At(0, 0)->cuttleFishState, nullptr);
    EXPECT_FALSE(At(0, 0)->IsColorBlocked());
    EXPECT_EQ(cuttleFish().m_effects.size(), 1u);
    EXPECT_FALSE(HasInk(At(3, 2)));
    // A frame, 0.1 s of real time, then the ink speeds up from 12 units per second; the round waits for it.
    const int inkLeft = Engine::Time::frameCount();
    const int splashes = Splashes();
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(HasInk(At(3, 2)));
    EXPECT_TRUE(At(3, 2)->IsColorBlocked());
    EXPECT_TRUE(cuttleFish().m_effects.empty());
    EXPECT_GE(testGame->m_roundCompletedFrame - inkLeft, 8);
    EXPECT_EQ(Splashes(), splashes + 1);
}

TEST_F(BubbleCuttleFishTest, TwoHitsInOnePassInkTwoDifferentBubbles) {
    LoadRound(Level(Bubble(-1, 0, 1, 1, kCuttlefish) + "," + Bubble(1, 0, 1, 1, kCuttlefish) + WoodRows() + "," +
                    Bubble(3, 2, 1, 2) + "," + Bubble(-3, 2, 1, 3)));
    Shoot(Def(Type::Color, 4), {0, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_FALSE(HasCuttleFish(At(-1, 0)));
    EXPECT_FALSE(HasCuttleFish(At(1, 0)));
    EXPECT_TRUE(HasInk(At(3, 2)));
    EXPECT_TRUE(HasInk(At(-3, 2)));
}

TEST_F(BubbleCuttleFishTest, WithNoColourBubbleAboveTheCuttlefishLeavesWithoutInk) {
    // The colour bubble beside the source is on its own row, not above it.
    LoadRound(Level(Bubble(0, 0, 1, 1, kCuttlefish) + "," + Bubble(-1, 0, 1, 2) + WoodRows()));
    Shoot(Def(Type::Color, 4), {1, 0});
    Steps(3);
    EXPECT_EQ(At(0, 0)->cuttleFishState, nullptr);
    EXPECT_EQ(cuttleFish().m_effects.size(), 1u);
    // The effect without a target lasts 0.2 s, then the round can end.
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(cuttleFish().m_effects.empty());
    for (OnBoardBubble* bubble : board->m_bubbles) EXPECT_EQ(bubble->cuttleFishState, nullptr) << bubble->pos().x;
}

TEST_F(BubbleCuttleFishTest, ASourceRemovedBeforeItsInkLeavesReleasesTheTarget) {
    LoadRound(Level(Bubble(0, 0, 1, 1, kCuttlefish) + WoodRows() + "," + Bubble(3, 2, 1, 2)));
    OnBoardBubble* source = At(0, 0);
    cuttleFish().InjectInkToRandomTarget(*source);
    // A second hit on the same cuttlefish is not queued again.
    cuttleFish().InjectInkToRandomTarget(*source);
    EXPECT_EQ(cuttleFish().m_findTargetContext.size(), 1u);
    Step();
    ASSERT_NE(At(3, 2)->cuttleFishState, nullptr);
    manager->RemoveBubbleFromBoard(*source, false);
    manager->DestroyBubbleView(*source);
    Step();
    EXPECT_EQ(At(3, 2)->cuttleFishState, nullptr);
    EXPECT_TRUE(cuttleFish().m_effects.empty());
    EXPECT_FALSE(cuttleFish().IsRunning());
}

TEST_F(BubbleCuttleFishTest, TouchingAnInkedBubbleWashesTheInkOff) {
    LoadRound(Level(Bubble(0, 0, 1, 1, kCuttlefish) + WoodRows() + "," + Bubble(3, 2, 1, 2)));
    Shoot(Def(Type::Color, 4), {1, 0});
    ASSERT_TRUE(RunRound());
    ASSERT_TRUE(HasInk(At(3, 2)));
    Shoot(Def(Type::Color, 4), {3, 1});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(At(3, 2)->cuttleFishState, nullptr);
    EXPECT_FALSE(At(3, 2)->IsColorBlocked());
}

TEST_F(BubbleCuttleFishTest, WithoutATargetTheInkStaysHiddenAndReportsAFrameAndAFifthOfASecondLater) {
    LoadRound(Level(Bubble(0, 0, 1, 1, kCuttlefish) + WoodRows()));
    const int splashes = Splashes();
    cuttleFish().InjectInkTo(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 0)->cuttleFishState, nullptr);
    ASSERT_EQ(cuttleFish().m_effects.size(), 1u);
    CuttleFishEffect* effect = cuttleFish().m_effects[0];
    Step();
    EXPECT_FALSE(effect->m_inkTransform->gameObject()->activeSelf());
    // One frame, then 0.1 s and 0.1 s of real time at 60 frames a second.
    EXPECT_EQ(FramesUntilInkDone(), 12);
    EXPECT_EQ(Splashes(), splashes);
}

TEST_F(BubbleCuttleFishTest, ATargetPoppedWhileTheInkFliesGetsNoInkAndTheSplashPlaysWhereTheInkStopped) {
    LoadRound(Level(Bubble(0, 0, 1, 1, kCuttlefish) + WoodRows() + "," + Bubble(3, 2, 1, 2)));
    OnBoardBubble* target = At(3, 2);
    cuttleFish().InjectInkTo(At(0, 0), target);
    CuttleFishEffect* effect = cuttleFish().m_effects[0];
    const Engine::Vector3 start = effect->m_inkTransform->position();
    Steps(9);
    ASSERT_FALSE(cuttleFish().m_effects.empty());
    const Engine::Vector3 flying = effect->m_inkTransform->position();
    EXPECT_GT((flying - start).Magnitude(), 0.0f);
    const Engine::Vector3 targetAt = target->bubbleView->transform().position();
    EXPECT_GT((targetAt - flying).Magnitude(), 0.1f);
    const int splashes = Splashes();
    manager->RemoveBubbleFromBoard(*target, false);
    manager->DestroyBubbleView(*target);
    EXPECT_EQ(FramesUntilInkDone(), 1);
    EXPECT_EQ(target->cuttleFishState, nullptr);
    EXPECT_EQ(Splashes(), splashes + 1);
}

// A target that lost its view while staying on the board gets no overlay (there is nothing to put it on) and
// keeps no reservation, so it is not left colour-blocked under ink nobody sees.
TEST_F(BubbleCuttleFishTest, ATargetWithoutAViewGetsNoOverlayAndLosesItsReservation) {
    for (const int loseAfter : {0, 9}) {
        SCOPED_TRACE(loseAfter);
        LoadRound(Level(Bubble(0, 0, 1, 1, kCuttlefish) + WoodRows() + "," + Bubble(3, 2, 1, 2)));
        OnBoardBubble* target = At(3, 2);
        cuttleFish().InjectInkTo(At(0, 0), target);
        ASSERT_NE(target->cuttleFishState, nullptr);
        Steps(loseAfter);
        LoseView(*target);
        ASSERT_GT(FramesUntilInkDone(), 0);
        EXPECT_EQ(target->cuttleFishState, nullptr);
        EXPECT_FALSE(target->IsColorBlocked());
        EXPECT_TRUE(target->isOnBoard());
    }
}

}  // namespace
