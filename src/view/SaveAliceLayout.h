#pragma once
// How the rescue mode's part of the game scene looks: its information bar, Alice and the drill.
#include "engine/kernel/Component.h"

namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

class BubbleGame;
class SaveAliceManager;

/// Builds the rescue manager with its look, and keeps Alice and the drill beside the turret.
class SaveAliceLayout : public Engine::Component {
public:
    /// Alice and the drill are drawn at this scale of their art.
    static constexpr float kSceneScale = 0.7f;
    /// Local x of the drill's tip at rest and when the time is up (Alice's arm), before the scale.
    static constexpr float kDrillStartX = 2.6f;
    static constexpr float kDrillEndX = 0.85f;
    /// Alice keeps this much room from the turret's right edge, and the drill this much of the screen.
    static constexpr float kTurretGap = 0.7f;
    static constexpr float kRoomForDrill = 3.2f;

    /// Has the rescue mode's manager built with this look from now on.
    static void Register();
    /// The manager under `parent` (the top bar's area) with its information bar; Alice and the drill stand in
    /// the world under the level controller's object.
    static SaveAliceManager* Build(Engine::Transform* parent);

    SaveAliceManager* m_manager = nullptr;

protected:
    void LateUpdate() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
