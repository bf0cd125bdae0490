// Bugs on a small board, with a frame time of 1/60 s and a fixed seed: once per round every bug at or below
// the top edge of the stage crawls to a neighbouring bubble, a beetle leaving a cloud and a spider a web.
#include <gtest/gtest.h>

#include <string>

#include "board/BubbleBugController.h"
#include "board/BubbleDefExtension.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"
#include "support/ShotFixture.h"
#include "board/BubbleBugView.h"
#include "board/BubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;
using Tag = BubbleTagDef::Tag;
using Type = BubbleKind::Type;

class BubbleBugTest : public TestSupport::ShotFixture {
protected:
    /// Loads the level and places its bugs, as the level loader does.
    void LoadWithBugs(const std::string& json) {
        LoadRound(json);
        for (const BubbleLevelDef::Bug& bug : levelDef->bugs) {
            const auto type = bug.IsSpider() ? BubbleBugView::BugType::Spider : BubbleBugView::BugType::Beetle;
            ASSERT_NE(bubbleSystem->CreateBubbleBugAtPoint(static_cast<int>(type), {bug.x, bug.y}), nullptr);
        }
    }
    BubbleSystem::BubbleBugController& bugs() const { return *bubbleSystem->m_bubbleBugController; }
    static bool Has(const OnBoardBubble* bubble, Tag tag) { return BubbleDefExtension::HasAnyTag(bubble->def, tag); }
    /// Frames run until no bug walks any more.
    int FramesUntilWalkEnds() {
        return StepUntil([this] { return !bugs().m_isBugMoving; });
    }
};

// A beetle on (0, 0); its one neighbour (1, 0) is a colour bubble.
constexpr const char* kBeetleBesideColour = R"({"bubbles":[
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":1,"y":0},"kindType":1,"color":2}],
    "bugs":[{"x":0,"y":0,"z":1}]})";

TEST_F(BubbleBugTest, ABeetleCrawlsOneCellAtTwoUnitsASecondAndCloudsTheBubbleItReaches) {
    LoadWithBugs(kBeetleBesideColour);
    BubbleBugContext* beetle = At(0, 0)->bubbleBug;
    ASSERT_NE(beetle, nullptr);
    EXPECT_EQ(beetle->bugView->m_bugType, BubbleBugView::BugType::Beetle);
    EXPECT_EQ(beetle->bugView->m_renderer->sortingOrder(), 50);

    bugs().MoveBug();
    EXPECT_TRUE(bugs().m_isBugMoving);
    // The walk picks the new bubble a frame on; the bug belongs to it from then on.
    Step();
    EXPECT_EQ(At(0, 0)->bubbleBug, nullptr);
    EXPECT_EQ(At(1, 0)->bubbleBug, beetle);
    EXPECT_EQ(beetle->attachedBubble, At(1, 0));
    EXPECT_FALSE(Has(At(1, 0), Tag::Clouded));
    // One unit at 2 units a second: thirty frames, then the cloud.
    EXPECT_EQ(FramesUntilWalkEnds(), 30);
    EXPECT_TRUE(Has(At(1, 0), Tag::Clouded));
    EXPECT_FALSE(Has(At(0, 0), Tag::Clouded));
    EXPECT_EQ(&beetle->bugView->transform().parent()->gameObject()->transform(), &At(1, 0)->bubbleView->transform());
    EXPECT_EQ(beetle->bugView->transform().localPosition(), (Engine::Vector3{0, 0, 0}));
}

