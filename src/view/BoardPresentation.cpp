/*
 * Forwards the board's requests to the scene objects that carry them out: effects and score
 * numbers through m_effectManager, wobble pushes through m_bubbleSpringPointForce. Both pointers
 * are tested at the time of each call, so a request without a receiver is dropped and the rules
 * need not know what the scene holds. The two queries at the end look up shared instances instead
 * and return a fallback when there is none.
 */
#include "view/BoardPresentation.h"

#include "play/BubbleGame.h"
#include "view/BubbleFactory.h"
#include "view/BubbleHud.h"
#include "view/BubbleScoreEffectManager.h"
#include "view/BubbleSpringPointForce.h"
#include "view/EffectManager.h"
#include "view/ModifiedBubbleEffectManager.h"
#include "view/TimboView.h"

namespace Morvu::BubbleGameNS {

// Position and colour pass through unchanged; the effect manager decides what is shown. The other
// plain effect calls below work the same way.
void BoardPresentation::PlayColorMatch(Engine::Vector3 position, uint8_t color) {
    if (m_effectManager != nullptr) m_effectManager->PlayColorMatch(position, color);
}

void BoardPresentation::PlayChameleon(Engine::Vector3 position, uint8_t color) {
    if (m_effectManager != nullptr) m_effectManager->PlayChameleon(position, color);
}

void BoardPresentation::PlayClone(Engine::Vector3 position) {
    if (m_effectManager != nullptr) m_effectManager->PlayClone(position);
}

void BoardPresentation::PlayDirectionalLaser(Engine::Vector3 position, float angleDegrees) {
    if (m_effectManager != nullptr) m_effectManager->PlayDirectionalLaser(position, angleDegrees);
}

void BoardPresentation::PlayLightning(Engine::Vector3 position) {
    if (m_effectManager != nullptr) m_effectManager->PlayLightning(position);
}

void BoardPresentation::PlaySoapBubbleBurstWorld(Engine::Vector3 position, bool withSound) {
    if (m_effectManager != nullptr) m_effectManager->PlaySoapBubbleBurstWorld(position, withSound);
}

void BoardPresentation::PlayIceBurstWorld(Engine::Vector3 position) {
    if (m_effectManager != nullptr) m_effectManager->PlayIceBurstWorld(position);
}

void BoardPresentation::PlayWoodBurstWorld(Engine::Vector3 position) {
    if (m_effectManager != nullptr) m_effectManager->PlayWoodBurstWorld(position);
}

void BoardPresentation::PlayBubbleDropBurstWorld(Engine::Vector3 position, bool withSound) {
    if (m_effectManager != nullptr) m_effectManager->PlayBubbleDropBurstWorld(position, withSound);
}

void BoardPresentation::PlayCloudBurstWorld(Engine::Vector3 position) {
    if (m_effectManager != nullptr) m_effectManager->PlayCloudBurstWorld(position);
}

void BoardPresentation::PlaySpiderWebBurstWorld(Engine::Vector3 position) {
    if (m_effectManager != nullptr) m_effectManager->PlaySpiderWebBurstWorld(position);
}

void BoardPresentation::PlayInkSplashWorld(Engine::Vector3 position) {
    if (m_effectManager != nullptr) m_effectManager->PlayInkSplashWorld(position);
}

// The static renderer switch on TimboView silences this burst too, so no burst appears for a view
// that is not drawn.
void BoardPresentation::PlayTimboBurstWorld(Engine::Vector3 position) {
    if (!TimboView::s_disableAllRenderers && m_effectManager != nullptr) m_effectManager->PlayTimboBurstWorld(position);
}

void BoardPresentation::PlayBombBurstWorld(Engine::Vector3 position, bool bigBomb) {
    if (m_effectManager != nullptr) m_effectManager->PlayBombBurstWorld(position, bigBomb);
}

// The burst belongs to a manager nested in the effect manager, so both links are tested, the outer
// one first.
void BoardPresentation::PlayModifiedBurst(OnBoardBubble& bubble) {
    if (m_effectManager != nullptr && m_effectManager->m_modifiedBubbleEffectManager != nullptr)
        m_effectManager->m_modifiedBubbleEffectManager->PlayBurstEffect(bubble);
}

void BoardPresentation::EmitScore(Engine::Vector3 worldPosition, int32_t points) {
    if (m_effectManager != nullptr && m_effectManager->m_bubbleScoreEffectManager != nullptr)
        m_effectManager->m_bubbleScoreEffectManager->EmitScore(worldPosition, points);
}

void BoardPresentation::ResetEffects() {
    if (m_effectManager != nullptr) m_effectManager->ResetState();
}

// Resets the nested score manager directly, without calling the effect manager's own ResetState as
// ResetEffects does.
void BoardPresentation::ResetScoreEffects() {
    if (m_effectManager != nullptr && m_effectManager->m_bubbleScoreEffectManager != nullptr)
        m_effectManager->m_bubbleScoreEffectManager->ResetState();
}

// The three pushes depend on the point force alone, so they still work in a scene that has no
// effect manager.
void BoardPresentation::AddDirectionalForce(Engine::Vector3 position, Engine::Vector2 direction) {
    if (m_bubbleSpringPointForce != nullptr) m_bubbleSpringPointForce->AddDirectionalForce(position, direction);
}

void BoardPresentation::AddCircleForce(Engine::Vector3 position, float strength) {
    if (m_bubbleSpringPointForce != nullptr) m_bubbleSpringPointForce->AddCircleForce(position, strength);
}

void BoardPresentation::AddAbsortForce(Engine::Vector3 position) {
    if (m_bubbleSpringPointForce != nullptr) m_bubbleSpringPointForce->AddAbsortForce(position);
}

// Looked up at each call and not stored, so a factory that appears later is used from the next
// call on. Until then the caller gets the bare factory and never has to test for null.
IBubbleViewFactory& BoardPresentation::ViewFactory() {
    BubbleFactory* factory = BubbleFactory::Instance();
    return factory != nullptr ? static_cast<IBubbleViewFactory&>(*factory) : IBubbleViewFactory::Bare();
}

// Needs both a running game and its HUD. If either is absent the result is a default-constructed
// Bounds, which callers receive without any sign that no bar was measured.
Engine::Bounds BoardPresentation::GetTopBarBounds() const {
    const BubbleGame* game = BubbleGame::Instance();
    return game != nullptr && game->m_hud != nullptr ? game->m_hud->GetTopbarBounds() : Engine::Bounds{};
}

}  // namespace Morvu::BubbleGameNS
