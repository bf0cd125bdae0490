#pragma once
// The rectangle of a UI object: anchors in its parent's rectangle, a pivot, a size and an anchored position.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {

/// Lives beside the object's transform and keeps the transform's local position in line with the anchors:
/// the local position is the anchor reference point in the parent's rectangle plus `anchoredPosition`.
/// Moving the transform directly (a tween) moves the anchored position with it. Units are canvas units
/// (reference pixels); a parent without a rectangle counts as an empty one at its origin.
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 anchoredPosition() const;
    /// The anchor, pivot and size setters lay out the whole subtree again. Given the value the rectangle
    /// holds, once it has been laid out, they do nothing: a move from outside stays in the anchored position,
    /// and the canvas brings every drawn rectangle up to date before drawing and hit-testing anyway.
    void setAnchorMin(Vector2 v);
    void setAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void setPivot(Vector2 v);
    void setSizeDelta(Vector2 v);
    void setAnchoredPosition(Vector2 v);
    /// Sets sizeDelta so that the rectangle gets this size under the current anchors.
    void SetSize(Vector2 size);
    /// Anchors at the parent's corners with no offsets: the rectangle fills its parent.
    void Stretch();

    /// Lower-left corner relative to the anchor's lower-left, and upper-right relative to the upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    /// The rectangle in this object's local space (relative to the pivot).
    Rect rect() const;
    /// Lower-left, upper-left, upper-right, lower-right, in local space.
    void GetLocalCorners(Vector3 corners[4]) const;
    /// The same corners in world space, with the layout brought up to date first.
    void GetWorldCorners(Vector3 corners[4]);

    /// Puts the transform where the anchors say (the canvas does this before drawing and hit-testing).
    void SyncLayout();
    /// SyncLayout for this object and every rectangle below it.
    void SyncHierarchy();
    /// The nearest rectangle on the parent objects; null at the top.
    RectTransform* parentRect() const;

    /// For the root canvas on this object: the rectangle takes this size around a centred pivot.
    void DriveByCanvas(Vector2 size);
    bool isDrivenByCanvas() const { return m_driven; }

protected:
    void OnEnable() override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    Rect ParentRectOrEmpty() const;
    void Changed();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_anchoredPosition{};
    // What the last sync wrote, to tell a move from outside.
    Vector2 m_writtenLocal{};
    Vector2 m_lastAnchorReference{};
    bool m_synced = false;
    bool m_driven = false;
    Vector2 m_drivenSize{};
};

}  // namespace Engine
