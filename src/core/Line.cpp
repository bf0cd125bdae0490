/*
 * Turns points into consecutive segments and finds the position at a given distance along them.
 * UpdateWithPoints fills in the segment ends, then CalculatePath derives the lengths, directions
 * and running start distances on which both lookups depend.
 */
#include "core/Line.h"

#include <string>

#include "engine/core/Log.h"

namespace Morvu {
namespace {
constexpr float kMinSegmentLength = 1e-5f;
}

void Line::UpdateWithPoints(const std::vector<Engine::Vector2>& points, int maxPointCount) {
    if (maxPointCount < 2 || static_cast<int>(points.size()) < maxPointCount) {
        Engine::Log::Error("Line needs at least 2 points and as many as it uses: " + std::to_string(points.size()) +
                           " points for " + std::to_string(maxPointCount));
        // A rejected update empties the line instead of keeping its old shape, so later lookups
        // fail.
        SetSegmentCount(0);
        m_totalDistance = 0.0f;
        return;
    }
    SetSegmentCount(maxPointCount - 1);
    for (int i = 0; i < m_segmentCount; ++i) {
        m_segments[i].startPos = points[i];
        m_segments[i].endPos = points[i + 1];
    }
    CalculatePath();
}

void Line::SetSegmentCount(int count) {
    if (count < 0) count = 0;
    // Segments past the count may hold stale data, so loops must stop at m_segmentCount, not at
    // m_segments.size().
    if (static_cast<int>(m_segments.size()) < count) m_segments.resize(count);
    m_segmentCount = count;
}

void Line::CalculatePath() {
    float start = 0.0f;
    for (int i = 0; i < m_segmentCount; ++i) {
        Segment& s = m_segments[i];
        const Engine::Vector2 d = s.endPos - s.startPos;
        s.distance = d.Magnitude();
        // A zero direction for a tiny segment avoids dividing by a length at or near 0.
        s.normal = s.distance > kMinSegmentLength ? d / s.distance : Engine::Vector2{};
        // Points (0,0), (3,4), (3,10) give lengths 5 and 6, start distances 0 and 5, and a total
        // of 11.
        s.startDistance = start;
        start = s.endDistance();
    }
    m_totalDistance = start;
}

const Line::Segment* Line::DistanceToSeg(float d) const {
    for (int i = 0; i < m_segmentCount; ++i) {
        const Segment& s = m_segments[i];
        // Both ends are included, so a distance exactly at a joint belongs to the earlier segment.
        if (s.startDistance <= d && d <= s.endDistance()) return &s;
    }
    return nullptr;
}

bool Line::DistanceToPosition(Engine::Vector2& position, float distance, bool clamp) const {
    if (const Segment* s = DistanceToSeg(distance)) {
        // For those same points, distance 7 falls in the second segment, 2 units along (0,1) from
        // (3,4), which gives (3,6).
        position = s->startPos + s->normal * (distance - s->startDistance);
        return true;
    }
    if (!clamp || m_segmentCount == 0) return false;
    position = m_segments[m_segmentCount - 1].endPos;
    return true;
}

}  // namespace Morvu
