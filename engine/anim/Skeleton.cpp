#include "engine/anim/Skeleton.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : m_data(data ? std::move(data) : std::make_shared<SkeletonData>()) {
    if (!m_data->defaultSkin.empty()) m_skin = m_data->FindSkin(m_data->defaultSkin);
}

bool Skeleton::SetSkin(std::string_view name) {
    if (name.empty()) {
        m_skin = nullptr;
        return true;
    }
    const SkeletonSkinData* skin = m_data->FindSkin(name);
    if (!skin) {
        Log::Error("Skeleton '" + m_data->name + "': skin not found: " + std::string(name));
        return false;
    }
    m_skin = skin;
    return true;
}

void Skeleton::SetToSetupPose() {
    m_poseAnimation = nullptr;
    m_poseTime = 0.0f;
}

void Skeleton::SetPose(const SkeletonAnimationData* animation, float time) {
    m_poseAnimation = animation;
    m_poseTime = time;
}

Skeleton::PartPose Skeleton::PoseOf(int index) const {
    const PuppetPart& part = m_data->parts.at(static_cast<size_t>(index));
    PartPose pose;
    pose.position = part.offset;
    pose.size = part.size;
    pose.shape = part.shape;
    pose.color = part.skinned && m_skin ? part.color * m_skin->tint : part.color;
    const SkeletonAnimationData* a = m_poseAnimation;
    if (a && a->duration > 0.0f) {
        const float phase = 2.0f * kPi * (m_poseTime / a->duration);
        const float rise = 0.5f * (1.0f - std::cos(phase));  // 0 at the start and end, 1 halfway
        pose.position.y += a->bob * part.motion * rise;
        pose.rotation = a->sway * part.motion * std::sin(phase);
        const float squash = a->squash * part.motion * rise;
        pose.size.x *= 1.0f + squash;
        pose.size.y *= 1.0f - squash;
    }
    return pose;
}

}  // namespace Engine
