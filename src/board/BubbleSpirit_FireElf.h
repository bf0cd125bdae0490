#pragma once
// The fire elf.
#include "board/BubbleSpirit.h"
#include "core/MathUtil.h"

namespace Engine {
class AudioSource;
}

namespace Morvu::BubbleGameNS {

/// A spirit that drifts along a noise path while it wanders and keeps drifting on its way to the target
/// until it is close; its flight sound starts with its first target.
class BubbleSpirit_FireElf : public BubbleSpirit {
public:
    /// The wander drift is this many times the change of the noise.
    static constexpr float kWanderAmplitude = 1.7f;

    BubbleSpirit_FireElf() = default;
    BubbleSpirit_FireElf(const BubbleSpirit_FireElf& other);

    /// Starts a wander with no noise sample yet.
    void SetWander() override;
    void Tick() override;

    Engine::Vector2 m_lastNoisePosition = MathUtil::kNoNoiseSample;
    /// The flight sound; may be absent.
    Engine::AudioSource* m_audioSource = nullptr;
    bool m_isFlyAudioPlay = false;

protected:
    void OnCloned(const Engine::CloneMap& map) override;

private:
    void TickGotoTarget() { StepToTarget(); }
    void TickWander();
};

}  // namespace Morvu::BubbleGameNS
