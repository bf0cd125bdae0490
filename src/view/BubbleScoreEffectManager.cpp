#include "view/BubbleScoreEffectManager.h"

#include "data/IntToStringStatic.h"
#include "core/ListExtension.h"
#include "engine/anim/Animation.h"
#include "engine/kernel/GameObject.h"
#include "view/EffectLabel.h"

namespace Morvu::BubbleGameNS {

void BubbleScoreEffect::OnCloned(const Engine::CloneMap& map) {
    m_textMesh = map.Remap(m_textMesh);
    m_animation = map.Remap(m_animation);
}

void BubbleScoreEffect::SetScore(int score) {
    if (score == m_lastScore) return;
    m_lastScore = score;
    if (m_textMesh != nullptr) m_textMesh->setText(IntToStringStatic::GetString(score));
}

void BubbleScoreEffect::Show() {
    if (m_animation != nullptr) m_animation->Play();
}

bool BubbleScoreEffect::IsPlaying() const { return m_animation != nullptr && m_animation->IsPlaying(); }

BubbleScoreEffect* BubbleScoreEffectManager::GetScoreEffect() {
    BubbleScoreEffect* effect = nullptr;
    if (!m_pool.Empty()) {
        effect = m_pool.Dequeue();
    } else {
        if (m_scoreTemplate == nullptr) return nullptr;
        effect = Engine::GameObject::Instantiate(*m_scoreTemplate, m_containerTransform);
        if (effect == nullptr) return nullptr;
    }
    effect->gameObject()->SetActive(true);
    return effect;
}

void BubbleScoreEffectManager::RecycleScoreEffect(BubbleScoreEffect& scoreView) {
    scoreView.gameObject()->SetActive(false);
    m_pool.Enqueue(&scoreView);
}

int BubbleScoreEffectManager::FillReserve(int budget) {
    if (m_scoreTemplate == nullptr) return 0;
    int made = 0;
    for (; made < budget && m_pool.Count() + static_cast<int>(m_playingEffets.size()) < m_reserveCount; ++made) {
        // A copy of the inactive template is inactive too.
        BubbleScoreEffect* effect = Engine::GameObject::Instantiate(*m_scoreTemplate, m_containerTransform);
        if (effect == nullptr) break;
        m_pool.Enqueue(effect);
    }
    return made;
}

void BubbleScoreEffectManager::EmitScore(Engine::Vector3 worldPos, int32_t score) {
    BubbleScoreEffect* effect = GetScoreEffect();
    if (effect == nullptr) return;
    m_playingEffets.push_back(effect);
    m_playingPlayers.push_back(effect->m_animation);
    effect->transform().setPosition(worldPos);
    effect->SetScore(score);
    effect->Show();
}

void BubbleScoreEffectManager::TickScoreEffect() {
    if (m_playingPlayers.size() != m_playingEffets.size()) {
        // The list was changed from outside: its players are read afresh.
        m_playingPlayers.clear();
        for (const BubbleScoreEffect* effect : m_playingEffets) m_playingPlayers.push_back(effect->m_animation);
    }
    for (int i = static_cast<int>(m_playingEffets.size()) - 1; i >= 0; --i) {
        const Engine::Animation* player = m_playingPlayers[static_cast<size_t>(i)];
        if (player != nullptr && player->IsPlaying()) continue;
        BubbleScoreEffect* effect = m_playingEffets[static_cast<size_t>(i)];
        ListExtension::RemoveBySwap(m_playingEffets, i);
        ListExtension::RemoveBySwap(m_playingPlayers, i);
        RecycleScoreEffect(*effect);
    }
}

void BubbleScoreEffectManager::ResetState() {
    for (BubbleScoreEffect* effect : m_playingEffets) RecycleScoreEffect(*effect);
    m_playingEffets.clear();
    m_playingPlayers.clear();
}

}  // namespace Morvu::BubbleGameNS
