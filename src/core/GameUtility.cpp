/*
 * Stateless helpers for world and canvas geometry, animator timing, and price, time and date
 * values. The geometry functions turn cameras, rectangles and renderers into centre-and-extents
 * boxes, most of them flat in z. The UI lookups first take world corners or positions and then
 * convert them through the main camera when ScreenCamera returns one. The animator helpers run as
 * routines over frames and hold their animators through references that they test again after
 * waiting. The corner lookups share the scratch array s_corners, so its values must be read before
 * the next lookup overwrites them.
 */
#include "core/GameUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <vector>

#include "core/ListPool.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Morvu {
namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr int kSaturday = 6;
constexpr int kBaseLayer = 0;

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

/// The byte length of the UTF-8 character at the start of `text`; 0 when it is malformed.
size_t LeadingCharacterLength(std::string_view text) {
    // Reads the first byte unchecked, so `text` must not be empty; GetCurrencySymbolFromPrice
    // returns early for that case.
    const auto lead = static_cast<unsigned char>(text[0]);
    // The high bits of the lead byte give the length: 0x24 ("$") is below 0x80 and gives 1, while
    // 0xE2, the first byte of "€", has 0xE as its upper four bits and gives 3. A continuation byte
    // in lead position matches no case and gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > text.size()) return 0;
    // Each following byte must have the form 10xxxxxx, otherwise the sequence is malformed.
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) >> 6) != 0x2) return 0;
    return length;
}

/// Clamps the leading edge of one axis of a drag, then its trailing edge.
float ClampAxis(float contentMin, float contentMax, float viewMin, float viewMax, float delta, float gapWidth) {
    // Keeps at least gapWidth of the content inside the view. With content 0 to 10, view 0 to 4,
    // gap 1 and delta -12, the content would end at -2, so delta becomes 1 - 10 = -9 and the
    // content ends at 1. The second check sees the corrected delta and therefore wins if both
    // limits cannot be met.
    if (contentMax + delta < viewMin + gapWidth) delta = viewMin + gapWidth - contentMax;
    if (contentMin + delta > viewMax - gapWidth) delta = viewMax - gapWidth - contentMin;
    return delta;
}

/// A renderer's world rectangle as a flat box at the depth of its object.
Engine::Bounds WorldBox(const Engine::Renderer& renderer) {
    const Engine::Rect r = renderer.bounds();
    Engine::Bounds box;
    box.center = {r.center().x, r.center().y, renderer.transform().position().z};
    box.extents = {r.width * 0.5f, r.height * 0.5f, 0.0f};
    return box;
}

/// Seconds into the state `hash` on the base layer: 0 unless it is the state playing or being blended into.
float StateTime(const Engine::Animator& animator, int hash) {
    const Engine::AnimatorStateInfo current = animator.GetCurrentAnimatorStateInfo(kBaseLayer);
    // normalizedTime counts in state lengths, so 1.5 in a 2 second state gives 3 seconds;
    // completed loops are included.
    if (current.shortNameHash == hash) return current.normalizedTime * current.length;
    const Engine::AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(kBaseLayer);
    if (animator.IsInTransition(kBaseLayer) && next.shortNameHash == hash) return next.normalizedTime * next.length;
    return 0.0f;
}

Engine::Routine SyncClipTimeCo(Engine::Animator* sourceAnimator, Engine::Animator* targetAnimator, int hash) {
    // Either animator may be destroyed during the frame's wait, so both are held as references and
    // tested afterwards instead of using the raw pointers.
    const Engine::Ref<Engine::Animator> source(sourceAnimator);
    const Engine::Ref<Engine::Animator> target(targetAnimator);
    co_await Engine::NextFrame();
    if (!source || !target || !target->HasState(kBaseLayer, hash) || !source->HasState(kBaseLayer, hash)) co_return;
    const float seconds = StateTime(*target, hash);
    // Puts the source into the state first, so that the length read next belongs to that state and
    // not to whatever played before.
    source->Play(hash, kBaseLayer, 0.0f);
    const float length = source->GetCurrentAnimatorStateInfo(kBaseLayer).length;
    // Play takes a fraction of the state, and the two animators' states may differ in length, so
    // the time is carried over in seconds: 1.5 seconds into a 2 second source state starts at
    // 0.75.
    source->Play(hash, kBaseLayer, seconds / length);
}
}  // namespace

Engine::Vector3 GameUtility::s_corners[4];

Engine::Bounds GameUtility::GetCameraBounds(const Engine::Camera& camera) {
    Engine::Bounds bounds;
    bounds.center = camera.transform().position();
    // Extents are half sizes, and orthographicSize is already half the view height: size 5 with
    // aspect 1.6 gives 8 by 5, a view of 16 by 10 units.
    bounds.extents = {camera.orthographicSize() * camera.aspect(), camera.orthographicSize(), 0.0f};
    return bounds;
}

