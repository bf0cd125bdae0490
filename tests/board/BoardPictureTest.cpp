#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/kernel/Display.h"
#include "engine/render/Camera.h"
#include "support/BoardFixture.h"
#include "engine/ui/Button.h"
#include "view/BubbleHud.h"
#include "view/BubbleResource.h"

namespace {

using namespace Morvu::BubbleGameNS;

class BoardPictureTest : public TestSupport::BoardFixture, public ::testing::WithParamInterface<int> {
protected:
    /// A point of a colour bubble (world units from its centre) off its mark and its highlights.
    static constexpr Engine::Vector2 kBodyOffset{0.25f, -0.2f};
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
    // The turret's swap button is not part of the board's picture; rows scrolled up under the top bar are hidden.
    hud->m_swapButton->gameObject()->SetActive(false);
    const Engine::Bounds topBar = hud->GetTopbarBounds();
    ASSERT_TRUE(Engine::Display::SaveFramePng(PicturePath("board_main_level_" + std::to_string(GetParam() + 1) + ".png")));

    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Engine::Color background = camera->backgroundColor();
    int checked = 0;
    for (OnBoardBubble* bubble : board->m_bubbles) {
        if (bubble->def.kindType != BubbleKind::Type::Color) continue;
        const Engine::Vector3 world = board->OffsetPointToWorldPosition(bubble->pos());
        if (world.y + 0.5f > topBar.min().y) continue;
        // Beside the colour's white mark, towards the lower right, where the bubble shows its own colour.
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world + Engine::Vector3{kBodyOffset.x, kBodyOffset.y, 0.0f});
        const int x = static_cast<int>(screen.x);
        const int y = kScreenHeight - 1 - static_cast<int>(screen.y);
        if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
        const Engine::Color pixel = Engine::Display::ReadPixel(x, y);
        const Engine::Color tint = BubbleResource::Instance()->GetColorDesc(bubble->def.color).color;
        EXPECT_GT(Distance(pixel, background), 0.3f) << Board::PointToString(bubble->pos());
        // The body is the tint, shaded a little towards the rim.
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
