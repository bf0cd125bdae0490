#pragma once
// What the panels need of a clip player (legacy animation): clips played by name, their times, sampling.
#include <string>

namespace Engine {

/// Implemented by the clip-player component; components find it on their object with GetComponent.
class IClipPlayer {
public:
    virtual ~IClipPlayer() = default;
    virtual bool HasClip(const std::string& name) const = 0;
    virtual void Play(const std::string& name) = 0;
    /// Whether any clip plays.
    virtual bool IsPlaying() const = 0;
    virtual bool IsPlaying(const std::string& name) const = 0;
    /// Puts the pose at the clip's last frame without playing it.
    virtual void SampleClipEnd(const std::string& name) = 0;
    /// Moves a clip's play time on by `seconds` (the clip must be playing).
    virtual void AdvanceClipTime(const std::string& name, float seconds) = 0;
    /// Applies the current times of the playing clips to the pose now.
    virtual void Sample() = 0;
};

}  // namespace Engine
