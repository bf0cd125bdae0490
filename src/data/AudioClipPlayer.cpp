/*
 * Throttles one clip: OnEnable derives the minimum gap from the clip's length, and Play checks it
 * before handing the clip to the shared pool.
 */
#include "data/AudioClipPlayer.h"

#include <algorithm>

#include "data/AudioManager.h"
#include "data/AudioSourcePlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace Morvu {

void AudioClipPlayer::OnEnable() {
    m_lastTimePlay = 0.0f;
    float share = std::clamp(m_playIntervalPercentage, 0.0f, 1.0f);
    m_audioPlayInterval = m_clip ? m_clip->length() * share : 0.0f;
}

bool AudioClipPlayer::Play() {
    float now = Engine::Time::unscaledTime();
    // A 2 second clip at 0.7 is refused until more than 1.4 seconds have passed.
    if (now - m_lastTimePlay <= m_audioPlayInterval) return false;
    m_lastTimePlay = now;
    AudioManager* manager = AudioManager::Instance();
    AudioSourcePlayer* player = manager ? manager->m_audioSourcePlayer.get() : nullptr;
    if (player) player->PlayClip(m_clip);
    return true;
}

}  // namespace Morvu
