/*
 * Turns a list of points into one quad per segment of nonzero length. Bounds and drawing read the
 * points through the same conversion to world space, so both agree on where the line lies. Drawing
 * walks the points twice: first to sum the whole length, then to place each segment's ends within
 * it.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/kernel/GameObject.h"
#include "engine/render/QuadBatch.h"

namespace Engine {

// A negative count becomes 0, since the cast to size_t would turn it into a huge size. Shrinking
// drops points from the end.
void LineRenderer::setPositionCount(int count) { m_positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) m_positions[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_positions[index] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    m_positions.assign(positions.begin(), positions.end());
}

Vector2 LineRenderer::WorldPoint(int index) const {
    Vector3 p = m_positions[index];
    return m_useWorldSpace ? p.xy() : transform().TransformPoint(p).xy();
}

Rect LineRenderer::ComputeBounds() const {
    if (m_positions.empty()) return {};
    Vector2 lo = WorldPoint(0), hi = lo;
    for (int i = 1; i < positionCount(); ++i) {
        Vector2 p = WorldPoint(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Half the larger end width, as quads reach that far from the points: widths 1 and 3 at
    // multiplier 2 pad by 3.
    float pad = std::max(m_startWidth, m_endWidth) * m_widthMultiplier * 0.5f;
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void LineRenderer::Draw(const RenderContext& ctx) {
    int n = positionCount();
    if (n < 2) return;
    float total = 0.0f;
    for (int i = 1; i < n; ++i) total += Vector2::Distance(WorldPoint(i - 1), WorldPoint(i));
    QuadBatch& batch = QuadBatch::Shared();
    batch.Use(ctx, nullptr);
    float along = 0.0f;
    for (int i = 1; i < n; ++i) {
        Vector2 a = WorldPoint(i - 1), b = WorldPoint(i);
        float length = Vector2::Distance(a, b);
        // Coinciding points have no direction, and the normal below divides by the length.
        if (length <= 0.0f) continue;
        // Width and colour follow the share of the whole length at each end of the segment.
        float t0 = total > 0.0f ? along / total : 0.0f;
        // With points at x = 0, 3 and 4, the second segment runs from 0.75 to 1.
        float t1 = total > 0.0f ? (along + length) / total : 1.0f;
        along += length;
        float w0 = Mathf::Lerp(m_startWidth, m_endWidth, t0) * m_widthMultiplier * 0.5f;
        float w1 = Mathf::Lerp(m_startWidth, m_endWidth, t1) * m_widthMultiplier * 0.5f;
        Color c0 = Color::Lerp(m_startColor, m_endColor, t0), c1 = Color::Lerp(m_startColor, m_endColor, t1);
        // Unit normal, a quarter turn counterclockwise from the segment: direction (1, 0) gives
        // (0, 1).
        Vector2 side = Vector2(-(b - a).y, (b - a).x) / length;
        Vector2 corners[4] = {a - side * w0, b - side * w1, b + side * w1, a + side * w0};
        Color colors[4] = {c0, c1, c1, c0};
        batch.Add(ctx, corners, colors);
    }
}

}  // namespace Engine
