#pragma once
// A mixer of named groups whose volumes follow exposed parameters in decibels.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioMixer;

/// One group of a mixer; sounds sent to it are scaled by its volume and its parents' volumes.
class AudioMixerGroup {
public:
    const std::string& name() const { return m_name; }
    /// The linear gain of this group and its parents (0 when silenced).
    float gain() const;

private:
    friend class AudioMixer;
    struct Parameters;
    std::string m_name;
    std::string m_volumeParameter;
    std::shared_ptr<Parameters> m_parameters;
    std::shared_ptr<AudioMixerGroup> m_parent;
};

class AudioMixer {
public:
    /// Gains at or below this are silence.
    static constexpr float kSilentDecibels = -80.0f;

    explicit AudioMixer(std::string name);
    const std::string& name() const { return m_name; }

    /// Adds a group under `parent` (the master when null) whose volume is the exposed parameter `volumeParameter`
    /// (0 dB until set; empty for a group without its own volume).
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& groupName, const std::string& volumeParameter = {},
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& groupName) const;
    /// The master group every other group feeds.
    const std::shared_ptr<AudioMixerGroup>& master() const { return m_groups.front(); }

    /// Sets an exposed parameter; false (logged) when the mixer exposes no parameter of that name.
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;

    static float DecibelsToGain(float decibels);

private:
    std::string m_name;
    std::shared_ptr<AudioMixerGroup::Parameters> m_parameters;
    std::vector<std::shared_ptr<AudioMixerGroup>> m_groups;
};

}  // namespace Engine
