#pragma once
// The game scene's display with the panels the shell adds to it: the lose panel with its booster bar and
// the buy pre-level booster panel.
#include "view/LevelScene.h"

namespace Morvu {

class BubbleLevelScene : public BubbleGameNS::LevelScene {
public:
    std::shared_ptr<BubbleGameNS::ILosePanel> OpenLosePanel(BubbleGameNS::BubbleGame& bubbleGame, int coinToPlay,
                                                            bool canRetryWithVideo,
                                                            const BubbleGameNS::LosePanelSave* restore) override;
    std::shared_ptr<BubbleGameNS::ILevelPanel> OpenBuyPreWarBoosterPanel(GameItemName::Name wantToBuy) override;

    /// Registers the templates' builders and adds the templates to the scene's panel manager.
    void RegisterPanels();
};

}  // namespace Morvu
