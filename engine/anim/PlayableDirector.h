#pragma once
// A timeline director: plays one timeline asset over its duration and holds at its end.
#include <memory>
#include <string>

#include "engine/anim/AnimationUpdater.h"
#include "engine/kernel/Component.h"

namespace Engine {

/// A timeline made in the editor; here only its name and duration.
struct PlayableAsset {
    std::string name;
    double duration = 0.0;  // seconds
};

/// Advances by the scaled game time while playing; a timeline played in a frame starts on the next frame.
class PlayableDirector : public Component, private AnimationUpdater::Client {
public:
    enum class PlayState { Paused, Playing };

    ~PlayableDirector() override;

    const std::shared_ptr<const PlayableAsset>& playableAsset() const { return m_asset; }
    void setPlayableAsset(std::shared_ptr<const PlayableAsset> asset);
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool play) { m_playOnAwake = play; }

    void Play();
    void Play(std::shared_ptr<const PlayableAsset> asset);
    /// Stops and rewinds to the start.
    void Stop();

    PlayState state() const { return m_state; }
    double time() const { return m_time; }
    void setTime(double seconds);
    /// The asset's duration; 0 without an asset.
    double duration() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimationFrame(float deltaTime) override;

    std::shared_ptr<const PlayableAsset> m_asset;
    bool m_playOnAwake = true;
    bool m_hasRun = false;
    PlayState m_state = PlayState::Paused;
    double m_time = 0.0;
    int m_playedFrame = -1;
};

}  // namespace Engine
