#pragma once
// Gives an animator's states a look: each state's clip is sampled at the state's normalised time.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Animator;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// Late in each frame, puts the object in the pose of the clip of its animator's current state on the first
/// layer: a state that plays once holds its clip's end, a looping one repeats it.
class AnimatorPose : public Engine::Component {
public:
    AnimatorPose() = default;
    AnimatorPose(const AnimatorPose& other) = default;

    void SetClip(const std::string& stateName, std::shared_ptr<const Engine::AnimationClip> clip);

    Engine::Animator* m_animator = nullptr;

protected:
    void LateUpdate() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    struct Entry {
        int hash;
        std::shared_ptr<const Engine::AnimationClip> clip;
        Engine::ClipBinding binding;
    };
    std::vector<Entry> m_clips;
};

}  // namespace Morvu::BubbleGameNS
