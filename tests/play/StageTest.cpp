#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/Board.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleGameContext.h"
#include "board/GameModeContext.h"
#include "board/IStageHost.h"
#include "board/ObjectLayer.h"
#include "board/PhysicsLayerSettings.h"
#include "board/Stage.h"
#include "board/Wall.h"
#include "core/GameUtility.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::GameObject;

constexpr float kTol = 1e-4f;

/// One screen and the figures worked out by hand from the layout rules for it: row height r = 0.8660254,
/// board height b = r x 16/11 x 11 - 0.1 r = 13.769804 (Classic), bottom need d = r + 1.15 + 0.01 = 2.026025.
struct StageCase {
    std::string name;
    BubbleGameModeType mode;
    float aspect;
    float topPadding;
    float topRequired;
    float bottomBars;  // banner + booster bar shares
    float worldWidth;
    float worldHeight;
    float topBarHeight;
    float bottomHeight;
};

// Portrait phone 1080 x 2340 (reference height 2340, booster bar 200 / 2340): H = (b + d) / (1 - e) = 17.27 and
// a x H = 7.97 < 11, so the world is 11 wide and 11 / a = 23.8333 high; m = 23.8333 - b = 10.0635 leaves
// room for the bar (m - d - e H = 5.99 > 0.1 H = 2.38), so the bar takes 2.38333 and the bottom 7.68020.
// 540 x 960 (reference 1920): the world is 11 x 19.5556; m = 5.78575 and m - d - e H = 1.7207 < 1.9556,
// so the bar gets 0 and the bottom all of m. Wide desktop 1920 x 1080: H = (b + d) / (1 - 200/1920) =
// 17.632554, W = a H = 31.346762 >= 11; m = 3.862750 leaves no room for the bar.
// The phone with a 5% unsafe top band: m = 23.8333 x 0.95 - b = 8.87186, room for the bar, bottom 6.48853.
// Rescue mode, 540 x 960, bar 8%, no booster bar: b = r x 12/11 x 11 - 0.1 r = 10.305702, H = (b + 1.3 d) /
// 0.92 = 14.0648 is too narrow, so 11 x 19.5556; bar 1.564444, bottom 19.5556 - b - 1.564444 = 7.685409.
const StageCase kCases[] = {
    {"PortraitPhone", BubbleGameModeType::Classic, 1080.0f / 2340.0f, 0.0f, 0.1f, 200.0f / 2340.0f, 11.0f,
     23.833333f, 2.383333f, 7.680196f},
    {"Window540x960", BubbleGameModeType::Classic, 540.0f / 960.0f, 0.0f, 0.1f, 200.0f / 1920.0f, 11.0f,
     19.555556f, 0.0f, 5.785752f},
    {"WideDesktop", BubbleGameModeType::Classic, 1920.0f / 1080.0f, 0.0f, 0.1f, 200.0f / 1920.0f, 31.346762f,
     17.632554f, 0.0f, 3.862750f},
    {"PhoneWithUnsafeTop", BubbleGameModeType::Classic, 1080.0f / 2340.0f, 0.05f, 0.1f, 200.0f / 2340.0f, 11.0f,
     23.833333f, 2.383333f, 6.488529f},
    {"RescueMode540x960", BubbleGameModeType::SaveAlice, 540.0f / 960.0f, 0.0f, 0.08f, 0.0f, 11.0f, 19.555556f,
     1.564444f, 7.685409f},
};

GameModeContext ContextFor(const StageCase& c) {
    GameModeContext context;
    context.currentGameModeType = c.mode;
    context.screenAspect = c.aspect;
    context.topPaddingRatio = c.topPadding;
    context.topRequiredRatio = c.topRequired;
    context.boosterBarRequiredRatio = c.bottomBars;
    return context;
}

/// The stage's view of a level scene: a board, a scroller, the level flags and a top bar that remembers
/// what it was handed.
class StageHost : public IStageHost {
public:
    Board* StageBoard() const override { return board; }
    BoardScroller* StageBoardScroller() const override { return scroller; }
    const BubbleGameContext* StageGameContext() const override { return &context; }
    float TurretDesignHeight() const override { return 1.15f; }
    void SetupTopBar(const GameModeContext&, const Engine::Bounds& worldBounds, float topBarHeightWorld,
                     float topPaddingWorld) override {
        topBarWorld = worldBounds;
        topBarHeight = topBarHeightWorld;
        topPadding = topPaddingWorld;
        ++topBarCalls;
    }

    Board* board = nullptr;
    BoardScroller* scroller = nullptr;
    BubbleGameContext context;
    Engine::Bounds topBarWorld;
    float topBarHeight = -1.0f;
    float topPadding = -1.0f;
    int topBarCalls = 0;
};

