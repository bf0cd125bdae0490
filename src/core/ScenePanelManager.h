#pragma once
// The panel factory of one scene: copies panel templates under one root, sorted above the open panels.
#include <vector>

#include "core/PanelFactory.h"
#include "core/UIPanel.h"
#include "engine/kernel/GameObject.h"

namespace Morvu {

/// Copies start inactive and in state None; OpenPanel shows them. A copy made without a sorting order
/// sorts `m_defaultUILayer` above the topmost open panel.
class ScenePanelManager : public Engine::Component {
public:
    /// The templates; entries may be empty.
    std::vector<Engine::Ref<UIPanel>> m_panelTemplateList;
    /// Where copies go; the manager's own object when not set.
    Engine::Transform* m_panelRootTransform = nullptr;
    /// Given to every panel's canvas; not owned.
    Engine::Camera* m_cameraForUI = nullptr;
    int m_defaultUILayer = 50;

    /// The T panel already under the root, unchanged; else a new auto-destroyed copy of the first T template.
    template <typename T>
    T* GetOrCreatePanel(int sortingOrder = -1);
    /// Always a new auto-destroyed copy of the first T template.
    template <typename T>
    T* CreatePanel();
    /// A new copy of a template loaded by the caller.
    template <typename T>
    T* CreatePanel(T* panelTemplate, bool autoDestroy);
    template <typename T>
    T* CreatePanel(Engine::GameObject* templateObject, bool autoDestroy);
    /// The first child of the root, in child order, with a T component, active or not (not one being
    /// destroyed); null when none.
    template <typename T>
    T* GetActivePanel() const;
    /// The T component of the first non-empty template that has one.
    template <typename T>
    T* GetPanelTemplate() const;
    /// A panel (open, opening or closing, not being destroyed) is under the root; the templates' holder is none.
    bool HasAnyPanel();
    /// The sorting order of the newest enabled panel that is active itself and neither None nor Closed; 0.
    int GetTopOrder() const;
    /// Order -1: the top order plus `m_defaultUILayer`.
    void SetupPanel(UIPanel* panel, bool autoDestroy, int sortingOrder = -1);

    /// Builds a T template from its registered factory and appends it to the template list.
    template <typename T>
    T* AddPanelTemplate();

    Engine::Transform* panelRoot();

protected:
    void OnCloned(const Engine::CloneMap& map) override;

private:
    template <typename T>
    T* Instantiate(T* panelTemplate, bool autoDestroy, int sortingOrder);
    Engine::Transform* TemplateHolder();

    Engine::Ref<Engine::GameObject> m_templateHolder;
};

template <typename T>
T* ScenePanelManager::Instantiate(T* panelTemplate, bool autoDestroy, int sortingOrder) {
    if (!panelTemplate) return nullptr;
    panelTemplate->gameObject()->SetActive(false);
    T* copy = Engine::GameObject::Instantiate(*panelTemplate, panelRoot());
    if (!copy) return nullptr;
    copy->OnInstantiateFromTemplate();
    SetupPanel(copy, autoDestroy, sortingOrder);
    return copy;
}

template <typename T>
T* ScenePanelManager::GetOrCreatePanel(int sortingOrder) {
    if (T* existing = GetActivePanel<T>()) return existing;
    return Instantiate(GetPanelTemplate<T>(), true, sortingOrder);
}

template <typename T>
T* ScenePanelManager::CreatePanel() {
    return Instantiate(GetPanelTemplate<T>(), true, -1);
}

template <typename T>
T* ScenePanelManager::CreatePanel(T* panelTemplate, bool autoDestroy) {
    return Instantiate(panelTemplate, autoDestroy, -1);
}

template <typename T>
T* ScenePanelManager::CreatePanel(Engine::GameObject* templateObject, bool autoDestroy) {
    return Instantiate(templateObject ? templateObject->GetComponent<T>() : nullptr, autoDestroy, -1);
}

template <typename T>
T* ScenePanelManager::GetActivePanel() const {
    Engine::Transform* root = const_cast<ScenePanelManager*>(this)->panelRoot();
    for (const auto& child : root->children()) {
        if (child->isDestroyPending()) continue;
        if (T* panel = child->GetComponent<T>()) return panel;
    }
    return nullptr;
}

template <typename T>
T* ScenePanelManager::GetPanelTemplate() const {
    for (const auto& entry : m_panelTemplateList)
        if (UIPanel* panel = entry.get())
            if (T* typed = panel->gameObject()->GetComponent<T>()) return typed;
    return nullptr;
}

template <typename T>
T* ScenePanelManager::AddPanelTemplate() {
    T* panel = PanelFactory::BuildTemplate<T>(TemplateHolder());
    if (panel) m_panelTemplateList.emplace_back(panel);
    return panel;
}

}  // namespace Morvu
