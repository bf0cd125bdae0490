#pragma once
// The booster bar of the level scene.
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// The booster bar: fills its drop-collect booster with dropped bubbles and rewards the combo. The bar and
/// its boosters come with the level screen; until then it is hidden, so it collects nothing.
class BoosterManager : public Engine::Component {
public:
    /// Offers a dropped bubble to the drop-collect booster; true when the bar took the bubble's view over.
    virtual bool CollectBubble(OnBoardBubble& bubble);
    /// After a round: whether the combo grew after a non-booster shot (true) or fell to zero (false).
    virtual void UpdateComboRewardBooster(bool grow);
    /// A new level: the bar starts empty.
    virtual void ResetState() {}
    /// Shows the bar's boosters as the player's stock has them.
    virtual void UpdateBoosterView() {}
};

}  // namespace Morvu::BubbleGameNS
