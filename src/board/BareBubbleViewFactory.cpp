// The view factory of a board without pictures.
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleBugView.h"
#include "board/BubbleCollider.h"
#include "board/BubbleDef.h"
#include "board/BubbleSpirit_FireElf.h"
#include "board/BubbleSpirit_Rocket.h"
#include "board/BubbleView.h"
#include "board/CuttleFishEffect.h"
#include "board/CuttleFishView.h"
#include "board/IBubbleViewFactory.h"
#include "board/SmokeCloud.h"
#include "board/VolcanoDropView.h"
#include "data/PerRuntime.h"
#include "engine/kernel/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

namespace {

using Engine::GameObject;
using Engine::Transform;

/// Bare objects: the components the rules read and move, on plain objects. They collide, move and wait as the
/// drawn ones do. Views, circle colliders and sprite renderers are pooled (idle ones inactive under one holder
/// that lives as long as the runtime), as the view pools do; the rest is made and destroyed each time. A view
/// or collider that comes back while under a parent the pool has handed out to (the board's bubbles, the
/// board's colliders) waits there instead, inactive: the next one asked for under that parent needs no move,
/// and a board's worth of pops moves nothing. What waits under a parent goes with it.
class BareBubbleViewFactory final : public IBubbleViewFactory {
public:
    BubbleView* CreateBubbleViewFromPool(BubbleDef* def, Transform* parent, bool construct) override {
        if (def == nullptr) return nullptr;
        Pools& pools = GetPools();
        NotePlace(pools, parent);
        BubbleView* view = nullptr;
        if (TakeParked(pools, pools.views, view)) {
            Reuse(*view->gameObject(), parent);
        } else {
            view = GameObject::Create("BubbleView", parent)->AddComponent<BubbleView>();
        }
        view->m_bareKind = def->kindType;
        Transform& t = view->transform();
        t.setLocalScale({BubbleView::kScale, BubbleView::kScale, BubbleView::kScale});
        t.setLocalRotationZ(0.0f);
        if (construct) view->Construct(def);
        return view;
    }

    void RecycleBubble(BubbleView* view) override {
        if (view == nullptr) return;
        view->ResetState();
        Pools& pools = GetPools();
        pools.views.push_back({view, ParkAt(pools, *view->gameObject())});
    }

    std::unique_ptr<BubbleSpriteRendererHolder> GetBubbleSpriteRenderer(Transform* parent) override {
        if (Pools& pools = GetPools(); !pools.renderers.empty()) {
            std::unique_ptr<BubbleSpriteRendererHolder> holder = std::move(pools.renderers.back());
            pools.renderers.pop_back();
            Reuse(*holder->transform->gameObject(), parent);
            return holder;
        }
        auto holder = std::make_unique<BubbleSpriteRendererHolder>();
        GameObject* object = GameObject::Create("BubbleSpriteRenderer", parent);
        holder->transform = &object->transform();
        holder->spriteRenderer = object->AddComponent<Engine::SpriteRenderer>();
        return holder;
    }

    void RecycleBubbleSpriteRenderer(std::unique_ptr<BubbleSpriteRendererHolder> holder) override {
        if (holder == nullptr || holder->transform == nullptr) return;
        Park(*holder->transform->gameObject());
        GetPools().renderers.push_back(std::move(holder));
    }

    std::unique_ptr<BubbleColliderHolder> GetColliderForBubble(const BubbleDef& def, Transform* parent) override {
        if (def.patternType != BubblePattern::Type::One && def.patternType != BubblePattern::Type::Flat3) return nullptr;
        const bool circle = def.patternType == BubblePattern::Type::One;
        if (circle) {
            Pools& pools = GetPools();
            NotePlace(pools, parent);
            std::unique_ptr<BubbleColliderHolder> holder;
            if (TakeParked(pools, pools.circles, holder)) {
                Reuse(*holder->bubbleCollider->gameObject(), parent);
                return holder;
            }
        }
        GameObject* object = GameObject::Create(circle ? "CircleBubbleCollider" : "SlateBubbleCollider", parent);
        if (circle)
            object->AddComponent<Engine::CircleCollider2D>()->setRadius(BubbleCollider::kCircleRadius);
        else
            object->AddComponent<Engine::BoxCollider2D>()->setSize(BubbleCollider::kSlateSize);
        auto* collider = object->AddComponent<BubbleCollider>();
        collider->m_transform = &object->transform();
        return std::make_unique<BubbleColliderHolder>(def.patternType, collider);
    }

