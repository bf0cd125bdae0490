#pragma once
// The flight of the shot bubble.
#include <array>
#include <memory>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "engine/physics/RaycastHit2D.h"
#include "play/BubblePathUtil.h"

namespace Engine {
class SortingGroup;
}

namespace Morvu::BubbleGameNS {

class BubbleGame;
class OnBoardBubble;
class PlayerBubbleInfo;

/// Flies the shot bubble's view from the turret to the cell where it will rest, frame by frame, and then
/// hands the shot back to the level controller. The ordinary flight follows the shot's path segment by
/// segment, destroys the penetrable bubbles it passes through and ends at the centre of the target cell; the
/// fireball flies straight, reports every board bubble it overlaps and ends where its line leaves the play
/// area. Every flight ends with `BubbleGame::OnPlayerBubbleMoveCompleted`: a path that found no end stops at
/// the free cell of its last point, and without one the shot goes back to the turret.
class BubbleMovement : public Engine::Component {
public:
    /// Units per second of the ordinary flight and of the fireball at board scale 1, and their caps.
    static constexpr float kMoveSpeed = 40.0f;
    static constexpr float kMaxMoveSpeed = 200.0f;
    static constexpr float kFireBallSpeed = 50.0f;
    static constexpr float kMaxFireBallSpeed = 250.0f;
    /// The longest step of one sweep, in units, so a fast shot still sweeps every bubble it passes.
    static constexpr float kMaxSubStep = 0.5f;
    /// A segment is done once the shot is this close to its end (squared units).
    static constexpr float kArriveSqrDistance = 0.001f;
    /// The flight's own reflection limit: practically none.
    static constexpr int kMaxBounceCount = 1000;

    /// Starts a flight for the shot along a 2D direction of any length.
    void StartMove(PlayerBubbleInfo& playerBubble, Engine::Vector2 dir);
    /// A shot is in flight.
    bool IsRunning() const { return m_isMoving; }
    /// The fireball's end on its straight line from a board-local start: one cell radius short of where the
    /// line leaves the play area (the board's width, from the screen's bottom to the board's top).
    Engine::Vector3 GetFireBallTargetPosition(Engine::Vector3 startPos, Engine::Vector2 dir) const;

    BubbleGame* m_bubbleGame = nullptr;
    /// True from the start of a flight until its end.
    bool m_isMoving = false;
    /// Board bubbles already reported during the current fireball flight.
    std::unordered_set<OnBoardBubble*> m_bubbleHitByFireBubble;
    /// The flight's own trajectory record, reused for every shot.
    BubblePathResult m_pathResult;
    Engine::Transform* m_transform = nullptr;
    /// Puts the flying view on its drawing layer; may be null.
    Engine::SortingGroup* m_sortingGroup = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    Engine::Routine MoveCo(std::shared_ptr<PlayerBubbleInfo> playerBubble);
    Engine::Routine FireBallMoveCo(std::shared_ptr<PlayerBubbleInfo> playerBubble);
    /// The end of an ordinary flight: the record filled, the level told, the sound played.
    void EndMove(PlayerBubbleInfo& playerBubble, Engine::Vector2Int target, OnBoardBubble* hitBubble,
                 Engine::Vector2 dir);
    /// Finds a flight end for a path that found none: the free cell of its last point when the shot got
    /// anywhere; false when there is none and the shot must go back to the turret.
    bool FindUnfinishedPathEnd(Engine::Vector2Int& target) const;
    /// The shot record the bubble system holds for this shot, shared, or one that only borrows it.
    std::shared_ptr<PlayerBubbleInfo> Hold(PlayerBubbleInfo& playerBubble) const;
    BubbleGame* Level();

    std::array<Engine::RaycastHit2D, 2> m_sweepHits{};
    std::array<Engine::RaycastHit2D, 10> m_fireBallHits{};
};

}  // namespace Morvu::BubbleGameNS
