/*
 * Prepares panels for one scene and answers questions about those already there. SetupPanel gives
 * a panel its camera, sorting order, owner and destroy flag; GetTopOrder supplies the base for a
 * default order by reading the list of enabled panels shared by all managers. HasAnyPanel looks
 * only at direct children of this manager's root.
 */
#include "core/ScenePanelManager.h"

#include "engine/ui/Canvas.h"

namespace Morvu {

Engine::Transform* ScenePanelManager::panelRoot() {
    return m_panelRootTransform ? m_panelRootTransform : &transform();
}

Engine::Transform* ScenePanelManager::TemplateHolder() {
    if (!m_templateHolder) {
        // The holder is made on first use and switched off, so templates built under it stay
        // inactive in the hierarchy.
        Engine::GameObject* holder = Engine::GameObject::Create("PanelTemplates", &transform());
        holder->SetActive(false);
        m_templateHolder = holder;
    }
    return &m_templateHolder->transform();
}

void ScenePanelManager::OnCloned(const Engine::CloneMap& map) {
    for (auto& entry : m_panelTemplateList) entry = map.Remap(entry);
    m_panelRootTransform = map.Remap(m_panelRootTransform);
    m_templateHolder = map.Remap(m_templateHolder);
}

bool ScenePanelManager::HasAnyPanel() {
    for (const auto& child : panelRoot()->children())
        if (!child->isDestroyPending() && child->GetComponent<UIPanel>()) return true;
    return false;
}

int ScenePanelManager::GetTopOrder() const {
    // The most recently enabled panel that qualifies decides, even if an older one sorts higher.
    for (auto* node = UIPanel::s_activePanelList.Last(); node; node = node->Previous()) {
        UIPanel* panel = node->Value();
        if (!panel->gameObject()->activeSelf()) continue;
        if (panel->m_state == UIPanel::State::None || panel->m_state == UIPanel::State::Closed) continue;
        Engine::Canvas* canvas = panel->m_canvas.get();
        return canvas ? canvas->sortingOrder() : 0;
    }
    return 0;
}

void ScenePanelManager::SetupPanel(UIPanel* panel, bool autoDestroy, int sortingOrder) {
    if (!panel) return;
    // Here -1 means "choose for me": with the top panel at 100 and a step of 50, the new one gets
    // 150.
    if (sortingOrder == -1) sortingOrder = GetTopOrder() + m_defaultUILayer;
    panel->SetupPanel(m_cameraForUI, sortingOrder);
    panel->m_scenePanelManager = this;
    panel->m_isAutoDestroy = autoDestroy;
}

}  // namespace Morvu
