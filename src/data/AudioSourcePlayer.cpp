/*
 * Lends out audio sources and takes them back when they fall silent. An entry is in either the
 * idle or the playing list: PlayClip moves it to the playing list, and LateUpdate returns it once
 * its source has stopped. Moves splice the list node itself, so iterators to it stay valid.
 */
#include "data/AudioSourcePlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"

namespace Morvu {

void AudioSourcePlayer::Awake() { m_thisTransform = &transform(); }

void AudioSourcePlayer::Start() { StartRoutine(FillPoolCo()); }

Engine::Routine AudioSourcePlayer::FillPoolCo() {
    // Both lists count, so sources that PlayClip created meanwhile shorten the filling: after 5 of
    // those, 25 of the 30 remain.
    while (sourceCount() < m_initListSize) {
        CreateAudio();
        co_await Engine::NextFrame();
    }
}

void AudioSourcePlayer::CreateAudio() {
    auto* object = Engine::GameObject::Create("Audio", m_thisTransform);
    object->SetActive(false);
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->setPlayOnAwake(false);
    source->setOutputAudioMixerGroup(m_audioMixerGroup);
    m_idleList.push_back({Engine::Ref<Engine::AudioSource>(source)});
}

AudioSourcePlayer::StateList::iterator AudioSourcePlayer::GetFreeAudioSource() {
    // Guarantees that the idle list has a first node to move.
    if (m_idleList.empty()) CreateAudio();
    // The node moves from the idle list to the end of the playing list.
    m_playingList.splice(m_playingList.end(), m_idleList, m_idleList.begin());
    return std::prev(m_playingList.end());
}

Engine::AudioSource* AudioSourcePlayer::PlayClip(std::shared_ptr<Engine::AudioClip> clip) {
    auto state = GetFreeAudioSource();
    Engine::AudioSource* source = state->audioSource.get();
    if (!source) return nullptr;
    source->gameObject()->SetActive(true);
    source->setClip(std::move(clip));
    source->Play();
    return source;
}

void AudioSourcePlayer::RecycleAudio(StateList::iterator audioState) {
    Engine::AudioSource* source = audioState->audioSource.get();
    m_idleList.splice(m_idleList.end(), m_playingList, audioState);
    if (source) source->gameObject()->SetActive(false);
}

void AudioSourcePlayer::RecycleCompletedAudio() {
    for (auto it = m_playingList.begin(); it != m_playingList.end();) {
        // Fetched before recycling, because the splice carries the node into the idle list and
        // stepping on from it would continue there.
        auto next = std::next(it);
        Engine::AudioSource* source = it->audioSource.get();
        if (!source || !source->isPlaying()) RecycleAudio(it);
        it = next;
    }
}

void AudioSourcePlayer::LateUpdate() {
    if (!m_playingList.empty()) RecycleCompletedAudio();
}

}  // namespace Morvu
