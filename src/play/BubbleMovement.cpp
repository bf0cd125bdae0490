/*
 * Flies a shot as a coroutine from StartMove until the level is told that the flight is over. Both
 * routines work in board-local coordinates, spend a frame's distance in short sub-steps, sweep
 * each sub-step for bubbles and then write the view's world position. The ordinary flight computes
 * its whole path before moving and ends through EndMove, while the fireball flies to one computed
 * end point and calls the level itself. The path record, the hit buffers and the fireball's set
 * are members shared by successive flights, so one flight must end before the next begins.
 */
#include "play/BubbleMovement.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "board/Board.h"
#include "board/BoardPhysicsScene.h"
#include "board/BubbleCollider.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleGameContext.h"
#include "board/BubbleSystem.h"
#include "board/BubbleTagDef.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"
#include "board/ObjectLayer.h"
#include "board/OnBoardBubble.h"
#include "board/PlayerBubbleInfo.h"
#include "board/Stage.h"
#include "data/AudioManager.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Intersection2D.h"
#include "engine/render/SortingGroup.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Tag = BubbleTagDef::Tag;

namespace {
Vector2 Unit(Vector2 v) { return BubblePathUtil::Unit(v); }

// A shot without a definition counts as having no tags, so StartMove gives it the ordinary flight
// and drawing layer.
bool HasTag(const PlayerBubbleInfo& shot, Tag tags) {
    return shot.bubbleDef != nullptr && BubbleDefExtension::HasAnyTag(*shot.bubbleDef, tags);
}

/// `current` moved towards `target` by at most `step`, never past it; the depth stays.
Vector3 MoveTowards(Vector3 current, Vector3 target, float step) {
    const Vector2 delta = target.xy() - current.xy();
    const float distance = delta.Magnitude();
    // Snapping to the target once the step covers the distance makes the arrival exact. A zero
    // distance also leaves here, before the division below.
    if (distance <= step || distance == 0.0f) return {target.x, target.y, current.z};
    const Vector2 next = current.xy() + delta * (step / distance);
    return {next.x, next.y, current.z};
}

/// One sub-step towards `target`: a frame's distance granted once the last is spent, at most a sub-step of it
/// used.
Vector3 SubStep(Vector3 current, Vector3 target, float speed, float& budget) {
    // At 40 units per second and a frame of 1/60 s the grant is about 0.667 units. The first
    // sub-step uses 0.5 and the second the remaining 0.167, after which the flight loop waits for
    // the next frame.
    if (budget <= 0.0f) budget = speed * Engine::Time::deltaTime();
    const float step = std::min(budget, BubbleMovement::kMaxSubStep);
    budget -= step;
    return MoveTowards(current, target, step);
}

/// What a circle of `radius` meets on the layers of `mask` moving from `from` to `to`; the hits in `hits`.
int Sweep(const BoardPhysicsScene* physics, Vector3 from, Vector3 to, float radius, std::span<Engine::RaycastHit2D> hits,
          Engine::LayerMask mask) {
    // Without a physics scene the sweep reports no hits, so the flight still reaches its end but
    // touches nothing on the way.
    if (physics == nullptr) return 0;
    const Vector2 move = to.xy() - from.xy();
    return physics->physicsScene.CircleCast(from.xy(), radius, BubblePathUtil::Unit(move), move.Magnitude(), hits, mask);
}

// Squared to avoid a root, and blind to depth. The arrival limit of 0.001 it is compared with
// corresponds to about 0.032 units.
float SqrDistance2D(Vector3 a, Vector3 b) { return (a.xy() - b.xy()).SqrMagnitude(); }

/// The speed of a flight: the board scale's share of the base speed, within the cap.
float ScaledSpeed(float base, float cap) { return std::clamp(base * Board::sBoardScale, 0.0f, cap); }

// Gives null for a hit whose object carries no BubbleCollider, so callers must test the result
// before using it.
const OnBoardBubble* SweptBubble(const Engine::RaycastHit2D& hit) {
    const BubbleCollider* collider =
        hit.collider != nullptr ? hit.collider->gameObject()->GetComponent<BubbleCollider>() : nullptr;
    return collider != nullptr ? collider->bubble : nullptr;
}
}  // namespace

