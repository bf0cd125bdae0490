#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Time.h"

namespace Engine {

SkeletonAnimation::SkeletonAnimation() : SkeletonAnimation(std::make_shared<SkeletonData>()) {}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) { SetSkeletonData(std::move(data)); }

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Component(other), timeScale(other.timeScale), freeze(other.freeze) {
    SetSkeletonData(other.skeletonData());
    if (const SkeletonSkinData* skin = other.skeleton().skin()) m_skeleton->SetSkin(skin->name);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) data = std::make_shared<SkeletonData>();
    m_skeleton = std::make_unique<Skeleton>(data);
    m_state = std::make_unique<SkeletonAnimationState>(std::move(data));
}

void SkeletonAnimation::Update() {
    if (freeze) return;
    m_state->Update(Time::deltaTime() * timeScale);
    m_state->Apply(*m_skeleton);
}

}  // namespace Engine
