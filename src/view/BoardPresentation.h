#pragma once
// The game scene's presentation of the board.
#include <list>

#include "board/IBoardPresentation.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "engine/tween/Tween.h"

namespace Morvu::BubbleGameNS {

class BubbleSpringPointForce;
class EffectManager;
class GemCollectEffect;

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
    IBubbleViewFactory& ViewFactory() override;

    // The flights of earned stars and collected gems.
    /// The star rises from above the screen's centre, plays its intro, flies to its mark on the score bar
    /// (curving right) while shrinking, lights the mark and bursts; a star beyond the bar's marks does not fly.
    static constexpr float kStarStartRaise = 0.3f;
    static constexpr float kStarFlightDuration = 0.6f;
    static constexpr float kStarEndScale = 0.3f;
    /// Seconds of the gem's dip before its flight, and how far it dips.
    static constexpr float kGemDipDuration = 1.0f;
    static constexpr float kGemDipDistance = 0.25f;
    /// Units per second of the gem's flight.
    static constexpr float kGemFlightSpeed = 9.0f;
    /// Gems nearer than this to the counter fly straight; targets more than this above the gem get a curve.
    static constexpr float kGemStraightDistance = 4.0f;
    static constexpr float kGemFarAbove = 4.0f;
    /// How far below the gem the path of a gem not far below its target dips midway.
    static constexpr float kGemMidDip = 0.5f;
    /// How far aside the curve of a far flight bends, and where along the way (share of the distance).
    static constexpr float kGemBendOffset = 0.5f;
    static constexpr float kGemBendShare = 3.0f / 7.0f;
    /// Seconds the gem takes to vanish at the counter.
    static constexpr float kGemVanishDuration = 0.1f;

    void FlyStar(int starIndex) override;
    void FlyGem(const OnBoardBubble& bubble) override;
    void CancelGemFlights() override;

    /// One gem in flight.
    struct GemFlight {
        GemCollectEffect* effect = nullptr;
        bool cancelled = false;
    };
    std::list<GemFlight> m_gemFlights;

    EffectManager* m_effectManager = nullptr;
    BubbleSpringPointForce* m_bubbleSpringPointForce = nullptr;

private:
    Engine::Routine StarFlightCo(int starIndex);
    Engine::Routine GemFlightCo(GemFlight& flight);
    /// The flight from the gem's position to `target` (world space).
    Engine::Tween GemFlyTo(GemCollectEffect& effect, Engine::Vector3 target) const;
    void OnGemFlightComplete(GemFlight& flight);
};

}  // namespace Morvu::BubbleGameNS
