/*
 * Traces a shot's route as a chain of circle casts, alternating between a search for a bubble and
 * a search for walls. A side wall gives a reflected direction for the next pass, while a bubble,
 * the top wall or the reflection limit completes the record. Casting is done in board-local
 * coordinates and path points are stored in world coordinates. The casts share one static buffer,
 * so hits must be read before the next cast, and callers should ask IsFinished() before trusting
 * the record's cell and direction.
 */
#include "play/BubblePathUtil.h"

#include <span>

#include "board/Board.h"
#include "board/BoardPhysicsScene.h"
#include "board/BubbleCollider.h"
#include "board/BubbleGameContext.h"
#include "board/IBubbleLevel.h"
#include "board/ObjectLayer.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/Collider2D.h"

namespace Morvu::BubbleGameNS {

using Engine::RaycastHit2D;
using Engine::Vector2;
using Engine::Vector3;

namespace {
int LayerOf(const RaycastHit2D& hit) { return hit.collider->gameObject()->layer(); }
}  // namespace

// The zero fallback avoids dividing by a tiny length, but a caller that needs real movement must
// check for it.
Vector2 BubblePathUtil::Unit(Vector2 v) {
    const float length = v.Magnitude();
    return length > kMinDirectionLength ? v * (1.0f / length) : Vector2{};
}

void BubblePathUtil::GetMovePath(const IBubbleLevel& bubbleGame, Vector3 startWorldPos, Vector3 dir,
                                 int maxBounceCount, BubblePathResult& result) {
    // Only these fields are reset. The hit cell and the direction keep their earlier values until
    // a pass finishes the path.
    result.path.clear();
    result.bubble = nullptr;
    result.wallTransform = nullptr;
    result.bounceCount = 0;
    result.isSideWall = false;
    result.isTopWall = false;
    result.path.push_back(startWorldPos.xy());

    const BubbleGameContext* context = bubbleGame.GetGameContext();
    const Board* board = bubbleGame.GetBoard();
    const BoardPhysicsScene* physics = BoardPhysicsScene::Instance();
    // The record then holds the start point alone, which counts as unfinished and gives the flight
    // no cell to fall back on.
    if (context == nullptr || board == nullptr || physics == nullptr) {
        Engine::Log::Error("GetMovePath: no board or no board physics scene to cast in");
        return;
    }
    const float r = context->cellRadius;
    const float ri = context->cellInnerRadius;
    const Engine::Transform* boardTransform = board->m_boardTransform;
    auto toWorld = [boardTransform](Vector2 local) {
        return boardTransform != nullptr ? boardTransform->TransformPoint(Vector3(local)).xy() : local;
    };
    auto cellOf = [board](Vector2 local) { return board->BoardPositionToOffsetPoint(Vector3(local)); };

    Vector2 d = Unit(dir.xy());
    Vector2 p = boardTransform != nullptr ? boardTransform->InverseTransformPoint(startWorldPos).xy() : startWorldPos.xy();

    const int wallLayer = ObjectLayer::s_wallLayer;
    const int topWallLayer = ObjectLayer::s_topWallLayer;
    const int testLayer = ObjectLayer::s_collisionTestLayer;
    const Engine::LayerMask bubbleMask = 1 << ObjectLayer::s_onboardBubbleLayer;
    const Engine::LayerMask wallMask = (1 << wallLayer) | (1 << topWallLayer);
    const Engine::LayerMask confirmMask = (1 << testLayer) | wallMask;
    const Engine::PhysicsScene2D& scene = physics->physicsScene;
    std::span<RaycastHit2D> hits(s_rayCastBuffer);
    // The probe needs only the nearest bubble; a cast asked for fewer hits stops sweeping sooner.
    std::span<RaycastHit2D> nearest = hits.first(1);

    // With a limit of 20 the loop runs at most 19 times. A shot reflected in all of them leaves 20
    // points, so a caller allowing 1000 reflections meets this limit first.
    for (int pass = 1; pass < kMaxPassCount; ++pass) {
        // The small advance, 0.005 units for a radius of 0.5, moves the centre off the wall it has
        // just been reflected from.
        p += d * (kPassAdvance * r);

        // The thin probe picks the bubble the shot is aimed at; a full-size cast then finds where the shot
        // touches it, unless a wall comes first.
        if (scene.CircleCast(p, ri, d, kCastDistance, nearest, bubbleMask) > 0) {
            Engine::GameObject* aimed = hits[0].collider->gameObject();
            const int aimedLayer = aimed->layer();
            // On the test layer the aimed bubble is visible to the full-size cast while its
            // neighbours are not, so they cannot block it. The old layer returns right after the
            // cast, before any exit from the function.
            aimed->setLayer(testLayer);
            const int count = scene.CircleCast(p, r, d, kCastDistance, hits, confirmMask);
            aimed->setLayer(aimedLayer);
            if (count > 0) {
                // A distance of zero means the circle already touches the side wall at its start,
                // so the second hit is the first real obstacle.
                const bool skipTouchedWall = count > 1 && hits[0].distance == 0.0f && LayerOf(hits[0]) == wallLayer;
                const RaycastHit2D& hit = hits[skipTouchedWall ? 1 : 0];
                // If a wall comes first, nothing is recorded and the wall cast below decides.
                if (hit.collider->gameObject() == aimed) {
                    result.hitOffsetPosition = cellOf(hit.centroid);
                    const BubbleCollider* collider = aimed->GetComponent<BubbleCollider>();
                    result.bubble = collider != nullptr ? collider->bubble : nullptr;
                    // The drawn end lies one radius beyond the contact centre, while the cell
                    // above is taken from the contact centre itself.
                    result.path.push_back(toWorld(hit.centroid + d * r));
                    result.dir = d;
                    return;
                }
            }
        }

        const int count = scene.CircleCast(p, r, d, kCastDistance, hits, wallMask);
        for (int i = 0; i < count; ++i) {
            const RaycastHit2D& hit = hits[static_cast<size_t>(i)];
            const int layer = LayerOf(hit);
            if (layer == wallLayer) {
                // Right after a reflection the shot still touches the wall it leaves.
                if (hit.distance == 0.0f && i != count - 1) continue;
                const Vector2 w = toWorld(hit.centroid);
                ++result.bounceCount;
                // With a limit of 0 the first side wall already ends the path there.
                if (result.bounceCount > maxBounceCount) {
                    result.wallTransform = hit.transform();
                    result.hitOffsetPosition = cellOf(hit.centroid);
                    result.isSideWall = true;
                    result.dir = d;
                    result.path.push_back(w + d * r);
                    return;
                }
                result.path.push_back(w);
                // The next pass continues from the local contact centre, not from the world point
                // stored in the path.
                p = hit.centroid;
                // Mirrors the direction about the wall: (0.6, 0.8) against a normal of (-1, 0)
                // becomes (-0.6, 0.8). Normalising again keeps rounding from building up over many
                // reflections.
                d = Unit(d - hit.normal * (2.0f * Vector2::Dot(d, hit.normal)));
                break;
            }
            if (layer == topWallLayer) {
                result.path.push_back(toWorld(hit.centroid) + d * r);
                result.wallTransform = hit.transform();
                result.hitOffsetPosition = cellOf(hit.centroid);
                result.isTopWall = true;
                result.dir = d;
                return;
            }
            break;
        }
    }
    // Reached when the passes run out, whether through reflections or because the casts met
    // nothing. The record stays unfinished.
    Engine::Log::Error("Infinite Loop");
}

}  // namespace Morvu::BubbleGameNS
