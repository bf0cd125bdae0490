#pragma once
// A skeletal animation on a scene object: a skeleton posed by its animation state every frame.
#include <memory>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/kernel/Component.h"

namespace Engine {

/// Moves its tracks by the scaled game time (times `timeScale`) while enabled in an active object and not
/// frozen, then poses the skeleton from track 0.
class SkeletonAnimation : public Component {
public:
    SkeletonAnimation();
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    /// A copy (of a template) wears the same data and skin with empty tracks.
    SkeletonAnimation(const SkeletonAnimation& other);

    /// Replaces the data; the tracks start empty and the skeleton wears the data's default skin.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return m_skeleton->dataPtr(); }

    Skeleton& skeleton() { return *m_skeleton; }
    const Skeleton& skeleton() const { return *m_skeleton; }
    SkeletonAnimationState& state() { return *m_state; }
    const SkeletonAnimationState& state() const { return *m_state; }

    float timeScale = 1.0f;
    /// A frozen skeleton keeps its pose and its tracks' times.
    bool freeze = false;

protected:
    void Update() override;

private:
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<SkeletonAnimationState> m_state;
};

}  // namespace Engine
