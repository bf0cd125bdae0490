/*
 * Builds the shade as a mesh of plain rectangles instead of masking pixels. Each live hole is
 * turned into an ellipse in the shade's own space, the rectangle is sliced into horizontal bands
 * at the holes' heights, and each band is filled from left to right except where an ellipse covers
 * it. Everything is recomputed on each draw, so moving or hiding a hole needs no notification.
 */
#include "view/TutorialMaskShade.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace Morvu::BubbleGameNS {

namespace {
struct Ellipse {
    float cx, cy, rx, ry;
};
struct Span {
    float from, to;
};
}  // namespace

// Points the copy's holes at its own rectangles; without this it would follow those of the object
// it was cloned from.
void TutorialMaskShade::OnCloned(const Engine::CloneMap& map) {
    Engine::Graphic::OnCloned(map);
    for (Engine::RectTransform*& hole : m_holes) hole = map.Remap(hole);
}

void TutorialMaskShade::Draw(SDL_Renderer* renderer, const Engine::GraphicDrawContext& context) {
    Engine::RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const Engine::Rect r = rt->rect();
    const Engine::Color color = DrawColor(context.alpha);
    if (r.width <= 0.0f || r.height <= 0.0f || color.a <= 0.0f) return;

    // The holes in this rectangle's own space.
    std::vector<Ellipse> ellipses;
    // The rectangle's own edges are the first cuts, so with no holes one band covers all of it.
    std::vector<float> cuts{r.yMin(), r.yMax()};
    for (Engine::RectTransform* hole : m_holes) {
        if (hole == nullptr || !hole->IsAlive() || !hole->gameObject()->activeInHierarchy()) continue;
        Engine::Vector3 corners[4];
        hole->GetWorldCorners(corners);
        float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
        for (const Engine::Vector3& corner : corners) {
            // The box is taken around the converted corners, so a rotated hole is cut as the
            // ellipse of its upright bounding box.
            const Engine::Vector3 local = transform().InverseTransformPoint(corner);
            xMin = std::min(xMin, local.x);
            xMax = std::max(xMax, local.x);
            yMin = std::min(yMin, local.y);
            yMax = std::max(yMax, local.y);
        }
        // A flat hole cuts nothing, and skipping it keeps `ry` from being zero where it is divided
        // by below.
        if (xMax - xMin <= 0.0f || yMax - yMin <= 0.0f) continue;
        ellipses.push_back({(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f, (xMax - xMin) * 0.5f, (yMax - yMin) * 0.5f});
        // Forty bands need 41 cuts, both ends included: a hole 80 units high is cut every 2 units.
        for (int i = 0; i <= kBandsPerHole; ++i) cuts.push_back(yMin + (yMax - yMin) * static_cast<float>(i) / kBandsPerHole);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    Engine::UIMesh& mesh = Engine::UIMesh::Begin(color);
    const Engine::Vector2 noUv[4] = {};
    const auto quad = [&](float x0, float x1, float y0, float y1) {
        // The sweep below counts on empty and reversed stretches being dropped here.
        if (x1 <= x0 || y1 <= y0) return;
        const Engine::Vector2 points[4] = {context.ToDrawSpace({x0, y0}), context.ToDrawSpace({x0, y1}),
                                           context.ToDrawSpace({x1, y1}), context.ToDrawSpace({x1, y0})};
        mesh.AddQuad(points, noUv);
    };
    std::vector<Span> covered;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        // Holes may reach past the rectangle, so their bands are trimmed to it.
        const float y0 = std::max(cuts[i], r.yMin());
        const float y1 = std::min(cuts[i + 1], r.yMax());
        if (y1 <= y0) continue;
        const float mid = (y0 + y1) * 0.5f;
        covered.clear();
        for (const Ellipse& e : ellipses) {
            const float dy = (mid - e.cy) / e.ry;
            if (dy <= -1.0f || dy >= 1.0f) continue;
            // The ellipse's half width at the band's midline: with `rx` 50 and `dy` 0.6 it is 50 *
            // 0.8 = 40.
            const float half = e.rx * std::sqrt(1.0f - dy * dy);
            covered.push_back({e.cx - half, e.cx + half});
        }
        std::sort(covered.begin(), covered.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
        float x = r.xMin();
        for (const Span& span : covered) {
            quad(x, std::min(span.from, r.xMax()), y0, y1);
            // The maximum keeps `x` from moving back when holes overlap. In a rectangle from 0 to
            // 100, spans 20..50 and 40..70 fill 0..20, drop the reversed 50..40, and leave 70..100
            // to the last quad. This needs the spans sorted by left edge.
            x = std::max(x, span.to);
        }
        quad(x, r.xMax(), y0, y1);
    }
    mesh.Draw(renderer, nullptr);
}

}  // namespace Morvu::BubbleGameNS
