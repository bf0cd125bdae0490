/*
 * Draws the enabled renderers through an orthographic view and converts between screen, viewport
 * and world coordinates. While enabled, a camera is in a shared list and has a draw hook through
 * which the display calls Render. Render clips to the camera's pixels, clears them if asked, then
 * walks a draw order cached for all cameras and draws what passes the layer mask and the view
 * test. The cached order is kept current by a global version number and a change stamp on each
 * transform, so a still scene is not sorted again.
 */
#include "engine/render/Camera.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {
// World cameras draw below the canvases, which take the draw orders from 1000 up.
constexpr int kCameraOrderBase = 500;
// Hook clamps to this, so even a very large depth stays below the canvases.
constexpr int kCameraOrderMax = 999;
// Nesting of sorting groups followed when sorting; deeper groups sort with their outermost ones.
constexpr int kMaxSortDepth = 4;

// Holds the enabled cameras in the order they were enabled, which decides the one main() returns
// when several carry the tag.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

/// One level of a renderer's sort key: a sorting group around it, or the renderer itself.
struct SortLevel {
    int layer;
    int order;
    float z;
    // Breaks the tie when layer, order and z are all equal.
    uint64_t sequence;
};

struct SortItem {
    Renderer* renderer;
    // The number of levels in use, 1 for a renderer without groups; entries of `levels` past it
    // carry no meaning.
    int depth;
    SortLevel levels[kMaxSortDepth];
    uint64_t stamp;  // the renderer's hierarchy change stamp when the key was made
};

bool SameKey(const SortItem& a, const SortItem& b) {
    if (a.depth != b.depth) return false;
    for (int i = 0; i < a.depth; ++i) {
        const SortLevel& x = a.levels[i];
        const SortLevel& y = b.levels[i];
        if (x.layer != y.layer || x.order != y.order || x.z != y.z || x.sequence != y.sequence) return false;
    }
    return true;
}

SortLevel LevelOf(int layerID, int order, const Transform& t, uint64_t sequence) {
    return {layerID, order, t.position().z, sequence};
}

void BuildKey(Renderer* r, SortItem& item) {
    item.renderer = r;
    item.stamp = r->transform().hierarchyChangeStamp();
    SortLevel own = LevelOf(r->sortingLayerID(), r->sortingOrder(), r->transform(), r->sequence());
    SortLevel chain[kMaxSortDepth];
    int count = 0;
    if (SortingGroup::AnyEnabled()) {
        // The walk starts at the renderer's own object, so a group on that same object counts as a
        // level around it.
        for (const Transform* t = &r->transform(); t; t = t->parent()) {
            SortingGroup* g = SortingGroup::OnObject(t->gameObject());
            if (!g || count == kMaxSortDepth - 1) continue;
            chain[count++] = LevelOf(g->sortingLayerID(), g->sortingOrder(), g->transform(), g->sequence());
        }
    }
    // Outermost group first, the renderer last.
    item.depth = count + 1;
    // The walk collected groups from the inside out, so they are reversed: a chain of inner, outer
    // becomes outer, inner, followed by the renderer.
    for (int i = 0; i < count; ++i) item.levels[i] = chain[count - 1 - i];
    item.levels[count] = own;
}

// Levels are compared from the outermost in, so a group's settings outweigh those of its members:
// on one layer, a renderer of order 0 in a group of order 1 draws after a renderer of order 50 in
// a group of order 0.
bool DrawsBefore(const SortItem& a, const SortItem& b) {
    int n = std::min(a.depth, b.depth);
    for (int i = 0; i < n; ++i) {
        const SortLevel& x = a.levels[i];
        const SortLevel& y = b.levels[i];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.z != y.z) return x.z > y.z;  // farther from the camera first
        if (x.sequence != y.sequence) return x.sequence < y.sequence;
    }
    // All common levels are equal here, so the item with fewer levels goes first.
    return a.depth < b.depth;
}

// Rectangles that merely touch count as overlapping.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

