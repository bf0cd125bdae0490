#pragma once
// The booster counters: one label per booster and one with their sum, rewritten only on a change.
#include <vector>

#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Morvu {

class GameItem;

class UIBoosterStockView : public Engine::Component {
public:
    void UpdateView();

    /// One label per booster, in the order of `m_boosterItems`.
    std::vector<Engine::Ref<Engine::Text>> m_labels;
    std::vector<GameItem*> m_boosterItems;
    Engine::Ref<Engine::RectTransform> m_dropTargetTransform;
    /// Refresh every frame; without it the view refreshes only when asked.
    bool m_autoUpdate = false;
    Engine::Ref<Engine::Text> m_sumLabel;
    std::vector<int> m_lastValues;

protected:
    void Start() override;
    void Update() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu
