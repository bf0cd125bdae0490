// The controllers' stage switches in real rounds: chameleons at stage 0, wheels at stage 1, smoke at both.
#include <gtest/gtest.h>

#include <string>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleSmokeController.h"
#include "view/SmokeView.h"
#include "board/WheelController.h"
#include "ControllerFixture.h"
#include "engine/core/Time.h"
#include "nlohmann/json.hpp"

namespace {

using namespace Morvu::BubbleGameNS;
using Json = nlohmann::ordered_json;
using Type = BubbleKind::Type;

/// A column of bubbles from row 0 up to `top` at x = 0, colours 2 and 3 in turn, with `extra` bubbles.
std::string Column(int top, const std::vector<Json>& extra) {
    Json bubbles = Json::array();
    for (int y = top; y >= 0; --y)
        bubbles.push_back({{"pos", {{"x", 0}, {"y", y}}}, {"kindType", 1}, {"color", 2 + (y & 1)}});
    for (const Json& bubble : extra) bubbles.push_back(bubble);
    return Json{{"bubbles", bubbles}, {"bubbleColors", {1, 2, 3, 4}}}.dump();
}

Json Bubble(int x, int y, Type type, int color = 0, uint32_t tags = 0) {
    Json bubble = {{"pos", {{"x", x}, {"y", y}}}, {"kindType", static_cast<int>(type)}, {"color", color}};
    if (tags != 0) bubble["tags"] = tags;
    return bubble;
}

constexpr uint32_t kChameleonTag = 2048;

class ControllerRoundTest : public TestSupport::ControllerFixture {
protected:
    /// Fires a colour-4 shot into a free cell next to the column's foot; no match follows.
    bool PlainRound() {
        Shoot(Def(Type::Color, 4), {-1, 0});
        return RunRound();
    }
};

TEST_F(ControllerRoundTest, AtStageZeroTheVisibleChameleonsChangeColourAndTheRoundWaitsForThem) {
    LoadRound(Column(30, {Bubble(1, 1, Type::Color, 1, kChameleonTag), Bubble(1, 30, Type::Color, 1, kChameleonTag)}));
    const int topRow = manager->GetVisibleTopRow(true, 1);
    ASSERT_LT(topRow, 30);
    ASSERT_GT(topRow, 1);
    ASSERT_TRUE(PlainRound());
    const uint8_t color = At(1, 1)->def.color;
    EXPECT_TRUE(color == 2 || color == 3) << int(color);
    EXPECT_EQ(At(1, 30)->def.color, 1);
    EXPECT_GE(testGame->m_roundCompletedFrame - m_shotFrame, 19);
}

TEST_F(ControllerRoundTest, AtStageOneTheWheelTurnsItsRingBeforeTheRoundEnds) {
    LoadRound(Column(4, {Bubble(1, 2, Type::Wheel), Bubble(2, 2, Type::Color, 1)}));
    ASSERT_EQ(BoardText(), "0,4:Color:2 0,3:Color:3 0,2:Color:2 1,2:Wheel:0 2,2:Color:1 0,1:Color:3 0,0:Color:2");
    ASSERT_TRUE(PlainRound());
    // East to south-east, south-west to west, west to north-west, north-west to north-east; the column's foot,
    // cut off from its bubble above, falls with the shot beside it.
    EXPECT_EQ(BoardText(), "0,4:Color:2 0,3:Color:2 1,3:Color:3 0,2:Color:3 1,2:Wheel:0 1,1:Color:1");
    EXPECT_FALSE(Controller<BubbleSystem::WheelController>()->IsRunning());
    EXPECT_EQ(bubbleSystem->m_blockTickHang, 0);
    EXPECT_GE(testGame->m_roundCompletedFrame - m_shotFrame, 31);
}

TEST_F(ControllerRoundTest, ASmokeCloudIsOpenEveryOtherRound) {
    LoadRound(Column(4, {Bubble(1, 2, Type::Smoke)}));
    auto* cloud = dynamic_cast<SmokeView*>(At(1, 2)->smoke->smokeView);
    Steps(20);
    ASSERT_EQ(cloud->m_state, SmokeView::State::Open);
    std::string states;
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(PlainRound());
        Steps(20);
        states += cloud->m_state == SmokeView::State::Open ? 'O' : 'C';
    }
    EXPECT_EQ(states, "COCO");
}

}  // namespace
