/*
 * Keeps the resting cell of each shot direction current while following as few paths as it can.
 * Update takes a snapshot of the scene's colliders, compares it with the last one, turns each
 * difference into a widened box, and follows again the directions whose stored path crosses such a
 * box. The snapshot, the start point and the radii of one update are what the next one compares
 * against, so they are replaced only after the comparison.
 */
#include "play/ShotFan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "board/Board.h"
#include "board/BoardPhysicsScene.h"
#include "board/BubbleCollider.h"
#include "board/BubbleGameContext.h"
#include "board/IBubbleLevel.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "play/BubblePathUtil.h"

namespace Morvu::BubbleGameNS {

using Engine::ColliderGeometry;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Compares bytes, so 0 and -0 count as different while a NaN equals the same NaN; a needless
// difference costs one more follow.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vector2 a, Vector2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

/// Whether the segment a-b passes through the box.
bool SegmentMeetsBox(Vector2 a, Vector2 b, Vector2 lo, Vector2 hi) {
    // The range 0 to 1 covers the whole segment from a to b, and nothing of the line beyond its
    // ends.
    float t0 = 0.0f;
    float t1 = 1.0f;
    return Engine::ClipLineToBox(a, {b.x - a.x, b.y - a.y}, lo, hi, t0, t1);
}

}  // namespace

bool ShotFan::Seen::Same(const Seen& other) const {
    if (collider != other.collider || layer != other.layer || trigger != other.trigger || linked != other.linked)
        return false;
    const ColliderGeometry& a = geometry;
    const ColliderGeometry& b = other.geometry;
    if (a.kind != b.kind) return false;
    // A circle is settled by its centre and radius, so its vertices are not looked at.
    if (a.kind == ColliderGeometry::Kind::Circle) return SameBits(a.center, b.center) && SameBits(a.radius, b.radius);
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i)
        if (!SameBits(a.vertices[i], b.vertices[i])) return false;
    return true;
}

ShotFan::ShotFan(std::vector<Vector2> directions)
    : m_directions(std::move(directions)), m_rays(m_directions.size()), m_paths(m_directions.size()) {}

// Clearing m_valid sends the next Update down the branch that follows every direction. The rays
// are emptied too, so that no caller reads a cell from a board that is gone.
void ShotFan::Reset() {
    m_valid = false;
    m_seen.clear();
    for (Path& path : m_paths) path.kept = false;
    for (Ray& ray : m_rays) ray = Ray{};
}

bool ShotFan::Update(const IBubbleLevel& level, Vector3 startWorld, int maxBounceCount) {
    m_followed = 0;
    const BubbleGameContext* context = level.GetGameContext();
    const Board* board = level.GetBoard();
    const BoardPhysicsScene* physics = BoardPhysicsScene::Instance();
    if (context == nullptr || board == nullptr || physics == nullptr) {
        Reset();
        return false;
    }
    const Engine::Scene* scene = physics->gameObject()->scene();
    // A cast first brings the world up to date with its objects; the snapshot must see what it sees.
    if (Engine::Physics2D::autoSyncTransforms())
        if (Engine::PhysicsWorld* world = Engine::PhysicsWorld::ForScene(scene)) world->Sync();
    // Must come after the sync above, or a collider moved this frame would be recorded at its old
    // place.
    TakeSnapshot(scene);

    const Engine::Transform* boardTransform = board->m_boardTransform;
    const Vector2 start =
        boardTransform != nullptr ? boardTransform->InverseTransformPoint(startWorld).xy() : startWorld.xy();
    const float radius = context->cellRadius;
    const bool hitTriggers = Engine::Physics2D::queriesHitTriggers();
    // The paths can be kept only if all these inputs of a cast are unchanged; m_valid is false
    // before the first update and after a reset.
    const bool sameGround = m_valid && SameBits(start, m_start) && SameBits(radius, m_radius) &&
                            SameBits(context->cellInnerRadius, m_innerRadius) && hitTriggers == m_hitTriggers;
    if (sameGround) {
        // The margin is the shot's own radius plus the clearance: a radius of 0.5 gives 0.625.
        CollectChanges(radius * (1.0f + kClearance));
    } else {
        // m_changed keeps its old boxes here, which does no harm: a path that is not kept is
        // followed without asking MeetsChange.
        for (Path& path : m_paths) path.kept = false;
    }
    // The new snapshot becomes the one to compare with next time, and the old vector's storage is
    // filled again by the next TakeSnapshot.
    m_seen.swap(m_seenNow);
    m_start = start;
    m_radius = radius;
    m_innerRadius = context->cellInnerRadius;
    m_hitTriggers = hitTriggers;
    m_valid = true;

    BubblePathResult result;
    for (size_t i = 0; i < m_directions.size(); ++i) {
        Path& path = m_paths[i];
        if (path.kept && !MeetsChange(path)) continue;
        ++m_followed;
        BubblePathUtil::GetMovePath(level, startWorld, Vector3(m_directions[i]), maxBounceCount, result);
        Ray& ray = m_rays[i];
        // A side wall with no bubble is the one finished ending that does not count as reaching.
        ray.reaches = result.IsFinished() && !(result.isSideWall && result.bubble == nullptr);
        // Written even when the ray does not reach, so the cell means something only together with
        // reaches.
        ray.cell = result.hitOffsetPosition;
        path.points.clear();
        for (Vector2 world : result.path)
            path.points.push_back(boardTransform != nullptr ? boardTransform->InverseTransformPoint(Vector3(world)).xy()
                                                            : world);
        // An unfinished path is not kept, so its direction is followed on every update until it
        // finishes.
        path.kept = result.IsFinished() && !path.points.empty();
        if (!path.kept) continue;
        // Starts from the first point and grows: (0,0), (2,3), (-1,5) end as lo (-1,0) and hi
        // (2,5).
        path.bounds = {path.points.front(), path.points.front()};
        for (Vector2 p : path.points) {
            path.bounds.lo = {std::min(path.bounds.lo.x, p.x), std::min(path.bounds.lo.y, p.y)};
            path.bounds.hi = {std::max(path.bounds.hi.x, p.x), std::max(path.bounds.hi.y, p.y)};
        }
    }
    return true;
}

