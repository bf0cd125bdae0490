#pragma once
// Shows the restore-purchases button only where restoring exists: on the iPhone (and in the editor).
#include "engine/kernel/Component.h"

namespace Engine {
class GameObject;
}

namespace Morvu {

class CheckIapRestoreAvailable : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> m_restoreButton;

protected:
    void Start() override;
};

}  // namespace Morvu
