#pragma once
// A screen shown and hidden by two timelines played on its director.
#include <memory>

#include "engine/anim/PlayableDirector.h"
#include "engine/kernel/Component.h"

namespace Morvu {

class UIPlayablePanel : public Engine::Component {
public:
    enum class State : int { None = 0, Open = 1, Close = 2 };

    std::shared_ptr<const Engine::PlayableAsset> m_openPlayableAsset;
    std::shared_ptr<const Engine::PlayableAsset> m_closePlayableAsset;
    Engine::Ref<Engine::PlayableDirector> m_playableDirector;
    bool m_isAnimationCompleted = false;
    State m_state = State::None;

    /// Activates the screen and plays the open timeline (nothing when already open).
    void Show();
    /// Plays the close timeline; the screen deactivates itself when it has played.
    void Hide();

protected:
    void Awake() override;
    virtual void OnBeforePlay() {}
    virtual void OnShow() {}
    virtual void OnShowCompleted() {}
    virtual void OnHide() {}
    virtual void OnHideCompleted();
    void OnEnable() override {}
    void OnDisable() override {}
    virtual void OnUpdate() {}
    void Update() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    void PlayTimeline(const std::shared_ptr<const Engine::PlayableAsset>& asset);
};

}  // namespace Morvu
