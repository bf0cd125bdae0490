#pragma once
// The game's own effect content: the particle templates of the fourteen pools with their sounds, the score
// number, the toast, the burst, the hints, the alarm overlay and the shot trail.
namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

class AlarmEffectController;
class BubbleTrailController;
class EffectManager;
class FiveBubblesLeftHint;

class EffectLibrary {
public:
    /// Sorting layers: particles above the board's bubbles, the numbers and overlays above those.
    static constexpr const char* kParticleLayer = "Default+1";
    static constexpr const char* kOverlayLayer = "Foreground";

    /// Gives a manager its pools, templates and parts, all kept under the manager's object.
    static void Populate(EffectManager& manager);
    /// The five-shots hint, hidden, under `parent`.
    static FiveBubblesLeftHint* CreateFiveBubblesLeftHint(Engine::Transform* parent);
    /// The alarm with its overlay hidden, under `parent`.
    static AlarmEffectController* CreateAlarm(Engine::Transform* parent);
    /// The trail controller with its template, under `parent`.
    static BubbleTrailController* CreateTrailController(Engine::Transform* parent);
    /// Lets clips animate "SpriteRenderer.alpha" (the tint's alpha of the object's sprite renderer).
    static void RegisterClipProperties();
};

}  // namespace Morvu::BubbleGameNS
