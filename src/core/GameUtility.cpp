#include "core/GameUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/kernel/Application.h"

namespace Morvu {
namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr int kSaturday = 6;

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

/// The byte length of the UTF-8 character at the start of `text`; 0 when it is malformed.
size_t LeadingCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) >> 6) != 0x2) return 0;
    return length;
}

/// Clamps the leading edge of one axis of a drag, then its trailing edge.
float ClampAxis(float contentMin, float contentMax, float viewMin, float viewMax, float delta, float gapWidth) {
    if (contentMax + delta < viewMin + gapWidth) delta = viewMin + gapWidth - contentMax;
    if (contentMin + delta > viewMax - gapWidth) delta = viewMax - gapWidth - contentMin;
    return delta;
}
}  // namespace

Engine::Bounds GameUtility::GetCameraBounds(Engine::Vector3 cameraPosition, float orthographicSize, float aspect) {
    Engine::Bounds bounds;
    bounds.center = cameraPosition;
    bounds.extents = {orthographicSize * aspect, orthographicSize, 0.0f};
    return bounds;
}

Engine::Bounds GameUtility::WorldToCanvasBounds(const Engine::Transform& rectSpace, Engine::Vector2 rectSize,
                                                Engine::Vector2 rectPivot, const Engine::Bounds& worldBounds,
                                                Engine::Vector2 pivot) {
    const Engine::Vector3 lo = rectSpace.InverseTransformPoint(worldBounds.min());
    const Engine::Vector3 hi = rectSpace.InverseTransformPoint(worldBounds.max());
    Engine::Bounds bounds;
    bounds.extents = (hi - lo) * 0.5f;
    bounds.center = {lo.x + bounds.extents.x + rectSize.x * (rectPivot.x - pivot.x),
                     lo.y + bounds.extents.y + rectSize.y * (rectPivot.y - pivot.y), 0.0f};
    return bounds;
}

Engine::Bounds GameUtility::GetBoundsInWorld(std::span<const Engine::Vector3, 4> worldCorners) {
    const Engine::Vector3 bottomLeft = worldCorners[0];
    const Engine::Vector3 topRight = worldCorners[2];
    Engine::Bounds bounds;
    bounds.SetMinMax({bottomLeft.x, bottomLeft.y, 0.0f}, {topRight.x, topRight.y, 0.0f});
    return bounds;
}

bool GameUtility::Intersects(Engine::RectInt rect, Engine::RectInt other) {
    return rect.xMax() >= other.xMin() && other.xMax() >= rect.xMin() && other.yMax() >= rect.yMin() &&
           rect.yMax() >= other.yMin();
}

void GameUtility::ClampPointPosition(const Engine::Bounds& contentBounds, const Engine::Bounds& viewBounds,
                                     Engine::Vector3& delta, float gapWidth) {
    const Engine::Vector3 contentMin = contentBounds.min(), contentMax = contentBounds.max();
    const Engine::Vector3 viewMin = viewBounds.min(), viewMax = viewBounds.max();
    delta.x = ClampAxis(contentMin.x, contentMax.x, viewMin.x, viewMax.x, delta.x, gapWidth);
    delta.y = ClampAxis(contentMin.y, contentMax.y, viewMin.y, viewMax.y, delta.y, gapWidth);
}

float GameUtility::AlignTime(float timeInSeconds) {
    if (timeInSeconds <= 0.0f) return timeInSeconds;
    const float whole = std::ceil(timeInSeconds);
    const float secondsOfMinute = std::fmod(whole, 60.0f);
    const Engine::LocalTime now = Engine::LocalClock::Now().Local();
    return whole - secondsOfMinute + static_cast<float>(now.second) + static_cast<float>(now.millisecond) / 1000.0f;
}

Engine::DateTime GameUtility::AlignDate(Engine::DateTime date) { return date; }

std::optional<std::string> GameUtility::GetCurrencySymbolFromPrice(std::string_view localizedPriceString) {
    if (localizedPriceString.empty()) return std::string();
    const size_t length = LeadingCharacterLength(localizedPriceString);
    if (length == 0) {
        Engine::Log::Error("Cannot read the currency symbol of the price \"" + std::string(localizedPriceString) +
                           "\": it is not valid UTF-8");
        return std::nullopt;
    }
    if (length == 1 && IsDigitOrPoint(localizedPriceString[0])) return std::string();
    if (localizedPriceString.size() <= length || !IsDigitOrPoint(localizedPriceString[length])) return std::string();
    return std::string(localizedPriceString.substr(0, length));
}

bool GameUtility::IsPC() {
    const Engine::PlatformProfile platform = Engine::Application::platform();
    return platform == Engine::PlatformProfile::Desktop || platform == Engine::PlatformProfile::Editor;
}

std::string GameUtility::GetFormattedDate(double seconds) {
    if (!(seconds > 0.0)) return "00:00:00";
    if (seconds >= kSecondsPerDay) return std::to_string(static_cast<long long>(std::ceil(seconds / kSecondsPerDay))) + "Days";
    const long long total = static_cast<long long>(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

Engine::DateTime GameUtility::GetFirstHolidayInMonth(int month) {
    int year = Engine::LocalClock::Now().Local().year;
    if (month >= 13) {
        month = 1;
        ++year;
    } else if (month < 1) {
        Engine::Log::Error("GetFirstHolidayInMonth: month " + std::to_string(month) + " is not a month; using January");
        month = 1;
    }
    const int firstWeekday = Engine::DateTime::FromLocal(year, month, 1).Local().dayOfWeek;
    return Engine::DateTime::FromLocal(year, month, 1 + (kSaturday - firstWeekday + 7) % 7);
}

}  // namespace Morvu
