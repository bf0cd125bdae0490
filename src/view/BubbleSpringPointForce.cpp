/*
 * Gives the springs of board bubbles a one-off force around a point. The three Add calls only
 * start a routine with their own kind, force and radius; ForceCo waits a frame and hands over to
 * Apply. Apply turns the point into board space, asks the physics scene for the colliders in reach
 * and passes each bubble's force to its spring through Push. The contact filter filled in Start
 * serves each of these queries.
 */
#include "view/BubbleSpringPointForce.h"

#include <algorithm>
#include <vector>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BubbleCollider.h"
#include "board/BubbleSpring.h"
#include "board/ObjectLayer.h"
#include "board/OnBoardBubble.h"
#include "core/ListPool.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2;
using Engine::Vector3;

void BubbleSpringPointForce::Start() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    // No filtering at all: the layer mask is kept but not applied, so every collider in reach answers.
    m_contactFilter = Engine::ContactFilter2D::NoFilter();
    // A negative layer number gives an empty mask, since shifting by a negative count is
    // undefined.
    m_contactFilter.layerMask = Engine::LayerMask(ObjectLayer::s_onboardBubbleLayer >= 0 ? 1 << ObjectLayer::s_onboardBubbleLayer : 0);
    m_contactFilter.useLayerMask = false;
}

// Looks the game up again while none is held, so a push does not depend on Start having found one;
// the result can still be null, which Apply checks.
BubbleGame* BubbleSpringPointForce::game() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    return m_bubbleGame;
}

void BubbleSpringPointForce::AddDirectionalForce(Vector3 worldPosition, Vector2 direction) {
    StartRoutine(ForceCo(Kind::Directional, worldPosition, direction, kDirectionalForce, kDirectionalRadius));
}

void BubbleSpringPointForce::AddCircleForce(Vector3 worldPosition, float baseForce) {
    StartRoutine(ForceCo(Kind::Circle, worldPosition, {}, baseForce, kCircleRadius));
}

void BubbleSpringPointForce::AddAbsortForce(Vector3 worldPosition) {
    StartRoutine(ForceCo(Kind::Absorb, worldPosition, {}, kAbsorbForce, kAbsorbRadius));
}

// With base 250 and radius 5, a distance of 2 gives 250 × (1 − 0.4) = 150, and 0.5 counts as 1 and
// gives 200. A collider can touch the circle while its bubble's centre lies beyond the radius; the
// clamp makes that 0 instead of a negative push.
float BubbleSpringPointForce::PushMagnitude(float baseForce, float distance, float radius) {
    const float t = std::clamp(std::max(distance, 1.0f) / radius, 0.0f, 1.0f);
    return baseForce * (1.0f - t);
}

// Base 200 gives 50 at distance 4 and stays at 200 from distance 1 inward. It does not reach 0 at
// the radius: the overlap query alone ends the pull.
float BubbleSpringPointForce::PullMagnitude(float baseForce, float distance) { return baseForce / std::max(distance, 1.0f); }

// The arguments are taken by value because the routine resumes after its caller has returned.
Engine::Routine BubbleSpringPointForce::ForceCo(Kind kind, Vector3 worldPosition, Vector2 direction, float baseForce,
                                                float radius) {
    co_await Engine::NextFrame();
    Apply(kind, worldPosition, direction, baseForce, radius);
}

namespace {
Vector3 Normalized(Vector3 v, float epsilon) {
    const float length = v.Magnitude();
    return length > epsilon ? v / length : Vector3{};
}

// The limit itself is dropped too: (1, 0) has squared length 1 and does nothing. Zero forces, such
// as those of bubbles behind a shot, also end here.
void Push(OnBoardBubble& bubble, Vector2 force) {
    if (force.SqrMagnitude() <= BubbleSpringPointForce::kMinForceSquared || bubble.bubbleSpring == nullptr) return;
    bubble.bubbleSpring->AddForce(force);
}
}  // namespace

void BubbleSpringPointForce::Apply(Kind kind, Vector3 worldPosition, Vector2 direction, float baseForce, float radius) {
    BubbleGame* level = game();
    BoardPhysicsScene* physics = BoardPhysicsScene::Instance();
    if (level == nullptr || level->m_boardManager == nullptr || level->m_boardManager->m_board == nullptr ||
        physics == nullptr)
        return;
    const Engine::Transform* boardTransform = level->m_boardManager->m_board->m_boardTransform;
    // Bubble positions and the query are in board space, so the point must be too.
    const Vector3 p = boardTransform != nullptr ? boardTransform->InverseTransformPoint(worldPosition) : worldPosition;

    std::vector<Engine::Collider2D*>* colliders = ListPool<Engine::Collider2D*>::Get();
    physics->physicsScene.OverlapCircle({p.x, p.y}, radius, m_contactFilter, *colliders);
    const float dirLength = direction.Magnitude();
    // A direction too short to normalise becomes zero, and a directional push then moves nothing.
    const Vector2 dir = dirLength > kNormalizeEpsilon ? direction / dirLength : Vector2{};
    // A fresh number marks the bubbles this push has handled, so one with several colliders is
    // pushed once. A pull neither takes a number nor marks bubbles.
    const int32_t version = kind == Kind::Absorb ? 0 : OnBoardBubble::NextVersion();

    for (Engine::Collider2D* collider : *colliders) {
        const BubbleCollider* owner = collider->GetComponentInParent<BubbleCollider>();
        if (owner == nullptr || owner->bubble == nullptr) continue;
        OnBoardBubble& bubble = *owner->bubble;
        if (kind == Kind::Absorb) {
            const float d = Vector3::Distance(p, bubble.boardPosition);
            if (d <= kAbsorbMinDistance) continue;
            const Vector3 n = Normalized(p - bubble.boardPosition, kNormalizeEpsilon);
            const Vector3 force = n * PullMagnitude(baseForce, d);
            Push(bubble, {force.x, force.y});
            continue;
        }
        if (bubble.searchVersion == version) continue;
        bubble.searchVersion = version;
        const float d = Vector3::Distance(p, bubble.boardPosition);
        // A bubble exactly on the point has no direction to be pushed in.
        if (d == 0.0f) continue;
        const Vector3 n = Normalized(bubble.boardPosition - p, kNormalizeEpsilon);
        float factor = 1.0f;
        // The cosine of the angle between the flight and the bubble: straight ahead gives 1, 60
        // degrees aside 0.5, so a push of 150 becomes 75. Negative values, behind the point,
        // become 0.
        if (kind == Kind::Directional) factor = std::clamp(n.x * dir.x + n.y * dir.y, 0.0f, 1.0f);
        const Vector3 force = n * (PushMagnitude(baseForce, d, radius) * factor);
        Push(bubble, {force.x, force.y});
    }
    // The checks that return early come before the list is taken, so each list taken is given back
    // here.
    ListPool<Engine::Collider2D*>::Release(colliders);
}

}  // namespace Morvu::BubbleGameNS
