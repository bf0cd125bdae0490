// Spirits over a small board, with a frame time of 1/60 s and a fixed seed: a spirit grows in for 0.5 s,
// wanders, is handed a target at most every 0.5 s, waits 0.3 to 0.5 s, flies at 15 units a second and
// strikes; one that wanders more than a second is dismissed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/BubbleSpirit.h"
#include "board/BubbleSpiritController.h"
#include "board/BubbleSpirit_Rocket.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "support/ShotFixture.h"
#include "board/BubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;
using Engine::Vector3;
using SpiritType = BubbleSpirit::SpiritType;
using Type = BubbleKind::Type;

// A bit in a bubble's "tags". A bubble that carries it sets a fire elf free when it pops.
constexpr uint32_t kAttachedFireElf = 1u << 10;

// Builds one entry for a level's "bubbles" array. Colour and tags are written even when 0.
std::string Bubble(int x, int y, int kind, int color = 0, uint32_t tags = 0) {
    return R"({"pos":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(},"kindType":)" +
           std::to_string(kind) + R"(,"color":)" + std::to_string(color) + R"(,"tags":)" + std::to_string(tags) + "}";
}

// Puts a comma before each entry but the first, so an empty list still gives valid JSON.
std::string Level(const std::vector<std::string>& bubbles) {
    std::string json = R"({"bubbles":[)";
    for (size_t i = 0; i < bubbles.size(); ++i) json += (i == 0 ? "" : ",") + bubbles[i];
    return json + "]}";
}

// Works on the spirit controller directly. Most tests step frames without finishing a round, so
// they can look at a spirit between two steps and find its strike still waiting in the solve
// queue.
class BubbleSpiritTest : public TestSupport::ShotFixture {
protected:
    BubbleSystem::BubbleSpiritController& spirits() const { return *bubbleSystem->m_spiritController; }
    // A copy of the list, so it stays as it was when the controller drops spirits. The pointers do
    // not own them and must not be used once a spirit is gone.
    std::vector<BubbleSpirit*> Live() const { return {spirits().m_spirits.begin(), spirits().m_spirits.end()}; }
    Vector3 WorldOf(int x, int y) const { return board->OffsetPointToWorldPosition({x, y}); }
    /// Lets the next hand-out happen at once.
    void AllowRelease() { spirits().m_lastReleaseTime = Engine::Time::time() - 1.0f; }
    /// A fire elf made at `from`, grown in and handed its target.
    BubbleSpirit* TargetedElf(Vector3 from) {
        spirits().CreateSpirit(from, SpiritType::FireElf);
        BubbleSpirit* elf = Live().back();
        // Growing in takes 0.5 s, or 30 frames; one more makes sure it is over despite rounding.
        Steps(31);
        AllowRelease();
        spirits().ReleaseWanderSpirit();
        // A failed expectation does not stop the helper, so callers that read the target assert it
        // again.
        EXPECT_NE(elf->m_targetBubble, nullptr);
        return elf;
    }
    // A strike does not pop its target itself. It adds an entry with the reason Spirit to the
    // solve queue, and that entry is what these tests count.
    int QueuedSpiritEntries() const {
        const auto& queue = bubbleSystem->m_context.solveBubbleList;
        return static_cast<int>(std::count_if(queue.begin(), queue.end(), [](const BubbleSystem::SolveBubbleInfo& entry) {
            return entry.reason == BubbleSystem::Reason::Spirit;
        }));
    }
};

