/*
 * Runs a screen through two timelines on one director. Show and Hide set the state, clear the
 * completion flag and start the matching timeline; Update then polls the director and calls the
 * completion hook once per run. Derived classes act through the hooks, which run before play,
 * right after it starts, while it runs and at its end.
 */
#include "core/UIPlayablePanel.h"

#include "engine/kernel/GameObject.h"

namespace Morvu {

void UIPlayablePanel::Awake() {
    m_playableDirector = GetComponent<Engine::PlayableDirector>();
    if (Engine::PlayableDirector* director = m_playableDirector.get()) {
        director->setPlayOnAwake(false);
        director->setPlayableAsset(nullptr);
    }
}

void UIPlayablePanel::OnCloned(const Engine::CloneMap& map) { m_playableDirector = map.Remap(m_playableDirector); }

void UIPlayablePanel::PlayTimeline(const std::shared_ptr<const Engine::PlayableAsset>& asset) {
    if (Engine::PlayableDirector* director = m_playableDirector.get()) director->Play(asset);
}

void UIPlayablePanel::Show() {
    if (m_state == State::Open) return;
    m_isAnimationCompleted = false;
    m_state = State::Open;
    gameObject()->SetActive(true);
    OnBeforePlay();
    PlayTimeline(m_openPlayableAsset);
    OnShow();
}

void UIPlayablePanel::Hide() {
    if (m_state == State::Close) return;
    // Cleared so that Update reports this run as well. A Hide during the open timeline replaces
    // it, and OnShowCompleted is then not called.
    m_isAnimationCompleted = false;
    m_state = State::Close;
    OnBeforePlay();
    PlayTimeline(m_closePlayableAsset);
    OnHide();
}

void UIPlayablePanel::Update() {
    if (m_isAnimationCompleted || m_state == State::None) return;
    OnUpdate();
    Engine::PlayableDirector* director = m_playableDirector.get();
    // Without a director the timeline counts as empty: it has played at once.
    if (director && director->time() != director->duration()) return;
    // Set before the hook, so that a Show or Hide called from inside it can clear the flag again
    // and begin a new run.
    m_isAnimationCompleted = true;
    if (m_state == State::Open) OnShowCompleted();
    else OnHideCompleted();
}

void UIPlayablePanel::OnHideCompleted() {
    if (Engine::PlayableDirector* director = m_playableDirector.get()) {
        director->Stop();
        director->setPlayableAsset(nullptr);
    }
    gameObject()->SetActive(false);
}

}  // namespace Morvu
