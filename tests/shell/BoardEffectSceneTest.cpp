// The ink's flight in the game scene the program builds: the cuttlefish leaves its bubble, the ink blob flies
// up to a colour bubble and leaves its overlay there.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/BubbleCuttleFishController.h"
#include "board/BubbleSystem.h"
#include "board/CuttleFishEffect.h"
#include "board/CuttleFishViewState.h"
#include "board/OnBoardBubble.h"
#include "engine/kernel/Transform.h"
#include "shell/RewardSceneFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;

// A cuttlefish on (0, -2) under wood, and one red bubble up on the right.
constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":5,"shootQueue":[1,2],"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":7,"color":0},
    {"pos":{"x":0,"y":0},"kindType":7,"color":0},
    {"pos":{"x":3,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":-1},"kindType":7,"color":0},
    {"pos":{"x":0,"y":-2},"kindType":1,"color":2,"tags":1073741824}]})";

class BoardEffectSceneTest : public RewardTest::RewardSceneFixture {};

TEST_F(BoardEffectSceneTest, TheInkFliesFromTheCuttlefishToTheRedBubbleAndStaysThere) {
    StartLevel(kLevel);
    ASSERT_GT(FramesUntil([&] { return Started() && !game->IsBusy(); }), 0);
    Board* board = game->m_board();
    OnBoardBubble* source = board->GetBubble({0, -2});
    OnBoardBubble* target = board->GetBubble({3, 0});
    ASSERT_TRUE(source != nullptr && target != nullptr && source->cuttleFishState != nullptr);
    BubbleSystem::BubbleCuttleFishController& cuttleFish = *game->m_bubbleSystem->m_cuttleFishController;
    cuttleFish.InjectInkTo(source, target);
    ASSERT_EQ(cuttleFish.m_effects.size(), 1u);
    CuttleFishEffect* effect = cuttleFish.m_effects[0];
    Frames(9);
    const Engine::Vector3 ink = effect->m_inkTransform->position();
    Picture("ink-flight.png");
    EXPECT_TRUE(effect->m_inkTransform->gameObject()->activeInHierarchy());
    EXPECT_GT(ink.y, source->viewWorldPosition().y);
    EXPECT_LT(ink.y, target->viewWorldPosition().y);
    ASSERT_GT(FramesUntil([&] { return cuttleFish.m_effects.empty(); }, 120), 0);
    Frames(10);
    Picture("ink-landed.png");
    EXPECT_EQ(source->cuttleFishState, nullptr);
    ASSERT_NE(target->cuttleFishState, nullptr);
    EXPECT_NE(target->cuttleFishState->inkViewHolder, nullptr);
    EXPECT_TRUE(target->IsColorBlocked());
}

}  // namespace
