/*
 * Renders a puppet from two objects built on the same data: an animation state that keeps time and
 * a skeleton that holds the pose. Update advances the state and then applies it to the skeleton;
 * ComputeBounds and Draw read the part outlines from that pose. SetSkeletonData replaces both
 * objects together and every constructor goes through it, so neither is null afterwards. Part
 * sprites are looked up on first use and kept until the data changes.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Engine {

SkeletonAnimation::SkeletonAnimation() : SkeletonAnimation(std::make_shared<SkeletonData>()) {}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) { SetSkeletonData(std::move(data)); }

// The copy shares the data but gets its own skeleton and state, so what was playing is not carried
// over. The skin is set again by name on the new skeleton.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Renderer(other), timeScale(other.timeScale), freeze(other.freeze) {
    SetSkeletonData(other.skeletonData());
    if (const SkeletonSkinData* skin = other.skeleton().skin()) m_skeleton->SetSkin(skin->name);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) data = std::make_shared<SkeletonData>();
    m_skeleton = std::make_unique<Skeleton>(data);
    // PartSprite refills its cache only when the part count differs, so without this, new data
    // with as many parts would show the old images.
    m_partSprites.clear();
    m_state = std::make_unique<SkeletonAnimationState>(std::move(data));
}

void SkeletonAnimation::Update() {
    // Skips Apply as well as the clock, so the pose last applied stays on screen.
    if (freeze) return;
    m_state->Update(Time::deltaTime() * timeScale);
    m_state->Apply(*m_skeleton);
}

Rect SkeletonAnimation::ComputeBounds() const {
    const Affine2D toWorld = transform().localToWorld();
    Vector2 outline[Skeleton::kCirclePoints];
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (int part = 0; part < m_skeleton->partCount(); ++part) {
        const int n = m_skeleton->PartOutline(part, toWorld, outline);
        for (int i = 0; i < n; ++i) {
            const Vector2 p = outline[i];
            // The first point seeds the box; starting from the zeros would stretch it to the world
            // origin.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    if (!any) {
        const Vector2 at = transform().position().xy();
        return {at.x, at.y, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Visible as soon as one camera that draws this layer overlaps the bounds, touching edges
// included; with no such camera the puppet is culled.
bool SkeletonAnimation::IsCulled() const {
    const Rect b = bounds();
    const int layerBit = 1 << gameObject()->layer();
    for (const Camera* camera : Camera::allCameras()) {
        if (!(camera->cullingMask() & layerBit)) continue;
        const Rect view = camera->WorldView();
        if (b.xMin() <= view.xMax() && view.xMin() <= b.xMax() && b.yMin() <= view.yMax() && view.yMin() <= b.yMax())
            return false;
    }
    return true;
}

const std::shared_ptr<Sprite>& SkeletonAnimation::PartSprite(int part) {
    // Filled in one pass over the parts. Those without an image name keep a null sprite, which
    // Draw shows as a plain coloured shape.
    if (m_partSprites.size() != static_cast<size_t>(m_skeleton->partCount())) {
        m_partSprites.assign(static_cast<size_t>(m_skeleton->partCount()), nullptr);
        for (int i = 0; i < m_skeleton->partCount(); ++i) {
            const std::string& image = m_skeleton->data().parts[static_cast<size_t>(i)].image;
            if (!image.empty()) m_partSprites[static_cast<size_t>(i)] = ArtCatalogue::Shared().Get(image);
        }
    }
    return m_partSprites[static_cast<size_t>(part)];
}

void SkeletonAnimation::Draw(const RenderContext& ctx) {
    QuadBatch& batch = QuadBatch::Shared();
    batch.Use(ctx, nullptr);
    const Affine2D toWorld = transform().localToWorld();
    Vector2 outline[Skeleton::kCirclePoints];
    for (int part = 0; part < m_skeleton->partCount(); ++part) {
        const Color color = m_skeleton->PoseOf(part).color;
        if (color.a <= 0.0f) continue;
        const Color colors[4] = {color, color, color, color};
        const int n = m_skeleton->PartOutline(part, toWorld, outline);
        // Only boxes take an image, since the image is laid over exactly four corners; a circle
        // part with a sprite is still drawn as a plain circle.
        if (const std::shared_ptr<Sprite>& sprite = PartSprite(part); sprite && n == 4) {
            // An art part: its image over the part's box, in the batch of its texture.
            Texture* texture = sprite->texture();
            const Rect src = sprite->rect();
            const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
            batch.Use(ctx, texture->Upload(ctx.renderer));
            // The first outline point is the box's lower left, so it gets the rectangle's far v
            // edge, and the third gets the near one. A 32 by 32 rectangle at 0, 0 in a 64 by 64
            // texture gives (0, 0.5) and (0.5, 0).
            batch.Add(ctx, outline, {src.x / w, (src.y + src.height) / h}, {(src.x + src.width) / w, src.y / h}, color);
            continue;
        }
        // An art part before this one may have left its texture in use.
        batch.Use(ctx, nullptr);
        if (n == 4) {
            batch.Add(ctx, outline, colors);
            continue;
        }
        // A circle as a fan: each quad is the centre and three outline points, two triangles of the fan.
        Vector2 centre{0, 0};
        for (int i = 0; i < n; ++i) centre += outline[i];
        centre = centre / static_cast<float>(n);
        // Steps by two because each quad covers two outline edges, which needs an even point
        // count. With 16 points that makes 8 quads, the last using points 14, 15 and, through the
        // modulo, 0 to close the circle.
        for (int i = 0; i < n; i += 2) {
            const Vector2 quad[4] = {centre, outline[i], outline[(i + 1) % n], outline[(i + 2) % n]};
            batch.Add(ctx, quad, colors);
        }
    }
}

}  // namespace Engine
