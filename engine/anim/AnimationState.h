#pragma once
// The playing state of one clip inside a clip player: its time, speed and wrap mode.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"

namespace Engine {

/// On a cache line of its own: a player's step of a playing clip reads its time, its clip and the clip's bound
/// targets from the state's first lines and nothing else of it.
class alignas(64) AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
        : m_clip(std::move(clip)), m_name(std::move(name)) {
        if (m_clip) wrapMode = m_clip->wrapMode;
    }

    const std::string& name() const { return m_name; }
    const std::shared_ptr<const AnimationClip>& clip() const { return m_clip; }
    float length() const { return m_clip ? m_clip->length : 0.0f; }

    /// Playing: the player moves its time on every frame. Only the player starts and stops it (Play, Stop), so
    /// that it knows whenever one of its clips stops.
    bool enabled() const { return m_enabled; }

private:
    bool m_enabled = false;

public:
    /// Seconds since the clip started; keeps growing through loops.
    float time = 0.0f;
    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Once;

    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void setNormalizedTime(float t) { time = t * length(); }
    /// The clip time that `time` stands for under the wrap mode.
    float ClipTime() const {
        const float len = length();
        if (len <= 0.0f) return 0.0f;
        switch (wrapMode) {
            case WrapMode::Loop: return Mathf::Repeat(time, len);
            case WrapMode::PingPong: return Mathf::PingPong(time, len);
            case WrapMode::Once:
            case WrapMode::ClampForever: return Mathf::Clamp(time, 0.0f, len);
        }
        return time;
    }

private:
    friend class Animation;
    std::shared_ptr<const AnimationClip> m_clip;
    int m_playFrame = -1;       // the frame it was played in: it starts moving on the next
    bool m_firstStep = false;   // events exactly at the start are still due
    ClipBinding m_binding;      // the clip's curves bound to the player's object
    // Last: a frame's step of a playing state reads everything above and not its name.
    std::string m_name;
};

}  // namespace Engine
