/*
 * Draws a sprite or a plain coloured rectangle, whole or in part. Draw works on points of a unit
 * square with y up and maps each one twice: to draw space for its position and into the sprite's
 * piece of the texture for its uv. A partial radial fill becomes a fan of triangles; everything
 * else is one quad, copied as an upright rectangle when the transform neither turns nor mirrors
 * it. CoversScreen tells, without drawing, whether the image hides the whole surface.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <SDL.h>

#include "engine/ui/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIMesh.h"

namespace Engine {
namespace {
// A point of the unit square's edge in the direction of `degrees`, seen from its centre.
Vector2 EdgePoint(float degrees) {
    float rad = degrees * kDeg2Rad;
    Vector2 dir{std::cos(rad), std::sin(rad)};
    // Stretches the direction until its longer component is 0.5, which lands on the square's edge
    // rather than on a circle. At 45 degrees both components are 0.707, so reach is 0.707 and the
    // point is the corner (1, 1).
    float reach = 0.5f / std::max(std::fabs(dir.x), std::fabs(dir.y));
    return {0.5f + dir.x * reach, 0.5f + dir.y * reach};
}

float RadialStartDegrees(int origin) {
    switch (origin) {
        case 1: return 0.0f;    // right
        case 2: return 90.0f;   // top
        case 3: return 180.0f;  // left
        default: return 270.0f; // bottom
    }
}
}  // namespace

void Image::SetNativeSize() {
    if (!m_sprite) return;
    if (RectTransform* rt = rectTransform()) rt->SetSize(m_sprite->nativeSize());
}

void Image::Draw(SDL_Renderer* renderer, const GraphicDrawContext& context) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    Color color = DrawColor(context.alpha);
    if (color.a <= 0.0f) return;
    // A sprite without a texture draws nothing; only an image with no sprite at all becomes a
    // plain rectangle.
    if (m_sprite && !m_sprite->texture()) return;
    if (m_type == Type::Filled && m_fillAmount <= 0.0f) return;
    // The whole texture goes to the renderer only for the triangles below: an upright copy draws from the
    // pixels (the software renderer from a copy at the drawn size).
    auto upload = [&]() -> SDL_Texture* { return m_sprite ? m_sprite->texture()->Upload(renderer) : nullptr; };

    // Points in the unit square of the rectangle; the texture spans the whole square.
    auto toDraw = [&](Vector2 n) { return context.ToDrawSpace({r.x + n.x * r.width, r.y + n.y * r.height}); };
    // The sprite's piece of its texture (pixel rect from the top left) spans the square.
    Rect uvRect{0, 0, 1, 1};
    if (m_sprite && m_sprite->texture()) {
        Rect px = m_sprite->rect();
        float tw = static_cast<float>(m_sprite->texture()->width()), th = static_cast<float>(m_sprite->texture()->height());
        uvRect = {px.x / tw, px.y / th, px.width / tw, px.height / th};
    }
    auto toUv = [uvRect](Vector2 n) {
        // n.y grows upwards but v grows downwards, so the square's top edge maps to uvRect.y.
        return Vector2(uvRect.x + n.x * uvRect.width, uvRect.y + (1.0f - n.y) * uvRect.height);
    };
    UIMesh& mesh = UIMesh::Begin(color);

    if (m_type == Type::Filled && m_fillMethod == FillMethod::Radial360 && m_fillAmount < 1.0f) {
        float start = RadialStartDegrees(m_fillOrigin);
        float sign = m_fillClockwise ? -1.0f : 1.0f;
        float sweep = m_fillAmount * 360.0f;
        // Room for the start, up to four corners and the end of the sweep.
        std::array<float, 6> steps{};
        int count = 0;
        steps[static_cast<size_t>(count++)] = 0.0f;
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
            // The angle from the start to this corner in the fill's direction; 720 keeps the
            // dividend positive, since fmod keeps its sign. Half a fill clockwise from the bottom
            // (start 270, sweep 180) gives 225, 135, 45 and 315, so the steps become 0, 45, 135,
            // 180.
            float s = std::fmod((corner - start) * sign + 720.0f, 360.0f);
            if (s <= 0.0f || s >= sweep) continue;
            int k = count++;  // keep the steps ascending
            for (; k > 1 && steps[static_cast<size_t>(k) - 1] > s; --k)
                steps[static_cast<size_t>(k)] = steps[static_cast<size_t>(k) - 1];
            steps[static_cast<size_t>(k)] = s;
        }
        steps[static_cast<size_t>(count++)] = sweep;
        Vector2 centre{0.5f, 0.5f};
        // Neighbouring steps lie on the same side of the square, so each triangle's outer edge
        // follows the outline.
        for (int i = 0; i + 1 < count; ++i) {
            Vector2 a = EdgePoint(start + sign * steps[static_cast<size_t>(i)]);
            Vector2 b = EdgePoint(start + sign * steps[static_cast<size_t>(i) + 1]);
            mesh.AddTriangle(toDraw(centre), toUv(centre), toDraw(a), toUv(a), toDraw(b), toUv(b));
        }
        SDL_Texture* texture = upload();
        if (m_sprite && !texture) return;
        mesh.Draw(renderer, texture);
        return;
    }

    float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = 1.0f;
    if (m_type == Type::Filled && m_fillMethod == FillMethod::Horizontal) {
        // Origin 1 keeps the far edge and moves the near one: an amount of 0.3 leaves x from 0.7
        // to 1. The uvs use the same corners, so the sprite is cut, not squeezed.
        if (m_fillOrigin == 1) x0 = 1.0f - m_fillAmount;
        else x1 = m_fillAmount;
    } else if (m_type == Type::Filled && m_fillMethod == FillMethod::Vertical) {
        if (m_fillOrigin == 1) y0 = 1.0f - m_fillAmount;
        else y1 = m_fillAmount;
    }
    const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    Vector2 points[4], uvs[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = toDraw(corners[i]);
        uvs[i] = toUv(corners[i]);
    }
    const Affine2D& m = context.localToScreen;
    if (m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d > 0.0f) {
        // Upright: a copy rather than two triangles (corners: lower left, upper left, upper right, lower right).
        const SDL_FRect rect{points[1].x, points[1].y, points[2].x - points[1].x, points[0].y - points[1].y};
        SDL_Rect source{};
        Texture* image = m_sprite ? m_sprite->texture() : nullptr;
        if (image) {
            const float tw = static_cast<float>(image->width()), th = static_cast<float>(image->height());
            // uvs[1] is the upper left corner with the smallest u and v, uvs[3] the lower right
            // with the largest.
            const int sx = static_cast<int>(std::lround(uvs[1].x * tw)), sy = static_cast<int>(std::lround(uvs[1].y * th));
            source = {sx, sy, static_cast<int>(std::lround(uvs[3].x * tw)) - sx,
                      static_cast<int>(std::lround(uvs[3].y * th)) - sy};
            // A thin fill can round to no source pixels: 0.005 of 64 is 0.32, which gives a width
            // of 0.
            if (source.w <= 0 || source.h <= 0) return;
        }
        UIMesh::DrawUpright(renderer, image, source, rect, color, NoteDrawnColor(color));
        return;
    }
    SDL_Texture* texture = upload();
    if (m_sprite && !texture) return;
    mesh.AddQuad(points, uvs);
    mesh.Draw(renderer, texture);
}

bool Image::CoversScreen(const GraphicDrawContext& context, int width, int height) const {
    if (m_sprite || m_type != Type::Simple || !enabled()) return false;
    // The alpha has to round to 255: 0.999 gives 255.2 and passes, 0.997 gives 254.7 and does not.
    if (DrawColor(context.alpha).a * 255.0f + 0.5f < 255.0f) return false;
    const Affine2D& m = context.localToScreen;
    if (m.b != 0.0f || m.c != 0.0f || m.a <= 0.0f || m.d <= 0.0f) return false;
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    // The pixels the fill reaches: SDL cuts the fractions off a rectangle's corner and size.
    const Vector2 topLeft = context.ToDrawSpace({r.x, r.y + r.height});
    const Vector2 bottomRight = context.ToDrawSpace({r.x + r.width, r.y});
    const int x = static_cast<int>(topLeft.x), y = static_cast<int>(topLeft.y);
    const int w = static_cast<int>(bottomRight.x - topLeft.x), h = static_cast<int>(bottomRight.y - topLeft.y);
    // A width cut from 799.9 to 799 does not cover a surface 800 wide.
    return x <= 0 && y <= 0 && x + w >= width && y + h >= height;
}

}  // namespace Engine
