/*
 * Matches the animator's current state by name hash against the clips given to SetClip and samples
 * the first match onto the game object.
 */
#include "view/AnimatorPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {

void AnimatorPose::SetClip(const std::string& stateName, std::shared_ptr<const Engine::AnimationClip> clip) {
    m_clips.push_back({Engine::Animator::StringToHash(stateName), std::move(clip), {}});
}

void AnimatorPose::OnCloned(const Engine::CloneMap& map) { m_animator = map.Remap(m_animator); }

void AnimatorPose::LateUpdate() {
    if (m_animator == nullptr) return;
    const Engine::AnimatorStateInfo info = m_animator->GetCurrentAnimatorStateInfo(0);
    for (Entry& entry : m_clips) {
        if (entry.hash != info.shortNameHash || entry.clip == nullptr) continue;
        // A looping state at 2.25 samples a quarter of the way in, while one that plays once stays
        // at 1 from then on; times below 0 count as 0.
        float share = info.loop ? info.normalizedTime - std::floor(info.normalizedTime) : std::min(info.normalizedTime, 1.0f);
        entry.binding.Sample(*entry.clip, *gameObject(), std::max(share, 0.0f) * entry.clip->length);
        return;
    }
}

}  // namespace Morvu::BubbleGameNS
