/*
 * Turns each request for a short effect into one pooled particle: it takes the particle under the
 * board's or the world's parent, places it, scales or tints it where the effect needs that, and
 * lets the same pool play it. Awake settles the pools and Start the two parents, so both must have
 * run before effects land where they belong. Update meanwhile makes idle copies ahead of need. A
 * missing pool or particle makes a request do nothing.
 */
#include "view/EffectManager.h"

#include "board/Board.h"
#include "board/BubbleSystem.h"
#include "board/BubbleView.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "play/BubbleGame.h"
#include "view/HintEffects.h"
#include "view/BubbleResource.h"
#include "view/BubbleScoreEffectManager.h"
#include "view/EffectLibrary.h"
#include "view/ModifiedBubbleEffectManager.h"
#include "view/NumberToastEffectManager.h"

namespace Morvu::BubbleGameNS {
namespace {
// Both factors multiply BubbleView::kScale, so a big bomb's burst is 2.5 / 2.0 = 1.25 times as
// wide as a plain one's.
constexpr float kBigBombScale = 2.5f;
constexpr float kBombScale = 2.0f;
}  // namespace

EffectManager::EffectManager() : m_popSoundChain(std::make_unique<PopSoundChain>()) {}

EffectManager::~EffectManager() = default;

void EffectManager::Awake() {
    // The colour-match pool stands for the whole set: a manager that already has it keeps its own
    // parts, even if others are null, which is why pools are checked before use.
    if (m_colorMatchPool == nullptr) EffectLibrary::Populate(*this);
}

// Looks the parents up once. Without a game both keep the value they had, and Update then reserves
// nothing.
void EffectManager::Start() {
    m_bubbleGame = BubbleGame::Instance();
    if (m_bubbleGame == nullptr) return;
    if (const Board* board = m_bubbleGame->m_board()) m_boardTransform = board->m_effectContainerTransform;
    if (const BubbleSystem* system = m_bubbleGame->m_bubbleSystem) m_worldTransform = system->m_rootTransform;
}

void EffectManager::Update() {
    const Board* board = m_bubbleGame != nullptr ? m_bubbleGame->m_board() : nullptr;
    if (board != nullptr) ReserveForBoard(board->m_bubbles.Count());
}

// One budget of 24 copies is shared in order. If the colour-match pool makes 20, the drop bursts
// may make 4 and the score numbers get what is left, possibly 0, so the work of one frame stays
// bounded and the rest follows in later frames.
void EffectManager::ReserveForBoard(int bubbles) {
    int budget = kReservePerFrame;
    for (RecycleParticlePool* pool : {m_colorMatchPool, m_bubbleDropBurstPool}) {
        if (pool == nullptr) continue;
        pool->SetReserve(bubbles);
        budget -= pool->FillReserve(budget);
    }
    // Every popped bubble also shows its score.
    if (m_bubbleScoreEffectManager != nullptr) {
        m_bubbleScoreEffectManager->SetReserve(bubbles);
        m_bubbleScoreEffectManager->FillReserve(budget);
    }
}

// Entries may be null, so callers must check each one.
std::array<RecycleParticlePool*, 14> EffectManager::Pools() const {
    return {m_colorMatchPool, m_woodBreakPool,  m_directionalLaserPool, m_lightningPool, m_cloudBreakPool,
            m_clonePool,      m_spiderWebPool,  m_icePool,              m_soapBubblePool, m_timboPool,
            m_bombPool,       m_inkPool,        m_chameleonPool,        m_bubbleDropBurstPool};
}

RecycleParticle* EffectManager::GetWorld(RecycleParticlePool* pool, Engine::Vector3 position) {
    if (pool == nullptr) return nullptr;
    RecycleParticle* particle = pool->Get(m_worldTransform);
    // Set after Get has chosen the parent, and in world space, so the root's own offset does not
    // shift the effect.
    if (particle != nullptr) particle->transform().setPosition(position);
    return particle;
}

RecycleParticle* EffectManager::GetBoard(RecycleParticlePool* pool, Engine::Vector3 position) {
    if (pool == nullptr) return nullptr;
    RecycleParticle* particle = pool->Get(m_boardTransform);
    // Relative to the container: with it moved to y = -3, unrotated and unscaled, a local y of 2
    // shows at y = -1.
    if (particle != nullptr) particle->transform().setLocalPosition(position);
    return particle;
}

void EffectManager::SetScale(RecycleParticle& particle, float scale) {
    particle.transform().setLocalScale({scale, scale, scale});
}

// A particle of another type, or a scene without the bubble resource, leaves the look unchanged,
// and the effect still plays.
void EffectManager::TintColorMatch(RecycleParticle& particle, uint8_t color) const {
    ColorMatchParticle* colorMatch = particle.AsColorMatch();
    const BubbleResource* resource = BubbleResource::Instance();
    if (colorMatch == nullptr || resource == nullptr) return;
    const BubbleColorSkinDesc& skin = resource->GetColorDesc(color);
    colorMatch->Tint(skin.color, skin.baseSprite);
}

void EffectManager::PlayWorld(RecycleParticlePool* pool, Engine::Vector3 position, float scale, bool withSound) {
    // GetWorld returns null for a null pool, so the pool can be used inside without a check of its
    // own.
    if (RecycleParticle* p = GetWorld(pool, position)) {
        SetScale(*p, scale);
        pool->Play(*p, withSound);
    }
}

void EffectManager::PlayWoodBurstWorld(Engine::Vector3 position) { PlayWorld(m_woodBreakPool, position, BubbleView::kScale, true); }

void EffectManager::PlayInkSplashWorld(Engine::Vector3 position) { PlayWorld(m_inkPool, position, BubbleView::kScale, true); }

void EffectManager::PlayBombBurstWorld(Engine::Vector3 position, bool bigBomb) {
    // The parentheses matter: without them only the plain bomb's factor would be multiplied by
    // kScale. One pool serves both sizes, so the scale is set on every play.
    PlayWorld(m_bombPool, position, (bigBomb ? kBigBombScale : kBombScale) * BubbleView::kScale, true);
}

void EffectManager::PlayTimboBurstWorld(Engine::Vector3 position) { PlayWorld(m_timboPool, position, BubbleView::kScale, true); }

void EffectManager::PlaySoapBubbleBurstWorld(Engine::Vector3 position, bool withSound) {
    PlayWorld(m_soapBubblePool, position, BubbleView::kScale, withSound);
}

void EffectManager::PlayBubbleDropBurstWorld(Engine::Vector3 position, bool withSound) {
    PlayWorld(m_bubbleDropBurstPool, position, BubbleView::kScale, withSound);
}

void EffectManager::PlayIceBurstWorld(Engine::Vector3 position) { PlayWorld(m_icePool, position, BubbleView::kScale, true); }

void EffectManager::PlaySpiderWebBurstWorld(Engine::Vector3 position) {
    PlayWorld(m_spiderWebPool, position, BubbleView::kScale, true);
}

void EffectManager::PlayCloudBurstWorld(Engine::Vector3 position) { PlayWorld(m_cloudBreakPool, position, BubbleView::kScale, true); }

void EffectManager::PlayClone(Engine::Vector3 position) {
    if (RecycleParticle* p = GetBoard(m_clonePool, position)) m_clonePool->Play(*p, true);
}

// Does not go through GetBoard, which would read the position as board-local; the parent is the
// board's container but the position is set in world space.
void EffectManager::PlayCloneWorld(Engine::Vector3 position) {
    if (m_clonePool == nullptr) return;
    if (RecycleParticle* p = m_clonePool->Get(m_boardTransform)) {
        p->transform().setPosition(position);
        m_clonePool->Play(*p, true);
    }
}

void EffectManager::PlayDirectionalLaser(Engine::Vector3 position, float angleDegrees) {
    if (RecycleParticle* p = GetBoard(m_directionalLaserPool, position)) {
        // The angle is about z and relative to the container, and is set before the particle
        // starts.
        p->transform().setLocalRotationZ(angleDegrees);
        m_directionalLaserPool->Play(*p, true);
    }
}

void EffectManager::PlayLightning(Engine::Vector3 position) {
    if (RecycleParticle* p = GetBoard(m_lightningPool, position)) m_lightningPool->Play(*p, true);
}

void EffectManager::PlayColorMatch(Engine::Vector3 position, uint8_t color) {
    if (RecycleParticle* p = GetBoard(m_colorMatchPool, position)) {
        TintColorMatch(*p, color);
        m_colorMatchPool->Play(*p, true);
    }
}

void EffectManager::PlayColorMatchWorld(Engine::Vector3 position, uint8_t color) {
    if (RecycleParticle* p = GetWorld(m_colorMatchPool, position)) {
        TintColorMatch(*p, color);
        m_colorMatchPool->Play(*p, true);
    }
}

void EffectManager::PlayChameleon(Engine::Vector3 position, uint8_t color) {
    if (RecycleParticle* p = GetBoard(m_chameleonPool, position)) {
        // The pool is shared by all colours, so the sprite is chosen anew for each play. Without a
        // resource or particle system the burst plays with the sprite it has.
        if (const BubbleResource* resource = BubbleResource::Instance(); resource != nullptr && p->m_particleSystem)
            p->m_particleSystem->setSprite(resource->GetColorDesc(color).fragileColorSprite);
        SetScale(*p, BubbleView::kScale);
        m_chameleonPool->Play(*p, true);
    }
}

void EffectManager::ResetState() {
    // Lists its pools by hand because Pools() would also cut off the three that play on. A new
    // pool that must stop with the level has to be added here as well.
    for (RecycleParticlePool* pool : {m_colorMatchPool, m_woodBreakPool, m_directionalLaserPool, m_lightningPool,
                                      m_cloudBreakPool, m_clonePool, m_spiderWebPool, m_icePool, m_soapBubblePool,
                                      m_timboPool, m_bombPool})
        if (pool != nullptr) pool->ResetState();
    if (m_comboHintFullEffect != nullptr) m_comboHintFullEffect->ResetState();
    if (m_collectFullHintEffect != nullptr) m_collectFullHintEffect->ResetState();
    if (m_modifiedBubbleEffectManager != nullptr) m_modifiedBubbleEffectManager->ResetState();
    if (m_numberToastEffectManager != nullptr) m_numberToastEffectManager->ResetState();
    if (m_fireBallEffect != nullptr) m_fireBallEffect->ResetState();
}

}  // namespace Morvu::BubbleGameNS
