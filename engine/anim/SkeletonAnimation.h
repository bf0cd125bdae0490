#pragma once
// A skeletal animation on a scene object: a skeleton posed by its animation state every frame.
#include <memory>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// Moves its tracks by the scaled game time (times `timeScale`) while enabled in an active object and not
/// frozen, then poses the skeleton from track 0. Drawn as its puppet: the data's parts, in skin colours.
class SkeletonAnimation : public Renderer {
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

    /// True while no enabled camera that draws the object's layer sees the puppet (so also without cameras).
    /// The tracks keep moving either way, so timing does not depend on the view.
    bool IsCulled() const;

    void Draw(const RenderContext& ctx) override;

protected:
    void Update() override;
    Rect ComputeBounds() const override;

private:
    /// The art of a part with an image, looked up once.
    const std::shared_ptr<Sprite>& PartSprite(int part);

    std::unique_ptr<Skeleton> m_skeleton;
    std::vector<std::shared_ptr<Sprite>> m_partSprites;
    std::unique_ptr<SkeletonAnimationState> m_state;
};

}  // namespace Engine
