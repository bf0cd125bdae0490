#pragma once
// The scene's environment services; for now the coin flyer controller that screens send coins through.
#include "core/Singleton.h"
#include "data/ICoinFlyerController.h"
#include "engine/kernel/Object.h"

namespace Morvu {

class GameEnv : public Singleton<GameEnv> {
public:
    /// The controller, or null when none is set or it is gone.
    ICoinFlyerController* coinFlyerController() const {
        Engine::Component* component = m_coinFlyerController.get();
        return component ? dynamic_cast<ICoinFlyerController*>(component) : nullptr;
    }
    /// Takes a component that implements the controller interface.
    template <typename T>
    void SetCoinFlyerController(T* controller) {
        static_assert(std::is_base_of_v<ICoinFlyerController, T> && std::is_base_of_v<Engine::Component, T>);
        m_coinFlyerController = static_cast<Engine::Component*>(controller);
    }

    Engine::Ref<Engine::Component> m_coinFlyerController;

protected:
    void OnCloned(const Engine::CloneMap& map) override { m_coinFlyerController = map.Remap(m_coinFlyerController); }
};

}  // namespace Morvu
