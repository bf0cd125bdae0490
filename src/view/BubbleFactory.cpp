/*
 * Hands out bubble views, sprite renderers, colliders and attachment views, and takes many of them
 * back for reuse. Start finds the template registry, indexes the pools and begins the preload, so
 * bubble views need Start to have run, while calls that go through Resources() fetch the registry
 * themselves. A pooled request takes the object that has been idle longest, or clones a template
 * when none waits; recycling deactivates the object and queues it again. Circle colliders may wait
 * under the parent they served, and numbered marks tell whether that parent still lives.
 */
#include "view/BubbleFactory.h"

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "view/BubbleResource.h"
#include "board/BubbleBugView.h"
#include "board/BubbleSpirit_FireElf.h"
#include "board/BubbleSpirit_Rocket.h"
#include "board/BubbleView.h"
#include "board/CuttleFishEffect.h"
#include "board/VolcanoDropView.h"
#include "view/SmokeView.h"
#include "board/CuttleFishView.h"
#include "view/TimboView.h"

namespace Morvu::BubbleGameNS {

using Engine::GameObject;
using Engine::Transform;

namespace {
// Types count from 1 and slots from 0: type 1 gets slot 0, type LastIndex gets slot LastIndex - 1.
// Type 0 and anything past LastIndex give -1, which callers must check before the cast to size_t.
int PoolIndex(BubbleKind::Type type) {
    const int index = static_cast<int>(type) - 1;
    return index >= 0 && index < BubbleKind::LastIndex ? index : -1;
}
}  // namespace

void BubbleFactory::Start() {
    m_transform = &transform();
    m_bubbleResources = BubbleResource::Instance();
    // The slots point into m_poolDef itself, so that vector must not be resized or replaced after
    // this. When two definitions name the same type, the first one keeps the slot and the later
    // one is neither preloaded nor drawn from.
    m_pools.fill(nullptr);
    for (BubblePoolContext& context : m_poolDef) {
        const int index = PoolIndex(context.bubbleDef.kindType);
        if (index >= 0 && m_pools[static_cast<size_t>(index)] == nullptr) m_pools[static_cast<size_t>(index)] = &context;
    }
    StartRoutine(PreloadCo());
}

Engine::Routine BubbleFactory::PreloadCo() {
    int created = 0;
    for (BubblePoolContext* context : m_pools) {
        if (context == nullptr) continue;
        for (int i = 0; i < context->preloadCount; ++i) {
            if (BubbleView* view = CreateBubble(context->bubbleDef, m_transform)) context->pool.push(view);
            // The count runs across all pools and includes failed attempts. With 250 views to
            // make, the routine pauses after 100 and after 200 and makes the last 50 in the third
            // frame.
            if (++created % kPreloadPerFrame == 0) co_await Engine::NextFrame();
        }
    }
    m_preloadCompleted = true;
}

BubbleFactory::BubblePoolContext* BubbleFactory::GetPool(BubbleKind::Type type) const {
    const int index = PoolIndex(type);
    return index >= 0 ? m_pools[static_cast<size_t>(index)] : nullptr;
}

BubbleView* BubbleFactory::CreateBubble(const BubbleDef& def, Transform* parent) {
    BubbleView* viewTemplate = m_bubbleResources != nullptr ? m_bubbleResources->GetTemplate(def.kindType) : nullptr;
    if (viewTemplate == nullptr) {
        Engine::Log::Error("BubbleFactory: no view template for bubble type " +
                           std::string(BubbleKind::ToString(def.kindType)));
        return nullptr;
    }
    // The template itself is switched off before cloning, so the copy starts inactive and can wait
    // in a pool unseen until SetupBubbleView activates it.
    viewTemplate->gameObject()->SetActive(false);
    return GameObject::Instantiate(*viewTemplate, parent);
}

BubbleView* BubbleFactory::CreateBubble(BubbleDef* def, Transform* parent, bool construct) {
    if (def == nullptr) return nullptr;
    BubbleView* view = CreateBubble(*def, parent);
    if (view != nullptr) SetupBubbleView(def, *view, construct);
    return view;
}

// Brings new and reused views to the same starting state. Scale and rotation are reset because a
// pooled view may still carry values from its last use; the position is left to the caller.
// Activation comes before Construct, so Construct runs on an active object. With `construct` false
// the definition is not touched.
void BubbleFactory::SetupBubbleView(BubbleDef* def, BubbleView& view, bool construct) {
    Transform& t = view.transform();
    t.setLocalScale({BubbleView::kScale, BubbleView::kScale, BubbleView::kScale});
    t.setLocalRotationZ(0.0f);
    view.gameObject()->SetActive(true);
    if (construct) view.Construct(def);
}

// Falls back to a new instance when the pool is empty or the type has none, so null comes back
// only for a null definition or when no template is found.
BubbleView* BubbleFactory::CreateBubbleViewFromPool(BubbleDef* def, Transform* parent, bool construct) {
    if (def == nullptr) return nullptr;
    BubblePoolContext* context = GetPool(def->kindType);
    if (context != nullptr && !context->pool.empty()) {
        BubbleView* view = context->pool.front();
        context->pool.pop();
        view->transform().SetParent(parent, false);
        SetupBubbleView(def, *view, construct);
        return view;
    }
    return CreateBubble(def, parent, construct);
}

void BubbleFactory::RecycleBubble(BubbleView* view) {
    if (view == nullptr) return;
    // The definition's type is the key the view was requested under, so it picks the pool it
    // returns to; the view's own kind stands in when there is no definition. It is read before
    // ResetState, and the definition must still be alive here.
    const BubbleKind::Type type = view->m_def != nullptr ? view->m_def->kindType : view->m_bubbleKind();
    BubblePoolContext* context = GetPool(type);
    // With maxCount 20, a view is accepted while 19 are idle and destroyed once 20 are.
    if (context != nullptr && (context->maxCount == 0 || static_cast<int>(context->pool.size()) < context->maxCount)) {
        // A view may come back while it still flies, falls or pops; the tweens on it end here, and its own
        // reset puts back the parts the rules animate.
        Engine::Tweens::Kill(&view->transform());
        view->ResetState();
        view->gameObject()->SetActive(false);
        view->transform().SetParent(m_transform, false);
        context->pool.push(view);
        return;
    }
    view->ResetState();
    Engine::Destroy(view->gameObject());
}

// A reused renderer keeps the sprite and colour of its last use as far as this method goes, so
// callers should set what they need.
std::unique_ptr<BubbleSpriteRendererHolder> BubbleFactory::GetBubbleSpriteRenderer(Transform* parent) {
    std::unique_ptr<BubbleSpriteRendererHolder> holder;
    if (!m_bubbleSpriteRendererHolderPool.empty()) {
        holder = std::move(m_bubbleSpriteRendererHolderPool.front());
        m_bubbleSpriteRendererHolderPool.pop();
        holder->transform->SetParent(parent, false);
    } else {
        Transform* spriteTemplate = m_bubbleResources != nullptr ? m_bubbleResources->m_bubbleSpriteRendererTemplate : nullptr;
        GameObject* object = spriteTemplate != nullptr ? GameObject::Instantiate(*spriteTemplate->gameObject(), parent)
                                                       : GameObject::Create("BubbleSpriteRenderer", parent);
        holder = std::make_unique<BubbleSpriteRendererHolder>();
        holder->transform = &object->transform();
        holder->spriteRenderer = object->GetComponent<Engine::SpriteRenderer>();
        // The bare fallback object has no renderer yet, and a template might lack one on its root;
        // adding it here keeps the holder's spriteRenderer filled on both paths.
        if (holder->spriteRenderer == nullptr) holder->spriteRenderer = object->AddComponent<Engine::SpriteRenderer>();
    }
    holder->transform->gameObject()->SetActive(true);
    return holder;
}

// Takes ownership of the holder. The object is deactivated before it moves, so it is not seen
// under the factory.
void BubbleFactory::RecycleBubbleSpriteRenderer(std::unique_ptr<BubbleSpriteRendererHolder> holder) {
    if (holder == nullptr || holder->transform == nullptr) return;
    holder->transform->gameObject()->SetActive(false);
    holder->transform->SetParent(m_transform, false);
    m_bubbleSpriteRendererHolderPool.push(std::move(holder));
}

std::unique_ptr<BubbleColliderHolder> BubbleFactory::NewCollider(BubblePattern::Type type, Transform* colliderTemplate,
                                                                 Transform* parent) {
    if (colliderTemplate == nullptr) return nullptr;
    GameObject* object = GameObject::Instantiate(*colliderTemplate->gameObject(), parent);
    auto* collider = object->GetComponent<BubbleCollider>();
    if (collider == nullptr) collider = object->AddComponent<BubbleCollider>();
    // Pooling later reparents the collider through this pointer, so it has to be set before the
    // holder is handed out.
    collider->m_transform = &object->transform();
    object->SetActive(true);
    return std::make_unique<BubbleColliderHolder>(type, collider);
}

std::unique_ptr<BubbleColliderHolder> BubbleFactory::GetCircleBubbleCollider(Transform* parent) {
    // The parent is noted before anything is handed out, so that a collider coming back from it
    // finds a mark to wait under.
    NoteColliderPlace(parent);
    while (!m_circleBubbleColliderHolderPool.empty()) {
        std::unique_ptr<BubbleColliderHolder> holder = std::move(m_circleBubbleColliderHolderPool.front());
        m_circleBubbleColliderHolderPool.pop();
        // A collider that went away with its parent is dropped here, before its transform is used,
        // and the search goes on with the next holder.
        if (!IsStillParked(*holder)) continue;
        // Zero while in use; RecycleBubbleCollider gives a new mark when the collider returns.
        holder->parkedPlace = 0;
        holder->bubbleCollider->m_transform->SetParent(parent, false);
        holder->bubbleCollider->gameObject()->SetActive(true);
        return holder;
    }
    return NewCollider(BubblePattern::Type::One,
                       m_bubbleResources != nullptr ? m_bubbleResources->m_circleBubbleColliderTemplate : nullptr, parent);
}

std::unique_ptr<BubbleColliderHolder> BubbleFactory::GetColliderForBubble(const BubbleDef& def, Transform* parent) {
    switch (def.patternType) {
        case BubblePattern::Type::One: return GetCircleBubbleCollider(parent);
        case BubblePattern::Type::Flat3:
            return NewCollider(BubblePattern::Type::Flat3,
                               m_bubbleResources != nullptr ? m_bubbleResources->m_slateBubbleColliderTemplate : nullptr,
                               parent);
        default: return nullptr;
    }
}

void BubbleFactory::RecycleBubbleCollider(std::unique_ptr<BubbleColliderHolder> holder) {
    if (holder == nullptr || holder->bubbleCollider == nullptr) return;
    // Cleared first, so that an idle collider does not keep pointing at a bubble that may be gone.
    holder->bubbleCollider->bubble = nullptr;
    if (holder->type == BubblePattern::Type::One) {
        Transform& t = *holder->bubbleCollider->m_transform;
        holder->bubbleCollider->gameObject()->SetActive(false);
        // Under a noted parent with mark 2, the collider stays where it is and remembers 2. Under
        // any other parent the mark is 0 and it moves to the factory.
        holder->parkedPlace = ColliderPlaceOf(t.parent());
        if (holder->parkedPlace == 0) t.SetParent(m_transform, false);
        m_circleBubbleColliderHolderPool.push(std::move(holder));
        return;
    }
    Engine::Destroy(holder->bubbleCollider->gameObject());
    holder->bubbleCollider = nullptr;
}

// Remembers a parent that asks for circle colliders, once per living object. The factory's own
// transform is left out, since mark 0 already stands for colliders waiting there.
void BubbleFactory::NoteColliderPlace(Transform* parent) {
    if (parent == nullptr || parent == m_transform) return;
    bool gone = false;
    for (const ColliderPlace& place : m_colliderPlaces) {
        if (!place.object) gone = true;
        else if (place.transform == parent) return;
    }
    // A place that is gone is forgotten; its mark is never given again, so what waited there stays passed over.
    if (gone) std::erase_if(m_colliderPlaces, [](const ColliderPlace& place) { return !place.object; });
    // Marks start at 1. If a parent with mark 2 dies and a new one is noted with mark 3, holders
    // still carrying 2 no longer match any place. Once four living places are listed, a further
    // parent is not noted.
    if (m_colliderPlaces.size() < kMaxColliderPlaces)
        m_colliderPlaces.push_back({parent, Engine::Ref<GameObject>(parent->gameObject()), ++m_lastColliderPlaceMark});
}

uint32_t BubbleFactory::ColliderPlaceOf(const Transform* parent) const {
    if (parent == nullptr) return 0;
    for (const ColliderPlace& place : m_colliderPlaces)
        if (place.transform == parent && place.object) return place.mark;
    return 0;
}

// Decides whether a holder's collider may still be used. Mark 0 means it waits under the factory.
// Otherwise the place must still be listed with a living object, and that is tested before the
// collider pointer is followed; a collider already marked for destruction is refused as well.
bool BubbleFactory::IsStillParked(const BubbleColliderHolder& holder) const {
    if (holder.parkedPlace == 0) return true;
    for (const ColliderPlace& place : m_colliderPlaces) {
        if (place.mark != holder.parkedPlace) continue;
        return place.object && !holder.bubbleCollider->gameObject()->isDestroyPending();
    }
    return false;
}

// The holder is returned even without a template, so callers must check m_timboView. Timbo views
// are not pooled: each call clones one and RemoveTimboView destroys it.
std::unique_ptr<TimboViewHolder> BubbleFactory::GetTimboView(Transform* parent) {
    auto holder = std::make_unique<TimboViewHolder>();
    TimboView* timboTemplate = m_bubbleResources != nullptr ? m_bubbleResources->m_timboViewTemplate : nullptr;
    if (timboTemplate != nullptr) {
        TimboView* view = GameObject::Instantiate(*timboTemplate, parent);
        view->gameObject()->SetActive(true);
        holder->m_timboView = view;
    }
    return holder;
}

void BubbleFactory::RemoveTimboView(TimboViewHolder& holder) {
    if (auto* view = dynamic_cast<TimboView*>(holder.m_timboView)) Engine::Destroy(view->gameObject());
    holder.m_timboView = nullptr;
}

// Reuses an idle view or clones the template; null means there was neither.
CuttleFishView* BubbleFactory::GetCuttleFishView(Transform* parent) {
    CuttleFishView* view = nullptr;
    if (!m_cuttleFishViewPool.empty()) {
        view = m_cuttleFishViewPool.front();
        m_cuttleFishViewPool.pop();
        view->transform().SetParent(parent, false);
    } else if (m_bubbleResources != nullptr && m_bubbleResources->m_cuttleFishViewTemplate != nullptr) {
        view = GameObject::Instantiate(*m_bubbleResources->m_cuttleFishViewTemplate, parent);
    }
    if (view != nullptr) view->gameObject()->SetActive(true);
    return view;
}

void BubbleFactory::RecycleCuttleFishView(CuttleFishView* view) {
    if (view == nullptr) return;
    view->gameObject()->SetActive(false);
    m_cuttleFishViewPool.push(view);
    view->transform().SetParent(m_transform, false);
}

// Start may not have run yet when these calls arrive, so the registry is fetched on first need and
// kept.
BubbleResource* BubbleFactory::Resources() {
    if (m_bubbleResources == nullptr) m_bubbleResources = BubbleResource::Instance();
    return m_bubbleResources;
}

namespace {
// The sprite getters return references, so the empty list has to outlive the call.
const IBubbleViewFactory::SpriteList kNoSprites;

/// An active instance of the template, or null (logged as `what`) without one.
template <typename T>
T* InstanceOf(T* objectTemplate, Transform* parent, const char* what) {
    if (objectTemplate == nullptr) {
        Engine::Log::Error(std::string("BubbleFactory: no ") + what + " template");
        return nullptr;
    }
    T* made = GameObject::Instantiate(*objectTemplate, parent);
    made->gameObject()->SetActive(true);
    return made;
}
}  // namespace

const IBubbleViewFactory::SpriteList& BubbleFactory::GetBlockerSprites() {
    // Resources() fills m_bubbleResources as a side effect, which is why the member can be read
    // directly after the check.
    return Resources() != nullptr ? m_bubbleResources->m_blockerSprites : kNoSprites;
}

const IBubbleViewFactory::SpriteList& BubbleFactory::GetWingSprites() {
    return Resources() != nullptr ? m_bubbleResources->m_wingSprites : kNoSprites;
}

std::shared_ptr<Engine::Sprite> BubbleFactory::GetCuttleFishInkSprite() {
    return Resources() != nullptr ? m_bubbleResources->m_cuttleFishInkSprite : nullptr;
}

// Any bugType other than Spider gets the beetle template.
BubbleBugView* BubbleFactory::CreateBugView(int bugType, Transform* parent) {
    BubbleResource* resource = Resources();
    BubbleBugView* bugTemplate = nullptr;
    if (resource != nullptr)
        bugTemplate = bugType == static_cast<int>(BubbleBugView::BugType::Spider) ? resource->m_spiderViewTemplate
                                                                                    : resource->m_beetleViewTemplate;
    return InstanceOf(bugTemplate, parent, "bug");
}

// Any type other than Rocket gets the fire template. The casts to the base class give both
// branches of the conditional one common pointer type.
BubbleSpirit* BubbleFactory::CreateSpirit(BubbleSpiritType type, Transform* parent) {
    BubbleResource* resource = Resources();
    BubbleSpirit* spiritTemplate = nullptr;
    if (resource != nullptr)
        spiritTemplate = type == BubbleSpiritType::Rocket ? static_cast<BubbleSpirit*>(resource->m_spiritRocketTemplate)
                                                          : static_cast<BubbleSpirit*>(resource->m_spiritFireTemplate);
    return InstanceOf(spiritTemplate, parent, "spirit");
}

CuttleFishEffect* BubbleFactory::CreateCuttleFishEffect(Transform* parent) {
    BubbleResource* resource = Resources();
    return InstanceOf(resource != nullptr ? resource->m_cuttleFishEffectTemplate : nullptr, parent, "cuttlefish effect");
}

// Without a template, a bare object with a SmokeView is made instead, so the caller still gets a
// cloud.
SmokeCloud* BubbleFactory::CreateSmokeCloud(Transform* parent) {
    BubbleResource* resource = Resources();
    if (resource == nullptr || resource->m_smokeViewTemplate == nullptr) {
        Engine::Log::Error("BubbleSmokeController: no smoke view template");
        return GameObject::Create("SmokeView", parent)->AddComponent<SmokeView>();
    }
    return GameObject::Instantiate(*resource->m_smokeViewTemplate, parent);
}

VolcanoDropView* BubbleFactory::CreateVolcanoDrop(Transform* parent) {
    BubbleResource* resource = Resources();
    if (resource == nullptr || resource->m_volcanDropTemplate == nullptr) {
        Engine::Log::Error("VolcanoController: no volcano drop template");
        // The interface's bare factory supplies the drop, so a missing template is logged but does
        // not by itself yield null.
        return IBubbleViewFactory::Bare().CreateVolcanoDrop(parent);
    }
    VolcanoDropView* view = GameObject::Instantiate(*resource->m_volcanDropTemplate, parent);
    view->gameObject()->SetActive(true);
    return view;
}

}  // namespace Morvu::BubbleGameNS
