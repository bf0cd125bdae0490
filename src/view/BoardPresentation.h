#pragma once
// The game scene's presentation of the board.
#include "board/IBoardPresentation.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class BubbleSpringPointForce;
class EffectManager;

/// Draws what the board's rules ask for: hands the effects to the scene's effect manager, the wobble pushes
/// to its point force, and makes and recycles the views and attachments the records link to. A part the scene
/// lacks is skipped.
class BoardPresentation : public Engine::Component, public IBoardPresentation {
public:
    void PlayColorMatch(Engine::Vector3 position, uint8_t color) override;
    void PlayChameleon(Engine::Vector3 position, uint8_t color) override;
    void PlayClone(Engine::Vector3 position) override;
    void PlayDirectionalLaser(Engine::Vector3 position, float angleDegrees) override;
    void PlayLightning(Engine::Vector3 position) override;
    void PlaySoapBubbleBurstWorld(Engine::Vector3 position, bool withSound) override;
    void PlayIceBurstWorld(Engine::Vector3 position) override;
    void PlayWoodBurstWorld(Engine::Vector3 position) override;
    void PlayBubbleDropBurstWorld(Engine::Vector3 position, bool withSound) override;
    void PlayCloudBurstWorld(Engine::Vector3 position) override;
    void PlaySpiderWebBurstWorld(Engine::Vector3 position) override;
    void PlayInkSplashWorld(Engine::Vector3 position) override;
    void PlayTimboBurstWorld(Engine::Vector3 position) override;
    void PlayBombBurstWorld(Engine::Vector3 position, bool bigBomb) override;
    void PlayModifiedBurst(OnBoardBubble& bubble) override;
    void EmitScore(Engine::Vector3 worldPosition, int32_t points) override;
    void ResetEffects() override;
    void ResetScoreEffects() override;

    void AddDirectionalForce(Engine::Vector3 position, Engine::Vector2 direction) override;
    void AddCircleForce(Engine::Vector3 position, float strength) override;
    void AddAbsortForce(Engine::Vector3 position) override;

    Engine::Bounds GetTopBarBounds() const override;
    void RecycleBubbleView(BubbleView* view) override;

    EffectManager* m_effectManager = nullptr;
    BubbleSpringPointForce* m_bubbleSpringPointForce = nullptr;
};

}  // namespace Morvu::BubbleGameNS