Engine::Bounds GameUtility::WorldToCanvasBounds(const Engine::RectTransform& rect, const Engine::Bounds& worldBounds,
                                                Engine::Vector2 pivot) {
    // Only two opposite corners are converted, so the result is a true box only while the
    // rectangle is not rotated against the world axes.
    const Engine::Transform& space = rect.transform();
    const Engine::Vector3 lo = space.InverseTransformPoint(worldBounds.min());
    const Engine::Vector3 hi = space.InverseTransformPoint(worldBounds.max());
    const Engine::Rect size = rect.rect();
    const Engine::Vector2 rectPivot = rect.pivot();
    Engine::Bounds bounds;
    bounds.extents = (hi - lo) * 0.5f;
    // Moves the centre from the rectangle's own pivot to the requested one: for a width of 200,
    // going from pivot 0.5 to 0 adds 100 to x.
    bounds.center = {lo.x + bounds.extents.x + size.width * (rectPivot.x - pivot.x),
                     lo.y + bounds.extents.y + size.height * (rectPivot.y - pivot.y), 0.0f};
    return bounds;
}

Engine::Bounds GameUtility::GetBoundsInWorld(Engine::RectTransform& rect) {
    rect.GetWorldCorners(s_corners);
    // Corner 0 is the bottom left and corner 2 the top right; z is dropped so that the box lies
    // flat at 0.
    const Engine::Vector3 bottomLeft = s_corners[0];
    const Engine::Vector3 topRight = s_corners[2];
    Engine::Bounds bounds;
    bounds.SetMinMax({bottomLeft.x, bottomLeft.y, 0.0f}, {topRight.x, topRight.y, 0.0f});
    return bounds;
}

namespace {
/// The camera that turns the canvas's screen pixels into world points; null where the canvas itself stands
/// in the world of its camera, or on no canvas.
const Engine::Camera* ScreenCamera(const Engine::Transform& onCanvas) {
    const Engine::Canvas* canvas = GameUtility::GetCanvas(onCanvas, true);
    if (canvas == nullptr) return nullptr;
    const Engine::Camera* own = canvas->worldCamera();
    // With an active camera of its own, such a canvas already has world positions, and converting
    // them again would misplace them.
    if (canvas->renderMode() == Engine::RenderMode::ScreenSpaceCamera && own != nullptr && own->isActiveAndEnabled()) return nullptr;
    return Engine::Camera::main();
}

Engine::Vector3 ScreenToWorld(const Engine::Camera& camera, Engine::Vector3 screen) {
    Engine::Vector3 world = camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    world.z = 0.0f;
    return world;
}
}  // namespace

Engine::Vector3 GameUtility::GetUIWorldPosition(const Engine::Transform& onCanvas) {
    // Off any canvas the position is returned untouched, z included; every other path returns z as
    // 0.
    if (GetCanvas(onCanvas) == nullptr) return onCanvas.position();
    // The nearest rectangle's corners bring the chain up to its root canvas up to date.
    for (const Engine::Transform* t = &onCanvas; t != nullptr; t = t->parent())
        if (auto* rect = t->gameObject()->GetComponent<Engine::RectTransform>()) {
            rect->GetWorldCorners(s_corners);
            break;
        }
    const Engine::Vector3 position = onCanvas.position();
    const Engine::Camera* camera = ScreenCamera(onCanvas);
    return camera != nullptr ? ScreenToWorld(*camera, position) : Engine::Vector3{position.x, position.y, 0.0f};
}

Engine::Bounds GameUtility::GetUIBoundsInWorld(Engine::RectTransform& rect) {
    const Engine::Bounds placed = GetBoundsInWorld(rect);
    const Engine::Camera* camera = ScreenCamera(rect.transform());
    if (camera == nullptr) return placed;
    Engine::Bounds bounds;
    bounds.SetMinMax(ScreenToWorld(*camera, placed.min()), ScreenToWorld(*camera, placed.max()));
    return bounds;
}

Engine::Canvas* GameUtility::GetCanvas(const Engine::Transform& tr, bool root) {
    Engine::Canvas* canvas = tr.gameObject()->GetComponentInParent<Engine::Canvas>();
    if (canvas && root) return canvas->rootCanvas();
    return canvas;
}

// Edges count as inside, so rectangles that merely touch intersect: x ranges 0 to 2 and 2 to 4
// overlap.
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