// Fills m_seenNow, ordered by collider address so that CollectChanges can walk two snapshots side
// by side. A null scene leaves it empty, and every collider seen before then counts as gone.
void ShotFan::TakeSnapshot(const Engine::Scene* scene) {
    m_seenNow.clear();
    if (scene == nullptr) return;
    for (Engine::GameObject* root : scene->GetRootGameObjects()) {
        m_found.clear();
        root->GetComponentsInChildren<Engine::Collider2D>(m_found, true);
        for (const Engine::Collider2D* collider : m_found) {
            Seen seen;
            seen.collider = collider;
            seen.layer = collider->gameObject()->layer();
            seen.trigger = collider->isTrigger();
            const BubbleCollider* link = collider->gameObject()->GetComponent<BubbleCollider>();
            seen.linked = link != nullptr && link->bubble != nullptr;
            seen.geometry = Engine::PhysicsWorld::WorldGeometry(*collider);
            m_seenNow.push_back(seen);
        }
    }
    // std::less orders pointers to unrelated objects, which the plain operator does not promise.
    std::sort(m_seenNow.begin(), m_seenNow.end(),
              [](const Seen& a, const Seen& b) { return std::less<>()(a.collider, b.collider); });
}

void ShotFan::CollectChanges(float margin) {
    m_changed.clear();
    auto add = [this, margin](const Seen& seen) {
        const ColliderGeometry& g = seen.geometry;
        Box box;
        if (g.kind == ColliderGeometry::Kind::Circle) {
            box = {g.center - Vector2(g.radius, g.radius), g.center + Vector2(g.radius, g.radius)};
        } else if (g.kind == ColliderGeometry::Kind::Polygon && g.count > 0) {
            box = {g.vertices[0], g.vertices[0]};
            for (int i = 1; i < g.count; ++i) {
                box.lo = {std::min(box.lo.x, g.vertices[i].x), std::min(box.lo.y, g.vertices[i].y)};
                box.hi = {std::max(box.hi.x, g.vertices[i].x), std::max(box.hi.y, g.vertices[i].y)};
            }
        } else {
            return;  // no shape in the world: nothing a cast could meet
        }
        // Widening the box by the shot's radius lets MeetsChange test the bare centre line. A
        // circle of radius 0.5 at (2,2) with margin 0.625 gives a box from 0.875 to 3.125 on both
        // axes.
        m_changed.push_back({box.lo - Vector2(margin, margin), box.hi + Vector2(margin, margin)});
    };
    auto before = [](const Seen& a, const Seen& b) { return std::less<>()(a.collider, b.collider); };
    size_t i = 0;
    size_t j = 0;
    // A merge of two sorted lists: with A and C before and B and C now, A is added as gone, B as
    // new, and C only if it differs.
    while (i < m_seen.size() || j < m_seenNow.size()) {
        if (j == m_seenNow.size() || (i < m_seen.size() && before(m_seen[i], m_seenNow[j]))) {
            add(m_seen[i++]);
        } else if (i == m_seen.size() || before(m_seenNow[j], m_seen[i])) {
            add(m_seenNow[j++]);
        } else {
            if (!m_seen[i].Same(m_seenNow[j])) {
                // Both places count: a path that stopped at the old one may now run on, and a path
                // through the new one may now stop.
                add(m_seen[i]);
                add(m_seenNow[j]);
            }
            ++i;
            ++j;
        }
    }
}

bool ShotFan::MeetsChange(const Path& path) const {
    for (const Box& box : m_changed) {
        // The path's bounds rule out most distant boxes cheaply before each segment is tried.
        if (box.hi.x < path.bounds.lo.x || box.lo.x > path.bounds.hi.x || box.hi.y < path.bounds.lo.y ||
            box.lo.y > path.bounds.hi.y)
            continue;
        for (size_t k = 1; k < path.points.size(); ++k)
            if (SegmentMeetsBox(path.points[k - 1], path.points[k], box.lo, box.hi)) return true;
    }
    return false;
}

}  // namespace Morvu::BubbleGameNS
