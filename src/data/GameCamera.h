#pragma once
// Makes the camera of the active scene reachable by everyone as the current game camera: panels take it
// as their canvas camera and convert UI positions to screen points through it.
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class Camera;
}

namespace Morvu {

class GameCamera : public Engine::Component {
public:
    /// The enabled game camera, or null.
    static GameCamera* CurrentInstance() { return s_currentInstance.get(); }

    /// The camera component of the same object, taken when the component is created.
    Engine::Ref<Engine::Camera> m_camera;

    static inline Engine::Ref<GameCamera> s_currentInstance;

protected:
    void Awake() override;
    // Pointer events reach only the UI in this engine, so the camera needs no event mask of its own.
    void OnEnable() override { s_currentInstance = this; }
    void OnDisable() override {
        if (s_currentInstance.get() == this) s_currentInstance.reset();
    }
    void OnCloned(const Engine::CloneMap& map) override { m_camera = map.Remap(m_camera); }
};

}  // namespace Morvu
