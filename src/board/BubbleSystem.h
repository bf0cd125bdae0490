#pragma once
// The rule engine of the game scene.
#include <memory>
#include <vector>

#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class Board;
class BoardManager;
class BoardScroller;
class BubbleGame;
class BubbleGameContext;
class CollectAttachedBubbleController;
class OnBoardBubble;

/// Resolves each shot on the board and owns the special-bubble controllers, which it keeps in one list in a
/// fixed order.
class BubbleSystem : public Engine::Component {
public:
    class BubbleController;
    class BubbleBugController;
    class BubbleSmokeController;
    class DirectionalLaserController;
    class BubbleWingController;
    class TimboController;

    BubbleSystem();
    ~BubbleSystem() override;
    BubbleSystem(const BubbleSystem&) = delete;

    /// The first controller of type T in the controller list, or null.
    template <typename T>
    T* GetBubbleController() const {
        for (const auto& controller : m_bubbleControllerList)
            if (T* found = dynamic_cast<T*>(controller.get())) return found;
        return nullptr;
    }

    /// Removes the bug sitting on the bubble, when it has one.
    void RemoveBug(OnBoardBubble& bubble);

    Board* m_board = nullptr;
    BubbleGame* m_bubbleGame = nullptr;
    /// Parent of the board's world-space objects; it does not scroll with the board.
    Engine::Transform* m_rootTransform = nullptr;
    BubbleGameContext* m_gameCtx = nullptr;
    BoardManager* m_boardManager = nullptr;
    BoardScroller* m_boardScroller = nullptr;
    std::vector<std::unique_ptr<BubbleController>> m_bubbleControllerList;
    BubbleBugController* m_bubbleBugController = nullptr;
    BubbleWingController* m_wingController = nullptr;
    TimboController* m_timboController = nullptr;
    CollectAttachedBubbleController* m_collectAttachedBubbleController = nullptr;

protected:
    void Start() override;
};

}  // namespace Morvu::BubbleGameNS
