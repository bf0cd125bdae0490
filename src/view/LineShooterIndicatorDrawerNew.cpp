/*
 * Draws the aim path as one pooled line per segment, puts an effect at each inner point and then
 * colours the whole. OnDraw places the lines, sums their length and records how many are in use;
 * Colorize relies on both results, so it runs last. The lines in use are the first
 * m_activateLineRendererCount entries of the pool, and that count also tells the next draw or
 * StopDraw what to hide.
 */
#include "view/LineShooterIndicatorDrawerNew.h"

#include <algorithm>
#include <cmath>

#include "board/BubbleDef.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "play/IndicatorContext.h"
#include "view/BubbleColorSkinDesc.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

namespace {
void SetActive(Engine::Component* component, bool active) {
    if (component != nullptr) component->gameObject()->SetActive(active);
}
}  // namespace

void LineShooterIndicatorDrawerNew::Start() {
    ShooterIndicatorDrawer::Start();
    // The template itself is entry 0 of the pool, so a path of one segment needs no clone.
    if (m_lineRenderer != nullptr && m_lineRenderers.empty()) m_lineRenderers.push_back(m_lineRenderer);
    SetActive(m_lineRenderer, false);
    m_activateLineRendererCount = 0;
}

void LineShooterIndicatorDrawerNew::StartDraw() {
    m_isDrawing = true;
    SetActive(m_lineRenderer, true);
}

void LineShooterIndicatorDrawerNew::StopDraw() {
    m_isDrawing = false;
    SetActive(m_lineRenderer, false);
    HideGridHint();
    // Corner effects have no count of their own, so the whole pool is switched off.
    for (ParticleState& effect : m_conerEffectTrList) effect.transform->gameObject()->SetActive(false);
    for (int i = 0; i < m_activateLineRendererCount; ++i) SetActive(m_lineRenderers[static_cast<size_t>(i)], false);
    m_activateLineRendererCount = 0;
}

// Grows the pool until index exists. The template is put in first here too, which covers a draw
// that comes before Start. m_lineRenderer must not be null when a clone is needed; OnDraw checks
// that before calling.
Engine::LineRenderer* LineShooterIndicatorDrawerNew::TakeLine(int index) {
    if (m_lineRenderers.empty() && m_lineRenderer != nullptr) m_lineRenderers.push_back(m_lineRenderer);
    while (static_cast<int>(m_lineRenderers.size()) <= index)
        m_lineRenderers.push_back(Engine::GameObject::Instantiate(*m_lineRenderer, m_lineRenderer->transform().parent()));
    return m_lineRenderers[static_cast<size_t>(index)];
}

// Needs a corner template, which OnDraw checks. The returned reference holds only until the pool
// grows again, since growth may move the entries.
LineShooterIndicatorDrawerNew::ParticleState& LineShooterIndicatorDrawerNew::TakeCornerEffect(int index) {
    while (static_cast<int>(m_conerEffectTrList.size()) <= index) {
        Engine::ParticleSystem* effect = Engine::GameObject::Instantiate(*m_cornerEffectTemplate, &transform());
        m_conerEffectTrList.push_back({effect, &effect->transform()});
    }
    return m_conerEffectTrList[static_cast<size_t>(index)];
}

void LineShooterIndicatorDrawerNew::OnDraw() {
    const IndicatorContext* context = m_indicatorContext;
    if (context == nullptr || m_lineRenderer == nullptr) return;
    const std::vector<Engine::Vector2>& points = context->collisionPoints;
    const int n = static_cast<int>(points.size());
    if (n < 2) {
        UpdateGridHint();
        return;
    }

    m_lineLength = 0.0f;
    for (int i = 1; i < n; ++i) {
        Engine::LineRenderer* line = TakeLine(i - 1);
        SetActive(line, true);
        line->setPositionCount(2);
        line->SetPosition(0, Engine::Vector3(points[static_cast<size_t>(i - 1)]));
        line->SetPosition(1, Engine::Vector3(points[static_cast<size_t>(i)]));
        m_lineLength += (points[static_cast<size_t>(i)] - points[static_cast<size_t>(i - 1)]).Magnitude();
    }
    for (int i = n - 1; i < m_activateLineRendererCount; ++i) SetActive(m_lineRenderers[static_cast<size_t>(i)], false);
    m_activateLineRendererCount = n - 1;

    if (m_cornerEffectTemplate != nullptr) {
        // The first and last points are the path's ends and get no effect. With four points, k
        // runs over 1 and 2 and uses effects 0 and 1.
        for (int k = 1; k <= n - 2; ++k) {
            ParticleState& effect = TakeCornerEffect(k - 1);
            const Engine::Vector2 point = points[static_cast<size_t>(k)];
            effect.transform->setLocalPosition({point.x, point.y, 0.0f});
            effect.transform->gameObject()->SetActive(true);
        }
        for (size_t k = static_cast<size_t>(std::max(n - 2, 0)); k < m_conerEffectTrList.size(); ++k)
            m_conerEffectTrList[k].transform->gameObject()->SetActive(false);
    }
    UpdateGridHint();
    Colorize();
}

Engine::Color LineShooterIndicatorDrawerNew::LineColor() const {
    const BubbleDef* bubble = m_indicatorContext != nullptr ? m_indicatorContext->bubbleToShoot : nullptr;
    const int color = bubble != nullptr ? bubble->color : 0;
    // A missing bubble counts as colour 0. The sine swings between -1 and 1, and the shift and
    // halving bring it into the gradient's range of 0 to 1, so a sine of 0 reads the middle.
    if (color == 0) return m_boosterModeGradient.Evaluate((std::sin(Engine::Time::time()) + 1.0f) / 2.0f);
    const BubbleResource* resource = BubbleResource::Instance();
    return resource != nullptr ? resource->GetColorDesc(color).indicatorColor : Engine::Color::White();
}

void LineShooterIndicatorDrawerNew::Colorize() {
    if (m_activateLineRendererCount == 0) return;
    const Engine::Color rgb = LineColor();
    const auto fadeAt = [this, rgb](float distance) {
        // The clamp absorbs rounding when the summed distance slightly exceeds the total. A path
        // of zero length gives share 0 and stays opaque instead of dividing by zero.
        const float share = m_lineLength > 0.0f ? std::clamp(distance / m_lineLength, 0.0f, 1.0f) : 0.0f;
        return Engine::Color{rgb.r, rgb.g, rgb.b, 1.0f - kFade * share};
    };
    // Distance from the start of the path to the current line, so that each line begins at the
    // opacity where the one before ended. For segments of length 4 and 6, the first fades from 1
    // to 0.604 and the second from 0.604 to 0.01.
    float before = 0.0f;
    for (int i = 0; i < m_activateLineRendererCount; ++i) {
        Engine::LineRenderer& line = *m_lineRenderers[static_cast<size_t>(i)];
        // Measured in the plane, as m_lineLength was, so that the shares add up to 1 at the last
        // point.
        const float length = (line.GetPosition(1) - line.GetPosition(0)).xy().Magnitude();
        line.setStartColor(fadeAt(before));
        line.setEndColor(fadeAt(before + length));
        before += length;
    }
    for (ParticleState& effect : m_conerEffectTrList) effect.particleSystem->main.startColor = {rgb.r, rgb.g, rgb.b, 1.0f};
}

}  // namespace Morvu::BubbleGameNS
