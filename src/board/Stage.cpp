/*
 * Turns the screen's aspect and the mode's shares into world sizes, then applies them to the
 * camera, the rects and the board. CalculateLayout is pure arithmetic on its arguments; building
 * and relayouting both go through CalculateLayoutAsync, which stores the figures and stacks the
 * board on top of the bottom area. SetupWall reads the board bounds stored there, so it has to
 * follow a layout.
 */
#include "board/Stage.h"

#include <cmath>

#include "board/Board.h"
#include "board/BoardPhysicsScene.h"
#include "board/BubbleView.h"
#include "board/GameModeContext.h"
#include "board/HexGrid.h"
#include "board/IStageHost.h"
#include "board/Wall.h"
#include "core/GameUtility.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Morvu::BubbleGameNS {

Stage* Stage::Create(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::Create("Stage", parent);
    auto* stage = root->AddComponent<Stage>();
    stage->m_rootRectTransform = root->AddComponent<Engine::RectTransform>();
    Engine::GameObject* bottom = Engine::GameObject::Create("BottomLayout", &root->transform());
    stage->m_bottomLayoutRect = bottom->AddComponent<Engine::RectTransform>();
    stage->m_bottomLayoutRect->SetAnchors({0, 0}, {1, 0});
    // With the pivot on the bottom edge, a height set later grows the area upward from the root's
    // edge.
    stage->m_bottomLayoutRect->setPivot({0.5f, 0.0f});
    stage->m_bottomLayoutRect->setAnchoredPosition({0, 0});
    stage->m_bottomLayoutRect->setSizeDelta({0, 0});
    stage->m_wall = Wall::Create(&root->transform());
    return stage;
}

Stage::Layout Stage::CalculateLayout(int32_t cellsInRow, float turretDesignHeight, const GameModeContext& layoutContext) {
    const float n = static_cast<float>(cellsInRow);
    const float p = layoutContext.topPaddingRatio;
    const float t = layoutContext.topRequiredRatio;
    const float e = layoutContext.bannerRequiredRatio + layoutContext.boosterBarRequiredRatio;
    const float a = layoutContext.screenAspect;
    const BubbleGameModeType mode = layoutContext.currentGameModeType;

    Layout layout;
    layout.rowHeight = HexGrid::GetRowHeight(HexGrid::CellWidthToCellHeight(1.0f));
    const float r = layout.rowHeight;
    const float rowsPerCell = mode == BubbleGameModeType::Classic ? kClassicRowsPerCell : kOtherRowsPerCell;
    // For 11 cells in a row this gives 15.9 row heights in Classic (16 - 0.1) and 11.9 in the
    // other modes (12 - 0.1).
    layout.boardHeight = r * rowsPerCell * n - 0.1f * r;
    layout.bottomNeedHeight = r + turretDesignHeight + kBottomAir;
    const float b = layout.boardHeight;
    const float d = layout.bottomNeedHeight;

    // A screen too narrow for the row gets a world exactly one row wide and as high as its aspect allows.
    auto fitWidth = [&](float neededHeight) {
        // With an aspect of 0.5, a needed height of 20 and 11 cells, the width would be 10, so the
        // world becomes 11 by 22. The narrow case therefore always yields more height than needed,
        // and the mode's branch shares out the surplus.
        const float width = a * neededHeight;
        if (width < n) {
            layout.worldWidth = n;
            layout.worldHeight = n / a;
        } else {
            layout.worldWidth = width;
            layout.worldHeight = neededHeight;
        }
    };

    switch (mode) {
        case BubbleGameModeType::Classic: {
            // Solves h * (1 - p - e) = b + d: what the padding, banner and booster bar leave must
            // hold the board and the bottom area. The top bar is not reserved here.
            fitWidth((b + d) / (1.0f - p - e));
            const float h = layout.worldHeight;
            const float below = h * (1.0f - p) - b;
            // The top bar gets its share only if the surplus exceeds it. With b = 14, d = 3, p =
            // 0, e = t = 0.1 and h = 22, below is 8 and the surplus 8 - 3 - 2.2 = 2.8; that beats
            // 2.2, so the bar takes 2.2 and the bottom area 5.8.
            if (below - d - e * h > t * h) {
                layout.bottomHeight = below - t * h;
                layout.topBarHeight = t * h;
            } else {
                layout.bottomHeight = below;
                layout.topBarHeight = 0.0f;
            }
            break;
        }
        case BubbleGameModeType::SaveAlice: {
            // Here the top bar's share is part of the divisor, so the bar always has its room and
            // any surplus height goes to the bottom area.
            fitWidth((b + kSaveAliceBottomScale * d) / (1.0f - p - e - t));
            const float h = layout.worldHeight;
            layout.topBarHeight = t * h;
            layout.bottomHeight = h * (1.0f - p) - b - layout.topBarHeight;
            break;
        }
        default:
            layout.worldWidth = n;
            layout.worldHeight = 0.0f;
            layout.topBarHeight = 0.0f;
            layout.bottomHeight = -1.0f;
            break;
    }
    return layout;
}

