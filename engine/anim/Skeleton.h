#pragma once
// The pose of one skeletal puppet: its skin and where each part stands at the animation time applied to it.
#include <memory>
#include <string_view>

#include "engine/anim/SkeletonData.h"
#include "engine/kernel/GameObject.h"

namespace Engine {

class Skeleton {
public:
    /// A part as drawn: centre and size in the skeleton's space, rotation in degrees, colour with the skin's tint.
    struct PartPose {
        Vector2 position;
        Vector2 size;
        float rotation = 0.0f;
        Color color;
        PuppetShape shape = PuppetShape::Box;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return m_data; }

    /// Wears the named skin; an empty name takes the skin off. An unknown name is logged and changes nothing.
    bool SetSkin(std::string_view name);
    /// The skin worn, or null.
    const SkeletonSkinData* skin() const { return m_skin; }

    /// Back to the pose the parts have without any animation.
    void SetToSetupPose();
    void SetPose(const SkeletonAnimationData* animation, float time);
    const SkeletonAnimationData* poseAnimation() const { return m_poseAnimation; }
    float poseTime() const { return m_poseTime; }

    /// Corners of a circle part's outline (a box has 4).
    static constexpr int kCirclePoints = 16;

    int partCount() const { return static_cast<int>(m_data->parts.size()); }
    PartPose PoseOf(int part) const;
    /// The outline of a part under `toWorld`, counterclockwise; returns how many of `out`'s points it used.
    int PartOutline(int part, const Affine2D& toWorld, Vector2 (&out)[kCirclePoints]) const;

private:
    std::shared_ptr<const SkeletonData> m_data;
    const SkeletonSkinData* m_skin = nullptr;
    const SkeletonAnimationData* m_poseAnimation = nullptr;
    float m_poseTime = 0.0f;
};

}  // namespace Engine
