/*
 * Turns the aimed path into a moving trail of dots. OnDraw rebuilds the line and the tint from the
 * indicator context, while Update moves the dots along that line and fills the gaps that open. The
 * list runs from the dot nearest the start to the farthest, and a dot is either in the list or in
 * the pool. StartDraw must come first, because Update does nothing until then.
 */
#include "view/DotShooterIndicatorDrawer.h"

#include "board/BubbleDef.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "play/IndicatorContext.h"
#include "view/BubbleColorSkinDesc.h"
#include "view/BubbleResource.h"
#include "view/ShooterDot.h"

namespace Morvu::BubbleGameNS {

void DotShooterIndicatorDrawer::StartDraw() {
    if (m_isDrawing) return;
    m_isDrawing = true;
    if (dotRootTr != nullptr) dotRootTr->gameObject()->SetActive(true);
    // StopDraw leaves its dots in the list under the hidden root, so the old trail is cleared here
    // before a new one.
    ReturnAllDots();
}

void DotShooterIndicatorDrawer::StopDraw() {
    if (!m_isDrawing) return;
    m_isDrawing = false;
    if (dotRootTr != nullptr) dotRootTr->gameObject()->SetActive(false);
    HideGridHint();
}

void DotShooterIndicatorDrawer::OnDraw() {
    const IndicatorContext* context = m_indicatorContext;
    if (context == nullptr || context->collisionPoints.size() < 2) return;
    m_points.clear();
    for (const Engine::Vector2 point : context->collisionPoints)
        m_points.push_back(dotRootTr != nullptr ? dotRootTr->InverseTransformPoint(Engine::Vector3(point)).xy() : point);
    m_line.UpdateWithPoints(m_points, static_cast<int>(m_points.size()));

    const BubbleDef* bubble = context->bubbleToShoot;
    const int color = bubble != nullptr ? bubble->color : 0;
    const BubbleResource* resource = color != 0 ? BubbleResource::Instance() : nullptr;
    m_pointDotColor = resource != nullptr ? resource->GetColorDesc(color).color : Engine::Color::White();
    for (ShooterDot* dot : m_dotList)
        if (dot->m_spriteRenderer != nullptr) dot->m_spriteRenderer->setColor(m_pointDotColor);
}

void DotShooterIndicatorDrawer::Update() {
    if (!m_isDrawing) return;
    const float total = m_line.totalDistance();
    const float step = Engine::Time::deltaTime() * dotMoveSpeed * m_distanceSpeed;
    // The dots all move by the same step, which keeps their spacing and order. One that is past
    // the end, also because the path got shorter, goes back to the pool.
    for (auto it = m_dotList.begin(); it != m_dotList.end();) {
        ShooterDot* dot = *it;
        dot->distance += step;
        if (dot->distance > total) {
            ReturnDot(dot);
            it = m_dotList.erase(it);
            continue;
        }
        PlaceDot(*dot);
        ++it;
    }

    // Fill the gaps behind the first dot, down to the first offset, and ahead of the last one.
    const bool hadDots = !m_dotList.empty();
    // An empty list is filled from the end of the line: with total 1, gap 0.25 and offset 0, dots
    // go in at 0.75, 0.5, 0.25 and 0. dotGap must be above zero, or the loop would not end.
    for (float distance = hadDots ? m_dotList.front()->distance : total; distance > 0.0f;) {
        distance -= dotGap;
        if (distance < firstDotOffset) break;
        m_dotList.push_front(TakeDot(distance));
    }
    // hadDots was read before the first fill, so a list that was empty then starts at total and
    // gets nothing here.
    for (float distance = hadDots ? m_dotList.back()->distance : total; distance < total;) {
        distance += dotGap;
        if (distance > total) break;
        m_dotList.push_back(TakeDot(distance));
    }
    UpdateGridHint();
}

ShooterDot* DotShooterIndicatorDrawer::TakeDot(float distance) {
    ShooterDot* dot = nullptr;
    if (!m_dotPool.empty()) {
        dot = m_dotPool.back();
        m_dotPool.pop_back();
        dot->gameObject()->SetActive(true);
    } else if (m_shooterDotTemplate != nullptr) {
        dot = Engine::GameObject::Instantiate(*m_shooterDotTemplate, dotRootTr);
        dot->gameObject()->SetActive(true);
    } else {
        Engine::GameObject* object = Engine::GameObject::Create("Dot", dotRootTr);
        dot = object->AddComponent<ShooterDot>();
    }
    if (dot->m_spriteRenderer != nullptr) dot->m_spriteRenderer->setColor(m_pointDotColor);
    dot->distance = distance;
    PlaceDot(*dot);
    return dot;
}

void DotShooterIndicatorDrawer::PlaceDot(ShooterDot& dot) const {
    Engine::Vector2 position{};
    m_line.DistanceToPosition(position, dot.distance, true);
    dot.transform().setLocalPosition({position.x, position.y, 0.0f});
}

void DotShooterIndicatorDrawer::ReturnDot(ShooterDot* dot) {
    dot->gameObject()->SetActive(false);
    m_dotPool.push_back(dot);
}

void DotShooterIndicatorDrawer::ReturnAllDots() {
    // ReturnDot only fills the pool, so the list is emptied afterwards; otherwise a dot would be
    // in both and could be handed out twice.
    for (ShooterDot* dot : m_dotList) ReturnDot(dot);
    m_dotList.clear();
}

}  // namespace Morvu::BubbleGameNS