/// Every enabled renderer in drawing order, shared by the cameras; sorted again only when a renderer
/// comes or goes, a sorting setting changes, or a moved renderer's key (its depth, its groups) changed.
struct DrawOrder {
    std::vector<SortItem> items;
    // All bits are set so that the first call sees a version mismatch and builds the list.
    uint64_t version = ~0ull;
};

// Between version changes the stored renderer pointers are followed unchecked, so sortingVersion
// must change whenever a renderer leaves the enabled list.
const std::vector<SortItem>& CurrentDrawOrder() {
    static DrawOrder order;
    bool resort = false;
    if (order.version != Renderer::sortingVersion()) {
        order.version = Renderer::sortingVersion();
        const auto& renderers = Renderer::enabledRenderers();
        order.items.resize(renderers.size());
        for (size_t i = 0; i < renderers.size(); ++i) BuildKey(renderers[i], order.items[i]);
        resort = true;
    } else {
        for (SortItem& item : order.items) {
            if (item.renderer->transform().hierarchyChangeStamp() == item.stamp) continue;
            SortItem fresh;
            BuildKey(item.renderer, fresh);
            // A move that leaves the key equal, such as one along x only, refreshes the stamp
            // without causing a sort.
            resort = resort || !SameKey(fresh, item);
            item = fresh;
        }
    }
    if (resort) std::sort(order.items.begin(), order.items.end(), DrawsBefore);
    return order.items;
}
}  // namespace

// Copies the settings but not the draw hook, whose callback is bound to the source camera. The
// copy gets its own hook and its place in the list from OnEnable.
Camera::Camera(const Camera& other)
    : Component(other),
      m_orthographicSize(other.m_orthographicSize),
      m_backgroundColor(other.m_backgroundColor),
      m_clearFlags(other.m_clearFlags),
      m_cullingMask(other.m_cullingMask),
      m_depth(other.m_depth),
      m_rect(other.m_rect) {}

// The hook's callback captures `this`, so it must be removed before the object is gone.
Camera::~Camera() { Unhook(); }

void Camera::OnEnable() {
    Cameras().push_back(this);
    Hook();
}

void Camera::OnDisable() {
    std::erase(Cameras(), this);
    Unhook();
}

void Camera::Hook() {
    // Removing the old hook first lets setDepth call this again without the camera being drawn
    // twice.
    Unhook();
    // Depths are floored to whole orders: -0.5 gives 499, while 0 and 0.7 both give 500.
    int order = std::clamp(kCameraOrderBase + static_cast<int>(std::floor(m_depth)), 0, kCameraOrderMax);
    m_drawHook = Display::AddDrawHook(order, [this](SDL_Renderer* r) { Render(r); });
}

void Camera::Unhook() {
    if (m_drawHook) Display::RemoveDrawHook(m_drawHook);
    m_drawHook = 0;
}