TEST_F(BubbleBugTest, BugsWalkOncePerRoundAndTheRoundWaitsForThem) {
    LoadWithBugs(kBeetleBesideColour);
    BubbleBugContext* beetle = At(0, 0)->bubbleBug;
    // A shot that touches nothing.
    Shoot(Def(Type::Color, 3), {-4, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(beetle->attachedBubble, At(1, 0));
    EXPECT_TRUE(Has(At(1, 0), Tag::Clouded));
    EXPECT_FALSE(bugs().m_isBugMoving);
    EXPECT_TRUE(bugs().m_movingBugs.Empty());
    // Without a round the bug stays.
    Steps(60);
    EXPECT_EQ(beetle->attachedBubble, At(1, 0));
    // The next round walks it back, its only free neighbour.
    Shoot(Def(Type::Color, 3), {-4, 1});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(beetle->attachedBubble, At(0, 0));
    EXPECT_TRUE(Has(At(0, 0), Tag::Clouded));
}

struct ArrivalCase {
    const char* name;
    int bugType;
    /// The bubble the bug reaches: (1, 0).
    const char* reached;
    Tag tagLeft;
    bool left;
};

class BugArrivalTest : public BubbleBugTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(BugArrivalTest, WhatABugLeavesWhereItArrives) {
    const ArrivalCase& c = GetParam();
    const std::string json = std::string(R"({"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":1},)") + c.reached +
                             R"(],"bugs":[{"x":0,"y":0,"z":)" + std::to_string(c.bugType == 1 ? 0 : 1) + "}]}";
    LoadWithBugs(json);
    bugs().MoveBug();
    ASSERT_GT(FramesUntilWalkEnds(), 0);
    ASSERT_NE(At(1, 0)->bubbleBug, nullptr);
    EXPECT_EQ(Has(At(1, 0), c.tagLeft), c.left) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BugArrivalTest,
    ::testing::Values(
        ArrivalCase{"spider on colour", 1, R"({"pos":{"x":1,"y":0},"kindType":1,"color":2})", Tag::SpiderWeb, true},
        ArrivalCase{"spider on empty", 1, R"({"pos":{"x":1,"y":0},"kindType":6})", Tag::SpiderWeb, false},
        ArrivalCase{"spider on bomb", 1, R"({"pos":{"x":1,"y":0},"kindType":11})", Tag::SpiderWeb, true},
        ArrivalCase{"beetle on wood", 2, R"({"pos":{"x":1,"y":0},"kindType":7})", Tag::Clouded, false},
        ArrivalCase{"spider on wood", 1, R"({"pos":{"x":1,"y":0},"kindType":7})", Tag::SpiderWeb, true},
        ArrivalCase{"beetle on colour", 2, R"({"pos":{"x":1,"y":0},"kindType":1,"color":2})", Tag::Clouded, true}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(BubbleBugTest, ABugWithoutAFreeNeighbourStaysAndDoesNotWalk) {
    // Both bubbles carry a bug: neither has a neighbour to go to.
    LoadWithBugs(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2}],
        "bugs":[{"x":0,"y":0,"z":1},{"x":1,"y":0,"z":0}]})");
    BubbleBugContext* left = At(0, 0)->bubbleBug;
    bugs().MoveBug();
    Step();
    EXPECT_TRUE(bugs().m_movingBugs.Empty());
    EXPECT_EQ(left->attachedBubble, At(0, 0));
    EXPECT_EQ(FramesUntilWalkEnds(), 1);
    EXPECT_FALSE(Has(At(0, 0), Tag::Clouded));
}

TEST_F(BubbleBugTest, APlacedBugNeedsABubbleWithoutABug) {
    LoadWithBugs(kBeetleBesideColour);
    EXPECT_EQ(bubbleSystem->CreateBubbleBugAtPoint(static_cast<int>(BubbleBugView::BugType::Spider), {0, 0}), nullptr);
    EXPECT_EQ(bubbleSystem->CreateBubbleBugAtPoint(static_cast<int>(BubbleBugView::BugType::Spider), {3, 0}), nullptr);
    EXPECT_EQ(bugs().m_bugs.Count(), 1);
}

TEST_F(BubbleBugTest, TheWalkPicksTenBugsAFrame) {
    // Twelve beetles along rows 0 and 1, each with free bubbles beside it.
    std::string json = R"({"bubbles":[)";
    for (int y = 0; y <= 2; ++y)
        for (int x = -5; x <= (y % 2 == 0 ? 5 : 4); ++x)
            json += std::string(y == 0 && x == -5 ? "" : ",") + R"({"pos":{"x":)" + std::to_string(x) + R"(,"y":)" +
                    std::to_string(y) + R"(},"kindType":1,"color":1})";
    json += R"(],"bugs":[)";
    for (int i = 0; i < 12; ++i)
        json += std::string(i == 0 ? "" : ",") + R"({"x":)" + std::to_string(-5 + (i % 6) * 2) + R"(,"y":)" +
                std::to_string(i < 6 ? 0 : 2) + R"(,"z":1})";
    json += "]}";
    LoadWithBugs(json);
    ASSERT_EQ(bugs().m_bugs.Count(), 12);
    bugs().MoveBug();
    Step();
    EXPECT_EQ(bugs().m_movingBugs.Count(), 10);
    Step();
    EXPECT_EQ(bugs().m_movingBugs.Count(), 12);
}

TEST_F(BubbleBugTest, BugsAboveTheTopEdgeOfTheStageDoNotWalk) {
    LoadWithBugs(kBeetleBesideColour);
    // The board rests with its only row above the stage's top edge.
    Engine::Vector3 position = board->m_boardTransform->position();
    position.y += 40.0f;
    board->m_boardTransform->setPosition(position);
    ASSERT_LT(manager->GetVisibleTopRow(true, 0), 0);
    BubbleBugContext* beetle = At(0, 0)->bubbleBug;
    bugs().MoveBug();
    EXPECT_EQ(FramesUntilWalkEnds(), 1);
    EXPECT_EQ(beetle->attachedBubble, At(0, 0));
}

TEST_F(BubbleBugTest, ABugWhoseNewBubbleLeavesMidWalkGoesWithIt) {
    LoadWithBugs(kBeetleBesideColour);
    BubbleBugContext* beetle = At(0, 0)->bubbleBug;
    Engine::Ref<Engine::GameObject> view(beetle->bugView->gameObject());
    bugs().MoveBug();
    Steps(5);
    OnBoardBubble* reached = At(1, 0);
    reached->isMarkedTobeRemoved = true;
    Step();
    EXPECT_EQ(reached->bubbleBug, nullptr);
    EXPECT_TRUE(bugs().m_bugs.Empty());
    EXPECT_TRUE(!view || view->isDestroyPending());  // gone, or going at the end of this frame
    EXPECT_EQ(FramesUntilWalkEnds(), 1);
}

}  // namespace
