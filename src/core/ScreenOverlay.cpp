/*
 * Builds a full-screen message layer from code and hands back pointers to its root, canvas group
 * and text, so that the caller can fade, reword or hide it.
 */
#include "core/ScreenOverlay.h"

#include "engine/kernel/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {
constexpr Engine::Vector2 kTextSize{900.0f, 400.0f};
}  // namespace

ScreenOverlay ScreenOverlay::Create(const std::string& name, Engine::Transform* parent, int sortingOrder,
                                    const std::string& text, Engine::Color backdrop) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    ScreenOverlay overlay;
    Engine::Canvas* canvas = UIBuilder::CreateCanvas(name, parent, "UI", sortingOrder);
    overlay.root = canvas->gameObject();
    // The group sits on the root, so one alpha value fades backdrop and text together.
    overlay.group = overlay.root->AddComponent<Engine::CanvasGroup>();
    UIBuilder::CreateImage("Backdrop", &overlay.root->transform(), RectPlacement::Fill(), backdrop);
    // Created after the backdrop, the text is the later sibling and draws over it.
    overlay.text = UIBuilder::CreateText("Text", &overlay.root->transform(), RectPlacement::Centered({}, kTextSize),
                                         text, kFontSize, kTextColor, Engine::TextAnchor::MiddleCenter);
    overlay.text->setRaycastTarget(false);
    return overlay;
}

}  // namespace Morvu
