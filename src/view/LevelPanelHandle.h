#pragma once
// The level controller's handle on a panel of the game scene.
#include <functional>

#include "core/UIPanel.h"
#include "play/ILevelEndParts.h"

namespace Morvu::BubbleGameNS {

/// Reads the panel's completion code while it lives; closing a gone panel does nothing.
class LevelPanelHandle : public ILevelPanel {
public:
    LevelPanelHandle(UIPanel* panel, std::function<int(const UIPanel&)> code) : m_panel(panel), m_code(std::move(code)) {}

    int completionCode() const override {
        const UIPanel* panel = m_panel.get();
        return panel != nullptr ? m_code(*panel) : 0;
    }
    void Close(bool instant) override {
        if (UIPanel* panel = m_panel.get()) panel->ClosePanel(instant);
    }
    bool Exists() const override {
        const UIPanel* panel = m_panel.get();
        return panel != nullptr && !panel->gameObject()->isDestroyPending();
    }
    UIPanel* panel() const { return m_panel.get(); }

private:
    Engine::Ref<UIPanel> m_panel;
    std::function<int(const UIPanel&)> m_code;
};

/// A handle on a T panel whose `m_completionCode` is its answer; null for a null panel.
template <typename T>
std::shared_ptr<ILevelPanel> MakePanelHandle(T* panel) {
    if (panel == nullptr) return nullptr;
    return std::make_shared<LevelPanelHandle>(
        panel, [](const UIPanel& p) { return static_cast<int>(static_cast<const T&>(p).m_completionCode); });
}

}  // namespace Morvu::BubbleGameNS
