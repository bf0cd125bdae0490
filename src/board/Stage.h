#pragma once
// The screen layout of the game scene.
#include <cstdint>

#include "board/BubbleGameModeType.h"
#include "engine/core/Bounds.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class GameModeContext;
class IStageHost;
class Wall;

/// Fits the game to the screen: from the cells in a board row, the row height, the turret's height and the
/// shares of the screen the top bar, the booster bar, the banner and the safe area take, it sizes the visible
/// world and the camera, the area below the board and the top bar, and places the board and its walls.
class Stage : public Engine::Component {
public:
    /// The figures of one layout, in world units.
    struct Layout {
        float rowHeight = 0.0f;
        float boardHeight = 0.0f;
        /// Height the area below the board needs: a row, the turret and a little air.
        float bottomNeedHeight = 0.0f;
        float worldWidth = 0.0f;
        float worldHeight = 0.0f;
        float topBarHeight = 0.0f;
        /// Height of the area below the board; negative when the mode keeps the area as it is.
        float bottomHeight = -1.0f;
    };

    /// A Classic board is 16 rows high for 11 cells in a row, every other mode's 12.
    static constexpr float kClassicRowsPerCell = 16.0f / 11.0f;
    static constexpr float kOtherRowsPerCell = 12.0f / 11.0f;
    /// Air between the turret and the screen's bottom edge.
    static constexpr float kBottomAir = 0.01f;
    /// The rescue mode gives the area below the board this much more than it needs.
    static constexpr float kSaveAliceBottomScale = 1.3f;
    /// The inner faces of the side walls stand this share of the cell radius inside the board's edges.
    static constexpr float kWallInset = 0.1f;
    /// Side walls are 1 unit thick and this many units (times the board scale) high.
    static constexpr float kSideWallHeight = 60.0f;

    /// Builds the stage under `parent` as the scene sets it up: the world-space root, the area below the board
    /// anchored along the root's bottom edge, and the walls; the camera is the scene's and is set apart.
    static Stage* Create(Engine::Transform* parent);

    /// The layout for `cellsInRow` cells in a row, the turret's height and the mode's screen shares.
    static Layout CalculateLayout(int32_t cellsInRow, float turretDesignHeight, const GameModeContext& layoutContext);

    /// Computes the layout and lays the stage out with it (at once); sets m_isBuildCompleted.
    void BuildStage(IStageHost& host, const GameModeContext& layoutContext);
    /// Lays the stage out again for a new screen while a board is built: the same figures, but the board
    /// keeps its geometry, its cells and its place; the caller moves it.
    void RelayoutForScreen(IStageHost& host, const GameModeContext& layoutContext);
    /// The world row of a height: rows of the board's row height above row 0, halves to the even row.
    int32_t GetWorldRowY(float worldPositionY) const {
        return WorldRowOf(worldPositionY, m_zeroRowWorldPositionY, m_rowHeight);
    }
    /// The same for any row 0 height and row height; 0 for a row height of 0 or less.
    static int32_t WorldRowOf(float worldPositionY, float zeroRowY, float rowHeight);
    /// Puts the walls under the board's physics scene and at the board's edges.
    void SetupWall(IStageHost& host);

    /// The figures of the last layout.
    const Layout& m_layout() const { return m_lastLayout; }

    Engine::RectTransform* m_bottomLayoutRect = nullptr;
    Engine::RectTransform* m_rootRectTransform = nullptr;
    Wall* m_wall = nullptr;
    Engine::Camera* m_camera = nullptr;
    /// The visible world: centred at the origin, half the world size as extents.
    Engine::Bounds m_worldBounds;
    /// The board area; its centre y plus extent y is the board area's top edge.
    Engine::Bounds m_boardWorldBounds;
    /// The top bar's world bounds as laid out with the stage; empty when the layout leaves them to the
    /// presentation. The board's resting place follows them, so a board without pictures needs them here.
    Engine::Bounds m_topBarWorldBounds;
    /// World height of the centre line of board row 0.
    float m_zeroRowWorldPositionY = 0.0f;
    /// The layout has been computed.
    bool m_isBuildCompleted = false;

private:
    void CalculateLayoutAsync(IStageHost& host, const GameModeContext& layoutContext, bool initBoard);

    float m_rowHeight = 0.0f;
    Layout m_lastLayout;
};

}  // namespace Morvu::BubbleGameNS
