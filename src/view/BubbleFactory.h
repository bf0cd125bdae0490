#pragma once
// The pools of bubble views, overlays, colliders and attachment views of the game scene.
#include <array>
#include <memory>
#include <queue>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleKind.h"
#include "core/Singleton.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"
#include "board/BubbleColliderHolder.h"
#include "board/BubbleSpriteRendererHolder.h"
#include "board/IBubbleViewFactory.h"
#include "board/TimboViewHolder.h"

namespace Morvu::BubbleGameNS {

class BubbleResource;
class BubbleView;
class CuttleFishView;

/// Where the game scene gets and returns what it puts on bubbles: views (one pool per bubble type), spare
/// sprite renderers, circle and slate colliders, timbo and cuttlefish views. Idle objects stay inactive
/// under the factory; the view pools fill at start, spread over frames. A circle collider that comes back
/// while under a parent colliders were handed out to (the board's) waits there instead, inactive: a board's
/// worth of pops moves none, and the next one asked for under that parent needs no move. What waits under a
/// parent goes with it, and the pool passes over it.
class BubbleFactory : public Singleton<BubbleFactory>, public IBubbleViewFactory {
public:
    /// Views made per frame at most while the pools fill.
    static constexpr int kPreloadPerFrame = 100;

    /// One view pool: its type (from the definition), views made at start and idle views kept (0: no limit).
    struct BubblePoolContext {
        int preloadCount = 0;
        int maxCount = 0;
        std::queue<BubbleView*> pool;
        BubbleDef bubbleDef;
    };

    BubbleFactory() = default;
    BubbleFactory(const BubbleFactory&) = delete;

    /// A set-up view of the definition's type under `parent`: pooled when one is idle, else new.
    BubbleView* CreateBubbleViewFromPool(BubbleDef* def, Engine::Transform* parent, bool construct) override;
    /// Returns a view no longer shown to its type's pool, or destroys it when that pool is full or missing.
    void RecycleBubble(BubbleView* view) override;
    /// A raw, inactive instance of the type's template; null (logged) for a type without template.
    BubbleView* CreateBubble(const BubbleDef& def, Engine::Transform* parent);
    /// Always a new instance, set up.
    BubbleView* CreateBubble(BubbleDef* def, Engine::Transform* parent, bool construct);
    static void SetupBubbleView(BubbleDef* def, BubbleView& view, bool construct);

    std::unique_ptr<BubbleSpriteRendererHolder> GetBubbleSpriteRenderer(Engine::Transform* parent) override;
    void RecycleBubbleSpriteRenderer(std::unique_ptr<BubbleSpriteRendererHolder> holder) override;
    /// A circle collider for pattern One, a slate collider for Flat3, none for the other patterns.
    std::unique_ptr<BubbleColliderHolder> GetColliderForBubble(const BubbleDef& def, Engine::Transform* parent) override;
    std::unique_ptr<BubbleColliderHolder> GetCircleBubbleCollider(Engine::Transform* parent);
    /// Pools a circle collider; destroys a slate collider.
    void RecycleBubbleCollider(std::unique_ptr<BubbleColliderHolder> holder) override;
    std::unique_ptr<TimboViewHolder> GetTimboView(Engine::Transform* parent) override;
    void RemoveTimboView(TimboViewHolder& holder) override;
    CuttleFishView* GetCuttleFishView(Engine::Transform* parent) override;
    void RecycleCuttleFishView(CuttleFishView* view) override;

    // The registry's art and templates; a missing template is logged and a bare object made instead.
    const SpriteList& GetBlockerSprites() override;
    const SpriteList& GetWingSprites() override;
    std::shared_ptr<Engine::Sprite> GetCuttleFishInkSprite() override;
    BubbleBugView* CreateBugView(int bugType, Engine::Transform* parent) override;
    BubbleSpirit* CreateSpirit(BubbleSpiritType type, Engine::Transform* parent) override;
    CuttleFishEffect* CreateCuttleFishEffect(Engine::Transform* parent) override;
    SmokeCloud* CreateSmokeCloud(Engine::Transform* parent) override;
    VolcanoDropView* CreateVolcanoDrop(Engine::Transform* parent) override;

    /// The pool of a bubble type, or null.
    BubblePoolContext* GetPool(BubbleKind::Type type) const;
    /// True once the preload routine has made every pool's views.
    bool preloadCompleted() const { return m_preloadCompleted; }

    std::vector<BubblePoolContext> m_poolDef;
    std::array<BubblePoolContext*, BubbleKind::LastIndex> m_pools{};
    Engine::Transform* m_transform = nullptr;
    std::queue<std::unique_ptr<BubbleSpriteRendererHolder>> m_bubbleSpriteRendererHolderPool;
    std::queue<std::unique_ptr<BubbleColliderHolder>> m_circleBubbleColliderHolderPool;
    BubbleResource* m_bubbleResources = nullptr;
    std::queue<CuttleFishView*> m_cuttleFishViewPool;

protected:
    void Start() override;

private:
    Engine::Routine PreloadCo();
    /// The registry, also before Start.
    BubbleResource* Resources();
    std::unique_ptr<BubbleColliderHolder> NewCollider(BubblePattern::Type type, Engine::Transform* colliderTemplate,
                                                      Engine::Transform* parent);

    /// A parent circle colliders were handed out to, marked with a number never used again.
    struct ColliderPlace {
        Engine::Transform* transform = nullptr;
        Engine::Ref<Engine::GameObject> object;
        uint32_t mark = 0;
    };
    /// Few parents ask (the board's colliders, the turret's shot): past these, what comes back goes to the factory.
    static constexpr size_t kMaxColliderPlaces = 4;
    void NoteColliderPlace(Engine::Transform* parent);
    /// The mark of the live place `parent` is, or 0.
    uint32_t ColliderPlaceOf(const Engine::Transform* parent) const;
    /// Whether an idle collider is still there: what waited under a parent that is gone went with it.
    bool IsStillParked(const BubbleColliderHolder& holder) const;

    bool m_preloadCompleted = false;
    std::vector<ColliderPlace> m_colliderPlaces;
    uint32_t m_lastColliderPlaceMark = 0;
};

}  // namespace Morvu::BubbleGameNS
