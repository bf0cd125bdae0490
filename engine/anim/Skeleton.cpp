/*
 * Holds a skin and an animation with a time, and works out part poses from them only when asked.
 * SetPose and SetToSetupPose just store what PoseOf reads, and PartOutline turns a PoseOf result
 * into world points. Nothing is cached, so a change shows in the next call.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

// Null data becomes an empty skeleton, so m_data is never null and the other methods use it
// without a test.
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

// An index outside the parts throws, through at(). Without an animation of positive length the
// part keeps its setup pose.
Skeleton::PartPose Skeleton::PoseOf(int index) const {
    const PuppetPart& part = m_data->parts.at(static_cast<size_t>(index));
    PartPose pose;
    pose.position = part.offset;
    pose.size = part.size;
    pose.shape = part.shape;
    pose.color = part.skinned && m_skin ? part.color * m_skin->tint : part.color;
    const SkeletonAnimationData* a = m_poseAnimation;
    if (a && a->duration > 0.0f) {
        // One duration is one full cycle, so the pose repeats without wrapping the time. At 0.5 of
        // 2 seconds the phase is a quarter turn: rise is 0.5 and the sway is at its peak.
        const float phase = 2.0f * kPi * (m_poseTime / a->duration);
        const float rise = 0.5f * (1.0f - std::cos(phase));  // 0 at the start and end, 1 halfway
        pose.position.y += a->bob * part.motion * rise;
        pose.rotation = a->sway * part.motion * std::sin(phase);
        const float squash = a->squash * part.motion * rise;
        // Width grows as height shrinks: a squash of 0.2 gives 1.2 times the width and 0.8 times
        // the height.
        pose.size.x *= 1.0f + squash;
        pose.size.y *= 1.0f - squash;
    }
    return pose;
}

int Skeleton::PartOutline(int part, const Affine2D& toWorld, Vector2 (&out)[kCirclePoints]) const {
    const PartPose pose = PoseOf(part);
    const float radians = pose.rotation * kDeg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vector2 half = pose.size * 0.5f;
    // Turns the point about the part's own centre before moving it; the other order would swing
    // the part around the skeleton's origin.
    auto place = [&](Vector2 local) {
        const Vector2 turned(local.x * c - local.y * s, local.x * s + local.y * c);
        return toWorld.Apply(pose.position + turned);
    };
    if (pose.shape == PuppetShape::Box) {
        // The corner order is relied on by SkeletonAnimation::Draw, which matches image
        // coordinates to the first and third points.
        out[0] = place({-half.x, -half.y});
        out[1] = place({half.x, -half.y});
        out[2] = place({half.x, half.y});
        out[3] = place({-half.x, half.y});
        return 4;
    }
    for (int i = 0; i < kCirclePoints; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kCirclePoints;
        out[i] = place({half.x * std::cos(a), half.y * std::sin(a)});
    }
    return kCirclePoints;
}

}  // namespace Engine
