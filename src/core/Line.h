#pragma once
// A polyline of segments, with lookup of the point at a distance along it.
#include <vector>

#include "engine/core/Math.h"

namespace Morvu {

class Line {
public:
    struct Segment {
        Engine::Vector2 startPos{};
        Engine::Vector2 endPos{};
        /// Unit direction from start to end; (0, 0) for a segment shorter than 1e-5.
        Engine::Vector2 normal{};
        /// Length of the line before this segment.
        float startDistance = 0.0f;
        float distance = 0.0f;

        float endDistance() const { return startDistance + distance; }
    };

    /// Rebuilds the line through the first `maxPointCount` points (at least 2).
    void UpdateWithPoints(const std::vector<Engine::Vector2>& points, int maxPointCount);
    /// Uses `count` segments; the segment store grows when needed and never shrinks.
    void SetSegmentCount(int count);
    /// Recomputes lengths, directions and start distances of the segments in use.
    void CalculatePath();
    /// The first segment holding distance `d`, or null.
    const Segment* DistanceToSeg(float d) const;
    /// The point at `distance` along the line. Beyond either end: false, or with `clamp` the line's end point.
    bool DistanceToPosition(Engine::Vector2& position, float distance, bool clamp = false) const;

    int segmentCount() const { return m_segmentCount; }
    float totalDistance() const { return m_totalDistance; }
    const Segment& segment(int index) const { return m_segments[index]; }

private:
    std::vector<Segment> m_segments;
    int m_segmentCount = 0;
    float m_totalDistance = 0.0f;
};

}  // namespace Morvu