void BubbleMovement::Awake() {
    m_transform = &transform();
    if (m_sortingGroup == nullptr) m_sortingGroup = gameObject()->GetComponent<Engine::SortingGroup>();
}

void BubbleMovement::Start() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
}

void BubbleMovement::OnDisable() {
    // The flight's routine ends with its object; no flight is left half-running.
    m_isMoving = false;
}

BubbleGame* BubbleMovement::Level() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    return m_bubbleGame;
}

// The coroutine outlives the StartMove call, so it needs its own hold on the record. When the
// record is the one in the bubble system's context, ownership is shared and the shot survives even
// if the context moves on to another.
std::shared_ptr<PlayerBubbleInfo> BubbleMovement::Hold(PlayerBubbleInfo& playerBubble) const {
    if (m_bubbleGame != nullptr && m_bubbleGame->m_bubbleSystem != nullptr &&
        m_bubbleGame->m_bubbleSystem->m_context.playerBubble.get() == &playerBubble)
        return m_bubbleGame->m_bubbleSystem->m_context.playerBubble;
    // The aliasing constructor with an empty owner yields a pointer that owns nothing and deletes
    // nothing. In this case the caller must keep the record alive until the flight ends.
    return std::shared_ptr<PlayerBubbleInfo>(std::shared_ptr<PlayerBubbleInfo>(), &playerBubble);
}

// Raises the running flag, prepares the view and starts exactly one of the two routines. The
// direction is normalised here, and a zero direction stays zero.
void BubbleMovement::StartMove(PlayerBubbleInfo& playerBubble, Vector2 dir) {
    // Resolves the level first, because Hold and the flight routines read m_bubbleGame directly.
    Level();
    playerBubble.dir = Unit(dir);
    m_isMoving = true;
    std::shared_ptr<PlayerBubbleInfo> shot = Hold(playerBubble);
    BubbleView* view = playerBubble.bubbleView;
    // The routines dereference the view, the level and the board without checking, so a flight
    // lacking one of them must finish here. Going through EndMove still lowers the flag and
    // informs the level if there is one.
    if (view == nullptr || m_bubbleGame == nullptr || m_bubbleGame->GetBoard() == nullptr) {
        // Nothing that could fly: the shot ends where it is.
        EndMove(playerBubble, playerBubble.gridPoint, nullptr, playerBubble.dir);
        return;
    }
    view->transform().SetParent(m_transform, true);
    // Set after the change of parent, so the view flies at its standard local scale whatever scale
    // its turret slot had given it.
    view->transform().setLocalScale({BubbleView::kScale, BubbleView::kScale, BubbleView::kScale});
    if (m_sortingGroup != nullptr) {
        const bool booster = HasTag(playerBubble, Tag::Booster);
        m_sortingGroup->setSortingLayerName(booster ? "Foreground" : "Default");
        m_sortingGroup->setSortingOrder(booster ? 0 : -1);
    }
    if (HasTag(playerBubble, Tag::FireBall))
        StartRoutine(FireBallMoveCo(std::move(shot)));
    else
        StartRoutine(MoveCo(std::move(shot)));
}

// The last point of an unfinished path is the centre of the shot at its latest wall contact. Its
// cell is accepted only when valid and empty, and `target` stays untouched on failure. The board
// must exist, which StartMove has checked.
bool BubbleMovement::FindUnfinishedPathEnd(Vector2Int& target) const {
    const Board* board = m_bubbleGame->GetBoard();
    // A path of the start alone went nowhere.
    if (m_pathResult.path.size() < 2) return false;
    const Vector2 last = m_pathResult.path.back();
    const Vector2Int cell = board->WorldPositionToOffsetPoint(Vector3(last));
    if (!board->IsValidOffsetPoint(cell, true) || !board->IsCellEmpty(cell)) return false;
    target = cell;
    return true;
}

