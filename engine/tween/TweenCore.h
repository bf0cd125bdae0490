#pragma once
// The state of one tween slot in the runner's pool (engine-internal).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace Engine {

enum class TweenKind : uint8_t { Value, Path, Punch, Sequence };
enum class TweenPhase : uint8_t { Free, Active, Completed, Killed };

/// One entry on a sequence's timeline: a nested tween (by pool index) or a callback.
struct SequenceItem {
    uint32_t tween = 0;
    bool isCallback = false;
    double start = 0.0;
    double length = 0.0;
    std::function<void()> callback;
};

struct TweenCore {
    static constexpr uint32_t kNoParent = UINT32_MAX;

    uint32_t generation = 0;
    TweenPhase phase = TweenPhase::Free;
    TweenKind kind = TweenKind::Value;
    uint32_t parent = kNoParent;  // the sequence that drives this tween
    int createdFrame = 0;

    const void* target = nullptr;
    std::shared_ptr<bool> life;  // the animated object's liveness; null when unlinked

    // Timing.
    float duration = 0.0f;  // one loop (a speed until a speed-based tween starts)
    float delay = 0.0f;
    float delayLeft = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Default;
    bool unscaled = false;
    bool speedBased = false;
    bool started = false;
    double position = 0.0;  // time played since the delay ended, over all loops

    // Values, packed into up to four floats.
    int dims = 1;
    float start[4] = {0, 0, 0, 0};
    float end[4] = {0, 0, 0, 0};
    float change[4] = {0, 0, 0, 0};
    bool rotation = false;
    RotateMode rotateMode = RotateMode::Fast;
    std::function<void(float*)> get;
    std::function<void(const float*)> set;

    // Punch: `end` holds the punch vector.
    int vibrato = 10;
    float elasticity = 1.0f;

    // Path: the given waypoints, and the spline built through the start value and them.
    std::vector<Vector3> waypoints;
    std::unique_ptr<CatmullRomPath> path;

    // Sequence.
    std::vector<SequenceItem> items;
    double lastItemStart = 0.0;
    int timelineLoop = 0;       // the loop the timeline stands in
    bool timelineFresh = true;  // nothing played in this loop yet: items at its very start are still due

    // Nested tweens: whether the tween stood at its end after its last move.
    bool atEnd = false;

    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    bool IsLive() const { return phase == TweenPhase::Active; }
    /// Duration over all loops (infinite loops read as one).
    double TotalDuration() const { return static_cast<double>(duration) * (loops > 0 ? loops : 1); }
};

}  // namespace Engine