void Stage::BuildStage(IStageHost& host, const GameModeContext& layoutContext) {
    m_isBuildCompleted = false;
    CalculateLayoutAsync(host, layoutContext, true);
}

void Stage::RelayoutForScreen(IStageHost& host, const GameModeContext& layoutContext) {
    m_isBuildCompleted = false;
    CalculateLayoutAsync(host, layoutContext, false);
}

void Stage::CalculateLayoutAsync(IStageHost& host, const GameModeContext& layoutContext, bool initBoard) {
    BubbleView::kScale = 1.0f;
    const Layout layout = CalculateLayout(Board::sNumberCellInRow, host.TurretDesignHeight(), layoutContext);
    m_lastLayout = layout;
    m_rowHeight = layout.rowHeight;
    // An orthographic size is half the visible height.
    if (m_camera != nullptr) m_camera->setOrthographicSize(layout.worldHeight / 2.0f);
    m_worldBounds = Engine::Bounds({0, 0, 0}, {layout.worldWidth, layout.worldHeight, 0});
    if (m_rootRectTransform != nullptr) m_rootRectTransform->SetSize({layout.worldWidth, layout.worldHeight});
    // Only the height of the area below the board is the layout's; its anchors are the scene's.
    if (m_bottomLayoutRect != nullptr && layout.bottomHeight >= 0.0f)
        m_bottomLayoutRect->SetSize({m_bottomLayoutRect->rect().width, layout.bottomHeight});

    host.SetupTopBar(layoutContext, m_worldBounds, layout.topBarHeight, layoutContext.topPaddingRatio * layout.worldHeight);

    // Read after the bottom rect has its new height, because the board's bounds and row 0 both
    // start from this edge. Without the rect, the edge is measured up from the world's bottom, a
    // negative height counting as 0.
    const float bottomTop = m_bottomLayoutRect != nullptr
                                ? [&] {
                                      const Engine::Bounds bottom = GameUtility::GetBoundsInWorld(*m_bottomLayoutRect);
                                      return bottom.center.y + bottom.extents.y;
                                  }()
                                : m_worldBounds.min().y + std::max(layout.bottomHeight, 0.0f);
    const float n = static_cast<float>(Board::sNumberCellInRow);
    m_boardWorldBounds = Engine::Bounds({0, bottomTop + layout.boardHeight / 2.0f, 0}, {n, layout.boardHeight, 0});
    // Row 0 rests on the bottom area, so its centre line lies half a row above that edge.
    m_zeroRowWorldPositionY = bottomTop + layout.rowHeight / 2.0f;

    Board* board = host.StageBoard();
    if (board == nullptr) {
        Engine::Log::Error("Stage: no board to lay out");
    } else if (initBoard) {
        if (board->m_boardTransform != nullptr) board->m_boardTransform->setPosition({0, m_zeroRowWorldPositionY, 0});
        board->InitBoard(1.0f);
    }
    // Also set when there is no board, since the layout figures are in place by then.
    m_isBuildCompleted = true;
}

// Under the default rounding mode, nearbyint sends halves to the even number: with row 0 at -4 and
// a row height of 1, a height of -1.5 is 2.5 rows up and gives 2, while -0.5 is 3.5 rows up and
// gives 4.
int32_t Stage::WorldRowOf(float worldPositionY, float zeroRowY, float rowHeight) {
    if (rowHeight <= 0.0f) return 0;
    return static_cast<int32_t>(std::nearbyint((worldPositionY - zeroRowY) / rowHeight));
}

void Stage::SetupWall(IStageHost& host) {
    if (m_wall == nullptr) return;
    const Board* board = host.StageBoard();
    const float c = m_boardWorldBounds.center.x;
    const float x = m_boardWorldBounds.extents.x;
    // The fallback of 0.5 is half of the one-unit cell width the layout works with.
    const float cellRadius = board != nullptr ? board->m_cellRadius : 0.5f;
    m_wall->m_stage = this;
    m_wall->Place(host, c, x, cellRadius);
}

}  // namespace Morvu::BubbleGameNS
