/*
 * Opens the lose panel and the booster purchase for a running level and returns them as
 * interfaces, so that the caller needs no knowledge of the panel classes. Both open methods first
 * make sure the templates are present, then get a panel from the scene's panel manager, show it
 * and wrap it in a handle. A null result means that there was no manager or no panel.
 */
#include "shell/BubbleLevelScene.h"

#include "board/BubbleGameContext.h"
#include "core/ScenePanelManager.h"
#include "engine/kernel/GameObject.h"
#include "play/BubbleGame.h"
#include "play/ILevelLoseParts.h"
#include "shell/BuyPreWarBoosterPanel.h"
#include "shell/LosePanel.h"
#include "view/LevelPanelHandle.h"

namespace Morvu {

using namespace BubbleGameNS;

namespace {
/// The lose panel as the lose sequence sees it: its answer, its close and the bar it hands back.
class LosePanelHandle final : public ILosePanel {
public:
    explicit LosePanelHandle(LosePanel* panel) : m_panel(panel) {}
    // A panel that is gone reads as 0; a caller that must tell this from a live panel's answer has
    // to ask Exists.
    int completionCode() const override {
        const LosePanel* panel = m_panel.get();
        return panel ? static_cast<int>(panel->m_completionCode) : 0;
    }
    void Close(bool instant) override {
        if (LosePanel* panel = m_panel.get()) panel->ClosePanel(instant);
    }
    // A panel already marked for destruction counts as gone, even while the reference still finds
    // it.
    bool Exists() const override {
        const LosePanel* panel = m_panel.get();
        return panel && !panel->gameObject()->isDestroyPending();
    }
    // The ticks per slot are not saved, since RestoredBar works them out again from the chosen
    // items. Without a panel the save keeps its default values.
    LosePanelSave CreateSave() const override {
        LosePanelSave save;
        if (const LosePanel* panel = m_panel.get()) {
            const LosePanel::SaveContext bar = panel->CreateSave();
            save.checkedGameItems = bar.checkedGameItems;
            save.preWarBoostWantToBuy = bar.preWarBoostWantToBuy;
        }
        return save;
    }

private:
    Engine::Ref<LosePanel> m_panel;
};

/// The bar's ticks as a lose panel restores them: every slot whose booster was chosen.
LosePanel::SaveContext RestoredBar(const LosePanelSave& save) {
    LosePanel::SaveContext bar;
    // Slots follow the fixed item list, not the order of the save: with slots A, B, C and a save
    // of C, A, the ticks become true, false, true.
    for (size_t i = 0; i < kPreWarBoosterItems.size(); ++i)
        bar.preWarChecked[i] = std::find(save.checkedGameItems.begin(), save.checkedGameItems.end(), kPreWarBoosterItems[i]) !=
                               save.checkedGameItems.end();
    bar.checkedGameItems = save.checkedGameItems;
    bar.preWarBoostWantToBuy = save.preWarBoostWantToBuy;
    return bar;
}
}  // namespace

void BubbleLevelScene::RegisterPanels() {
    // The builders are registered once per program run, by the first call; the templates below are
    // added per panel manager, so a newly built scene gets its own.
    static const bool registered = [] {
        LosePanel::RegisterTemplate();
        BuyPreWarBoosterPanel::RegisterTemplate();
        return true;
    }();
    (void)registered;
    if (!m_scenePanelManager) return;
    // The scene's builder and both open methods call this, so the check keeps a repeated call from
    // adding a second template.
    if (!m_scenePanelManager->GetPanelTemplate<LosePanel>()) m_scenePanelManager->AddPanelTemplate<LosePanel>();
    if (!m_scenePanelManager->GetPanelTemplate<BuyPreWarBoosterPanel>()) m_scenePanelManager->AddPanelTemplate<BuyPreWarBoosterPanel>();
}

std::shared_ptr<ILosePanel> BubbleLevelScene::OpenLosePanel(BubbleGame& bubbleGame, int coinToPlay, bool canRetryWithVideo,
                                                            const LosePanelSave* restore) {
    if (!m_scenePanelManager) return nullptr;
    RegisterPanels();
    LosePanel* panel = m_scenePanelManager->GetOrCreatePanel<LosePanel>();
    if (!panel) return nullptr;
    // The earlier ticks are handed over before Show, so the panel already has them when it is
    // shown.
    if (restore) panel->RestoreSave(RestoredBar(*restore));
    const BubbleGameContext* context = bubbleGame.GetGameContext();
    panel->Show(context ? context->levelName : LevelName::InvalidLevelName, context ? context->levelItem.get() : nullptr, coinToPlay,
                canRetryWithVideo);
    return std::make_shared<LosePanelHandle>(panel);
}

std::shared_ptr<ILevelPanel> BubbleLevelScene::OpenBuyPreWarBoosterPanel(GameItemName::Name wantToBuy) {
    if (!m_scenePanelManager) return nullptr;
    RegisterPanels();
    auto* panel = m_scenePanelManager->GetOrCreatePanel<BuyPreWarBoosterPanel>();
    if (!panel) return nullptr;
    panel->Show(wantToBuy);
    return MakePanelHandle(panel);
}

}  // namespace Morvu
