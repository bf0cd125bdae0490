/*
 * Two sources feed one label: the inventory while no swarm is in flight, and the landed coins
 * waiting in m_dropCoinCount. Both write through SetLabel, whose m_lastValue is the base for the
 * next step. Each BeginDropMode needs its EndDropMode, because the label follows the inventory
 * again only when their count is back at 0.
 */
#include "data/UICoinView.h"

#include <algorithm>
#include <cmath>

#include "core/GameUtility.h"
#include "data/GameItem.h"
#include "data/GameItemCollectAmountHint.h"
#include "data/IntToStringStatic.h"
#include "engine/anim/IClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Morvu {

void UICoinView::OnCloned(const Engine::CloneMap& map) {
    m_label = map.Remap(m_label);
    m_dropTargetTransform = map.Remap(m_dropTargetTransform);
    m_iconAnimation = map.Remap(m_iconAnimation);
    m_dropParticleSystem = map.Remap(m_dropParticleSystem);
    m_hintContainerTr = map.Remap(m_hintContainerTr);
    m_hintTemplate = map.Remap(m_hintTemplate);
}

void UICoinView::Update() {
    // Runs first, so that outside drop mode the inventory has the last word in the frame.
    if (m_dropCoinCount > 0) AddCoinWithAnimationUpdate();
    if (m_inDropStateCount <= 0) UpdateView();
}

void UICoinView::UpdateView() {
    if (m_coinItem && m_coinItem->value != m_lastValue) SetLabel(m_coinItem->value);
}

void UICoinView::SetLabel(int value) {
    m_lastValue = value;
    if (Engine::Text* label = m_label.get()) label->setText(IntToStringStatic::GetString(value));
}

void UICoinView::AddCoinWithAnimationUpdate() {
    // Rounding up moves the label by at least one coin in a frame with time in it, and the clamp
    // stops it at the coins that landed. At 200 coins per second a frame of 0.016 s gives 3.2, so
    // 4 coins.
    const int step =
        std::clamp(static_cast<int>(std::ceil(m_addAnimationSpeed * Engine::Time::deltaTime())), 0, m_dropCoinCount);
    m_dropCoinCount -= step;
    if (m_dropCoinCount == 0) m_addAnimationSpeed = 0.0f;
    if (step != 0) SetLabel(m_lastValue + step);
}

void UICoinView::OnDropCoin(int coin) {
    Engine::Log::Info("OnDropCoin " + std::to_string(coin));
    m_dropCoinCount += coin;
    // Twice the waiting coins per second empties the count in about half a second: 100 coins run
    // at 200. If 20 more land with 40 left, 120 is slower, so 200 stays.
    const float speed = 2.0f * static_cast<float>(m_dropCoinCount);
    if (m_addAnimationSpeed == 0.0f || m_addAnimationSpeed < speed) m_addAnimationSpeed = speed;
    if (m_iconAnimation) m_iconAnimation->Play(kIconClip);
    if (Engine::ParticleSystem* particles = m_dropParticleSystem.get()) particles->Play();
    if (s_playCollectItem) s_playCollectItem();
}

Engine::Vector3 UICoinView::GetDropPosition() {
    Engine::RectTransform* target = m_dropTargetTransform.get();
    // Read after a layout pass, so that a counter set up this frame is not found at its old place.
    return GameUtility::GetUIWorldPosition(target ? target->transform() : transform());
}

void UICoinView::BeginDropMode() {
    Engine::Log::Info("BeginDropMode");
    m_inDropStateCount += 1;
}

void UICoinView::EndDropMode(int hintAmount) {
    Engine::Log::Info("EndDropMode");
    // Lowered before the early return, so a swarm without a hint also ends its drop mode.
    m_inDropStateCount -= 1;
    GameItemCollectAmountHint* hintTemplate = m_hintTemplate.get();
    if (hintAmount <= 0 || !hintTemplate) return;
    Engine::RectTransform* container = m_hintContainerTr.get();
    GameItemCollectAmountHint* hint = Engine::GameObject::Instantiate(
        *hintTemplate, container ? &container->transform() : &transform());
    hint->gameObject()->SetActive(true);
    if (auto* rect = hint->GetComponent<Engine::RectTransform>()) rect->setAnchoredPosition({0.0f, 0.0f});
    hint->Show(hintAmount, true);
}

}  // namespace Morvu
