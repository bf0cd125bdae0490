/*
 * Builds box colliders for the two sides and the top, fits them to a level and keeps them with the
 * board as it scrolls. Create() makes the object tree, Place() sets the sizes and the side
 * positions, and LateUpdate() then moves the top and side parts. LateUpdate() does nothing until
 * Place() has set the host, a stage is set and the game has started.
 */
#include "board/Wall.h"

#include <cmath>

#include "board/Board.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleGameContext.h"
#include "board/IStageHost.h"
#include "board/ObjectLayer.h"
#include "board/Stage.h"
#include "engine/core/Math.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/BoxCollider2D.h"

namespace Morvu::BubbleGameNS {

// Both side boxes hang under one shared parent, so LateUpdate() can move them with a single
// position.
Wall* Wall::Create(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::Create("Wall", parent);
    auto* wall = root->AddComponent<Wall>();
    wall->m_wallRootTransform = &root->transform();
    Engine::GameObject* side = Engine::GameObject::Create("SideWall", &root->transform());
    wall->m_sideWallTransform = &side->transform();
    auto sideBox = [&](const char* name) {
        Engine::GameObject* object = Engine::GameObject::Create(name, &side->transform());
        object->setLayer(ObjectLayer::s_wallLayer);
        auto* box = object->AddComponent<Engine::BoxCollider2D>();
        box->setSize({1.0f, Stage::kSideWallHeight});
        return box;
    };
    wall->m_leftWallCollider = sideBox("LeftWall");
    wall->m_rightWallCollider = sideBox("RightWall");
    Engine::GameObject* top = Engine::GameObject::Create("TopWall", &root->transform());
    wall->m_topWallTransform = &top->transform();
    Engine::GameObject* topBox = Engine::GameObject::Create("TopWallCollider", &top->transform());
    topBox->setLayer(ObjectLayer::s_topWallLayer);
    // The box hangs above the top wall's line, so a shot stops at the line itself.
    topBox->transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    topBox->AddComponent<Engine::BoxCollider2D>()->setSize({11.0f, 1.0f});
    return wall;
}

void Wall::Start() {
    if (m_leftWallCollider != nullptr) m_leftWallTransform = &m_leftWallCollider->transform();
    if (m_rightWallCollider != nullptr) m_rightWallTransform = &m_rightWallCollider->transform();
}

// Looks the box up among the children on each call instead of keeping a pointer; null without a
// top wall.
Engine::BoxCollider2D* Wall::TopWallCollider() const {
    return m_topWallTransform != nullptr ? m_topWallTransform->gameObject()->GetComponentInChildren<Engine::BoxCollider2D>(true)
                                         : nullptr;
}

void Wall::Place(IStageHost& host, float c, float x, float cellRadius) {
    m_bubbleGame = &host;
    if (BoardPhysicsScene* physics = BoardPhysicsScene::Instance();
        physics != nullptr && physics->wallTransform != nullptr && m_wallRootTransform != nullptr)
        m_wallRootTransform->SetParent(physics->wallTransform, true);
    // Undoes the scroll offset LateUpdate() may have left, before the boxes below get their
    // positions.
    if (m_sideWallTransform != nullptr) m_sideWallTransform->setLocalPosition({0, 0, 0});
    const Engine::Vector2 size{1.0f, Stage::kSideWallHeight * Board::sBoardScale};
    const float inset = Stage::kWallInset * cellRadius;
    if (m_leftWallCollider != nullptr) {
        m_leftWallCollider->setSize(size);
        // The box is 1 wide, so the extra half puts its inner face on the edge: with c 0, x 5 and
        // inset 0.2 the centre is at -5.3 and the face at -4.8. The right box mirrors this.
        m_leftWallCollider->transform().setPosition({c - x - 0.5f + inset, 0, 0});
    }
    if (m_rightWallCollider != nullptr) {
        m_rightWallCollider->setSize(size);
        m_rightWallCollider->transform().setPosition({c + x + 0.5f - inset, 0, 0});
    }
    // Only the width follows the level; the height stays as it was.
    if (Engine::BoxCollider2D* top = TopWallCollider()) top->setSize({2.0f * x, top->size().y});
}

void Wall::LateUpdate() {
    if (m_bubbleGame == nullptr || m_stage == nullptr) return;
    const BubbleGameContext* context = m_bubbleGame->StageGameContext();
    const Board* board = m_bubbleGame->StageBoard();
    const BoardScroller* scroller = m_bubbleGame->StageBoardScroller();
    if (context == nullptr || board == nullptr || !context->gameIsStarted) return;
    // While the scroller is focusing on a target, the walls stay where they are.
    if (scroller != nullptr && scroller->m_focusingTarget) return;
    if (board->m_bottomRowY == Board::kInvalidRowY) return;

    // Read on the first pass after OnEnable() clears it. Place() has sized the collider by then,
    // since it also sets the host tested above.
    if (m_sideWallHeight == 0.0f && m_leftWallCollider != nullptr) m_sideWallHeight = m_leftWallCollider->size().y;

    // The board's physics scene holds its colliders at board-local positions: board-local is its world.
    if (m_topWallTransform != nullptr) {
        const Engine::Vector3 top = board->GetBoardTopBoardPosition();
        if (!Engine::Mathf::Approximately(m_topWallTransform->position().y, top.y)) m_topWallTransform->setPosition(top);
    }
    if (m_sideWallTransform != nullptr && board->m_boardTransform != nullptr) {
        // The bounds are in world space and the walls in board-local space, so the edge is
        // converted before use.
        const Engine::Vector3 lowerEdge = m_stage->m_boardWorldBounds.min();
        const float localHeight = board->m_boardTransform->InverseTransformPoint(lowerEdge).y;
        // Puts the lower end of the side boxes 10 units below that edge: with height 40 and the
        // edge at -6 the centre goes to 20 - 6 - 10 = 4, so the boxes reach from -16 to 24.
        const float target = m_sideWallHeight / 2.0f + localHeight - 10.0f;
        if (!Engine::Mathf::Approximately(m_sideWallTransform->localPosition().y, target))
            m_sideWallTransform->setLocalPosition({0, target, 0});
    }
}

}  // namespace Morvu::BubbleGameNS
