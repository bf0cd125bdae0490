#pragma once
// Draws the sprites, particles and labels below its object on top of the UI, through a camera.
// The reward effects fly world-space items over their own canvas; canvases draw above every world camera
// here, so the effect's item layer draws itself once more after the canvases, in tree order (a later
// sibling on top of an earlier one).
#include "engine/core/Event.h"
#include "engine/kernel/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

struct SDL_Renderer;

namespace Engine {
class Camera;
}

namespace Morvu {

class WorldLayerOverlay : public Engine::Component {
public:
    /// The camera whose view the layer is drawn in; nothing is drawn without one.
    void SetCamera(Engine::Camera* camera) { m_camera = camera; }
    Engine::Camera* camera() const { return m_camera.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const Engine::CloneMap& map) override { m_camera = map.Remap(m_camera); }

private:
    void Draw(SDL_Renderer* renderer);
    void DrawTree(SDL_Renderer* renderer, const Engine::Transform& t);

    Engine::Ref<Engine::Camera> m_camera;
    Engine::ListenerId m_drawHook = 0;
    // This frame's mappings from world space to the camera's pixels.
    Engine::RenderContext m_renderContext;
    Engine::Affine2D m_worldToScreen;
};

}  // namespace Morvu
