/*
 * Lowers the top edge of a rectangle by the larger of a fixed minimum and a share of the root
 * canvas's height. Start finds the rectangle on its own object and passes it to the static
 * AddTopPadding, which other code can call for a rectangle of its own. The padding is worked out
 * anew on each call.
 */
#include "core/SafeArea_TopPadding2.h"

#include <algorithm>
#include <string>

#include "core/GameUtility.h"
#include "core/SafeArea.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Morvu {

void SafeArea_TopPadding2::Start() {
    Engine::RectTransform* rect = GetComponent<Engine::RectTransform>();
    if (!rect) {
        Engine::Log::Error("SafeArea_TopPadding2 on '" + gameObject()->name() + "' has no rectangle");
        return;
    }
    AddTopPadding(*rect, m_minPadding);
}

void SafeArea_TopPadding2::AddTopPadding(Engine::RectTransform& targetTransform, float minPadding) {
    const float ratio = SafeArea::GetTopPaddingRadio();
    float padding = minPadding;
    if (ratio > 0.0f) {
        if (Engine::Canvas* root = GameUtility::GetCanvas(targetTransform.transform(), true)) {
            root->UpdateRootLayout();
            const Engine::RectTransform* rootRect = root->GetComponent<Engine::RectTransform>();
            // With a ratio of 0.05, a height of 2000 and a minimum of 60, the padding is max(60,
            // 100) = 100.
            if (rootRect) padding = std::max(minPadding, ratio * rootRect->rect().height);
        } else {
            Engine::Log::Error("AddTopPadding: '" + targetTransform.gameObject()->name() +
                               "' is under no canvas; using the least padding");
        }
    }
    const Engine::Vector2 offset = targetTransform.offsetMax();
    // The offset counts upwards from the anchors, so the padding is negated.
    targetTransform.setOffsetMax({offset.x, -padding});
}

}  // namespace Morvu