void Camera::setDepth(float depth) {
    m_depth = depth;
    // A disabled camera has no hook; the stored depth takes effect when OnEnable hooks it.
    if (m_drawHook) Hook();
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Display::width());
    float h = static_cast<float>(Display::height());
    Rect r = m_rect;
    // The edges are clamped, not the size, so a viewport partly off the screen is cut: x -0.5 with
    // width 1 leaves 0 to 0.5.
    float x0 = std::clamp(r.x, 0.0f, 1.0f), x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
    float y0 = std::clamp(r.y, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    // Flips y from bottom-up to top-down: on a 600-pixel screen, a viewport with y 0 and height
    // 0.5 starts at (1 - 0.5) * 600 = 300.
    return {x0 * w, (1.0f - y1) * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::aspect() const {
    Rect p = PixelRect();
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect p = PixelRect();
    float h = static_cast<float>(Display::height());
    // A size of 5 in a viewport 1000 pixels high gives 10 / 1000 = 0.01 units per pixel. A flat
    // viewport gives 0, so each point lands on the camera's own x and y.
    float unitsPerPixel = p.height > 0.0f ? 2.0f * m_orthographicSize / p.height : 0.0f;
    Vector3 cam = transform().position();
    float cx = p.x + p.width * 0.5f;
    float cy = h - (p.y + p.height * 0.5f);  // viewport centre, measured from the bottom
    return {cam.x + (screen.x - cx) * unitsPerPixel, cam.y + (screen.y - cy) * unitsPerPixel, cam.z + screen.z};
}

// Undoes ScreenToWorldPoint as long as the size and the viewport height are above zero.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Rect p = PixelRect();
    float h = static_cast<float>(Display::height());
    float pixelsPerUnit = m_orthographicSize > 0.0f ? p.height / (2.0f * m_orthographicSize) : 0.0f;
    Vector3 cam = transform().position();
    float cx = p.x + p.width * 0.5f;
    float cy = h - (p.y + p.height * 0.5f);
    return {cx + (world.x - cam.x) * pixelsPerUnit, cy + (world.y - cam.y) * pixelsPerUnit, world.z - cam.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 cam = transform().position();
    float halfH = m_orthographicSize, halfW = m_orthographicSize * aspect();
    // 0.5 is the middle of the view: with a half height of 5, a y of 1 lands 5 units above the
    // camera.
    return {cam.x + (viewport.x - 0.5f) * 2.0f * halfW, cam.y + (viewport.y - 0.5f) * 2.0f * halfH, cam.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 cam = transform().position();
    float halfH = m_orthographicSize, halfW = m_orthographicSize * aspect();
    // A view without width or height gives the middle, 0.5, instead of dividing by zero.
    return {halfW > 0 ? 0.5f + (world.x - cam.x) / (2.0f * halfW) : 0.5f,
            halfH > 0 ? 0.5f + (world.y - cam.y) / (2.0f * halfH) : 0.5f, world.z - cam.z};
}

Rect Camera::WorldView() const {
    Vector3 cam = transform().position();
    float halfH = m_orthographicSize, halfW = m_orthographicSize * aspect();
    return {cam.x - halfW, cam.y - halfH, 2.0f * halfW, 2.0f * halfH};
}

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->gameObject()->tag() == "MainCamera") return c;
    return nullptr;
}

int Camera::allCamerasCount() { return static_cast<int>(Cameras().size()); }
// This is the live list, so enabling or disabling a camera while looping over it invalidates the
// loop.
const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

void Camera::Render(SDL_Renderer* renderer) {
    Rect p = PixelRect();
    // Beyond skipping useless work, this keeps the size above zero for the division that sets the
    // scale below.
    if (p.width <= 0.0f || p.height <= 0.0f || m_orthographicSize <= 0.0f) return;
    SDL_Rect clip{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                  static_cast<int>(std::lround(p.width)), static_cast<int>(std::lround(p.height))};
    SDL_RenderSetClipRect(renderer, &clip);
    if (m_clearFlags == CameraClearFlags::SolidColor) {
        // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
        auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        // Without blending the fill replaces the old pixels, even when the background's alpha is
        // below 1.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, byte(m_backgroundColor.r), byte(m_backgroundColor.g),
                               byte(m_backgroundColor.b), byte(m_backgroundColor.a));
        SDL_RenderFillRect(renderer, &clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    RenderContext ctx;
    ctx.renderer = renderer;
    ctx.camera = this;
    ctx.pixelsPerUnit = p.height / (2.0f * m_orthographicSize);
    ctx.viewCenter = transform().position().xy();
    ctx.pixelCenter = {p.x + p.width * 0.5f, p.y + p.height * 0.5f};
    ctx.software = Texture::IsSoftware(renderer);

    Rect view = WorldView();
    for (const SortItem& item : CurrentDrawOrder()) {
        Renderer* r = item.renderer;
        // Bit n stands for layer n: a mask of 5 draws layers 0 and 2 and skips layer 1.
        if (!(m_cullingMask & (1 << r->gameObject()->layer()))) continue;
        if (!Overlaps(r->bounds(), view)) continue;
        r->Draw(ctx);
    }
    // Quads still waiting in the batch must be drawn while the clip is set, or they could spill
    // outside this camera's viewport.
    QuadBatch::Shared().Flush(ctx);
    // A null rectangle turns clipping off, so whatever draws next is not confined to this
    // viewport.
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace Engine