// The route is computed once before the first step, so the target cell and the hit bubble stay
// fixed for the whole flight, even if the board changes meanwhile.
Engine::Routine BubbleMovement::MoveCo(std::shared_ptr<PlayerBubbleInfo> playerBubble) {
    // The pointer parameter lives in the coroutine's frame, so this reference stays usable across
    // suspensions as long as the record itself is held.
    PlayerBubbleInfo& shot = *playerBubble;
    BubbleGame& level = *m_bubbleGame;
    const BoardPhysicsScene* physics = BoardPhysicsScene::Instance();
    Engine::Transform& viewTransform = shot.bubbleView->transform();
    const float innerRadius = shot.cellInnerRadius;
    const Board& board = *level.GetBoard();
    const Engine::Transform* boardTransform = board.m_boardTransform;
    BubbleSystem* bubbleSystem = level.m_bubbleSystem;
    const Stage* stage = level.GetStage();
    Vector2 dir = Unit(shot.dir);
    const Engine::LayerMask penetrableMask = 1 << ObjectLayer::s_onboardPenetrableBubbleLayer;
    auto toLocal = [boardTransform](Vector3 world) {
        return boardTransform != nullptr ? boardTransform->InverseTransformPoint(world) : world;
    };
    auto toWorld = [boardTransform](Vector3 local) {
        return boardTransform != nullptr ? boardTransform->TransformPoint(local) : local;
    };

    const Vector3 startWorld = viewTransform.position();
    Vector3 current = toLocal(startWorld);
    if (HasTag(shot, Tag::Lightning)) shot.cannotAttachToBoard = true;

    BubblePathUtil::GetMovePath(level, startWorld, Vector3(dir), kMaxBounceCount, m_pathResult);
    OnBoardBubble* hitBubble = m_pathResult.bubble;
    Vector2Int targetPoint = m_pathResult.hitOffsetPosition;
    // GetMovePath leaves the cell and direction of the previous computation in the record when a
    // path stays unfinished. The direction is therefore copied only from a finished path, and the
    // fallback must overwrite targetPoint or the shot goes back.
    if (m_pathResult.IsFinished()) {
        dir = m_pathResult.dir;
    } else if (!FindUnfinishedPathEnd(targetPoint)) {
        level.ReturnShotToTurret(shot);
        EndMove(shot, shot.gridPoint, nullptr, dir);
        co_return;
    }
    // Lightning flies into the cell of the bubble it hits instead of stopping in the cell of the
    // contact.
    if (HasTag(shot, Tag::Lightning) && hitBubble != nullptr) targetPoint = hitBubble->pos();

    const std::vector<Vector2>& path = m_pathResult.path;
    size_t pathIndex = 1;
    Vector3 target;
    bool isLastSegment = false;
    float budget = 0.0f;
    float speed = 0.0f;
    // Aims at the next path point, but the final segment aims at the centre of the target cell
    // instead of the path's own end point. With three points the first call heads for path[1], and
    // the second heads for the cell and sets isLastSegment.
    auto startSegment = [&] {
        if (pathIndex + 1 >= path.size())
            target = board.OffsetPointToBoardPosition(targetPoint);
        else
            target = toLocal(Vector3(path[pathIndex]));
        target.z = current.z;
        ++pathIndex;
        isLastSegment = pathIndex >= path.size();
        // Dropping the leftover makes SubStep grant a fresh frame's distance for the new segment.
        // The speed is recomputed too, so a changed board scale takes effect from the next segment
        // on.
        budget = 0.0f;
        speed = ScaledSpeed(kMoveSpeed, kMaxMoveSpeed);
    };
    // A path of the start alone (an unfinished path's fallback never gives one) still ends at its cell.
    if (path.size() < 2) pathIndex = 0;
    startSegment();

    while (true) {
        const Vector3 next = SubStep(current, target, speed, budget);
        if (bubbleSystem != nullptr) {
            // Sweeping the stretch between two positions, and not just the new position, catches
            // bubbles lying in between.
            const int count = Sweep(physics, current, next, innerRadius, std::span(m_sweepHits), penetrableMask);
            for (int i = 0; i < count; ++i) {
                auto* bubble = const_cast<OnBoardBubble*>(SweptBubble(m_sweepHits[static_cast<size_t>(i)]));
                // Neighbouring sub-steps can meet the same bubble again, and the mark keeps one
                // already on its way out from being destroyed twice.
                if (bubble != nullptr && !bubble->isMarkedTobeRemoved)
                    bubbleSystem->DestroyBubbleByPlayerBubble(*bubble, EffectCauseReason::PlayerBubbleCollide);
            }
        }

        viewTransform.setPosition(toWorld(next));
        // A booster that climbs above the stage's world bounds ends at once, without a hit bubble.
        // The test needs the world position written just above.
        if (HasTag(shot, Tag::Booster) && stage != nullptr && viewTransform.position().y > stage->m_worldBounds.max().y) {
            EndMove(shot, board.WorldPositionToOffsetPoint(viewTransform.position()), nullptr, dir);
            co_return;
        }
        current = next;

        if (SqrDistance2D(next, target) < kArriveSqrDistance) {
            if (isLastSegment) {
                EndMove(shot, targetPoint, hitBubble, dir);
                co_return;
            }
            startSegment();
            continue;
        }
        // Distance left over is spent in the same frame by further sub-steps. Waiting here
        // regardless would cap the speed at one sub-step per frame.
        if (budget > 0.0f) continue;
        co_await Engine::NextFrame();
    }
}

