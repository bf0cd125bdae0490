// A board holding every kind of bubble and every overlay, drawn headless and saved as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "engine/kernel/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/BoardFixture.h"
#include "view/IceBubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;

// Nine cells a row from x -4 to 4, the top row first: kind, colour, tags and the odd extra member.
struct Cell {
    int kind;
    int color = 0;
    uint32_t tags = 0;
    std::string extra = {};
};

const std::vector<std::vector<Cell>> kRows = {
    // Colours 1 to 8 and a colour with a pigment dot.
    {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 2, 0, R"("extraPigment":5)"}},
    // Colour bubbles with a fire elf, a chameleon, a cloud, a web, timbo connectors and a blocker; gems.
    {{1, 3, 1024}, {1, 4, 2048}, {1, 5, 128}, {1, 6, 4096}, {1, 1, 65536}, {1, 2, 131072}, {25, 3}, {25, 6, 128}, {25, 1, 4096}},
    // Lasers in all six directions, lightning, bomb and clone.
    {{9, 0, 0, R"("rotation":0)"}, {9, 0, 0, R"("rotation":1)"}, {9, 0, 0, R"("rotation":2)"},
     {9, 0, 0, R"("rotation":3)"}, {9, 0, 0, R"("rotation":4)"}, {9, 0, 0, R"("rotation":5)"}, {10}, {11}, {12}},
    // Tint bomb, modified add and subtract, black holes plain, open and closed, ice whole and cracked, rocket.
    {{13}, {14, 0, 0, R"("modifiedAddState":true)"}, {14}, {15, 0, 2}, {15, 0, 66}, {15, 0, 66, R"("blackHoleCloseState":true)"},
     {16}, {16}, {17}},
    // Spirit, fireball, rainbow, big bomb, switches on and off, volcano, smoke, and a cell for an animal.
    {{18}, {19}, {20}, {21}, {22}, {22}, {23}, {24}, {}},
    // Two cells for animals, empty, wood, clouded wood, the three irons, wheel.
    {{}, {}, {6}, {7}, {7, 0, 128}, {8}, {27}, {28}, {29}},
    // Random booster, chameleon, power, a web over power and over a bomb, a laser in a cloud, wood in a web.
    {{30}, {31, 0, 0, R"("fragileColor":6)"}, {32}, {32, 0, 4096}, {11, 0, 4096}, {9, 0, 128}, {7, 0, 4096}, {}, {}},
};
constexpr int kTopRow = 8;
// The animals have no board rules of their own; their views stand in the free cells.
const std::vector<std::pair<BubbleKind::Type, Engine::Vector2Int>> kAnimals = {
    {BubbleKind::Type::Animal_1, {4, kTopRow - 4}},
    {BubbleKind::Type::Animal_3, {-4, kTopRow - 5}},
    {BubbleKind::Type::Animal_7, {-3, kTopRow - 5}}};
// A slate under the rows, three cells wide, and one turned.
constexpr int kSlateRow = 0;

std::string LevelJson() {
    std::ostringstream json;
    json << R"({"bubbles":[)";
    bool first = true;
    const auto add = [&](int x, int y, const Cell& cell) {
        json << (first ? "" : ",") << R"({"pos":{"x":)" << x << R"(,"y":)" << y << R"(},"kindType":)" << cell.kind
             << R"(,"color":)" << cell.color << R"(,"tags":)" << cell.tags;
        if (!cell.extra.empty()) json << "," << cell.extra;
        json << "}";
        first = false;
    };
    for (size_t row = 0; row < kRows.size(); ++row)
        for (size_t i = 0; i < kRows[row].size(); ++i)
            if (kRows[row][i].kind != 0) add(static_cast<int>(i) - 4, kTopRow - static_cast<int>(row), kRows[row][i]);
    add(-2, kSlateRow, {26});
    add(3, kSlateRow, {26, 0, 0, R"("rotation":1)"});
    json << R"(],"bubbleColors":[1,2,3,4,5,6,7,8]})";
    return json.str();
}