class StageTest : public ::testing::TestWithParam<StageCase> {
protected:
    void SetUp() override {
        Engine::Runtime::Init({});
        PhysicsLayerSettings::Apply();
        BoardPhysicsScene::RegisterScene();
        Engine::SceneManager::LoadSceneImmediate(BoardPhysicsScene::kSceneName);
        Engine::SceneManager::Register("StageTest", [this](Engine::Scene&) {
            GameObject* root = GameObject::Create("Game");
            GameObject* cameraObject = GameObject::Create("Camera", &root->transform());
            cameraObject->transform().setPosition({0, 0, -10});
            camera = cameraObject->AddComponent<Engine::Camera>();
            stage = Stage::Create(&root->transform());
            stage->m_camera = camera;
            GameObject* boardRoot = GameObject::Create("BoardRoot", &root->transform());
            host.board = boardRoot->AddComponent<Board>();
            host.scroller = boardRoot->AddComponent<BoardScroller>();
            GameObject* boardObject = GameObject::Create("Board", &boardRoot->transform());
            host.board->m_boardTransform = &boardObject->transform();
            host.board->m_boardTopTransform = &GameObject::Create("Top", &boardObject->transform())->transform();
        });
        Engine::SceneManager::LoadSceneImmediate("StageTest");
        Engine::Runtime::Frame();
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Board::SetCellNumberInRow(Board::kMinCellInRow);
    }

    float BottomTop() const {
        const Engine::Bounds bottom = Morvu::GameUtility::GetBoundsInWorld(*stage->m_bottomLayoutRect);
        return bottom.center.y + bottom.extents.y;
    }

    StageHost host;
    Engine::Camera* camera = nullptr;
    Stage* stage = nullptr;
};

TEST_P(StageTest, TheLayoutFigures) {
    const StageCase& c = GetParam();
    const Stage::Layout layout = Stage::CalculateLayout(11, 1.15f, ContextFor(c));
    EXPECT_NEAR(layout.rowHeight, 0.8660254f, kTol);
    EXPECT_NEAR(layout.bottomNeedHeight, 2.026025f, kTol);
    EXPECT_NEAR(layout.worldWidth, c.worldWidth, kTol);
    EXPECT_NEAR(layout.worldHeight, c.worldHeight, kTol);
    EXPECT_NEAR(layout.topBarHeight, c.topBarHeight, kTol);
    EXPECT_NEAR(layout.bottomHeight, c.bottomHeight, kTol);
}

TEST_P(StageTest, BuildingTheStageSizesTheCameraTheWorldTheBottomAreaAndPlacesTheBoard) {
    const StageCase& c = GetParam();
    stage->BuildStage(host, ContextFor(c));
    ASSERT_TRUE(stage->m_isBuildCompleted);
    const float boardHeight = c.mode == BubbleGameModeType::Classic ? 13.769804f : 10.305702f;
    EXPECT_NEAR(camera->orthographicSize(), c.worldHeight / 2.0f, kTol);
    EXPECT_NEAR(stage->m_worldBounds.extents.x, c.worldWidth / 2.0f, kTol);
    EXPECT_NEAR(stage->m_worldBounds.extents.y, c.worldHeight / 2.0f, kTol);
    EXPECT_EQ(stage->m_worldBounds.center, Engine::Vector3{});
    EXPECT_NEAR(stage->m_rootRectTransform->rect().width, c.worldWidth, kTol);
    EXPECT_NEAR(stage->m_rootRectTransform->rect().height, c.worldHeight, kTol);
    // The bottom area stands on the screen's bottom edge; the board stands on the bottom area.
    const float bottomTop = -c.worldHeight / 2.0f + c.bottomHeight;
    EXPECT_NEAR(BottomTop(), bottomTop, kTol);
    EXPECT_NEAR(stage->m_boardWorldBounds.center.x, 0.0f, kTol);
    EXPECT_NEAR(stage->m_boardWorldBounds.center.y, bottomTop + boardHeight / 2.0f, kTol);
    EXPECT_NEAR(stage->m_boardWorldBounds.extents.x, 5.5f, kTol);
    EXPECT_NEAR(stage->m_boardWorldBounds.extents.y, boardHeight / 2.0f, kTol);
    EXPECT_NEAR(stage->m_zeroRowWorldPositionY, bottomTop + 0.4330127f, kTol);
    EXPECT_NEAR(host.board->m_boardTransform->position().y, stage->m_zeroRowWorldPositionY, kTol);
    EXPECT_NEAR(host.board->m_boardTransform->position().x, 0.0f, kTol);
    EXPECT_FLOAT_EQ(host.board->m_cellRadius, 0.5f);
    // The top bar gets its band and the unsafe top padding in world units.
    EXPECT_EQ(host.topBarCalls, 1);
    EXPECT_NEAR(host.topBarHeight, c.topBarHeight, kTol);
    EXPECT_NEAR(host.topPadding, c.topPadding * c.worldHeight, kTol);
    EXPECT_EQ(host.topBarWorld, stage->m_worldBounds);
}

