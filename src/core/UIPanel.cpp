/*
 * Runs a panel's life cycle from Closed through Opening, Opened and Closing back to Closed.
 * OpenPanel and ClosePanel change the state at once and start a routine that plays the animation,
 * waits for it and reports completion through the hooks. Reversing direction midway first
 * completes the interrupted phase, so hooks for opening and closing stay paired. Enabling and
 * disabling a panel keeps the shared static list current, which is how the newest panel is found.
 */
#include "core/UIPanel.h"

#include "core/ScenePanelManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IClipPlayer.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Morvu {

Engine::LinkedList<UIPanel*> UIPanel::s_activePanelList;
float UIPanel::s_lastTimeClose = 0.0f;

UIPanel::UIPanel()
    : m_activePanelNode(this),
      m_showNameHash(Engine::Animator::StringToHash(s_defaultShowName)),
      m_hideNameHash(Engine::Animator::StringToHash(s_defaultHideName)) {}

// The list node is built afresh around this copy, because a copied one would lead back to the
// original. State, routines and close-event handlers are not taken over and start at their
// defaults.
UIPanel::UIPanel(const UIPanel& other)
    : Engine::Component(other),
      m_activePanelNode(this),
      m_backgroundCanvasGroup(other.m_backgroundCanvasGroup),
      m_canvas(other.m_canvas),
      m_showNameHash(other.m_showNameHash),
      m_hideNameHash(other.m_hideNameHash),
      m_scenePanelManager(other.m_scenePanelManager),
      m_isAutoDestroy(other.m_isAutoDestroy),
      m_closeButton(other.m_closeButton) {}

void UIPanel::OnCloned(const Engine::CloneMap& map) {
    m_backgroundCanvasGroup = map.Remap(m_backgroundCanvasGroup);
    m_canvas = map.Remap(m_canvas);
    m_closeButton = map.Remap(m_closeButton);
}

void UIPanel::Awake() {
    m_state = State::None;
    m_panelAnimator = GetComponent<Engine::Animator>();
    // Panels are switched off and on between openings, and this keeps the animator's state across
    // that.
    if (Engine::Animator* animator = m_panelAnimator.get()) animator->setKeepStateOnDisable(true);
    m_panelAnimation = GetComponent<Engine::IClipPlayer>();
}

void UIPanel::Start() {
    // A panel that starts without having been opened hides itself; one already in Opening is left
    // alone.
    if (m_state == State::None) {
        gameObject()->SetActive(false);
        m_state = State::Closed;
    }
    BindButton(m_closeButton.get(), &UIPanel::OnCloseClick);
}

void UIPanel::OnEnable() {
    // A node belongs to one list at a time, so it is added only when free. Disabling and enabling
    // a panel again moves it to the newest end.
    if (!m_activePanelNode.List()) s_activePanelList.AddLast(m_activePanelNode);
}

void UIPanel::OnDisable() {
    if (m_activePanelNode.List()) s_activePanelList.Remove(m_activePanelNode);
}

void UIPanel::Update() {
    // At time scale zero the clips get no scaled time, so they are moved on by unscaled time here
    // and a paused game can still open and close panels.
    if (Engine::Time::timeScale() != 0.0f || !m_panelAnimation) return;
    bool advanced = false;
    for (const std::string* clip : {&s_defaultShowName, &s_defaultHideName}) {
        if (!m_panelAnimation->IsPlaying(*clip)) continue;
        m_panelAnimation->AdvanceClipTime(*clip, Engine::Time::unscaledDeltaTime());
        advanced = true;
    }
    if (advanced) m_panelAnimation->Sample();
}

void UIPanel::OpenPanel(bool instant) {
    Engine::GameObject* object = gameObject();
    // Awake resets the state to None, so a wake caused by this activation has to happen before the
    // state is read and set below.
    object->SetActive(true);
    if (m_state == State::Opened || m_state == State::Opening) return;
    if (m_state == State::Closing) {
        StopRoutine(m_closeRoutine);
        // Finishes the interrupted close with its hook and event, but keeps an auto-destroyed
        // panel alive for the new opening.
        DoCloseCompleted(true);
    } else if (m_state == State::None) {
        m_state = State::Closed;
    }
    // Needed again because completing the interrupted close has switched the object off.
    object->SetActive(true);
    m_state = State::Opening;
    ResetCompletionCode();
    StopRoutine(m_openRoutine);
    m_openRoutine = StartRoutine(OpenPanelCo(instant));
}

