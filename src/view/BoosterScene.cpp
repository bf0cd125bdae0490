/*
 * Connects booster use to the scene's panels, the shop and the energy-full hints. Opening a buy
 * panel registers its template first, then fetches and shows the panel, and returns a small answer
 * object through which the opener reads the result or closes the panel. The managers are plain
 * pointers that may be null, in which case nothing opens.
 */
#include "view/BoosterScene.h"

#include "core/PanelFactory.h"
#include "core/ScenePanelManager.h"
#include "engine/core/Log.h"
#include "view/BuyBoosterPanel.h"
#include "view/EffectManager.h"
#include "view/HintEffects.h"

namespace Morvu::BubbleGameNS {

namespace {
/// The buy booster panel as its opener sees it.
class BuyBoosterPanelAnswer final : public IOpenPanel {
public:
    explicit BuyBoosterPanelAnswer(BuyBoosterPanel* panel) : m_panel(panel) {}
    int CompletionCode() const override {
        const BuyBoosterPanel* panel = m_panel.get();
        // A panel that went away without an answer counts as closed.
        return panel != nullptr ? static_cast<int>(panel->completionCode()) : static_cast<int>(BuyBoosterPanel::CompletionCode::Close);
    }
    void Close() override {
        if (BuyBoosterPanel* panel = m_panel.get()) panel->ClosePanel();
    }

private:
    // Reads as null once the panel is gone, so an answer may outlive its panel.
    Engine::Ref<BuyBoosterPanel> m_panel;
};
}  // namespace

void BoosterScene::RegisterPanels() {
    // The function-local static runs the factory registration once per process, while the template
    // check below is repeated for whichever panel manager is set now.
    static const bool registered = [] {
        PanelFactory::Register<BuyBoosterPanel>(&BuyBoosterPanel::BuildTemplate);
        return true;
    }();
    (void)registered;
    if (m_scenePanelManager == nullptr || m_scenePanelManager->GetPanelTemplate<BuyBoosterPanel>() != nullptr) return;
    m_scenePanelManager->AddPanelTemplate<BuyBoosterPanel>();
}

std::unique_ptr<IOpenPanel> BoosterScene::OpenBuyBoosterPanel(bool isHardSkin, const BoosterInfo& boosterInfo, float prize,
                                                              int amount) {
    if (m_scenePanelManager == nullptr) return nullptr;
    RegisterPanels();
    BuyBoosterPanel* panel = m_scenePanelManager->GetOrCreatePanel<BuyBoosterPanel>();
    if (panel == nullptr) return nullptr;
    panel->Show(isHardSkin, boosterInfo, prize, amount);
    return std::make_unique<BuyBoosterPanelAnswer>(panel);
}

std::unique_ptr<IOpenPanel> BoosterScene::OpenShopPanel() {
    // An unset std::function tests false; calling it would throw std::bad_function_call.
    if (s_openShop) return s_openShop();
    Engine::Log::Info("Shop: no coin shop in this build");
    return nullptr;
}

void BoosterScene::ShowBoosterFullHint(GameItemName::Name boosterName) {
    if (m_effectManager == nullptr) return;
    // Fireball maps to the combo hint and Bomb to the collect hint; other boosters show nothing.
    BoosterFullHintEffect* hint = boosterName == GameItemName::Name::Fireball ? m_effectManager->m_comboHintFullEffect
                                  : boosterName == GameItemName::Name::Bomb   ? m_effectManager->m_collectFullHintEffect
                                                                              : nullptr;
    if (hint != nullptr) hint->Show();
}

}  // namespace Morvu::BubbleGameNS
