// The view factory of a board without pictures.
#include <string>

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
#include "engine/kernel/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Morvu::BubbleGameNS {

namespace {

using Engine::GameObject;
using Engine::Transform;

/// Bare objects: the components the rules read and move, on plain objects. They collide, move and wait as the
/// drawn ones do; nothing is pooled, since no picture is worth keeping.
class BareBubbleViewFactory final : public IBubbleViewFactory {
public:
    BubbleView* CreateBubbleViewFromPool(BubbleDef* def, Transform* parent, bool construct) override {
        if (def == nullptr) return nullptr;
        auto* view = GameObject::Create("BubbleView", parent)->AddComponent<BubbleView>();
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
        Gone(*view->gameObject());
    }

    std::unique_ptr<BubbleSpriteRendererHolder> GetBubbleSpriteRenderer(Transform* parent) override {
        auto holder = std::make_unique<BubbleSpriteRendererHolder>();
        GameObject* object = GameObject::Create("BubbleSpriteRenderer", parent);
        holder->transform = &object->transform();
        holder->spriteRenderer = object->AddComponent<Engine::SpriteRenderer>();
        return holder;
    }

    void RecycleBubbleSpriteRenderer(std::unique_ptr<BubbleSpriteRendererHolder> holder) override {
        if (holder != nullptr && holder->transform != nullptr) Gone(*holder->transform->gameObject());
    }

    std::unique_ptr<BubbleColliderHolder> GetColliderForBubble(const BubbleDef& def, Transform* parent) override {
        if (def.patternType != BubblePattern::Type::One && def.patternType != BubblePattern::Type::Flat3) return nullptr;
        const bool circle = def.patternType == BubblePattern::Type::One;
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
        return GameObject::Create("CuttleFishEffect", parent)->AddComponent<CuttleFishEffect>();
    }

    SmokeCloud* CreateSmokeCloud(Transform* parent) override {
        return GameObject::Create("SmokeCloud", parent)->AddComponent<SmokeCloud>();
    }

    VolcanoDropView* CreateVolcanoDrop(Transform* parent) override {
        return GameObject::Create("VolcanoDrop", parent)->AddComponent<VolcanoDropView>();
    }

private:
    /// Out of the rules at once (an inactive collider no longer collides), freed at the frame's end.
    static void Gone(GameObject& object) {
        object.SetActive(false);
        Engine::Destroy(&object);
    }

    const SpriteList m_noSprites;
};

}  // namespace

IBubbleViewFactory& IBubbleViewFactory::Bare() {
    static BareBubbleViewFactory factory;
    return factory;
}

}  // namespace Morvu::BubbleGameNS