TEST_F(BubbleSpiritTest, AnAttachedFireElfIsReleasedByItsPopAndStrikesTheOtherColour) {
    // The colour-1 pair pops with the shot; its fire elf then pops the lone colour-2 bubble.
    LoadRound(Level({Bubble(0, 2, 1, 1, kAttachedFireElf), Bubble(1, 2, 1, 1), Bubble(-4, 2, 1, 2)}));
    // From odd row 1 the upper neighbours are at x and x + 1, so a shot at (0, 1) touches both (0,
    // 2) and (1, 2) and makes a group of three. The colour-2 bubble at (-4, 2) is out of reach and
    // can only be popped by the elf.
    Shoot(Def(Type::Color, 1), {0, 1});
    ASSERT_GT(StepUntil([&] { return spirits().HasSpirit(); }), 0);
    BubbleSpirit* elf = Live().front();
    // The elf is destroyed during the round, after which the raw pointer may not be read. The Ref
    // can still be asked and then gives null.
    Engine::Ref<Engine::GameObject> elfObject(elf->gameObject());
    EXPECT_EQ(elf->m_spiritType, SpiritType::FireElf);
    EXPECT_TRUE(elf->gameObject()->activeInHierarchy());
    EXPECT_EQ(elf->transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(elf->transform().position().z, -2.0f);
    // A living spirit counts as a busy controller, which keeps the round from completing before it
    // has struck.
    EXPECT_TRUE(bubbleSystem->HasAnyControllerBusy());
    const int released = Engine::Time::frameCount();
    ASSERT_TRUE(RunRound());
    // The first check rules out a bubble that never popped. The second adds up 30 frames of
    // growing and 18 of waiting to 48; the flight comes on top, so this is only a lower limit.
    EXPECT_GE(Trace(-4, 2)->poppedFrame, 0);
    // Grown in for 0.5 s and idle for at least 0.3 s before it flew.
    EXPECT_GE(Trace(-4, 2)->poppedFrame - released, 48);
    EXPECT_FALSE(spirits().HasSpirit());
    EXPECT_EQ(elfObject.get(), nullptr);
    EXPECT_EQ(BoardText(), "");
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

TEST_F(BubbleSpiritTest, ASpiritGrowsInWithoutMovingThenWanders) {
    LoadRound(Level({Bubble(0, 2, 1, 1)}));
    spirits().CreateSpirit(WorldOf(0, 0), SpiritType::FireElf);
    BubbleSpirit* elf = Live().front();
    const Vector3 start = elf->transform().position();
    // One frame short of the 30 that growing takes. The 10 that follow end it and leave some
    // frames of wandering.
    Steps(29);
    EXPECT_EQ(elf->transform().position(), start);
    EXPECT_FLOAT_EQ(elf->m_wanderTime, 0.0f);
    Steps(10);
    EXPECT_EQ(elf->transform().localScale(), elf->m_renderTargetScale);
    EXPECT_GT(elf->m_wanderTime, 0.0f);
    EXPECT_NE(elf->transform().position(), start);
}

TEST_F(BubbleSpiritTest, SpiritsReleasedTogetherGetDifferentTargets) {
    LoadRound(Level({Bubble(-2, 2, 1, 1), Bubble(0, 2, 1, 2), Bubble(2, 2, 1, 3), Bubble(4, 2, 1, 4)}));
    // All three start at the same point, so position cannot tell them apart: the targets must
    // differ because each bubble is given out once.
    for (int i = 0; i < 3; ++i) spirits().CreateSpirit(WorldOf(0, 0), SpiritType::FireElf);
    Steps(31);
    AllowRelease();
    spirits().ReleaseWanderSpirit();
    // One hand-out serves all the waiting spirits, not just the first.
    EXPECT_FALSE(spirits().HasWanderSpirit());
    std::set<OnBoardBubble*> targets;
    for (BubbleSpirit* spirit : Live()) {
        ASSERT_NE(spirit->m_targetBubble, nullptr);
        EXPECT_GE(spirit->m_idleTimeBeforeFindGotoTarget, 0.3f);
        EXPECT_LE(spirit->m_idleTimeBeforeFindGotoTarget, 0.5f);
        targets.insert(spirit->m_targetBubble);
    }
    EXPECT_EQ(targets.size(), 3u);
    // A hand-out within 0.5 s of the last does nothing.
    spirits().CreateSpirit(WorldOf(0, 0), SpiritType::FireElf);
    spirits().ReleaseWanderSpirit();
    EXPECT_TRUE(spirits().HasWanderSpirit());
}

TEST_F(BubbleSpiritTest, ACandidateAlreadyTargetedIsSkippedWithTheSpiritPairedWithIt) {
    LoadRound(Level({Bubble(-2, 2, 1, 1), Bubble(2, 2, 1, 2)}));
    for (int i = 0; i < 3; ++i) spirits().CreateSpirit(WorldOf(0, 0), SpiritType::FireElf);
    Steps(31);
    // The first spirit already flies to (-2, 2).
    BubbleSpirit* busy = spirits().m_wanderSpirits.front();
    // Does by hand what a hand-out does: takes the spirit off the waiting list and gives it a
    // target. Two spirits and one free bubble are left.
    spirits().m_wanderSpirits.erase(spirits().m_wanderSpirits.begin());
    busy->SetTarget(At(-2, 2));
    AllowRelease();
    spirits().ReleaseWanderSpirit();
    // The two waiting spirits are paired with the two bubbles. The one paired with (-2, 2) gets
    // nothing, since that bubble is taken, and is not moved on to another, so it keeps waiting
    // while the other flies to (2, 2).
    ASSERT_EQ(spirits().m_wanderSpirits.size(), 1u);
    int onRight = 0;
    for (BubbleSpirit* spirit : Live()) onRight += spirit->m_targetBubble == At(2, 2) ? 1 : 0;
    EXPECT_EQ(onRight, 1);
}

TEST_F(BubbleSpiritTest, AFireElfFliesAtFifteenUnitsASecondAndStrikes) {
    LoadRound(Level({Bubble(0, 2, 1, 1), Bubble(-5, 2, 7)}));
    BubbleSpirit* elf = TargetedElf(WorldOf(5, -6));
    ASSERT_NE(elf->m_targetBubble, nullptr);
    // Target, wait and distance are read before stepping, because the elf no longer exists when
    // the loop ends.
    OnBoardBubble* target = elf->m_targetBubble;
    const float idle = elf->m_idleTimeBeforeFindGotoTarget;
    // Measured in the plane: a spirit's z differs from that of the bubbles and must not lengthen
    // the way.
    const float distance = Engine::Vector2::Distance(elf->transform().position(), target->bubbleView->transform().position());
    // Counts both the wait and the flight. With a wait of 0.4 s and a distance of 9 units, that is
    // 0.4 + 9 / 15 = 1 s, or 60 frames.
    const int frames = StepUntil([&] { return !spirits().HasSpirit(); });
    ASSERT_GT(frames, 0);
    // The wander drift on the way in changes the path a little.
    const float expected = (idle + distance / 15.0f) * 60.0f;
    EXPECT_NEAR(static_cast<float>(frames), expected, 8.0f);
    ASSERT_EQ(QueuedSpiritEntries(), 1);
    const BubbleSystem::SolveBubbleInfo& entry = *bubbleSystem->m_context.solveBubbleList.begin();
    EXPECT_EQ(entry.sourceBubble, target);
    EXPECT_EQ(entry.spiritType, SpiritType::FireElf);
}

TEST_F(BubbleSpiritTest, ASpiritWhoseTargetLeavesWandersAgainFromTheStart) {
    LoadRound(Level({Bubble(0, 2, 1, 1), Bubble(-4, 2, 1, 2)}));
    BubbleSpirit* elf = TargetedElf(WorldOf(0, -6));
    ASSERT_NE(elf->m_targetBubble, nullptr);
    // Three frames are well within the shortest wait of 18, so the elf still drifts about and its
    // wander time grows although it has a target.
    Steps(3);
    EXPECT_GT(elf->m_wanderTime, 0.0f);
    // Marking the bubble is enough: the elf looks at the flag on each step and does not wait for
    // the removal itself.
    elf->m_targetBubble->isMarkedTobeRemoved = true;
    Step();
    EXPECT_EQ(elf->m_targetBubble, nullptr);
    EXPECT_TRUE(elf->m_isWander);
    // Starting again from 0 gives the elf its full second before it can be dismissed. It must also
    // be back on the waiting list, or no hand-out would reach it.
    EXPECT_FLOAT_EQ(elf->m_wanderTime, 0.0f);
    EXPECT_EQ(spirits().m_wanderSpirits, (std::vector<BubbleSpirit*>{elf}));
}

TEST_F(BubbleSpiritTest, AStrikeOnABubbleClosedMeanwhileIsRefused) {
    LoadRound(Level({Bubble(0, 2, 1, 1, 1u << 17)}));
    BubbleSpirit* elf = TargetedElf(WorldOf(0, 0));
    ASSERT_EQ(elf->m_targetBubble, At(0, 2));
    // The bubble was open when it was handed out and closes only now, so the check made when
    // choosing a target is not enough and has to be repeated later.
    At(0, 2)->def.blockerCloseState = true;
    ASSERT_GT(StepUntil([&] { return elf->m_targetBubble == nullptr; }), 0);
    EXPECT_TRUE(elf->m_isWander);
    // A refused strike does not use up the elf: it lives on, wanders again and queues nothing.
    EXPECT_TRUE(spirits().HasSpirit());
    EXPECT_EQ(QueuedSpiritEntries(), 0);
}

TEST_F(BubbleSpiritTest, WithoutCandidatesWanderingSpiritsAreDismissedAfterASecond) {
    // Iron is always closed: no spirit may be sent to it.
    LoadRound(Level({Bubble(0, 2, 8), Bubble(1, 2, 8)}));
    spirits().CreateSpirit(WorldOf(0, 0), SpiritType::FireElf);
    spirits().CreateSpirit(WorldOf(0, 0), SpiritType::Rocket);
    // The spirits leave the controller's list when dismissed, so their objects are noted
    // beforehand.
    std::vector<Engine::GameObject*> objects;
    for (BubbleSpirit* spirit : Live()) objects.push_back(spirit->gameObject());
    // Hand-outs as often as the round allows them; the spirits wander from frame 30 on.
    int dismissedAt = -1;
    // Called on each frame, but a hand-out takes effect only when 0.5 s have passed since the
    // last. The limit of 240 frames ends the loop if nothing is ever dismissed, and dismissedAt
    // then stays -1 and fails the check below.
    for (int frame = 1; frame <= 240 && dismissedAt < 0; ++frame) {
        Step();
        spirits().ReleaseWanderSpirit();
        if (!spirits().HasSpirit()) dismissedAt = frame;
    }
    // Growing takes 30 frames and the allowed wandering 60, so nothing may go before frame 90. The
    // next hand-out can be up to 30 frames away, which with one frame for rounding gives 121 as
    // the latest.
    EXPECT_GT(dismissedAt, 30 + 60);
    EXPECT_LE(dismissedAt, 30 + 60 + 31);
    // Destruction is deferred, so the objects can still be read here, before another frame is
    // stepped.
    for (Engine::GameObject* object : objects) EXPECT_TRUE(object->isDestroyPending());
    EXPECT_FALSE(spirits().HasWanderSpirit());
}

TEST_F(BubbleSpiritTest, ARocketSpinsInPlaceAndTurnsToATargetBehindItBeforeItFlies) {
    LoadRound(Level({Bubble(0, 2, 1, 1)}));
    // Six units straight above the bubble, so the way to the target points down, at 270 degrees,
    // while the rocket starts out pointing up at 90.
    spirits().CreateSpirit(WorldOf(0, 2) + Vector3{0, 6, 0}, SpiritType::Rocket);
    auto* rocket = static_cast<BubbleSpirit_Rocket*>(Live().front());
    EXPECT_FLOAT_EQ(rocket->transform().localRotationZ(), 90.0f);
    // Growing in it does not spin; its turn speed is drawn when it starts.
    Steps(29);
    EXPECT_FLOAT_EQ(rocket->transform().localRotationZ(), 90.0f);
    EXPECT_GE(rocket->m_rotationSpeed, 4.0f);
    EXPECT_LE(rocket->m_rotationSpeed, 6.0f);
    // Frame 31 is the first that is surely past growing in, so the spin can be measured from here.
    Steps(2);
    const Vector3 spot = rocket->transform().position();
    const float spunFrom = rocket->transform().localRotationZ();
    Step();
    EXPECT_EQ(rocket->transform().position(), spot);
    EXPECT_NE(rocket->transform().localRotationZ(), spunFrom);
    // Aimed at the bubble straight below, pointing up: it turns on the spot first.
    rocket->transform().setLocalRotationZ(90.0f);
    // Stands in for a hand-out: the rocket stops wandering, leaves the waiting list and gets its
    // target. With no wait left, the turn begins on the next step.
    rocket->m_isWander = false;
    spirits().m_wanderSpirits.clear();
    rocket->SetTarget(At(0, 2));
    rocket->m_idleTimeBeforeFindGotoTarget = 0.0f;
    Step();
    EXPECT_EQ(rocket->transform().position(), spot);
    EXPECT_NE(rocket->transform().localRotationZ(), 90.0f);
    // Steps until the rocket first moves, which marks the end of its turn.
    const int turned = StepUntil([&] { return rocket->transform().position() != spot; });
    ASSERT_GT(turned, 0);
    // DeltaAngle takes the shortest way round the circle, so -90 and 270 count as the same
    // direction. The rocket may set off before it points exactly at the target, here within 15
    // degrees.
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(rocket->transform().localRotationZ(), 270.0f), 0.0f, 15.0f);
    ASSERT_GT(StepUntil([&] { return !spirits().HasSpirit(); }), 0);
    EXPECT_EQ(QueuedSpiritEntries(), 1);
    EXPECT_EQ(bubbleSystem->m_context.solveBubbleList.begin()->spiritType, SpiritType::Rocket);
}

}  // namespace