// The record is filled before the callback because the level receives nothing else about the
// landing. The flag drops only afterwards, so IsRunning() is still true while the level handles
// the shot.
void BubbleMovement::EndMove(PlayerBubbleInfo& playerBubble, Vector2Int target, OnBoardBubble* hitBubble, Vector2 dir) {
    playerBubble.gridPoint = target;
    playerBubble.hitOnBoardBubble = hitBubble;
    playerBubble.dir = dir;
    if (m_bubbleGame != nullptr) m_bubbleGame->OnPlayerBubbleMoveCompleted(playerBubble);
    m_isMoving = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBubbleCollide();
}

// Intersects the aim line with a box spanning the play area and steps back from the crossing by
// one cell radius. A line going straight up that crosses the top at y = 5 with a cell radius of
// 0.5 ends at y = 4.5.
Vector3 BubbleMovement::GetFireBallTargetPosition(Vector3 startPos, Vector2 dir) const {
    const Board& board = *m_bubbleGame->GetBoard();
    const Stage* stage = m_bubbleGame->GetStage();
    const BubbleGameContext* context = m_bubbleGame->GetGameContext();
    const float cellRadius = context != nullptr ? context->cellRadius : board.m_cellRadius;
    // Returning the start makes the flight loop arrive in its first sub-step, so the fireball
    // still completes normally.
    if (stage == nullptr) return startPos;
    const Engine::Bounds& boardBounds = stage->m_boardWorldBounds;
    // The lower of the two limits wins: one cell radius above the board's bounds, or the board's
    // top.
    const float top = std::min(boardBounds.max().y + board.m_cellRadius, board.GetBoardTopWorldPosition().y);
    const float bottom = stage->m_worldBounds.min().y;
    const Vector3 worldCenter{boardBounds.center.x, (top + bottom) * 0.5f, 0.0f};
    const Vector2 halfExtents{boardBounds.extents.x, (top - bottom) * 0.5f};
    const Vector3 center =
        board.m_boardTransform != nullptr ? board.m_boardTransform->InverseTransformPoint(worldCenter) : worldCenter;

    Vector2 points[2];
    const int count = Engine::Intersection2D::RayOrientedBox(startPos.xy(), dir, center.xy(), halfExtents, 0.0f, points);
    // A start outside the play area that never meets it: the fireball ends where it is.
    if (count == 0) return startPos;
    Vector2 end = points[0];
    // With two crossings the higher one is where an upward shot leaves the box, and the lower one
    // is where it enters.
    if (count == 2) end = points[1].y >= points[0].y ? points[1] : points[0];
    end -= dir * cellRadius;
    return {end.x, end.y, startPos.z};
}

