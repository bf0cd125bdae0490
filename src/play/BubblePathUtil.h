#pragma once
// Where a shot goes: its path off the side walls to the bubble or the top wall it comes to rest against.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

class IBubbleLevel;
class OnBoardBubble;

/// One computed trajectory; each caller owns one and reuses it for every computation.
class BubblePathResult {
public:
    /// The board bubble the shot comes to rest against; null when the path ends at a wall or is unfinished.
    OnBoardBubble* bubble = nullptr;
    /// The wall collider the path ended at (top wall, or side wall past the reflection limit), else null.
    Engine::Transform* wallTransform = nullptr;
    /// World points: the start, one per reflection (the shot's centre as it touches the wall), the end point.
    std::vector<Engine::Vector2> path;
    /// The cell that contains the shot's centre at the final contact.
    Engine::Vector2Int hitOffsetPosition;
    /// Side-wall contacts, including the one past the limit.
    int bounceCount = 0;
    bool isSideWall = false;
    bool isTopWall = false;
    /// Direction of travel on the last segment.
    Engine::Vector2 dir;

    /// The path reached a bubble, the top wall or the side-wall limit.
    bool IsFinished() const { return bubble != nullptr || isTopWall || isSideWall; }
};

/// Computes shot paths by circle casts in the board's physics scene, in board-local coordinates; the board
/// is never changed (the one bubble moved to the test layer goes back within the same pass).
class BubblePathUtil {
public:
    /// Passes per computation; a path that needs more ends unfinished with the error "Infinite Loop".
    static constexpr int kMaxPassCount = 20;
    /// Every cast looks this far ahead.
    static constexpr float kCastDistance = 1000.0f;
    /// Each pass first steps this share of the cell radius along the direction.
    static constexpr float kPassAdvance = 0.01f;
    /// Directions shorter than this are no direction.
    static constexpr float kMinDirectionLength = 1e-5f;

    /// `v` made unit length; the zero vector when it is shorter than kMinDirectionLength.
    static Engine::Vector2 Unit(Engine::Vector2 v);

    /// Fills `result` with the path from a world position along `dir` (any length) with at most
    /// `maxBounceCount` side-wall reflections.
    static void GetMovePath(const IBubbleLevel& bubbleGame, Engine::Vector3 startWorldPos, Engine::Vector3 dir,
                            int maxBounceCount, BubblePathResult& result);

private:
    /// Shared by every cast of every computation; computations never interleave.
    static inline std::array<Engine::RaycastHit2D, 2> s_rayCastBuffer{};
};

}  // namespace Morvu::BubbleGameNS
