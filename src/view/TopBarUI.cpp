#include "view/TopBarUI.h"

namespace Morvu::BubbleGameNS {

void TopBarUI::SetupTopBar(const GameModeContext*, const Engine::Bounds& worldBounds,
                           float topBarHeightWorldWithNoPadding, float topPaddingWorld) {
    const float height = topBarHeightWorldWithNoPadding + topPaddingWorld;
    const float top = worldBounds.max().y;
    m_bounds = Engine::Bounds({worldBounds.center.x, top - height / 2.0f, 0.0f}, {worldBounds.size().x, height, 0.0f});
}

}  // namespace Morvu::BubbleGameNS