// Unlike MoveCo it does not stop at solid bubbles and does not go through EndMove, so the record's
// cell and hit bubble stay as they were and no collision sound is played from here.
Engine::Routine BubbleMovement::FireBallMoveCo(std::shared_ptr<PlayerBubbleInfo> playerBubble) {
    PlayerBubbleInfo& shot = *playerBubble;
    BubbleGame& level = *m_bubbleGame;
    BubbleView* view = shot.bubbleView;
    const BoardPhysicsScene* physics = BoardPhysicsScene::Instance();
    Engine::Transform& viewTransform = view->transform();
    BubbleSystem* bubbleSystem = level.m_bubbleSystem;
    const BubbleGameContext* context = level.GetGameContext();
    const float radius = context != nullptr ? context->fireBallRadius : 0.0f;
    const Board& board = *level.GetBoard();
    const Engine::Transform* boardTransform = board.m_boardTransform;
    const Vector2 dir = Unit(shot.dir);
    // Both bubble layers are swept, because the fireball affects solid bubbles as well as
    // penetrable ones.
    const Engine::LayerMask mask =
        (1 << ObjectLayer::s_onboardPenetrableBubbleLayer) | (1 << ObjectLayer::s_onboardBubbleLayer);
    shot.cannotAttachToBoard = view->m_def != nullptr && BubbleDefExtension::HasAnyTag(*view->m_def, Tag::FireBall);
    float budget = 0.0f;
    const float speed = ScaledSpeed(kFireBallSpeed, kMaxFireBallSpeed);
    // A flight cut short by disabling the component skips the clearing at the end, so the set is
    // emptied here too.
    m_bubbleHitByFireBubble.clear();
    Vector3 current = boardTransform != nullptr ? boardTransform->InverseTransformPoint(viewTransform.position())
                                                : viewTransform.position();
    const Vector3 target = GetFireBallTargetPosition(current, dir);

    while (true) {
        const Vector3 next = SubStep(current, target, speed, budget);
        if (bubbleSystem != nullptr) {
            const int count = Sweep(physics, current, next, radius, std::span(m_fireBallHits), mask);
            for (int i = 0; i < count; ++i) {
                auto* bubble = const_cast<OnBoardBubble*>(SweptBubble(m_fireBallHits[static_cast<size_t>(i)]));
                // The insertion fails for a bubble met earlier in this flight, so one that
                // overlaps several sub-steps is reported once.
                if (bubble == nullptr || !m_bubbleHitByFireBubble.insert(bubble).second) continue;
                if (!bubble->isMarkedTobeRemoved) bubbleSystem->OnBubbleOverlapByPlayerBubbleWhileMove(view, *bubble);
            }
        }

        viewTransform.setPosition(boardTransform != nullptr ? boardTransform->TransformPoint(next) : next);
        current = next;

        if (SqrDistance2D(next, target) < kArriveSqrDistance) {
            m_bubbleHitByFireBubble.clear();
            level.OnPlayerBubbleMoveCompleted(shot);
            // The view stays for one more frame after the level's callback and is recycled
            // afterwards. The running flag drops last, so the flight counts as running until the
            // view has been handed back.
            co_await Engine::NextFrame();
            if (bubbleSystem != nullptr) bubbleSystem->presentation().RecycleBubbleView(view);
            m_isMoving = false;
            co_return;
        }
        if (budget > 0.0f) continue;
        co_await Engine::NextFrame();
    }
}

}  // namespace Morvu::BubbleGameNS