std::optional<Engine::Bounds> GameUtility::GetBounds(const Engine::Transform& tr) {
    // The list is borrowed from the pool and has to be released on every way out, so an early
    // return added before the release must hand it back too.
    std::vector<Engine::Renderer*>* renderers = ListPool<Engine::Renderer*>::Get();
    tr.gameObject()->GetComponentsInChildren<Engine::Renderer>(*renderers);
    std::optional<Engine::Bounds> bounds;
    for (const Engine::Renderer* r : *renderers) {
        // The first box is taken as it is; growing a default box instead would pull the origin
        // into the result. With no renderers the result stays empty.
        if (bounds)
            bounds->Encapsulate(WorldBox(*r));
        else
            bounds = WorldBox(*r);
    }
    ListPool<Engine::Renderer*>::Release(renderers);
    return bounds;
}

// The source is the animator that changes: it plays the clip at once and, a frame later, jumps to
// the time the target has reached. If the target lacks the state, nothing happens to either.
void GameUtility::SyncAnimationDefaultClipTime(Engine::Animator& source, Engine::Animator& target,
                                               const std::string& clipName) {
    const int hash = Engine::Animator::StringToHash(clipName);
    if (!target.HasState(kBaseLayer, hash)) return;
    source.Play(clipName, kBaseLayer);
    Engine::Routines::Start(nullptr, SyncClipTimeCo(&source, &target, hash));
}

// Finishes once the base layer's state has advanced past its start, not when it has played to its
// end. A destroyed animator also ends the wait, which would otherwise never finish.
Engine::Routine GameUtility::WaitCurrentStateCompleteCo(Engine::Animator& animator) {
    const Engine::Ref<Engine::Animator> watched(&animator);
    co_await Engine::NextFrame();
    auto started = [&watched] {
        return !watched || watched->GetCurrentAnimatorStateInfo(kBaseLayer).normalizedTime > 0.0f;
    };
    co_await Engine::WaitUntil(started);
}

// Rounds up to whole seconds, then swaps the seconds within the minute for those of the local
// clock: 125.3 becomes 126, drops to 120, and with the clock at 42.5 seconds gives 162.5. Zero and
// negative times come back unchanged.
float GameUtility::AlignTime(float timeInSeconds) {
    if (timeInSeconds <= 0.0f) return timeInSeconds;
    const float whole = std::ceil(timeInSeconds);
    const float secondsOfMinute = std::fmod(whole, 60.0f);
    const Engine::LocalTime now = Engine::LocalClock::Now().Local();
    return whole - secondsOfMinute + static_cast<float>(now.second) + static_cast<float>(now.millisecond) / 1000.0f;
}

Engine::DateTime GameUtility::AlignDate(Engine::DateTime date) { return date; }

// Yields a symbol only when exactly one character stands directly before a digit or point: "€4.99"
// gives "€", while "US$4.99" and "4.99 €" give an empty string. No value at all is kept for
// malformed UTF-8.
std::optional<std::string> GameUtility::GetCurrencySymbolFromPrice(std::string_view localizedPriceString) {
    if (localizedPriceString.empty()) return std::string();
    const size_t length = LeadingCharacterLength(localizedPriceString);
    if (length == 0) {
        Engine::Log::Error("Cannot read the currency symbol of the price \"" + std::string(localizedPriceString) +
                           "\": it is not valid UTF-8");
        return std::nullopt;
    }
    if (length == 1 && IsDigitOrPoint(localizedPriceString[0])) return std::string();
    // The size test comes first because it guards the index: a price that is just "$" has nothing
    // at position `length`.
    if (localizedPriceString.size() <= length || !IsDigitOrPoint(localizedPriceString[length])) return std::string();
    return std::string(localizedPriceString.substr(0, length));
}

bool GameUtility::IsPC() {
    const Engine::PlatformProfile platform = Engine::Application::platform();
    return platform == Engine::PlatformProfile::Desktop || platform == Engine::PlatformProfile::Editor;
}

std::string GameUtility::GetFormattedDate(double seconds) {
    // Written as a negated comparison so that NaN takes this path along with zero and negative
    // values.
    if (!(seconds > 0.0)) return "00:00:00";
    // From one day on, part days round up: 86400 gives "1Days" and 90000 gives "2Days". Below
    // that, fractions are cut off, so 3661.9 gives "01:01:01".
    if (seconds >= kSecondsPerDay) return std::to_string(static_cast<long long>(std::ceil(seconds / kSecondsPerDay))) + "Days";
    const long long total = static_cast<long long>(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

// Returns the first Saturday of the month in the current local year. Any month above 12 means
// January of the next year, so a caller can pass the current month plus one in December.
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
    // Adding 7 before the remainder keeps the offset within 0 to 6. If the 1st has weekday 3, the
    // offset is 3 and the result is the 4th; if it is a Saturday, the offset is 0 and the 1st
    // itself is returned.
    return Engine::DateTime::FromLocal(year, month, 1 + (kSaturday - firstWeekday + 7) % 7);
}

}  // namespace Morvu
