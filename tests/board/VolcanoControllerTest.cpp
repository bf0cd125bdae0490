// Volcano drops fall onto the bubbles below their volcano and strike them when they land.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/Board.h"
#include "board/VolcanoController.h"
#include "ControllerFixture.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "board/VolcanoDropView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Reason = BubbleSystem::Reason;

class VolcanoControllerTest : public TestSupport::ControllerFixture {
protected:
    // Looked up on each call, so the test holds no pointer of its own to the controller.
    BubbleSystem::VolcanoController* volcanoes() const { return Controller<BubbleSystem::VolcanoController>(); }
    /// The bubbles waiting in the solve queue for a volcano strike.
    std::vector<OnBoardBubble*> Struck() const {
        // Bubbles come out in queue order, so comparing the result with a list checks the order of
        // the strikes as well; entries queued for other reasons are left out.
        std::vector<OnBoardBubble*> struck;
        for (const auto& entry : bubbleSystem->m_context.solveBubbleList)
            if (entry.reason == Reason::Volcano) struck.push_back(entry.sourceBubble);
        return struck;
    }
};

TEST_F(VolcanoControllerTest, ADropFallsAtItsSpeedOntoItsFirstTargetAndStrikesEveryTargetStillThere) {
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":4},"kindType":23},
        {"pos":{"x":0,"y":1},"kindType":1,"color":1},
        {"pos":{"x":1,"y":1},"kindType":1,"color":2},
        {"pos":{"x":3,"y":1},"kindType":1,"color":2,"tags":131072,"blockerCloseState":true}]})");
    OnBoardBubble* volcano = At(0, 4);
    OnBoardBubble* first = At(0, 1);
    OnBoardBubble* second = At(1, 1);
    OnBoardBubble* closed = At(3, 1);
    // Three targets are handed over, but the closed one stays out of the strike list checked
    // below. The first of them decides how far the drop falls.
    volcanoes()->AddDrop(volcano->boardPosition, {first, second, closed});
    ASSERT_EQ(volcanoes()->m_drops.size(), 1u);
    VolcanoDropView* drop = volcanoes()->m_drops.front().view;
    EXPECT_EQ(drop->transform().parent(), board->m_bubbleContainerTransform);
    EXPECT_EQ(drop->transform().localPosition(), volcano->boardPosition);
    EXPECT_TRUE(volcanoes()->IsRunning());

    // Three rows of 0.866 units at 3.2 units a second: 49 frames of 1/60 s.
    const float fall = volcano->boardPosition.y - first->boardPosition.y;
    StepFrames(10);
    EXPECT_NEAR(drop->transform().localPosition().y, volcano->boardPosition.y - 10 * 3.2f / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(drop->transform().localPosition().x, volcano->boardPosition.x);
    // The 10 frames already stepped count towards the total, so 39 are left. A frame covers 3.2 /
    // 60 = 0.0533 units and 2.598 / 0.0533 is 48.7, which rounds up to 49; taking off 0.01 keeps a
    // float error from adding a frame.
    const int frames = 10 + FramesUntil([&] { return !volcanoes()->IsRunning(); });
    EXPECT_EQ(frames, static_cast<int>(std::ceil(fall / (3.2f / 60.0f) - 0.01f)));
    EXPECT_EQ(Struck(), (std::vector<OnBoardBubble*>{first, second}));
    EXPECT_TRUE(volcanoes()->m_drops.empty());
    // The children are counted one frame after the landing: by then the drop's view is gone and
    // the views of the four bubbles remain.
    StepFrames(1);
    EXPECT_EQ(board->m_bubbleContainerTransform->childCount(), 4);
}

TEST_F(VolcanoControllerTest, ADropWithoutTargetsFallsOneUnitAndStrikesNothing) {
    LoadLevelJson(R"({"bubbles":[{"pos":{"x":0,"y":4},"kindType":23}]})");
    volcanoes()->AddDrop(At(0, 4)->boardPosition, {});
    const int frames = FramesUntil([&] { return !volcanoes()->IsRunning(); });
    // With no target to set the distance, 1 / 0.0533 gives 18.75, so the drop lands in frame 19.
    EXPECT_EQ(frames, 19);
    EXPECT_TRUE(Struck().empty());
}

TEST_F(VolcanoControllerTest, ATargetPoppedWhileTheDropFallsIsNotStruck) {
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":2},"kindType":23},
        {"pos":{"x":-1,"y":1},"kindType":1,"color":1},
        {"pos":{"x":0,"y":1},"kindType":1,"color":2}]})");
    OnBoardBubble* popped = At(-1, 1);
    OnBoardBubble* kept = At(0, 1);
    volcanoes()->AddDrop(At(0, 2)->boardPosition, {popped, kept});
    StepFrames(5);
    // One row takes 17 frames, so after 5 the drop is still in the air. Losing its first target
    // does not stop it: it lands and strikes the one that is left.
    manager->RemoveBubbleFromBoard(*popped, false);
    manager->DestroyBubbleView(*popped);
    FramesUntil([&] { return !volcanoes()->IsRunning(); });
    EXPECT_EQ(Struck(), std::vector<OnBoardBubble*>{kept});
}

TEST_F(VolcanoControllerTest, AVolcanoFiresOnceTheRoundComesToRestAndTheRoundWaitsForItsDrop) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":3},"kindType":1,"color":3},
        {"pos":{"x":0,"y":2},"kindType":23},
        {"pos":{"x":-1,"y":1},"kindType":1,"color":1},
        {"pos":{"x":0,"y":1},"kindType":1,"color":2},
        {"pos":{"x":-4,"y":3},"kindType":1,"color":3}],"bubbleColors":[1,2,3]})");
    Shoot(Def(BubbleKind::Type::Color, 3), {-4, 2});
    int dropFrame = -1;
    // The limit of 600 frames after the shot turns a round that never ends into a failed assertion
    // instead of an endless loop.
    while (testGame->m_roundCompletedCount == 0 && Engine::Time::frameCount() - m_shotFrame < 600) {
        Step();
        // Noted once, after the step in which the drop appeared, so part of its fall may already
        // be over; hence the limit of 16 below for a fall of 17 frames.
        if (dropFrame < 0 && volcanoes()->IsRunning()) dropFrame = Engine::Time::frameCount();
    }
    ASSERT_EQ(testGame->m_roundCompletedCount, 1);
    ASSERT_GE(dropFrame, 0);
    // The drop falls one row (0.866 units) onto the bubbles below before the round may end.
    EXPECT_GE(testGame->m_roundCompletedFrame - dropFrame, 16);
    // The struck bubbles are gone, while the volcano itself stays on the board.
    EXPECT_EQ(At(-1, 1), nullptr);
    EXPECT_EQ(At(0, 1), nullptr);
    EXPECT_NE(At(0, 2), nullptr);
    EXPECT_TRUE(volcanoes()->m_drops.empty());
}

}  // namespace
