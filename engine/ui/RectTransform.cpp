/*
 * Computes a UI rectangle from its anchors, pivot and size, and writes the matching local position
 * to the transform. Sizes are worked out afresh by walking up the parents, while positions are
 * stored in the transform and must be synced after a change. Most setters follow one order:
 * Changed() takes in a move made directly on the transform, the fields change, then
 * SyncHierarchy() places this object and those below. The last written position and anchor
 * reference are the shared state that tells an outside move from the class's own writes.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/kernel/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

RectTransform* RectTransform::parentRect() const {
    // Looks at the direct parent only, so an object without a rectangle in between ends the chain.
    const Transform* parent = gameObject()->transform().parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectOrEmpty() const {
    RectTransform* parent = parentRect();
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Vector2 size = m_driven ? m_drivenSize : m_sizeDelta;
    if (!m_driven) {
        Rect parent = ParentRectOrEmpty();
        // The size is the anchored share of the parent plus sizeDelta: a parent 800 wide with
        // anchors 0.25 and 0.75 and a sizeDelta of 10 gives 410. With a pivot of 0.5, x is then
        // -205.
        size.x += parent.width * (m_anchorMax.x - m_anchorMin.x);
        size.y += parent.height * (m_anchorMax.y - m_anchorMin.y);
    }
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    float ax = m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x;
    float ay = m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y;
    return {parent.x + parent.width * ax, parent.y + parent.height * ay};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = gameObject()->transform().localPosition();
    // The exact comparison works because the sync stores the same floats it writes to the
    // transform.
    if (m_synced && (local.x != m_writtenLocal.x || local.y != m_writtenLocal.y))
        return Vector2(local.x, local.y) - m_lastAnchorReference;
    return m_anchoredPosition;
}

void RectTransform::SyncLayout() {
    if (m_driven) return;
    Transform& t = gameObject()->transform();
    Vector3 local = t.localPosition();
    // The move is measured from the old reference, before the next line replaces it; with the new
    // one, a resized parent would count as a move.
    if (m_synced && (local.x != m_writtenLocal.x || local.y != m_writtenLocal.y))
        m_anchoredPosition = Vector2(local.x, local.y) - m_lastAnchorReference;
    m_lastAnchorReference = AnchorReference(ParentRectOrEmpty());
    m_writtenLocal = m_lastAnchorReference + m_anchoredPosition;
    m_synced = true;
    t.setLocalPosition({m_writtenLocal.x, m_writtenLocal.y, local.z});
}

void RectTransform::SyncHierarchy() {
    SyncLayout();
    std::vector<Transform*> stack;
    for (const auto& child : gameObject()->transform().children()) stack.push_back(&child->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Objects without a rectangle are passed through, so rectangles further down are still
        // synced.
        if (RectTransform* r = t->gameObject()->GetComponent<RectTransform>()) r->SyncLayout();
        for (const auto& child : t->children()) stack.push_back(&child->transform());
    }
}

void RectTransform::Changed() {
    // Bring a move from outside into the anchored position before the anchors change under it.
    m_anchoredPosition = anchoredPosition();
    // Marks the current position as known. Otherwise the next SyncLayout would see the same move
    // again and overwrite an anchored position the caller has just set.
    m_writtenLocal = Vector2(gameObject()->transform().localPosition());
}

void RectTransform::setAnchorMin(Vector2 v) {
    // Before the first sync even an equal value goes on, so that the transform gets placed.
    if (m_synced && v == m_anchorMin) return;
    Changed();
    m_anchorMin = v;
    SyncHierarchy();
}

void RectTransform::setAnchorMax(Vector2 v) {
    if (m_synced && v == m_anchorMax) return;
    Changed();
    m_anchorMax = v;
    SyncHierarchy();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (m_synced && min == m_anchorMin && max == m_anchorMax) return;
    Changed();
    m_anchorMin = min;
    m_anchorMax = max;
    SyncHierarchy();
}

void RectTransform::setPivot(Vector2 v) {
    if (m_synced && v == m_pivot) return;
    Changed();
    m_pivot = v;
    SyncHierarchy();
}

void RectTransform::setSizeDelta(Vector2 v) {
    if (m_synced && v == m_sizeDelta) return;
    Changed();
    m_sizeDelta = v;
    SyncHierarchy();
}

void RectTransform::setAnchoredPosition(Vector2 v) {
    m_anchoredPosition = v;
    m_writtenLocal = Vector2(gameObject()->transform().localPosition());
    // The children need no sync: their local positions depend on this rectangle's size and pivot,
    // not on where it is.
    SyncLayout();
}

void RectTransform::SetSize(Vector2 size) {
    Rect parent = ParentRectOrEmpty();
    // The inverse of rect(): for a width of 300 in a parent of 800 with anchors 0 and 1, sizeDelta
    // becomes -500.
    setSizeDelta({size.x - parent.width * (m_anchorMax.x - m_anchorMin.x),
                  size.y - parent.height * (m_anchorMax.y - m_anchorMin.y)});
}

void RectTransform::Stretch() {
    Changed();
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {0, 0};
    m_anchoredPosition = {0, 0};
    SyncHierarchy();
}

Vector2 RectTransform::offsetMin() const {
    Rect r = rect();
    Rect parent = ParentRectOrEmpty();
    Vector2 anchorCorner{parent.x + parent.width * m_anchorMin.x, parent.y + parent.height * m_anchorMin.y};
    // The pivot's position in the parent's space; adding the rectangle's own corner gives the
    // corner there.
    Vector2 local = AnchorReference(parent) + anchoredPosition();
    return Vector2(local.x + r.x, local.y + r.y) - anchorCorner;
}

Vector2 RectTransform::offsetMax() const {
    Rect r = rect();
    Rect parent = ParentRectOrEmpty();
    Vector2 anchorCorner{parent.x + parent.width * m_anchorMax.x, parent.y + parent.height * m_anchorMax.y};
    Vector2 local = AnchorReference(parent) + anchoredPosition();
    return Vector2(local.x + r.xMax(), local.y + r.yMax()) - anchorCorner;
}

void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 change = v - offsetMin();
    Changed();
    // Moves the lower-left corner and leaves the upper-right in place. With a pivot of 0.5 and a
    // change of 10, the width drops by 10 and the pivot moves by 5: the left edge moves 10, the
    // right edge 0.
    m_sizeDelta -= change;
    m_anchoredPosition += Vector2(change.x * (1.0f - m_pivot.x), change.y * (1.0f - m_pivot.y));
    SyncHierarchy();
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 change = v - offsetMax();
    Changed();
    m_sizeDelta += change;
    m_anchoredPosition += Vector2(change.x * m_pivot.x, change.y * m_pivot.y);
    SyncHierarchy();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) {
    std::vector<RectTransform*> chain;
    // Collected from this object upwards and synced in reverse, because TransformPoint needs the
    // positions of the parents too.
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    if (Canvas* canvas = chain.back()->GetComponent<Canvas>()) canvas->UpdateRootLayout();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncLayout();
    GetLocalCorners(corners);
    const Transform& t = gameObject()->transform();
    for (int i = 0; i < 4; ++i) corners[i] = t.TransformPoint(corners[i]);
}

void RectTransform::DriveByCanvas(Vector2 size) {
    // From here on rect() ignores the anchors and sizeDelta, and SyncLayout leaves the transform
    // alone. The children are not synced here.
    m_driven = true;
    m_pivot = {0.5f, 0.5f};
    m_drivenSize = size;
}

void RectTransform::OnEnable() { SyncHierarchy(); }

}  // namespace Engine