TEST_P(StageTest, TheWallsStandATenthOfTheCellRadiusInsideTheBoardsEdgesAndTheBoardIsCentredBetweenThem) {
    stage->BuildStage(host, ContextFor(GetParam()));
    stage->SetupWall(host);
    Wall* wall = stage->m_wall;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->m_wallRootTransform->parent(), BoardPhysicsScene::Instance()->wallTransform);
    EXPECT_NEAR(wall->m_leftWallCollider->transform().position().x, -5.5f - 0.5f + 0.05f, kTol);
    EXPECT_NEAR(wall->m_rightWallCollider->transform().position().x, 5.5f + 0.5f - 0.05f, kTol);
    EXPECT_EQ(wall->m_leftWallCollider->size(), (Engine::Vector2{1.0f, 60.0f}));
    EXPECT_EQ(wall->m_rightWallCollider->size(), (Engine::Vector2{1.0f, 60.0f}));
    EXPECT_NEAR(wall->m_topWallTransform->gameObject()->GetComponentInChildren<Engine::BoxCollider2D>(true)->size().x,
                11.0f, kTol);
    // The leftmost and rightmost cells of a long row lie as far from their walls' inner faces.
    const float leftCell = host.board->OffsetPointToWorldPosition({-5, 0}).x;
    const float rightCell = host.board->OffsetPointToWorldPosition({5, 0}).x;
    const float leftFace = wall->m_leftWallCollider->transform().position().x + 0.5f;
    const float rightFace = wall->m_rightWallCollider->transform().position().x - 0.5f;
    EXPECT_NEAR(leftCell - leftFace, rightFace - rightCell, kTol);
    EXPECT_EQ(wall->m_leftWallCollider->gameObject()->layer(), Morvu::BubbleGameNS::ObjectLayer::s_wallLayer);
}

INSTANTIATE_TEST_SUITE_P(Screens, StageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return info.param.name; });

class StageRowTest : public StageTest {};

TEST(StageRows, AHeightHalfwayBetweenTwoRowsGoesToTheEvenRow) {
    // Row 0 at 1.0, rows 0.75 apart: every height below is exact in float arithmetic.
    const struct {
        float height;
        int32_t row;
    } rows[] = {{1.0f, 0}, {3.25f, 3}, {1.375f, 0}, {2.125f, 2}, {2.875f, 2}, {3.625f, 4},
                {-0.875f, -2}, {-1.625f, -4}, {1.74f, 1}, {-0.1f, -1}};
    for (const auto& entry : rows) EXPECT_EQ(Stage::WorldRowOf(entry.height, 1.0f, 0.75f), entry.row) << entry.height;
    EXPECT_EQ(Stage::WorldRowOf(5.0f, 1.0f, 0.0f), 0);
}

TEST_F(StageRowTest, TheWorldRowIsCountedInBoardRowsFromRowZero) {
    stage->BuildStage(host, ContextFor(kCases[1]));
    const float zero = stage->m_zeroRowWorldPositionY;
    const float row = host.board->m_rowHeight;
    EXPECT_EQ(stage->GetWorldRowY(zero), 0);
    EXPECT_EQ(stage->GetWorldRowY(zero + 3.0f * row), 3);
    EXPECT_EQ(stage->GetWorldRowY(zero - 7.2f * row), -7);
    EXPECT_EQ(stage->GetWorldRowY(zero + 1.49f * row), 1);
    EXPECT_EQ(stage->GetWorldRowY(zero + 1.51f * row), 2);
    // The screen's bottom edge of the 540 x 960 stage: (-9.777778 + 3.559013) / 0.866025 = -7.18 rows.
    EXPECT_EQ(stage->GetWorldRowY(stage->m_worldBounds.min().y), -7);
}

TEST_F(StageRowTest, AWiderBoardScalesTheSideWallsAndWidensTheWorld) {
    Board::SetCellNumberInRow(21);
    stage->BuildStage(host, ContextFor(kCases[1]));
    stage->SetupWall(host);
    // b = r x 16/11 x 21 - 0.1 r = 26.366537: a x (b + d) / (1 - e) < 21, so the world is 21 x 21 / a = 37.333333.
    EXPECT_NEAR(stage->m_worldBounds.extents.x, 10.5f, kTol);
    EXPECT_NEAR(stage->m_worldBounds.extents.y, 37.333333f / 2.0f, kTol);
    EXPECT_EQ(stage->m_wall->m_leftWallCollider->size(), (Engine::Vector2{1.0f, 60.0f * 21.0f / 11.0f}));
    EXPECT_NEAR(stage->m_wall->m_rightWallCollider->transform().position().x, 10.5f + 0.5f - 0.05f, kTol);
}

}  // namespace
