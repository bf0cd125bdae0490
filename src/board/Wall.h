#pragma once
// The side and top walls of the board's physics scene.
#include "engine/kernel/Component.h"

namespace Engine {
class BoxCollider2D;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class IStageHost;
class Stage;

/// Keeps the walls the shot bounces off in place: the side walls at the board's edges, following the board
/// as it scrolls, and the top wall at the board's top.
class Wall : public Engine::Component {
public:
    /// Builds the walls under `parent` as the scene sets them up: a root, the side walls' moving part with a
    /// left and a right box on the "Wall" layer, and the top wall with a box on the "TopWall" layer.
    static Wall* Create(Engine::Transform* parent);

    /// Places the walls for a level: board bounds centre x `c`, half width `x`, cell radius `cellRadius`.
    void Place(IStageHost& host, float c, float x, float cellRadius);

    Engine::BoxCollider2D* m_leftWallCollider = nullptr;
    Engine::BoxCollider2D* m_rightWallCollider = nullptr;
    Engine::Transform* m_wallRootTransform = nullptr;
    Engine::Transform* m_topWallTransform = nullptr;
    Engine::Transform* m_leftWallTransform = nullptr;
    Engine::Transform* m_rightWallTransform = nullptr;
    Engine::Transform* m_sideWallTransform = nullptr;
    /// The level the walls follow and the stage whose board bounds they keep to, from the last placing.
    IStageHost* m_bubbleGame = nullptr;
    Stage* m_stage = nullptr;
    /// The side wall collider's height, remembered on first use; 0 when enabled.
    float m_sideWallHeight = 0.0f;

protected:
    void Start() override;
    void OnEnable() override { m_sideWallHeight = 0.0f; }
    /// After each frame's updates: follows the scrolling board.
    void LateUpdate() override;

private:
    Engine::BoxCollider2D* TopWallCollider() const;
};

}  // namespace Morvu::BubbleGameNS
