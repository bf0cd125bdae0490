/*
 * Runs signed number toasts from creation to removal. The manager either folds a number into its
 * newest toast or clones the template and starts a routine on the clone, which waits, shows the
 * content and reports back to be destroyed. Both sides rely on m_delay and m_upTime: the delay
 * marks a toast as still waiting, and the up time decides whether it may still take numbers.
 */
#include "view/NumberToastEffectManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "view/EffectLabel.h"

namespace Morvu::BubbleGameNS {

// Copies only the references; the number, delay and up time keep their defaults, so a clone
// doesn't inherit a run in progress.
NumberToastEffect::NumberToastEffect(const NumberToastEffect& other)
    : Component(other),
      m_label(other.m_label),
      m_animation(other.m_animation),
      m_ctrlTransform(other.m_ctrlTransform) {}

void NumberToastEffect::OnCloned(const Engine::CloneMap& map) {
    m_label = map.Remap(m_label);
    m_animation = map.Remap(m_animation);
    m_ctrlTransform = map.Remap(m_ctrlTransform);
}

void NumberToastEffect::Start() {
    if (m_ctrlTransform != nullptr && m_delay > 0.0f) m_ctrlTransform->gameObject()->SetActive(false);
}

void NumberToastEffect::Update() {
    if (m_delay <= 0.0f) m_upTime += Engine::Time::deltaTime();
}

std::string NumberToastEffect::FormatString(int number) {
    if (number > 0) return "+" + std::to_string(number);
    // Widened before abs because the lowest int, -2147483648, has no positive counterpart in int.
    if (number < 0) return "-" + std::to_string(std::abs(static_cast<long long>(number)));
    return "0";
}

void NumberToastEffect::PlayAnimation(NumberToastEffectManager* manager, int number) {
    m_number = number;
    m_delay = kStartDelay;
    m_upTime = 0.0f;
    if (m_ctrlTransform != nullptr) m_ctrlTransform->gameObject()->SetActive(false);
    if (m_label != nullptr) m_label->setText(FormatString(number));
    StartRoutine(PlayCo(manager));
}

void NumberToastEffect::UpdateNumber(int addNumber) {
    m_number += addNumber;
    if (m_label != nullptr) m_label->setText(FormatString(m_number));
}

Engine::Routine NumberToastEffect::PlayCo(NumberToastEffectManager* manager) {
    co_await Engine::WaitForSeconds(m_delay);
    m_delay = 0.0f;
    // Numbers merged during the wait can cancel out, as +3 and -3 do; such a toast is removed
    // without ever showing.
    if (m_number == 0) {
        manager->OnEffectCompleted(this);
        co_return;
    }
    if (m_ctrlTransform != nullptr) m_ctrlTransform->gameObject()->SetActive(true);
    co_await Engine::WaitUntil([this] { return m_animation == nullptr || m_animation->IsOver(0); });
    manager->OnEffectCompleted(this);
}

void NumberToastEffectManager::ToastNumber(Engine::Vector3 worldPos, int number) {
    // Up time stays 0 during the 0.1 s wait, so merging is open for about 0.3 s after creation: +2
    // followed by +3 reads "+5". A merged number keeps the first toast's position.
    if (!m_effects.empty() && m_effects.back()->m_upTime <= kMergeWindow) {
        m_effects.back()->UpdateNumber(number);
        return;
    }
    if (m_effectTemplate == nullptr) return;
    NumberToastEffect* effect = Engine::GameObject::Instantiate(*m_effectTemplate, m_effectContainerTransform);
    if (effect == nullptr) return;
    effect->transform().setPosition(worldPos);
    effect->gameObject()->SetActive(true);
    m_effects.push_back(effect);
    effect->PlayAnimation(this, number);
}

void NumberToastEffectManager::OnEffectCompleted(NumberToastEffect* effect) {
    auto it = std::find(m_effects.begin(), m_effects.end(), effect);
    // Leaves the list before it is destroyed, so ToastNumber can't reach a dead toast through
    // back().
    if (it != m_effects.end()) m_effects.erase(it);
    Engine::Destroy(effect->gameObject());
}

void NumberToastEffectManager::ResetState() {
    for (NumberToastEffect* effect : m_effects) {
        // Stopped first so its routine can't resume and call OnEffectCompleted, which would erase
        // from the list being walked.
        effect->StopAnimation();
        effect->gameObject()->SetActive(false);
        Engine::Destroy(effect->gameObject());
    }
    m_effects.clear();
}

}  // namespace Morvu::BubbleGameNS
