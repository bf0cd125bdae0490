#pragma once
// Geometry, screen and time-text helpers shared by many screens and effects.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Bounds.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/RectInt.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Animator;
class Camera;
class Canvas;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Morvu {

class GameUtility {
public:
    /// The world box an orthographic camera sees: extents (size x aspect, size, 0) around its position.
    static Engine::Bounds GetCameraBounds(const Engine::Camera& camera);

    /// `worldBounds` in the local space of `rect`, its centre placed for `pivot` instead of the rectangle's own.
    static Engine::Bounds WorldToCanvasBounds(const Engine::RectTransform& rect, const Engine::Bounds& worldBounds,
                                              Engine::Vector2 pivot);

    /// The flat world box from the rectangle's bottom-left to its top-right world corner.
    static Engine::Bounds GetBoundsInWorld(Engine::RectTransform& rect);

    /// Where a canvas element stands in the world, its canvas brought up to date first: a canvas on a camera
    /// that is on stands in that camera's world; any other lays its elements out in screen pixels, which the
    /// main camera turns into world points. A transform on no canvas keeps its own position.
    static Engine::Vector3 GetUIWorldPosition(const Engine::Transform& onCanvas);
    /// The rectangle's flat box in that world.
    static Engine::Bounds GetUIBoundsInWorld(Engine::RectTransform& rect);

    /// The nearest canvas on `tr` or above it (with `root`, that canvas's root canvas); null when there is none.
    static Engine::Canvas* GetCanvas(const Engine::Transform& tr, bool root = false);

    /// True when the rectangles overlap or touch on both axes; negative sizes are allowed.
    static bool Intersects(Engine::RectInt rect, Engine::RectInt other);

    /// Limits a drag `delta` of content so that at least `gapWidth` of it stays inside the view.
    static void ClampPointPosition(const Engine::Bounds& contentBounds, const Engine::Bounds& viewBounds,
                                   Engine::Vector3& delta, float gapWidth);

    /// The union of the world boxes of the renderers on `tr` and the active objects below it; none when
    /// there are none.
    static std::optional<Engine::Bounds> GetBounds(const Engine::Transform& tr);

    /// Plays `clipName` on `source` and, on the next frame, moves it to the time `target` has in that clip;
    /// nothing when `target` has no such clip.
    static void SyncAnimationDefaultClipTime(Engine::Animator& source, Engine::Animator& target,
                                             const std::string& clipName);

    /// Waits one frame, then until the current state of the base layer has begun playing.
    static Engine::Routine WaitCurrentStateCompleteCo(Engine::Animator& animator);

    /// A positive time moved onto the local clock's current second: its next whole second, less that
    /// second's seconds-of-minute, plus the clock's seconds and fraction of a second.
    static float AlignTime(float timeInSeconds);
    static Engine::DateTime AlignDate(Engine::DateTime date);

    /// The leading currency symbol of a localized price ("" when it does not start with one); none on failure.
    static std::optional<std::string> GetCurrencySymbolFromPrice(std::string_view localizedPriceString);

    /// True in a desktop build (and in the editor).
    static bool IsPC();

    /// "00:00:00" for no time left, "<days>Days" (rounded up) from one day on, else hours, minutes and seconds.
    static std::string GetFormattedDate(double seconds);

    /// The first Saturday of `month` of the current local year; 13 and above mean January of the next year.
    static Engine::DateTime GetFirstHolidayInMonth(int month);

private:
    /// Scratch for the corner queries.
    static Engine::Vector3 s_corners[4];
};

}  // namespace Morvu
