/*
 * Draws the aim path from the collision points in the shared indicator context as a set of
 * reusable two-point lines. StartDraw shows the end line alone, because how many intermediate
 * lines are needed is known only once OnDraw reads the path. OnDraw then moves, shows and hides
 * lines to fit, and StopDraw hides them together with the grid hint.
 */
#include "view/LineShooterIndicatorDrawer.h"

#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/LineRenderer.h"
#include "play/IndicatorContext.h"

namespace Morvu::BubbleGameNS {

namespace {
void SetActive(Engine::LineRenderer* line, bool active) {
    if (line != nullptr) line->gameObject()->SetActive(active);
}

void SetSegment(Engine::LineRenderer& line, Engine::Vector2 from, Engine::Vector2 to) {
    line.setPositionCount(2);
    line.SetPosition(0, Engine::Vector3(from));
    line.SetPosition(1, Engine::Vector3(to));
}
}  // namespace

void LineShooterIndicatorDrawer::StartDraw() {
    m_isDrawing = true;
    SetActive(m_endLineRenderer, true);
}

void LineShooterIndicatorDrawer::StopDraw() {
    m_isDrawing = false;
    SetActive(m_endLineRenderer, false);
    for (Engine::LineRenderer* line : m_intermediaLineRenderers) SetActive(line, false);
    HideGridHint();
}

void LineShooterIndicatorDrawer::OnDraw() {
    const IndicatorContext* context = m_indicatorContext;
    if (context == nullptr) return;
    const std::vector<Engine::Vector2>& points = context->collisionPoints;
    const size_t n = points.size();
    if (n < 2) {
        UpdateGridHint();
        return;
    }
    for (size_t i = 0; i + 2 < n && !m_intermediaLineRenderers.empty(); ++i) {
        if (i >= m_intermediaLineRenderers.size()) {
            const Engine::LineRenderer& first = *m_intermediaLineRenderers.front();
            m_intermediaLineRenderers.push_back(
                Engine::GameObject::Instantiate(first, first.transform().parent()));
        }
        Engine::LineRenderer* line = m_intermediaLineRenderers[i];
        SetSegment(*line, points[i + 1], points[i]);
        SetActive(line, true);
    }
    if (m_endLineRenderer != nullptr) SetSegment(*m_endLineRenderer, points[n - 1], points[n - 2]);
    // Lines left over from a longer path start at index n - 2, the number of intermediate segments
    // just drawn.
    for (size_t i = n - 2; i < m_intermediaLineRenderers.size(); ++i) SetActive(m_intermediaLineRenderers[i], false);
    UpdateGridHint();
}

}  // namespace Morvu::BubbleGameNS
