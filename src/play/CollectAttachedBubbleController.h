#pragma once
// The collectable items attached to board bubbles.
#include <memory>
#include <vector>

#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class GameObject;
class Sprite;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class AttachedBubbleView;
class BubbleGame;
class OnBoardBubble;

/// Attaches collectable items to colour bubbles, counts those collected when their bubbles leave the board
/// and removes those of bubbles destroyed without being collected. The game attaches none until a level
/// sets a template and spawns them.
class CollectAttachedBubbleController : public Engine::Component {
public:
    /// Seconds between two items attached on screen.
    static constexpr float kSpawnInterval = 0.15f;
    /// Sorting order of an item while it plays its collection.
    static constexpr int kCollectSortingOrder = 50;

    /// The item template (the view on `templateObject`, none without one) and how many a spawn attaches.
    void SetAttachableViewTemplate(Engine::GameObject* templateObject, int maxNumberInScene);
    /// Attaches items to random colour bubbles of the board that carry no attachment yet.
    void SpawnAttachedBubbleOnLevel();
    /// Collects the item of a bubble leaving the board: counted at once, it plays its collection where it is.
    void CollectAttachedBubble(OnBoardBubble& bubble);
    /// Takes the item off a bubble whose view is destroyed, without counting it.
    void RemoveAttachedBubble(OnBoardBubble& bubble);
    /// A new level: no template, nothing collected.
    void ResetState();
    /// The template's icon, or none.
    std::shared_ptr<Engine::Sprite> GetIcon() const;

    std::vector<AttachedBubbleView*> m_attachedBubbleViewList;
    BubbleGame* m_bubbleGame = nullptr;
    AttachedBubbleView* m_attachableBubbleViewTemplate = nullptr;
    int m_collectItemCount = 0;
    int m_maxNumberInScene = 0;

protected:
    void Start() override;

private:
    Engine::Routine SpawnCo(std::vector<OnBoardBubble*>* bubbles);
    Engine::Routine CollectCo(AttachedBubbleView* item);
    void AttachToBubble(OnBoardBubble& bubble);
    BubbleGame* game();
};

}  // namespace Morvu::BubbleGameNS
