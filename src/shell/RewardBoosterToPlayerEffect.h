#pragma once
// The flight of a booster granted by a rewarded video from the middle of the panel into its slot.
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class CanvasGroup;
class Image;
class Transform;
}  // namespace Engine

namespace Morvu {

class PreWarBoosterItemView;

/// While it plays, the panel's backdrop gives way to a dimming layer of its own; `m_isPlaying` turns false
/// once the slot has been granted.
class RewardBoosterToPlayerEffect : public Engine::Component {
public:
    static constexpr float kGrowSeconds = 0.4f;
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr float kFlySeconds = 0.5f;
    static constexpr float kStartScale = 1.3f;
    static constexpr float kGrownScale = 1.5f;
    static constexpr float kStartY = 200.0f;

    Engine::Ref<Engine::Image> m_iconImage;
    Engine::Ref<Engine::CanvasGroup> m_backgroundCanvas;

    bool m_isPlaying() const { return m_playing; }
    void StartReward(Engine::CanvasGroup* panelBackground, PreWarBoosterItemView* targetView);

    /// The effect, filling `parent`.
    static RewardBoosterToPlayerEffect* Build(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine RewardCo(Engine::Ref<Engine::CanvasGroup> panelBackground, Engine::Ref<PreWarBoosterItemView> target);
    bool m_playing = false;
};

}  // namespace Morvu
