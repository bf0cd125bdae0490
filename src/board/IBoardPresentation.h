#pragma once
// What the board's rules ask of whatever draws the board.
#include <cstdint>

#include "board/BubbleDef.h"
#include "board/IBubbleViewFactory.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleView;
class OnBoardBubble;

/// The calls the rules make to the board's presentation: effects and sounds, wobble pushes, and the views,
/// attachments and flights the rules link to their records. Every call changes nothing of the board; a call
/// that hands back a view or a handle may hand back null, and the rules then go on without it. This class is
/// also the null presentation: every call does nothing, so the board plays the same rounds headless.
class IBoardPresentation {
public:
    virtual ~IBoardPresentation() = default;

    /// The presentation that draws nothing.
    static IBoardPresentation& Null();

    // Effects at board-local positions.
    virtual void PlayColorMatch(Engine::Vector3 position, uint8_t color) {}
    virtual void PlayChameleon(Engine::Vector3 position, uint8_t color) {}
    virtual void PlayClone(Engine::Vector3 position) {}
    virtual void PlayDirectionalLaser(Engine::Vector3 position, float angleDegrees) {}
    virtual void PlayLightning(Engine::Vector3 position) {}
    // Effects at world positions.
    virtual void PlaySoapBubbleBurstWorld(Engine::Vector3 position, bool withSound) {}
    virtual void PlayIceBurstWorld(Engine::Vector3 position) {}
    virtual void PlayWoodBurstWorld(Engine::Vector3 position) {}
    virtual void PlayBubbleDropBurstWorld(Engine::Vector3 position, bool withSound) {}
    virtual void PlayCloudBurstWorld(Engine::Vector3 position) {}
    virtual void PlaySpiderWebBurstWorld(Engine::Vector3 position) {}
    virtual void PlayInkSplashWorld(Engine::Vector3 position) {}
    virtual void PlayTimboBurstWorld(Engine::Vector3 position) {}
    /// Scale 2.5 for a big bomb, else 2.0, with its sound.
    virtual void PlayBombBurstWorld(Engine::Vector3 position, bool bigBomb) {}
    /// The burst of a modified bubble at it.
    virtual void PlayModifiedBurst(OnBoardBubble& bubble) {}
    /// A floating number where points were scored.
    virtual void EmitScore(Engine::Vector3 worldPosition, int32_t points) {}
    /// A new level: effects and floating numbers cleared.
    virtual void ResetEffects() {}
    virtual void ResetScoreEffects() {}

    // The screen around the board.
    /// The top bar's world bounds; empty without a top bar.
    virtual Engine::Bounds GetTopBarBounds() const { return {}; }

    // Views.
    /// Where the rules get the views, colliders and attachments of their records: the bare factory unless the
    /// presentation draws them.
    virtual IBubbleViewFactory& ViewFactory() { return IBubbleViewFactory::Bare(); }
    /// Gives a view that no record links to back to where it came from.
    virtual void RecycleBubbleView(BubbleView* view) { ViewFactory().RecycleBubble(view); }

    // Flights the round does not wait for.
    /// Star `starIndex` (from 0) was earned: its flight to its mark on the score bar.
    virtual void FlyStar(int starIndex) {}
    /// A collected gem leaves `bubble`, whose view still shows for this frame, for the goal counter.
    virtual void FlyGem(const OnBoardBubble& bubble) {}
    /// A new level: the gem flights under way stop.
    virtual void CancelGemFlights() {}

    // Wobble pushes on the board bubbles around a world position.
    virtual void AddDirectionalForce(Engine::Vector3 position, Engine::Vector2 direction) {}
    virtual void AddCircleForce(Engine::Vector3 position, float strength) {}
    virtual void AddAbsortForce(Engine::Vector3 position) {}
};

}  // namespace Morvu::BubbleGameNS
