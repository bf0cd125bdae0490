#pragma once
// One prepared layout of the top bar.
#include "engine/kernel/Component.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class GameTargetView;
class UIScoreProgressBar;

/// A layout of the top bar: its goal widget, its score bar (or none), whether it fades while the player
/// aims, and the height it needs in reference units.
class StypedTopBar : public Engine::Component {
public:
    GameTargetView* m_gameTargetView = nullptr;
    UIScoreProgressBar* m_scoreProgressbar = nullptr;
    bool m_supportAlpha = false;
    Engine::CanvasGroup* m_canvasGroup = nullptr;
    Engine::RectTransform* m_transform = nullptr;
    float m_minRequiredHeight = 0.0f;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
