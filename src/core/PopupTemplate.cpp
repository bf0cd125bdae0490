/*
 * Builds the common frame of a popup and hands out plain pointers to its parts. Create comes
 * first, the caller then adds its panel to the root and its content to the box, and Attach links
 * the panel to the frame.
 */
#include "core/PopupTemplate.h"

#include "core/UIPanel.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {

PopupTemplate PopupTemplate::Create(const std::string& name, Engine::Transform* parent, Engine::Vector2 boxSize) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    PopupTemplate t;
    t.canvas = UIBuilder::CreateCanvas(name, parent, "UI", 0);
    t.canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    t.root = t.canvas->gameObject();
    // Switched off before the backdrop, the box and the caller's panel are added, so a half-built
    // popup is never active.
    t.root->SetActive(false);
    Engine::Image* backdrop = UIBuilder::CreateImage("Background", &t.root->transform(), RectPlacement::Fill(),
                                                     kBackdropColor);
    // The group sits on the backdrop, a sibling of the box, so changing its alpha leaves the box
    // alone.
    t.background = backdrop->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Image* box = UIBuilder::CreateImage("Box", &t.root->transform(), RectPlacement::Centered({}, boxSize),
                                                kBoxColor);
    t.box = &box->transform();
    return t;
}

void PopupTemplate::Attach(UIPanel* panel) const {
    panel->m_canvas = canvas;
    panel->m_backgroundCanvasGroup = background;
}

}  // namespace Morvu
