#pragma once
// A Catmull-Rom spline through a list of points, walked at constant speed by arc length.
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class CatmullRomPath {
public:
    /// Samples per segment used to measure the arc length.
    static constexpr int kDefaultResolution = 10;

    CatmullRomPath() = default;
    explicit CatmullRomPath(std::vector<Vector3> points, int resolution = kDefaultResolution);

    /// Rebuilds the spline through `points` (reusing the storage already held).
    void Build(const std::vector<Vector3>& points, int resolution = kDefaultResolution);

    const std::vector<Vector3>& points() const { return m_points; }
    int segmentCount() const { return m_points.size() < 2 ? 0 : static_cast<int>(m_points.size()) - 1; }
    /// Arc length measured over the samples.
    float length() const { return m_lengths.empty() ? 0.0f : m_lengths.back(); }

    /// The point at `percentage` (0..1) of the arc length: equal steps of percentage cover equal distances.
    Vector3 PointAt(float percentage) const;
    /// The spline on `segment` (from point `segment` to the next) at parameter `u` (0..1).
    Vector3 Evaluate(int segment, float u) const;

private:
    std::vector<Vector3> m_points;
    std::vector<float> m_lengths;  // cumulative length at each sample, segmentCount() * resolution + 1 entries
    int m_resolution = kDefaultResolution;
};

}  // namespace Engine
