/*
 * Plays two kinds of effect on bubbles: a burst where a modified bubble stands on the board, and a
 * trail that follows a colour bubble. Each burst is a fresh clone that the manager lists until its
 * routine reports the end, or until ResetState clears them all. Trails are reused instead:
 * AddTrail hangs one under the bubble's base transform, and RemoveTrail finds it there by name and
 * returns it to the pool.
 */
#include "view/ModifiedBubbleEffectManager.h"

#include <algorithm>

#include "board/Board.h"
#include "board/OnBoardBubble.h"
#include "engine/anim/Animator.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleGame.h"
#include "view/BubbleResource.h"
#include "view/ColorBubbleView.h"

namespace Morvu::BubbleGameNS {

void ModifiedBubbleBurstEffect::OnCloned(const Engine::CloneMap& map) {
    m_burstParticleSystem = map.Remap(m_burstParticleSystem);
    m_renderer = map.Remap(m_renderer);
    m_animation = map.Remap(m_animation);
}

void ModifiedBubbleBurstEffect::PlayAnimation(ModifiedBubbleEffectManager* manager, bool isAdd) {
    if (m_renderer != nullptr) m_renderer->setSprite(isAdd ? manager->m_addSprite : manager->m_minusSprite);
    // Cleared for each play, so that LateUpdate fires the burst once in this run.
    m_burstPlayed = false;
    StartRoutine(BurstCo(manager));
}

void ModifiedBubbleBurstEffect::PlayBurst() {
    if (m_burstParticleSystem != nullptr) m_burstParticleSystem->Play(true);
}

void ModifiedBubbleBurstEffect::LateUpdate() {
    if (m_burstPlayed || m_animation == nullptr) return;
    // Frames seldom land exactly on kBurstAt, hence the comparison with >=; the flag keeps later
    // frames from starting the burst again.
    if (m_animation->GetCurrentAnimatorStateInfo(0).normalizedTime >= kBurstAt) {
        m_burstPlayed = true;
        PlayBurst();
    }
}

Engine::Routine ModifiedBubbleBurstEffect::BurstCo(ModifiedBubbleEffectManager* manager) {
    // The wait gives the animator a frame to enter its state before it is asked whether that state
    // is over.
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil([this] { return m_animation == nullptr || m_animation->IsOver(0); });
    co_await Engine::WaitUntil([this] { return m_burstParticleSystem == nullptr || !m_burstParticleSystem->IsAlive(true); });
    // This destroys the object the routine runs on, so it has to be the last step.
    manager->OnBurstEffectCompleted(this);
}

void ModifiedBubbleEffectManager::PlayBurstEffect(OnBoardBubble& bubble) {
    const BubbleGame* game = BubbleGame::Instance();
    const Board* board = game != nullptr ? game->m_board() : nullptr;
    // The board turns the bubble's offset position into a world position, so without a running
    // game there is no place for the effect.
    if (m_burstEffectTemplate == nullptr || board == nullptr) return;
    auto* effect = Engine::GameObject::Instantiate(*m_burstEffectTemplate, m_effectContainerTransfrom);
    if (effect == nullptr) return;
    effect->transform().setPosition(board->OffsetPointToWorldPosition(bubble.pos()));
    effect->gameObject()->SetActive(true);
    // Listed before it plays, so that both the end of the effect and ResetState can find it.
    m_effects.push_back(effect);
    effect->PlayAnimation(this, bubble.def.modifiedAddState);
}

void ModifiedBubbleEffectManager::OnBurstEffectCompleted(ModifiedBubbleBurstEffect* effect) {
    auto it = std::find(m_effects.begin(), m_effects.end(), effect);
    if (it != m_effects.end()) m_effects.erase(it);
    Engine::Destroy(effect->gameObject());
}

void ModifiedBubbleEffectManager::ResetState() {
    for (ModifiedBubbleBurstEffect* effect : m_effects) {
        effect->StopAnimation();
        // Hidden at once, since destruction may be carried out later. The list is emptied after
        // the loop, because erasing entries inside it would upset the iteration.
        effect->gameObject()->SetActive(false);
        Engine::Destroy(effect->gameObject());
    }
    m_effects.clear();
}

void BubbleTrailEffect::OnCloned(const Engine::CloneMap& map) {
    m_mainParticleSystem = map.Remap(m_mainParticleSystem);
    m_starParticleSystem = map.Remap(m_starParticleSystem);
}

// Takes a pooled trail first and clones the template only when the pool is empty. The result is
// null when there is neither a pooled trail nor a template.
BubbleTrailEffect* BubbleTrailController::GetEffect(Engine::Transform* parent) {
    BubbleTrailEffect* trail = nullptr;
    if (!m_pools.Empty()) {
        trail = m_pools.Dequeue();
        trail->gameObject()->SetActive(true);
        trail->transform().SetParent(parent, false);
        // A reused trail is put back at its new parent's origin, whatever offset it had before.
        trail->transform().setLocalPosition({0, 0, 0});
    } else {
        if (m_template == nullptr) return nullptr;
        trail = Engine::GameObject::Instantiate(*m_template, parent);
        if (trail == nullptr) return nullptr;
        // AddTrail and RemoveTrail look the trail up by this name, and a pooled trail keeps it.
        trail->gameObject()->setName(kTrailName);
        trail->gameObject()->SetActive(true);
    }
    return trail;
}

void BubbleTrailController::AddTrail(BubbleView* bubbleView) {
    auto* view = dynamic_cast<ColorBubbleView*>(bubbleView);
    if (view == nullptr || view->m_baseTransform == nullptr) return;
    // A bubble carries one trail at a time; a second call leaves the running one as it is.
    if (view->m_baseTransform->Find(kTrailName) != nullptr) return;
    BubbleTrailEffect* trail = GetEffect(view->m_baseTransform);
    if (trail == nullptr) return;
    const BubbleResource* resource = BubbleResource::Instance();
    if (resource != nullptr && view->m_def != nullptr) {
        // The colour is set before Play so that the first particles already have it, and a reused
        // trail loses the colour of its last bubble.
        const Engine::Color color = resource->GetColorDesc(view->m_def->color).trailColor;
        if (trail->m_mainParticleSystem != nullptr) trail->m_mainParticleSystem->main.startColor = color;
        if (trail->m_starParticleSystem != nullptr) trail->m_starParticleSystem->main.startColor = color;
    }
    if (trail->m_mainParticleSystem != nullptr) trail->m_mainParticleSystem->Play(true);
}

void BubbleTrailController::RemoveTrail(BubbleView* bubbleView) {
    auto* view = dynamic_cast<ColorBubbleView*>(bubbleView);
    if (view == nullptr || view->m_baseTransform == nullptr) return;
    Engine::Transform* child = view->m_baseTransform->Find(kTrailName);
    BubbleTrailEffect* trail = child != nullptr ? child->gameObject()->GetComponent<BubbleTrailEffect>() : nullptr;
    if (trail == nullptr) return;
    // It vanishes at once: what it has drawn so far does not fade out, nor come back with its next shot.
    if (trail->m_mainParticleSystem != nullptr)
        trail->m_mainParticleSystem->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
    // Moving it under the controller detaches it from the bubble, which may be recycled or
    // destroyed. It also lets the next AddTrail on that bubble go ahead, as the name is no longer
    // found there.
    trail->transform().SetParent(&transform(), false);
    m_pools.Enqueue(trail);
    trail->gameObject()->SetActive(false);
}

}  // namespace Morvu::BubbleGameNS
