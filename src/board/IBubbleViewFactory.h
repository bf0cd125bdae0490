#pragma once
// Where the board's rules get the views and attachments they link to their records.
#include <memory>
#include <vector>

#include "board/BubbleColliderHolder.h"
#include "board/BubbleSpiritType.h"
#include "board/BubbleSpriteRendererHolder.h"
#include "board/TimboViewHolder.h"

namespace Engine {
class Sprite;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleBugView;
class BubbleSpirit;
class BubbleView;
class CuttleFishEffect;
class CuttleFishView;
class SmokeCloud;
class VolcanoDropView;
struct BubbleDef;

/// The views, colliders and attachments the rules put on the board and take off again. The game scene's view
/// pools draw them; the bare factory makes the same objects without pictures (bare views, the same colliders,
/// clouds and flights that keep the same timing), so a board without a presentation plays the same rounds.
class IBubbleViewFactory {
public:
    using SpriteList = std::vector<std::shared_ptr<Engine::Sprite>>;

    virtual ~IBubbleViewFactory() = default;

    /// The factory of bare objects.
    static IBubbleViewFactory& Bare();

    /// A set-up view of the definition's type under `parent`, or null.
    virtual BubbleView* CreateBubbleViewFromPool(BubbleDef* def, Engine::Transform* parent, bool construct) = 0;
    /// Takes back a view no record links to any more.
    virtual void RecycleBubble(BubbleView* view) = 0;
    virtual std::unique_ptr<BubbleSpriteRendererHolder> GetBubbleSpriteRenderer(Engine::Transform* parent) = 0;
    virtual void RecycleBubbleSpriteRenderer(std::unique_ptr<BubbleSpriteRendererHolder> holder) = 0;
    /// A circle collider for pattern One, a slate collider for Flat3, none for the other patterns.
    virtual std::unique_ptr<BubbleColliderHolder> GetColliderForBubble(const BubbleDef& def, Engine::Transform* parent) = 0;
    virtual void RecycleBubbleCollider(std::unique_ptr<BubbleColliderHolder> holder) = 0;
    /// The holder of a timbo bubble; its view may be null.
    virtual std::unique_ptr<TimboViewHolder> GetTimboView(Engine::Transform* parent) = 0;
    virtual void RemoveTimboView(TimboViewHolder& holder) = 0;
    virtual CuttleFishView* GetCuttleFishView(Engine::Transform* parent) = 0;
    virtual void RecycleCuttleFishView(CuttleFishView* view) = 0;

    // Pictures the rules switch on their overlays; empty lists and null sprites without art.
    /// Blocker frames, closed first, open last.
    virtual const SpriteList& GetBlockerSprites() = 0;
    /// Wing frames; frame 0 is closed.
    virtual const SpriteList& GetWingSprites() = 0;
    virtual std::shared_ptr<Engine::Sprite> GetCuttleFishInkSprite() = 0;

    // New instances, active, under `parent`; null (logged) when one cannot be made.
    virtual BubbleBugView* CreateBugView(int bugType, Engine::Transform* parent) = 0;
    virtual BubbleSpirit* CreateSpirit(BubbleSpiritType type, Engine::Transform* parent) = 0;
    virtual CuttleFishEffect* CreateCuttleFishEffect(Engine::Transform* parent) = 0;
    /// Inactive until the smoke rules show it.
    virtual SmokeCloud* CreateSmokeCloud(Engine::Transform* parent) = 0;
    virtual VolcanoDropView* CreateVolcanoDrop(Engine::Transform* parent) = 0;
};

}  // namespace Morvu::BubbleGameNS
