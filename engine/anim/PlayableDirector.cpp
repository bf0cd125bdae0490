/*
 * Moves one clock between 0 and the asset's duration, stepped by the shared updater while the
 * component is enabled. Reaching the end leaves the state at Playing with the time held there;
 * only Stop sets it to Paused.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Engine {

PlayableDirector::~PlayableDirector() { AnimationUpdater::Remove(this); }

void PlayableDirector::setPlayableAsset(std::shared_ptr<const PlayableAsset> asset) { m_asset = std::move(asset); }

void PlayableDirector::Play() {
    m_state = PlayState::Playing;
    // Keeps the current time, so Play at the end stays at the end; the overload taking an asset
    // rewinds first.
    m_time = std::min(m_time, duration());
    m_playedFrame = Time::frameCount();
}

void PlayableDirector::Play(std::shared_ptr<const PlayableAsset> asset) {
    m_asset = std::move(asset);
    m_time = 0.0;
    Play();
}

void PlayableDirector::Stop() {
    m_state = PlayState::Paused;
    m_time = 0.0;
}

void PlayableDirector::setTime(double seconds) { m_time = std::clamp(seconds, 0.0, duration()); }

// Never negative, as std::clamp in setTime needs an upper bound not below its lower one.
double PlayableDirector::duration() const { return m_asset ? std::max(m_asset->duration, 0.0) : 0.0; }

void PlayableDirector::OnEnable() {
    AnimationUpdater::Add(this);
    if (!m_hasRun && m_playOnAwake && m_asset) Play();
    m_hasRun = true;
}

void PlayableDirector::OnDisable() { AnimationUpdater::Remove(this); }

void PlayableDirector::OnAnimationFrame(float deltaTime) {
    if (m_state != PlayState::Playing || m_playedFrame == Time::frameCount()) return;
    m_time = std::min(m_time + static_cast<double>(deltaTime), duration());
}

}  // namespace Engine
