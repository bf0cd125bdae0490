#include "view/BubbleScoreEffectManager.h"

#include <algorithm>
#include <functional>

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
        if (!m_span.known()) m_span.Learn(*effect);
        if (!m_pool.Empty()) m_span.FetchAhead(*m_pool.At(0));
    } else {
        if (m_scoreTemplate == nullptr) return nullptr;
        effect = Engine::GameObject::Instantiate(*m_scoreTemplate, m_containerTransform);
        if (effect == nullptr) return nullptr;
    }
    effect->gameObject()->SetActive(true);
    return effect;
}

void BubbleScoreEffectManager::RecycleScoreEffect(BubbleScoreEffect& scoreView) {
    // One taken back while it still rises (a reset) would go on from where it was when shown again: playing a
    // clip that plays does not restart it.
    if (scoreView.IsPlaying()) scoreView.m_animation->Stop();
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
    if (!effect->IsPlaying()) m_lookDue = true;  // its clip is missing: it goes back at the next look
}

void BubbleScoreEffectManager::TickScoreEffect() {
    if (m_playingPlayers.size() != m_playingEffets.size()) {
        // The list was changed from outside: its players are read afresh, and all of them looked at.
        m_playingPlayers.clear();
        for (const BubbleScoreEffect* effect : m_playingEffets) m_playingPlayers.push_back(effect->m_animation);
        m_lookDue = true;
    }
    // A number that played stops only where its player stops: while no player has stopped, all still play, and
    // after a few stops only the numbers of the players that stopped are asked.
    const uint64_t stops = Engine::Animation::stopCount();
    if (stops == m_stopsSeen && !m_lookDue) return;
    const bool fewStops = !m_lookDue && Engine::Animation::StoppedSince(m_stopsSeen, m_stoppedPlayers) &&
                          m_stoppedPlayers.size() <= kFewStops;
    m_stopsSeen = stops;
    m_lookDue = false;
    // Newest first; an ended one takes the last one's place, which has been looked at already.
    auto lookAt = [&](int i) {
        const Engine::Animation* player = m_playingPlayers[static_cast<size_t>(i)];
        if (player != nullptr && player->IsPlaying()) return;
        BubbleScoreEffect* effect = m_playingEffets[static_cast<size_t>(i)];
        ListExtension::RemoveBySwap(m_playingEffets, i);
        ListExtension::RemoveBySwap(m_playingPlayers, i);
        RecycleScoreEffect(*effect);
    };
    if (!fewStops) {
        for (int i = static_cast<int>(m_playingEffets.size()) - 1; i >= 0; --i) lookAt(i);
        return;
    }
    // The places of the players that stopped, looked at in the order a look at every number would take.
    m_stoppedPlaces.clear();
    const auto begin = m_playingPlayers.begin(), end = m_playingPlayers.end();
    for (const Engine::Animation* player : m_stoppedPlayers)
        for (auto it = std::find(begin, end, player); it != end; it = std::find(it + 1, end, player))
            m_stoppedPlaces.push_back(static_cast<int>(it - begin));
    std::sort(m_stoppedPlaces.begin(), m_stoppedPlaces.end(), std::greater<>());
    m_stoppedPlaces.erase(std::unique(m_stoppedPlaces.begin(), m_stoppedPlaces.end()), m_stoppedPlaces.end());
    for (int i : m_stoppedPlaces) lookAt(i);
}

void BubbleScoreEffectManager::ResetState() {
    for (BubbleScoreEffect* effect : m_playingEffets) RecycleScoreEffect(*effect);
    m_playingEffets.clear();
    m_playingPlayers.clear();
}

}  // namespace Morvu::BubbleGameNS