void UIPanel::ClosePanel(bool instant) {
    if (m_state == State::Closed || m_state == State::Closing) return;
    // Closing during Opening cuts the opening short but still reports it as completed, so
    // OnClosePanel never comes without OnOpenPanelCompleted before it.
    if (m_state != State::Opened) {
        StopRoutine(m_openRoutine);
        m_state = State::Opened;
        OnOpenPanelCompleted();
    }
    s_lastTimeClose = Engine::Time::unscaledTime();
    m_state = State::Closing;
    // An inactive panel cannot play its close; it completes at once.
    if (instant || !gameObject()->activeInHierarchy()) {
        OnClosePanel();
        DoCloseCompleted();
        return;
    }
    StopRoutine(m_closeRoutine);
    m_closeRoutine = StartRoutine(ClosePanelCo());
}

bool UIPanel::AnimatorStateUnfinished(int stateHash) const {
    Engine::Animator* animator = m_panelAnimator.get();
    if (!animator) return false;
    Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Another current state also counts as unfinished, as the requested one may not have begun. In
    // the right state, a normalized time of 0.4 is unfinished and 1.0 is finished.
    return info.shortNameHash != stateHash || info.normalizedTime < 1.0f;
}

Engine::Routine UIPanel::OpenPanelCo(bool instant) {
    if (Engine::Animator* animator = m_panelAnimator.get()) {
        // A normalized start time of 1 jumps to the end of the animation, 0 plays it from the
        // beginning.
        animator->Play(s_defaultShowName, 0, instant ? 1.0f : 0.0f);
    } else if (m_panelAnimation) {
        if (!instant) m_panelAnimation->Play(s_defaultShowName);
        else if (m_panelAnimation->HasClip(s_defaultShowName)) m_panelAnimation->SampleClipEnd(s_defaultShowName);
    }
    OnPreOpenPanel();
    co_await Engine::NextFrame();

    OnOpenPanelStart();
    co_await WaitForAnimationCo(m_showNameHash, true);
    m_state = State::Opened;
    OnOpenPanelCompleted();
}

Engine::Routine UIPanel::ClosePanelCo() {
    if (Engine::Animator* animator = m_panelAnimator.get()) {
        animator->Play(m_hideNameHash, 0, 0.0f);
    } else if (m_panelAnimation) {
        m_panelAnimation->Play(s_defaultHideName);
    }
    OnClosePanel();
    co_await Engine::NextFrame();

    co_await WaitForAnimationCo(m_hideNameHash, false);
    DoCloseCompleted();
}

// Without a matching animator state or a clip player there is nothing to wait for, and the caller
// goes on directly.
Engine::Routine UIPanel::WaitForAnimationCo(int stateHash, bool opening) {
    Engine::Animator* animator = m_panelAnimator.get();
    if (animator && animator->HasState(0, stateHash)) {
        co_await Engine::WaitWhile([this, stateHash, opening] {
            bool inPhase = opening ? IsOpenOrOpening() : IsClosedOrClosing();
            // Leaving the phase or disabling the component also ends the wait, so it does not
            // depend on the animation alone.
            return enabled() && inPhase && AnimatorStateUnfinished(stateHash);
        });
    } else if (m_panelAnimation) {
        co_await Engine::WaitWhile([this] { return m_panelAnimation->IsPlaying(); });
    }
}

void UIPanel::DoCloseCompleted(bool reopening) {
    // The state is set before the hook and the event, so handlers see a closed panel and may read
    // its answer before the object is destroyed or switched off.
    m_state = State::Closed;
    OnClosePanelCompleted();
    m_onCloseCompleteEvent.Invoke(this);
    if (m_isAutoDestroy && !reopening) Engine::Destroy(gameObject());
    else gameObject()->SetActive(false);
}

bool UIPanel::IsAnimationShow() const {
    Engine::Animator* animator = m_panelAnimator.get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).shortNameHash == m_showNameHash;
}

Engine::Vector2 UIPanel::GetCanvasSize() const {
    Engine::Canvas* canvas = m_canvas.get();
    if (!canvas) return {};
    // The layout is refreshed first so that the size read below is current.
    canvas->UpdateRootLayout();
    Engine::RectTransform* rt = canvas->GetComponent<Engine::RectTransform>();
    return rt ? rt->rect().size() : Engine::Vector2{};
}

void UIPanel::SetupPanel(Engine::Camera* camera, int sortingOrder) {
    if (Engine::Canvas* canvas = m_canvas.get()) {
        canvas->setWorldCamera(camera);
        canvas->setSortingLayerName("UI");
        canvas->setSortingOrder(sortingOrder);
    }
    // Done even without a canvas.
    transform().SetAsLastSibling();
}

void UIPanel::SetAnimationOpenName(const std::string& stateName) {
    m_showNameHash = Engine::Animator::StringToHash(stateName);
}

void UIPanel::SetAnimationCloseName(const std::string& stateName) {
    m_hideNameHash = Engine::Animator::StringToHash(stateName);
}

void UIPanel::OnAttachToManager(ScenePanelManager* manager) { m_scenePanelManager = manager; }

}  // namespace Morvu
