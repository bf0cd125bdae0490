#pragma once
#include "core/GameStartParam.h"
#include "engine/kernel/Component.h"

namespace Morvu {

/// The main component of a switchable scene. It puts itself into its scene manager's static field when
/// it is created and clears it when it is destroyed; the manager waits until it reports its set-up done
/// and then starts it.
class GameSceneObject : public Engine::Component {
public:
    /// True once the scene has finished its one-time set-up.
    virtual bool IsSetup() const { return m_isSetup; }
    /// Starts the scene with the parameter its manager hands on (null when there is none).
    virtual void OnSceneShow(const GameStartParamPtr& param) = 0;

protected:
    bool m_isSetup = false;
};

}  // namespace Morvu