class BoardOfEveryKindPictureTest : public TestSupport::BoardFixture {
protected:
    std::string PicturePath(const std::string& name) const {
        const char* dir = std::getenv("MORVU_PICTURE_DIR");
        return (dir != nullptr && *dir != '\0' ? std::string(dir) : m_root.path()) + "/" + name;
    }
    static float Distance(Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    Engine::Color PixelAt(Engine::Vector3 world) const {
        const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(world);
        return Engine::Display::ReadPixel(static_cast<int>(screen.x), kScreenHeight - 1 - static_cast<int>(screen.y));
    }
};

TEST_F(BoardOfEveryKindPictureTest, EveryKindIsDrawnByItsOwnView) {
    LoadLevelJson(LevelJson());
    // The rules crack an ice bubble in place and rebuild its view.
    OnBoardBubble* cracked = At(3, kTopRow - 3);
    ASSERT_NE(cracked, nullptr);
    cracked->def.fragile = 1;
    cracked->bubbleView->Construct();
    // The first shot's colour turns the switches on.
    OnBoardBubble* on = At(0, kTopRow - 4);
    ASSERT_EQ(on->def.kindType, BubbleKind::Type::Switch);
    on->def.color = 4;
    on->def.tags = on->def.tags & ~BubbleTagDef::Tag::SwitchOff;
    on->bubbleView->Construct();
    PlaceBoardAtRest();
    std::vector<BubbleDef> animalDefs(kAnimals.size());
    std::vector<BubbleView*> animals;
    for (size_t i = 0; i < kAnimals.size(); ++i) {
        animalDefs[i].kindType = kAnimals[i].first;
        BubbleView* view = factory->CreateBubbleViewFromPool(&animalDefs[i], board->m_bubbleContainerTransform, false);
        ASSERT_NE(view, nullptr);
        view->transform().setPosition(board->OffsetPointToWorldPosition(kAnimals[i].second));
        animals.push_back(view);
    }
    StepFrames(2);
    ASSERT_TRUE(Engine::Display::SaveFramePng(PicturePath("board_every_kind.png")));

    std::set<BubbleKind::Type> kinds;
    const Engine::Color background = Engine::Camera::main()->backgroundColor();
    for (BubbleView* animal : animals) {
        kinds.insert(animal->m_bubbleKind());
        const Engine::Color pixel = PixelAt(animal->transform().position() + Engine::Vector3{0.3f, 0.0f, 0.0f});
        EXPECT_GT(Distance(pixel, background), 0.15f) << BubbleKind::ToString(animal->m_bubbleKind());
    }
    for (OnBoardBubble* bubble : board->m_bubbles) {
        ASSERT_NE(bubble->bubbleView, nullptr) << Board::PointToString(bubble->pos());
        EXPECT_EQ(bubble->bubbleView->m_bubbleKind(), bubble->def.kindType);
        EXPECT_EQ(bubble->bubbleView->m_def, &bubble->def);
        EXPECT_TRUE(bubble->bubbleView->gameObject()->activeInHierarchy());
        kinds.insert(bubble->def.kindType);
        const Engine::Vector3 centre = bubble->bubbleView->transform().position();
        // Something of the bubble covers the board's backdrop beside its centre.
        const Engine::Color left = PixelAt(centre + Engine::Vector3{-0.3f, 0.0f, 0.0f});
        const Engine::Color right = PixelAt(centre + Engine::Vector3{0.3f, 0.0f, 0.0f});
        EXPECT_GT(std::max(Distance(left, background), Distance(right, background)), 0.15f)
            << BubbleKind::ToString(bubble->def.kindType) << " at " << Board::PointToString(bubble->pos());
    }
    // Every type with a view class: all but None and BallReward.
    EXPECT_EQ(kinds.size(), static_cast<size_t>(BubbleKind::LastIndex - 1));
    auto* ice = dynamic_cast<IceBubbleView*>(cracked->bubbleView);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->m_baseRenderer->sprite(), ice->m_iceBreakSprite);
}

}  // namespace
