#pragma once
// Geometry, screen and time-text helpers shared by many screens and effects.
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ListPool.h"
#include "engine/core/Bounds.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/RectInt.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"

namespace Morvu {

/// A renderer kind whose world box GameUtility can gather.
template <typename R>
concept WorldBoundsRenderer = std::is_base_of_v<Engine::Component, R> && requires(const R& r) {
    { r.bounds() } -> std::convertible_to<Engine::Bounds>;
};

class GameUtility {
public:
    /// The world box an orthographic camera sees: extents (size x aspect, size, 0) around its position.
    static Engine::Bounds GetCameraBounds(Engine::Vector3 cameraPosition, float orthographicSize, float aspect);

    /// `worldBounds` in the local space of a UI rectangle (`rectSpace`, its size and pivot), centred for `pivot`.
    static Engine::Bounds WorldToCanvasBounds(const Engine::Transform& rectSpace, Engine::Vector2 rectSize,
                                              Engine::Vector2 rectPivot, const Engine::Bounds& worldBounds,
                                              Engine::Vector2 pivot);

    /// The flat world box of a UI rectangle from its four world corners
    /// (bottom-left, top-left, top-right, bottom-right).
    static Engine::Bounds GetBoundsInWorld(std::span<const Engine::Vector3, 4> worldCorners);

    /// True when the rectangles overlap or touch on both axes; negative sizes are allowed.
    static bool Intersects(Engine::RectInt rect, Engine::RectInt other);

    /// Limits a drag `delta` of content so that at least `gapWidth` of it stays inside the view.
    static void ClampPointPosition(const Engine::Bounds& contentBounds, const Engine::Bounds& viewBounds,
                                   Engine::Vector3& delta, float gapWidth);

    /// The union of the world boxes of the active renderers on `tr` and below it; none when there are none.
    template <WorldBoundsRenderer R>
    static std::optional<Engine::Bounds> GetBounds(const Engine::Transform& tr) {
        std::vector<R*>* renderers = ListPool<R*>::Get();
        tr.gameObject()->GetComponentsInChildren<R>(*renderers);
        std::optional<Engine::Bounds> bounds;
        for (const R* r : *renderers) {
            if (bounds)
                bounds->Encapsulate(r->bounds());
            else
                bounds = r->bounds();
        }
        ListPool<R*>::Release(renderers);
        return bounds;
    }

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
};

}  // namespace Morvu
