#include "view/TopBarUI.h"

#include "board/GameModeContext.h"

namespace Morvu::BubbleGameNS {

void TopBarUI::SetupTopBar(const GameModeContext* gameModeContext, const Engine::Bounds& worldBounds,
                           float topBarHeightWorldWithNoPadding, float topPaddingWorld) {
    const float height = topBarHeightWorldWithNoPadding + topPaddingWorld;
    const float top = worldBounds.max().y;
    m_bounds = Engine::Bounds({worldBounds.center.x, top - height / 2.0f, 0.0f}, {worldBounds.size().x, height, 0.0f});
    // The height the bar finds, in reference units, against what its loose layout needs.
    const float worldHeight = worldBounds.size().y;
    m_isTight = gameModeContext != nullptr && gameModeContext->currentGameModeType == BubbleGameModeType::Classic &&
                worldHeight > 0.0f && height * gameModeContext->refScreenHeight / worldHeight < m_looseMinRequiredHeight;
}

}  // namespace Morvu::BubbleGameNS
