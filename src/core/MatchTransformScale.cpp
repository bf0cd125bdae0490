/*
 * Copies a UI rectangle's size onto a target's x and y scale. Awake finds the rectangle, OnEnable
 * applies its size, and LateUpdate applies it again when the size differs from the last one used.
 */
#include "core/MatchTransformScale.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Morvu {

void MatchTransformScale::Awake() {
    m_rectTransform = GetComponent<Engine::RectTransform>();
    if (!m_rectTransform) Engine::Log::Error("MatchTransformScale on '" + gameObject()->name() + "' has no rectangle");
}

void MatchTransformScale::OnEnable() { UpdateScale(); }

void MatchTransformScale::LateUpdate() {
    if (m_rectTransform && m_targetTransform && m_rectTransform->rect().size() != m_appliedSize) UpdateScale();
}

void MatchTransformScale::OnCloned(const Engine::CloneMap& map) {
    // Without remapping, the clone would go on using the references of the object it was copied
    // from.
    m_targetTransform = map.Remap(m_targetTransform);
    m_rectTransform = map.Remap(m_rectTransform);
}

void MatchTransformScale::UpdateScale() {
    if (!m_rectTransform || !m_targetTransform) return;
    m_appliedSize = m_rectTransform->rect().size();
    m_targetTransform->setLocalScale({m_appliedSize.x, m_appliedSize.y, 1.0f});
}

}  // namespace Morvu
