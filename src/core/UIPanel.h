#pragma once
// Base of every modal screen: a five-state open and close life cycle driven by "Show" and "Hide".
#include <string>

#include "engine/core/Event.h"
#include "engine/core/LinkedList.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "engine/ui/Button.h"

namespace Engine {
class Animator;
class Camera;
class Canvas;
class CanvasGroup;
class IClipPlayer;
}  // namespace Engine

namespace Morvu {

class ScenePanelManager;

/// A panel opens with OpenPanel and closes with ClosePanel; each plays its animation (an animation state
/// machine's "Show" or "Hide" state, else the clip player's clips) and completes when it has played.
/// Panels that answer their opener declare a `CompletionCode` enumeration (None = 0) and a
/// `m_completionCode` field, set once when the user decides, and override ResetCompletionCode so that
/// each opening starts without an answer. Every enabled panel is in `s_activePanelList`, newest last.
/// Overrides of the hooks (Awake, Start, OnEnable, OnDisable, Update and the panel hooks) call the base first.
class UIPanel : public Engine::Component {
public:
    enum class State : int { None = 0, Opened = 1, Opening = 2, Closed = 3, Closing = 4 };

    UIPanel();
    UIPanel(const UIPanel& other);

    /// This panel's entry in `s_activePanelList`.
    Engine::LinkedListNode<UIPanel*> m_activePanelNode;
    /// The enabled panels in the order in which they were enabled.
    static Engine::LinkedList<UIPanel*> s_activePanelList;
    Engine::Ref<Engine::CanvasGroup> m_backgroundCanvasGroup;
    /// Unscaled time of the latest ClosePanel that did something.
    static float s_lastTimeClose;
    State m_state = State::None;
    Engine::Ref<Engine::Canvas> m_canvas;
    Engine::Ref<Engine::Animator> m_panelAnimator;
    Engine::IClipPlayer* m_panelAnimation = nullptr;
    static inline const std::string s_defaultShowName = "Show";
    static inline const std::string s_defaultHideName = "Hide";
    int m_showNameHash;
    int m_hideNameHash;
    Engine::Event<UIPanel*> m_onCloseCompleteEvent;
    Engine::Ref<ScenePanelManager> m_scenePanelManager;
    bool m_isAutoDestroy = false;
    Engine::Ref<Engine::Button> m_closeButton;

    void OpenPanel(bool instant = false);
    void ClosePanel(bool instant = false);
    bool IsShowCompleted() const { return m_state == State::Opened; }
    bool IsOpenOrOpening() const { return m_state == State::Opened || m_state == State::Opening; }
    bool IsClosedOrClosing() const { return m_state == State::Closed || m_state == State::Closing; }
    /// The animator's current state on layer 0 is the open state.
    bool IsAnimationShow() const;
    /// The size of the panel canvas's rectangle, (0, 0) without a canvas.
    Engine::Vector2 GetCanvasSize() const;
    /// Puts the canvas on the camera, on the "UI" layer at this order, and the panel last among its siblings.
    void SetupPanel(Engine::Camera* camera, int sortingOrder);
    void SetAnimationOpenName(const std::string& stateName);
    void SetAnimationCloseName(const std::string& stateName);
    void OnAttachToManager(ScenePanelManager* manager);
    void SetAutoDestroy(bool autoDestroy) { m_isAutoDestroy = autoDestroy; }
    void SetupLayerOrder() {}

    /// The newest enabled panel that is a T, or null.
    template <typename T>
    static T* GetActivePanel();

    virtual void OnBackKeyClick() {}
    virtual void OnCloseClick() {}
    /// Called by the panel manager on a new copy, before the copy's creation hook.
    virtual void OnInstantiateFromTemplate() {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCloned(const Engine::CloneMap& map) override;

    virtual void OnPreOpenPanel() {}
    virtual void OnOpenPanelStart() {}
    virtual void OnOpenPanelCompleted() {}
    virtual void OnClosePanel() {}
    virtual void OnClosePanelCompleted() {}
    /// Puts the panel's completion code back to None; called as every opening starts.
    virtual void ResetCompletionCode() {}
    /// Calls `handler` on this panel whenever the button is clicked while the panel lives.
    template <typename T>
    void BindButton(Engine::Button* button, void (T::*handler)());

private:
    Engine::Routine OpenPanelCo(bool instant);
    Engine::Routine ClosePanelCo();
    /// Waits until the open or close animation of `stateHash` has played.
    Engine::Routine WaitForAnimationCo(int stateHash, bool opening);
    bool AnimatorStateUnfinished(int stateHash) const;
    /// Completes a close. `reopening`: the panel opens again at once, so it is kept even when auto-destroyed.
    void DoCloseCompleted(bool reopening = false);

    Engine::RoutineHandle m_openRoutine;
    Engine::RoutineHandle m_closeRoutine;
};

template <typename T>
void UIPanel::BindButton(Engine::Button* button, void (T::*handler)()) {
    if (!button) return;
    Engine::Ref<T> self(static_cast<T*>(this));
    button->onClick.Add([self, handler] {
        if (T* panel = self.get()) (panel->*handler)();
    });
}

template <typename T>
T* UIPanel::GetActivePanel() {
    for (auto* node = s_activePanelList.Last(); node; node = node->Previous())
        if (T* panel = dynamic_cast<T*>(node->Value())) return panel;
    return nullptr;
}

}  // namespace Morvu
