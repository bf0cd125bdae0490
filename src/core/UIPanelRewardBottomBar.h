#pragma once
// The rewarded-video bar along a reward panel's bottom: a play-video button and a gift frame. The panel
// shows it when a video is ready and listens to its click event.
#include <string>

#include "engine/core/Event.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace Morvu {

class UIPanelRewardBottomBar : public Engine::Component {
public:
    /// The video placement the bar's panel plays.
    std::string m_videoPage;
    Engine::Ref<Engine::Button> m_playVideoButton;
    Engine::Ref<Engine::Button> m_giftButton;
    /// Raised with true from the play button, false from the gift frame.
    Engine::Event<bool> m_onVideoButtonClickEvent;
    /// 0 normal, 1 hard level.
    int m_skinIndex = 0;

    void ChangeSkin(int index) { m_skinIndex = index; }
    Engine::RectTransform* rectTransform() const;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    void OnPlayVideoClick(bool fromButton) { m_onVideoButtonClickEvent.Invoke(fromButton); }
};

}  // namespace Morvu
