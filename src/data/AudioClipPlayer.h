#pragma once
// Plays one clip through the shared source pool, at most once per 70 % (by default) of the clip's length.
#include <memory>

#include "engine/kernel/Component.h"

namespace Engine {
class AudioClip;
}

namespace Morvu {

class AudioClipPlayer : public Engine::Component {
public:
    std::shared_ptr<Engine::AudioClip> m_clip;
    float m_lastTimePlay = 0.0f;
    float m_audioPlayInterval = 0.0f;
    /// Share of the clip's length that must pass between two plays (0 to 1).
    float m_playIntervalPercentage = 0.7f;

    /// Plays when more than the interval of unscaled time has passed since the last play; true when it did.
    bool Play();

protected:
    void OnEnable() override;
};

}  // namespace Morvu
