#pragma once
// The level goal in the top bar.
#include <cstdint>

#include "engine/kernel/Component.h"
#include "play/BubbleGame.h"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// The goal widget: the goal's icon, a count that counts toward the goal's current count in about 1/6 s
/// whatever the step, and for collecting goals a fill easing toward the share collected. A collecting
/// goal's count moves during play only when a collected gem arrives.
class GameTargetView : public Engine::Component {
public:
    /// Every count change takes about 1 / this many seconds.
    static constexpr int kCountChangesPerSecond = 6;
    /// Fill share per second.
    static constexpr float kFillSpeed = 0.5f;

    void SetupTarget(BubbleGame::BubbleGameTarget* gameTarget);
    void UpdateTarget(bool instant);
    void OnTargetChanged(bool gameIsStarted);
    void UpdateView(int count);
    void TickTextAnimation(float deltaTime);
    void Tick(float deltaTime);
    void ResetState();

    Engine::Image* m_targetImage = nullptr;
    Engine::Text* m_label = nullptr;
    Engine::Transform* m_dropPointTr = nullptr;
    BubbleGame::BubbleGameTarget* m_gameTarget = nullptr;
    Engine::Image* m_fillImage = nullptr;
    bool m_canFillProgressImage = false;
    float m_targetFillProgressImageValue = 0.0f;
    float m_currentFillProgressImageValue = 0.0f;
    float m_currentTextCount = -1.0f;
    int32_t m_targetCurrentTextCount = -1;
    int32_t m_textAnimationSpeed = 0;
    bool m_isTextAnimating = false;
    bool m_isSetup = false;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