    void RecycleBubbleCollider(std::unique_ptr<BubbleColliderHolder> holder) override {
        if (holder == nullptr || holder->bubbleCollider == nullptr) return;
        holder->bubbleCollider->bubble = nullptr;
        if (holder->type == BubblePattern::Type::One) {
            Pools& pools = GetPools();
            const int place = ParkAt(pools, *holder->bubbleCollider->gameObject());
            pools.circles.push_back({std::move(holder), place});
            return;
        }
        Gone(*holder->bubbleCollider->gameObject());
    }

    std::unique_ptr<TimboViewHolder> GetTimboView(Transform*) override { return std::make_unique<TimboViewHolder>(); }
    void RemoveTimboView(TimboViewHolder& holder) override { holder.m_timboView = nullptr; }

    CuttleFishView* GetCuttleFishView(Transform* parent) override {
        GameObject* object = GameObject::Create("CuttleFishView", parent);
        auto* view = object->AddComponent<CuttleFishView>();
        view->m_transform = &object->transform();
        return view;
    }

    void RecycleCuttleFishView(CuttleFishView* view) override {
        if (view != nullptr) Gone(*view->gameObject());
    }

    const SpriteList& GetBlockerSprites() override { return m_noSprites; }
    const SpriteList& GetWingSprites() override { return m_noSprites; }
    std::shared_ptr<Engine::Sprite> GetCuttleFishInkSprite() override { return nullptr; }

    BubbleBugView* CreateBugView(int bugType, Transform* parent) override {
        GameObject* object = GameObject::Create("BugView", parent);
        auto* view = object->AddComponent<BubbleBugView>();
        view->m_bugType = static_cast<BubbleBugView::BugType>(bugType);
        view->m_transform = &object->transform();
        return view;
    }

    BubbleSpirit* CreateSpirit(BubbleSpiritType type, Transform* parent) override {
        GameObject* object = GameObject::Create("Spirit", parent);
        BubbleSpirit* spirit = type == BubbleSpiritType::Rocket ? static_cast<BubbleSpirit*>(object->AddComponent<BubbleSpirit_Rocket>())
                                                                 : static_cast<BubbleSpirit*>(object->AddComponent<BubbleSpirit_FireElf>());
        spirit->m_spiritType = type;
        return spirit;
    }

    CuttleFishEffect* CreateCuttleFishEffect(Transform* parent) override {
        GameObject* root = GameObject::Create("CuttleFishEffect", parent);
        auto* effect = root->AddComponent<CuttleFishEffect>();
        effect->m_cuttleFishTransform = &GameObject::Create("CuttleFish", &root->transform())->transform();
        effect->m_inkTransform = &GameObject::Create("Ink", &root->transform())->transform();
        return effect;
    }

    SmokeCloud* CreateSmokeCloud(Transform* parent) override {
        return GameObject::Create("SmokeCloud", parent)->AddComponent<SmokeCloud>();
    }

    VolcanoDropView* CreateVolcanoDrop(Transform* parent) override {
        return GameObject::Create("VolcanoDrop", parent)->AddComponent<VolcanoDropView>();
    }

private:
    /// A parent the pool has handed out to: what comes back while under it waits there. The link tells when
    /// the parent, and what waits under it, is gone.
    struct Place {
        Transform* transform = nullptr;
        Engine::Ref<GameObject> object;
    };
    /// An idle pooled thing and where it waits: a place, or the holder (-1).
    template <typename T>
    struct Parked {
        T item;
        int place = -1;
    };
    struct Pools {
        /// Keeps the idle objects that wait in no place, inactive.
        GameObject* holder = nullptr;
        std::vector<Place> places;
        // Handed out last in, first out, wherever they wait.
        std::vector<Parked<BubbleView*>> views;
        std::vector<Parked<std::unique_ptr<BubbleColliderHolder>>> circles;
        std::vector<std::unique_ptr<BubbleSpriteRendererHolder>> renderers;
    };
    /// Few parents ever ask (the board's bubbles and colliders, the turret's shot): past these, what comes
    /// back under another parent goes to the holder.
    static constexpr size_t kMaxPlaces = 4;

