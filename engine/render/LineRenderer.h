/*
 * Holds a line's points and style as plain values, from which drawing and bounds work out their
 * geometry on each call. The style setters can therefore come in any order, but a point's slot
 * must exist, through a count or a whole list, before it can be set singly.
 */
#pragma once
// Draws a polyline of a width and colour that change from its start to its end.
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(m_positions.size()); }
    void setPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    /// Whether the points are world positions (else local to the object).
    bool useWorldSpace() const { return m_useWorldSpace; }
    // Stored points are not converted: the same numbers are read in the other space from then on.
    void setUseWorldSpace(bool world) { m_useWorldSpace = world; }

    float startWidth() const { return m_startWidth; }
    void setStartWidth(float w) { m_startWidth = w; }
    float endWidth() const { return m_endWidth; }
    void setEndWidth(float w) { m_endWidth = w; }
    float widthMultiplier() const { return m_widthMultiplier; }
    void setWidthMultiplier(float m) { m_widthMultiplier = m; }
    Color startColor() const { return m_startColor; }
    void setStartColor(Color c) { m_startColor = c; }
    Color endColor() const { return m_endColor; }
    void setEndColor(Color c) { m_endColor = c; }

    void Draw(const RenderContext& ctx) override;

protected:
    Rect ComputeBounds() const override;

private:
    // The index must lie in [0, positionCount()), as the access is unchecked.
    Vector2 WorldPoint(int index) const;

    std::vector<Vector3> m_positions;
    bool m_useWorldSpace = true;
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    // Scales both ends alike: widths 1 and 3 at 2 draw as 2 and 6.
    float m_widthMultiplier = 1.0f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();
};

}  // namespace Engine
