/*
 * Builds a curve through the given points and measures it once, so that later lookups can turn a
 * share of the total distance into a place on the curve. Build samples the segments through
 * Evaluate and stores the running distance; PointAt searches that table and calls Evaluate again.
 * The table only fits the points and resolution it was built from, so Build replaces all three
 * together.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace Engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution) { Build(points, resolution); }

void CatmullRomPath::Build(const std::vector<Vector3>& points, int resolution) {
    m_points.assign(points.begin(), points.end());
    m_resolution = std::max(1, resolution);
    m_lengths.clear();
    const int segments = segmentCount();
    // With fewer than two points there is no segment: the table stays empty and length() reads 0.
    if (segments == 0) return;
    m_lengths.reserve(static_cast<size_t>(segments * m_resolution + 1));
    m_lengths.push_back(0.0f);
    Vector3 previous = m_points.front();
    float total = 0.0f;
    for (int s = 0; s < segments; ++s) {
        for (int j = 1; j <= m_resolution; ++j) {
            Vector3 p = Evaluate(s, static_cast<float>(j) / static_cast<float>(m_resolution));
            total += Vector3::Distance(previous, p);
            m_lengths.push_back(total);
            previous = p;
        }
    }
}

Vector3 CatmullRomPath::Evaluate(int segment, float u) const {
    const int last = static_cast<int>(m_points.size()) - 1;
    if (last < 0) return {};
    segment = std::clamp(segment, 0, std::max(0, last - 1));
    const Vector3& p1 = m_points[static_cast<size_t>(segment)];
    const Vector3& p2 = m_points[static_cast<size_t>(std::min(segment + 1, last))];
    // The first and last segments lack an outer neighbour, so their own end point stands in for
    // it.
    const Vector3& p0 = segment > 0 ? m_points[static_cast<size_t>(segment - 1)] : p1;
    const Vector3& p3 = segment + 2 <= last ? m_points[static_cast<size_t>(segment + 2)] : p2;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 CatmullRomPath::PointAt(float percentage) const {
    if (m_points.empty()) return {};
    if (m_lengths.empty() || percentage <= 0.0f) return m_points.front();
    if (percentage >= 1.0f) return m_points.back();
    const float total = length();
    if (total <= 0.0f) return m_points.front();
    const float s = percentage * total;
    auto it = std::upper_bound(m_lengths.begin(), m_lengths.end(), s);
    // upper_bound finds the first sample beyond s, so the one before it opens the interval. The
    // cap below leaves room for i + 1 when rounding puts s on the total length.
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - m_lengths.begin()) - 1));
    i = std::min(i, m_lengths.size() - 2);
    const float a = m_lengths[i];
    const float b = m_lengths[i + 1];
    const float frac = b > a ? (s - a) / (b - a) : 0.0f;
    // Turns the sample index back into a curve parameter: with resolution 10, i = 13 and frac =
    // 0.5 give g = 1.35, which is segment 1 at u = 0.35.
    const float g = (static_cast<float>(i) + frac) / static_cast<float>(m_resolution);
    const int segment = std::min(static_cast<int>(g), segmentCount() - 1);
    return Evaluate(segment, g - static_cast<float>(segment));
}

}  // namespace Engine
