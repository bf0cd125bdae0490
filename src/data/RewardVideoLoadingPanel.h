#pragma once
// The panel shown while a rewarded video loads.
#include "core/UIPanel.h"

namespace Engine {
class Transform;
}

namespace Morvu {

class RewardVideoLoadingPanel : public UIPanel {
public:
    /// The panel while it is enabled, else null.
    static RewardVideoLoadingPanel* s_activeInstance() { return s_active; }

    static RewardVideoLoadingPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnOpenPanelStart() override;

private:
    static inline RewardVideoLoadingPanel* s_active = nullptr;
};

}  // namespace Morvu
