/*
 * Turns the registered canvases into one flat, back-to-front list of graphics that both drawing
 * and hit-testing use. A collection sorts the separately drawn canvases, updates their root
 * layouts and walks their objects depth first, parents before children. For a frame, the cover
 * query fills the list and picks the starting item, and Draw paints from there. The list is shared
 * state that the next collection overwrites, so a reference to it shows the newest result.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {
struct Registered {
    Canvas* canvas;
    uint64_t sequence;
};
struct Sorted {
    Canvas* canvas;
    int layer;
    int order;
    uint64_t sequence;
};
struct State {
    std::vector<Registered> canvases;
    uint64_t nextSequence = 0;
    bool installed = false;
    bool shutdownHooked = false;
    ListenerId drawHook = 0;
    ListenerId pointerListener = 0;
    int generation = 0;
    std::vector<Sorted> sorted;
    std::vector<CanvasSystem::Item> items;
    size_t firstShown = 0;
    // The items are the ones the cover query of the frame being drawn collected; whether they cover the screen.
    bool collectedForDrawing = false;
    bool covers = false;
};
State g;

/// Collects the graphics and finds where drawing starts: the last graphic that covers the screen hides those
/// before it.
void CollectForDrawing() {
    const std::vector<CanvasSystem::Item>& items = CanvasSystem::CollectGraphics();
    // The scan runs from the top down and stops one past the topmost covering item. With 5 items
    // and item 2 covering, it stops at 3 and the decrement below makes it 2; when none covers, it
    // reaches 0 and the whole list is drawn.
    g.firstShown = items.size();
    const int width = Display::width(), height = Display::height();
    while (g.firstShown > 0 && !items[g.firstShown - 1].graphic->CoversScreen(items[g.firstShown - 1].context, width, height))
        --g.firstShown;
    g.covers = g.firstShown > 0;
    if (g.covers) --g.firstShown;
}

void EnsureInstalled() {
    // This flag is never cleared, so the shutdown handler is added once, while `installed` is
    // reset at shutdown so that the next Register puts the draw hook and listener back.
    if (!g.shutdownHooked) {
        g.shutdownHooked = true;
        Runtime::ShutdownEvent().Add([] {
            if (g.installed) {
                Display::RemoveDrawHook(g.drawHook);
                Input::s_onPointerEvent.Remove(g.pointerListener);
            }
            g.installed = false;
            g.canvases.clear();
            g.items.clear();
            ++g.generation;
            EventSystem::Reset();
        });
    }
    if (g.installed) return;
    g.installed = true;
    // The cover query collects the frame's graphics, which the drawing then uses.
    g.drawHook = Display::AddDrawHook(CanvasSystem::kDrawOrder, CanvasSystem::Draw, [] {
        CollectForDrawing();
        g.collectedForDrawing = true;
        return g.covers;
    });
    g.pointerListener = Input::s_onPointerEvent.Add([](const InputEvent& e) { EventSystem::Process(e); });
}

void Visit(GameObject* object, const Canvas* canvas, const Affine2D& rootToScreen, float alpha, bool raycasts) {
    if (!object->activeInHierarchy()) return;
    // A nested canvas that draws separately is collected through its own registration, so entering
    // it here would list its graphics twice. A disabled one hides its whole subtree.
    if (object != canvas->gameObject())
        if (Canvas* nested = object->GetComponent<Canvas>())
            if (!nested->enabled() || nested->drawsSeparately()) return;
    if (RectTransform* rt = object->GetComponent<RectTransform>()) rt->SyncLayout();
    // Groups are folded in before the graphics are listed, so a group affects graphics on its own
    // object whatever the component order.
    for (const auto& c : object->components()) {
        auto* group = c->As<CanvasGroup>();
        if (group && group->enabled()) {
            alpha *= group->alpha();
            raycasts = raycasts && group->blocksRaycasts();
        }
    }
    Affine2D toScreen = rootToScreen * object->transform().localToWorld();
    for (const auto& c : object->components()) {
        auto* graphic = c->As<Graphic>();
        if (!graphic || !graphic->enabled() || !graphic->IsAlive()) continue;
        CanvasSystem::Item item;
        item.graphic = graphic;
        item.context.localToScreen = toScreen;
        item.context.alpha = alpha;
        item.context.screenHeight = Display::height();
        item.raycastable = raycasts && graphic->raycastTarget();
        g.items.push_back(item);
    }
    auto& children = object->transform().children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i].get(), canvas, rootToScreen, alpha, raycasts);
}
}  // namespace

void CanvasSystem::Register(Canvas* canvas) {
    EnsureInstalled();
    for (const Registered& r : g.canvases)
        if (r.canvas == canvas) return;
    // A canvas that leaves and comes back gets a new, higher number, which puts it above its
    // equals in layer and order.
    g.canvases.push_back({canvas, ++g.nextSequence});
}

void CanvasSystem::Unregister(Canvas* canvas) {
    std::erase_if(g.canvases, [&](const Registered& r) { return r.canvas == canvas; });
}

int CanvasSystem::canvasCount() { return static_cast<int>(g.canvases.size()); }

int CanvasSystem::rendererGeneration() { return g.generation; }

const std::vector<CanvasSystem::Item>& CanvasSystem::CollectGraphics() {
    g.items.clear();
    g.sorted.clear();
    for (const Registered& r : g.canvases) {
        Canvas* c = r.canvas;
        if (!c->drawsSeparately() || !c->IsRendering()) continue;
        const Canvas* sorting = c->sortingCanvas();
        g.sorted.push_back({c, SortingLayer::GetLayerValueFromName(sorting->sortingLayerName()),
                            sorting->sortingOrder(), r.sequence});
    }
    // Lower layers, then lower orders, come first and end up underneath; on a tie the later
    // registration is on top. Sequence numbers are unique, so ties resolve the same way each time
    // although std::sort is not stable.
    std::sort(g.sorted.begin(), g.sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    for (const Sorted& s : g.sorted) {
        Canvas* root = s.canvas->rootCanvas();
        root->UpdateRootLayout();
        // Goes from world space to the root's local space and then to the screen; Visit multiplies
        // it by an object's localToWorld to get local to screen.
        Affine2D rootToScreen = root->RootToScreen() * root->transform().worldToLocal();
        // Visit sees groups from the canvas object down, so the effect of those above it has to be
        // passed in as the starting alpha and raycast state.
        const Transform* parent = s.canvas->transform().parent();
        const GameObject* above = parent ? parent->gameObject() : nullptr;
        Visit(s.canvas->gameObject(), s.canvas, rootToScreen, above ? CanvasGroup::GroupAlpha(above) : 1.0f,
              !above || CanvasGroup::AllowsRaycasts(above));
    }
    // A hit test between the cover query and the draw also rebuilds the list, so the flag is
    // dropped here; Draw then collects again instead of using a `firstShown` worked out for the
    // earlier list.
    g.collectedForDrawing = false;
    return g.items;
}

size_t CanvasSystem::firstShown() { return g.firstShown; }

void CanvasSystem::Draw(SDL_Renderer* renderer) {
    if (!g.collectedForDrawing) CollectForDrawing();
    g.collectedForDrawing = false;
    for (size_t i = g.firstShown; i < g.items.size(); ++i) g.items[i].graphic->Draw(renderer, g.items[i].context);
}

}  // namespace Engine
