#pragma once
// A red notification dot; all dots are shown or hidden together by one switch.
#include <vector>

#include "engine/kernel/Component.h"

namespace Morvu {

class RedDotView : public Engine::Component {
public:
    /// Every enabled dot, in the order they were enabled.
    static inline std::vector<RedDotView*> s_dots;
    /// The visible part of the dot, switched on and off.
    Engine::GameObject* m_viewGameObject = nullptr;

    /// Stores the shared visibility and switches every registered dot's view; dots enabled later follow it.
    static void SetVisible(bool visible);
    static bool IsVisible() { return s_visible; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline bool s_visible = false;
};

}  // namespace Morvu
