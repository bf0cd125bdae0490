/*
 * Picks one preview kind for the bubble about to be shot and lends it markers from a shared pool.
 * StartShow reads the context's bubble, chooses the kind and begins it; RefreshData and the
 * per-frame Update then go to that kind until StopShow ends it. The kinds take markers with
 * GetIndicator and hand them back through Recycle, so markers are reused from one refresh to the
 * next.
 */
#include "play/BubbleEffectRangeIndicatorController.h"

#include "board/BubbleDef.h"
#include "board/BubbleDefExtension.h"
#include "board/IBubbleLevel.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleEffectIndicator.h"
#include "play/BubbleGame.h"
#include "play/IndicatorContext.h"

namespace Morvu::BubbleGameNS {

using Tag = BubbleTagDef::Tag;

// Constructor and destructor are defined here because the unique_ptr members need the complete
// BubbleEffectIndicator type to delete their objects.
BubbleEffectRangeIndicatorController::BubbleEffectRangeIndicatorController() = default;
BubbleEffectRangeIndicatorController::~BubbleEffectRangeIndicatorController() = default;

void BubbleEffectRangeIndicatorController::Start() { Prepare(); }

// Start and StartShow both call this, whichever comes first. The colour kind doubles as the done
// flag, so a second call changes nothing.
void BubbleEffectRangeIndicatorController::Prepare() {
    if (m_colorBubbleEffectIndicator != nullptr) return;
    if (m_bubbleGame == nullptr) m_bubbleGame = dynamic_cast<BubbleGame*>(IBubbleLevel::Current());
    m_colorBubbleEffectIndicator = std::make_unique<ColorBubbleEffectRangeIndicator>(this);
    m_rainbowBubbleEffectIndicator = std::make_unique<RainbowBubbleEffectIndicator>(this);
    m_bigBombBubbleEffectIndicator = std::make_unique<BigBombBubbleEffectIndicator>(this);
    m_lightningBubbleEffectIndicator = std::make_unique<LightningBubbleEffectIndicator>(this);
    m_fireBallBubbleEffectIndicator = std::make_unique<FireBallBubbleEffectIndicator>(this);
    // Reserves room for 40 pointers (10 * 4) but makes just 10 markers; the rest come from
    // GetIndicator on demand.
    m_indicatorPool.reserve(kInitialMarkerCount * 4);
    for (int i = 0; i < kInitialMarkerCount; ++i) {
        Engine::Transform* indicator = CreateIndicator();
        indicator->gameObject()->SetActive(false);
        m_indicatorPool.push_back(indicator);
    }
}

// The order decides when a bubble fits several kinds: a colour from 1 to kRandomColorIndex wins
// over its tags, and a colour of 0 or less falls through to the tag checks.
BubbleEffectIndicator* BubbleEffectRangeIndicatorController::ChooseIndicator(const BubbleDef* bubble) const {
    if (bubble == nullptr) return nullptr;
    if (bubble->color >= 1 && bubble->color <= BubbleDef::kRandomColorIndex) return m_colorBubbleEffectIndicator.get();
    if (BubbleDefExtension::HasAnyTag(*bubble, Tag::MatchAllColor)) return m_rainbowBubbleEffectIndicator.get();
    if (BubbleDefExtension::HasAnyTag(*bubble, Tag::BigBomb)) return m_bigBombBubbleEffectIndicator.get();
    if (BubbleDefExtension::HasAnyTag(*bubble, Tag::Lightning)) return m_lightningBubbleEffectIndicator.get();
    if (BubbleDefExtension::HasAnyTag(*bubble, Tag::FireBall)) return m_fireBallBubbleEffectIndicator.get();
    return nullptr;
}

// The bubble is read once, at the start. While a preview shows, another call returns at once, so a
// changed bubble needs StopShow first.
void BubbleEffectRangeIndicatorController::StartShow() {
    if (m_isShowing) return;
    Prepare();
    BubbleEffectIndicator* chosen =
        ChooseIndicator(m_indicatorContext != nullptr ? m_indicatorContext->bubbleToShoot : nullptr);
    if (chosen != m_currentCollisionIndicator) {
        if (m_currentCollisionIndicator != nullptr) m_currentCollisionIndicator->Stop();
        m_currentCollisionIndicator = chosen;
    }
    // Without a kind m_isShowing stays false, so the next call chooses afresh.
    if (m_currentCollisionIndicator == nullptr) return;
    m_currentCollisionIndicator->Begin();
    m_isShowing = true;
}

void BubbleEffectRangeIndicatorController::StopShow() {
    if (!m_isShowing) return;
    if (m_currentCollisionIndicator != nullptr) m_currentCollisionIndicator->Stop();
    m_currentCollisionIndicator = nullptr;
    m_isShowing = false;
}

void BubbleEffectRangeIndicatorController::RefreshData() {
    if (m_currentCollisionIndicator != nullptr) m_currentCollisionIndicator->RefreshData();
}

void BubbleEffectRangeIndicatorController::Update() {
    if (m_isShowing && m_currentCollisionIndicator != nullptr) m_currentCollisionIndicator->Draw();
}

Engine::Transform* BubbleEffectRangeIndicatorController::CreateIndicator() {
    Engine::GameObject* object = m_indicatorTransformTemplate != nullptr
                                     ? Engine::GameObject::Instantiate(*m_indicatorTransformTemplate, &transform())
                                     : Engine::GameObject::Create("Indicator", &transform());
    return &object->transform();
}

// Without a sprite renderer the marker simply stays untinted.
void BubbleEffectRangeIndicatorController::ApplyColor(Engine::Transform& indicator) const {
    if (auto* renderer = indicator.gameObject()->GetComponentInChildren<Engine::SpriteRenderer>(true))
        renderer->setColor(m_indicatorColor);
}

// Takes the most recently returned marker. An empty pool makes a new one, which joins the pool
// once recycled, so the pool grows to the peak demand.
Engine::Transform* BubbleEffectRangeIndicatorController::GetIndicator() {
    Engine::Transform* indicator = nullptr;
    if (!m_indicatorPool.empty()) {
        indicator = m_indicatorPool.back();
        m_indicatorPool.pop_back();
    } else {
        indicator = CreateIndicator();
    }
    ApplyColor(*indicator);
    indicator->gameObject()->SetActive(true);
    return indicator;
}

// Hand a marker back once per use: a second call would pool it twice, and two later users would
// share it.
void BubbleEffectRangeIndicatorController::Recycle(Engine::Transform* indicator) {
    if (indicator == nullptr) return;
    indicator->gameObject()->SetActive(false);
    m_indicatorPool.push_back(indicator);
}

void BubbleEffectRangeIndicatorController::RecycleAll(std::vector<Engine::Transform*>& list) {
    for (Engine::Transform* indicator : list) Recycle(indicator);
    list.clear();
}

}  // namespace Morvu::BubbleGameNS
