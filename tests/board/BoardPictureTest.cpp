#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/kernel/Display.h"
#include "engine/render/Camera.h"
#include "support/BoardFixture.h"
#include "view/BubbleResource.h"

namespace {

using namespace Morvu::BubbleGameNS;

class BoardPictureTest : public TestSupport::BoardFixture, public ::testing::WithParamInterface<int> {
protected:
    /// Where the picture goes: $MORVU_PICTURE_DIR when set, else the test's temporary folder.
    std::string PicturePath(const std::string& name) const {
        const char* dir = std::getenv("MORVU_PICTURE_DIR");
        return (dir != nullptr && *dir != '\0' ? std::string(dir) : m_root.path()) + "/" + name;
    }
    static float Distance(Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
};

TEST_P(BoardPictureTest, AShippedLevelShowsItsBubblesInHexRows) {
    auto level = ShippedLevel(0, GetParam());
    ASSERT_NE(level, nullptr) << "the shipped level archive is missing";
    LoadLevel(*level);
    PlaceBoardAtRest();
    ASSERT_TRUE(Engine::Display::SaveFramePng(PicturePath("board_main_level_" + std::to_string(GetParam() + 1) + ".png")));

    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Engine::Color background = camera->backgroundColor();
    int checked = 0;
    for (OnBoardBubble* bubble : board->m_bubbles) {
        if (bubble->def.kindType != BubbleKind::Type::Color) continue;
        const Engine::Vector3 world = board->OffsetPointToWorldPosition(bubble->pos());
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(screen.x);
        const int y = kScreenHeight - 1 - static_cast<int>(screen.y);
        if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
        const Engine::Color pixel = Engine::Display::ReadPixel(x, y);
        const Engine::Color tint = BubbleResource::Instance()->GetColorDesc(bubble->def.color).color;
        EXPECT_GT(Distance(pixel, background), 0.3f) << Board::PointToString(bubble->pos());
        // The centre of a disc is its tint, lit a little from the upper left.
        EXPECT_LT(Distance(pixel, tint), 0.6f) << Board::PointToString(bubble->pos());
        ++checked;
    }
    EXPECT_GT(checked, 20);
    // Between the two cells of a long row and the cell of the short row above them lies no bubble centre:
    // a row above sits half a cell to the side, so the picture shows hex rows, not a square grid.
    const Engine::Vector3 a = board->OffsetPointToWorldPosition({0, 0});
    const Engine::Vector3 b = board->OffsetPointToWorldPosition({0, 1});
    EXPECT_NEAR(b.x - a.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.y - a.y, board->m_rowHeight, 1e-4f);
}

// A plain level, one with blockers, and the largest shipped level with irons, lasers and modified bubbles.
INSTANTIATE_TEST_SUITE_P(MainLevels, BoardPictureTest, ::testing::Values(4, 36, 48));

}  // namespace