    Pools& GetPools() {
        if (!m_pools) {
            auto pools = std::make_unique<Pools>();
            pools->holder = GameObject::Create("BareViewPool");
            Engine::DontDestroyOnLoad(pools->holder);
            pools->holder->SetActive(false);
            m_pools.reset(std::move(pools));
        }
        return *m_pools.get();
    }

    /// Idle: inactive under the pool's holder.
    void Park(GameObject& object) {
        object.SetActive(false);
        object.transform().SetParent(&GetPools().holder->transform(), false);
    }

    /// Idle: inactive where it stands when its parent is a place, else under the holder; the place, or -1.
    int ParkAt(Pools& pools, GameObject& object) {
        Transform* parent = object.transform().parent();
        for (size_t i = 0; i < pools.places.size(); ++i) {
            const Place& place = pools.places[i];
            if (place.transform != parent || !place.object) continue;
            object.SetActive(false);
            return static_cast<int>(i);
        }
        Park(object);
        return -1;
    }

    static GameObject& ObjectOf(BubbleView* view) { return *view->gameObject(); }
    static GameObject& ObjectOf(const std::unique_ptr<BubbleColliderHolder>& holder) {
        return *holder->bubbleCollider->gameObject();
    }

    /// The last one back that will still exist after this frame: what waited in a place goes with it.
    template <typename T>
    static bool TakeParked(const Pools& pools, std::vector<Parked<T>>& parked, T& out) {
        while (!parked.empty()) {
            Parked<T> last = std::move(parked.back());
            parked.pop_back();
            if (last.place >= 0 && (!pools.places[static_cast<size_t>(last.place)].object ||
                                    ObjectOf(last.item).isDestroyPending()))
                continue;
            out = std::move(last.item);
            return true;
        }
        return false;
    }

    /// Makes `parent` a place, first forgetting the places that are gone and what waited in them.
    static void NotePlace(Pools& pools, Transform* parent) {
        if (parent == nullptr) return;
        bool gone = false;
        for (const Place& place : pools.places) {
            if (!place.object) gone = true;
            else if (place.transform == parent) return;
        }
        if (gone) ForgetGonePlaces(pools);
        if (pools.places.size() < kMaxPlaces) pools.places.push_back({parent, Engine::Ref<GameObject>(parent->gameObject())});
    }

    static void ForgetGonePlaces(Pools& pools) {
        std::vector<int> renumbered(pools.places.size(), -1);
        std::vector<Place> kept;
        for (size_t i = 0; i < pools.places.size(); ++i) {
            if (!pools.places[i].object) continue;
            renumbered[i] = static_cast<int>(kept.size());
            kept.push_back(std::move(pools.places[i]));
        }
        pools.places = std::move(kept);
        const auto renumber = [&renumbered](auto& parked) {
            size_t to = 0;
            for (size_t from = 0; from < parked.size(); ++from) {
                const int place = parked[from].place;
                if (place >= 0 && renumbered[static_cast<size_t>(place)] < 0) continue;
                parked[from].place = place >= 0 ? renumbered[static_cast<size_t>(place)] : -1;
                if (to != from) parked[to] = std::move(parked[from]);
                ++to;
            }
            parked.resize(to);
        };
        renumber(pools.views);
        renumber(pools.circles);
    }

    static void Reuse(GameObject& object, Transform* parent) {
        object.transform().SetParent(parent, false);
        object.SetActive(true);
    }

    /// Out of the rules at once (an inactive collider no longer collides), freed at the frame's end.
    static void Gone(GameObject& object) {
        object.SetActive(false);
        Engine::Destroy(&object);
    }

    const SpriteList m_noSprites;
    PerRuntime<Pools> m_pools;
};

}  // namespace

IBubbleViewFactory& IBubbleViewFactory::Bare() {
    static BareBubbleViewFactory factory;
    return factory;
}

}  // namespace Morvu::BubbleGameNS
