#pragma once
// A pool of audio sources for one-off clips. It fills to 30 sources over the first frames, one a frame,
// grows by one whenever a clip is played while none is idle, and takes back the sources that stopped
// after every frame's updates. Pooled sources are never destroyed.
#include <list>
#include <memory>

#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class Transform;
}  // namespace Engine

namespace Morvu {

class AudioSourcePlayer : public Engine::Component {
public:
    struct AudioState {
        Engine::Ref<Engine::AudioSource> audioSource;
    };
    using StateList = std::list<AudioState>;

    /// Its own transform, the parent of the pooled sources.
    Engine::Transform* m_thisTransform = nullptr;
    std::shared_ptr<Engine::AudioMixerGroup> m_audioMixerGroup;
    StateList m_idleList;
    StateList m_playingList;
    int m_initListSize = 30;

    /// Takes a free source, plays the clip on it and returns it.
    Engine::AudioSource* PlayClip(std::shared_ptr<Engine::AudioClip> clip);
    void RecycleCompletedAudio();
    int sourceCount() const { return static_cast<int>(m_idleList.size() + m_playingList.size()); }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    StateList::iterator GetFreeAudioSource();
    void CreateAudio();
    void RecycleAudio(StateList::iterator audioState);
    Engine::Routine FillPoolCo();
};

}  // namespace Morvu
