/*
 * Turns decibel settings into one linear gain per group. The mixer and its groups share a single
 * parameter table, so a value stored by SetFloat counts from the next gain() call without visiting
 * the groups. Each group holds its parent, and gain() walks that chain up to the master created by
 * the constructor. Parameters come into being through AddGroup, and SetFloat refuses a name that
 * was not exposed that way.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

struct AudioMixerGroup::Parameters {
    std::map<std::string, float, std::less<>> decibels;
};

float AudioMixerGroup::gain() const {
    float g = 1.0f;
    // Gains multiply along the chain: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01.
    // Groups without a parameter count as 1.
    for (const AudioMixerGroup* group = this; group; group = group->m_parent.get()) {
        if (group->m_volumeParameter.empty()) continue;
        auto it = m_parameters->decibels.find(group->m_volumeParameter);
        if (it != m_parameters->decibels.end()) g *= AudioMixer::DecibelsToGain(it->second);
    }
    return g;
}

AudioMixer::AudioMixer(std::string name)
    : m_name(std::move(name)), m_parameters(std::make_shared<AudioMixerGroup::Parameters>()) {
    auto master = std::make_shared<AudioMixerGroup>();
    master->m_name = "Master";
    master->m_parameters = m_parameters;
    // The master has to stay the first entry, since master() returns the front of the list.
    m_groups.push_back(master);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& groupName, const std::string& volumeParameter,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    auto group = std::make_shared<AudioMixerGroup>();
    group->m_name = groupName;
    group->m_volumeParameter = volumeParameter;
    group->m_parameters = m_parameters;
    group->m_parent = parent ? std::move(parent) : master();
    // emplace leaves an existing value alone, so a second group naming the same parameter shares
    // its current level instead of resetting it to 0 dB.
    if (!volumeParameter.empty()) m_parameters->decibels.emplace(volumeParameter, 0.0f);
    m_groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& groupName) const {
    for (const auto& g : m_groups)
        if (g->name() == groupName) return g;
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = m_parameters->decibels.find(parameter);
    if (it == m_parameters->decibels.end()) {
        Log::Error("Audio mixer '" + m_name + "' has no exposed parameter '" + parameter + "'");
        return false;
    }
    it->second = decibels;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = m_parameters->decibels.find(parameter);
    if (it == m_parameters->decibels.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The formula gives 1 at 0 dB and 0.1 at -20 dB but never reaches 0; -80 dB would still be
    // 0.0001, so the floor is cut to true silence.
    if (decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace Engine
