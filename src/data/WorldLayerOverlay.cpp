/*
 * While the component is enabled, a draw hook calls Draw, which derives two mappings from the
 * camera and then walks the tree. Renderers take theirs from m_renderContext, UI graphics from
 * m_worldToScreen, so both must describe the same view. They are rebuilt on each draw, which lets
 * the camera move or zoom freely.
 */
#include "data/WorldLayerOverlay.h"

#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"

namespace Morvu {
namespace {
// Right after the canvases.
constexpr int kDrawOrder = Engine::CanvasSystem::kDrawOrder + 1;
}  // namespace

void WorldLayerOverlay::OnEnable() {
    // The hook captures this, so OnDisable has to remove it. An id of 0 means no hook and keeps a
    // second one from being added.
    if (!m_drawHook) m_drawHook = Engine::Display::AddDrawHook(kDrawOrder, [this](SDL_Renderer* r) { Draw(r); });
}

void WorldLayerOverlay::OnDisable() {
    if (m_drawHook) Engine::Display::RemoveDrawHook(m_drawHook);
    m_drawHook = 0;
}

void WorldLayerOverlay::Draw(SDL_Renderer* renderer) {
    const Engine::Camera* camera = m_camera.get();
    // The size test also guards the division below.
    if (!renderer || !camera || !camera->isActiveAndEnabled() || camera->orthographicSize() <= 0.0f) return;
    const float height = static_cast<float>(Engine::Display::height());
    const Engine::Vector3 position = camera->transform().position();
    const Engine::Vector3 onScreen = camera->WorldToScreenPoint(position);
    // The orthographic size is half the view's height in units: 1080 pixels and a size of 5 give
    // 108 pixels per unit.
    const float pixelsPerUnit = static_cast<float>(camera->pixelHeight()) / (2.0f * camera->orthographicSize());
    m_renderContext.renderer = renderer;
    m_renderContext.camera = camera;
    m_renderContext.pixelsPerUnit = pixelsPerUnit;
    m_renderContext.viewCenter = position.xy();
    // The y axis is flipped here, while m_worldToScreen keeps it unflipped and the graphics
    // receive the screen height.
    m_renderContext.pixelCenter = {onScreen.x, height - onScreen.y};
    m_worldToScreen = Engine::Affine2D{};
    m_worldToScreen.a = m_worldToScreen.d = pixelsPerUnit;
    // The offset maps the camera's position onto its own screen point. With x at 2, 108 pixels per
    // unit and a screen x of 540, tx is 324, and 2 * 108 + 324 is 540 again.
    m_worldToScreen.tx = onScreen.x - position.x * pixelsPerUnit;
    m_worldToScreen.ty = onScreen.y - position.y * pixelsPerUnit;
    DrawTree(renderer, transform());
}

void WorldLayerOverlay::DrawTree(SDL_Renderer* renderer, const Engine::Transform& t) {
    const Engine::GameObject* object = t.gameObject();
    // An inactive object hides its whole subtree, whereas a disabled component below is skipped
    // alone.
    if (!object->activeInHierarchy()) return;
    for (const auto& component : object->components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<Engine::Renderer*>(component.get())) {
            r->Draw(m_renderContext);
        } else if (auto* g = dynamic_cast<Engine::Graphic*>(component.get())) {
            Engine::GraphicDrawContext ctx;
            ctx.localToScreen = m_worldToScreen * t.localToWorld();
            ctx.alpha = Engine::CanvasGroup::GroupAlpha(object);
            ctx.screenHeight = Engine::Display::height();
            g->Draw(renderer, ctx);
        }
    }
    // Children come after their parent's own components and so draw over them.
    for (const auto& child : t.children()) DrawTree(renderer, child->transform());
}

}  // namespace Morvu
