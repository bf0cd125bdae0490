#pragma once
// One rescued bird.
#include <memory>
#include <string>

#include "engine/kernel/Component.h"

namespace Engine {
class ParticleSystem;
class SkeletonAnimation;
class SkeletonData;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// A small skeletal bird in one of eight colour skins ("color1" to "color8"), moved along its flight by its
/// move transform and trailed by a few sparkles where it was freed.
class BirdSkeleton : public Engine::Component {
public:
    static constexpr int kMinSkin = 1;
    static constexpr int kMaxSkin = 8;
    static constexpr const char* kRigFile = "art/bird/bird.skeleton.json";
    static constexpr const char* kFlyAnimation = "fly";

    /// The skin number a colour index wears: clamped to 1..8.
    static int SkinIndexOf(int color) { return color > kMaxSkin ? kMaxSkin : (color < kMinSkin + 1 ? kMinSkin : color); }
    /// A bird of the shipped rig under `parent`, active: root, its move transform with the skeleton below,
    /// and its (inactive) sparkle trail beside it.
    static BirdSkeleton* Create(Engine::Transform* parent, std::shared_ptr<const Engine::SkeletonData> rig = nullptr);

    void SetupSkin(int color);
    void setFace(bool right);
    void PlayFlyAnimation();
    /// The skeleton is not seen by any camera and so no longer fully updated.
    bool IsCull() const;

    Engine::SkeletonAnimation* m_skeleton = nullptr;
    std::string m_flyAnimationName = kFlyAnimation;
    Engine::Transform* m_moveTransform = nullptr;
    Engine::ParticleSystem* m_particleSystem = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
