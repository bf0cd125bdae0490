#pragma once
// The fall of bubbles cut off from the roof.
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"
#include "engine/physics/CollisionReceiver.h"

namespace Engine {
class BoxCollider2D;
class Rigidbody2D;
}

namespace Morvu::BubbleGameNS {

class BoardManager;
class BubbleCollider;
class BubbleView;
class IBubbleLevel;
class OnBoardBubble;

/// Takes cut-off bubbles off the board and lets them fall row by row, from the bottom up, as physics bodies;
/// each one that reaches the floor scores and goes to the booster bar or away. The floor is a trigger box
/// on this component's object. A falling bubble that can no longer reach the floor (its view, body or collider
/// gone, or its view switched off) is taken away without points, and one that has passed the floor unseen lands there, so that no wait
/// on falling bubbles lasts for ever.
class BubbleDropManager : public Engine::Component, public Engine::CollisionReceiver {
public:
    static constexpr float kRowDelay = 0.02f;
    static constexpr float kGravityScale = 1.7f;
    static constexpr float kImpulseStrength = 4.0f;
    static constexpr float kImpulseLift = 0.6f;
    static constexpr float kFloorHeight = 1.0f;
    /// The floor is this many stage half-widths wide.
    static constexpr float kFloorWidthInHalfStages = 10.0f;

    using DropStartComplete = std::function<void()>;

    /// Takes the listed bubbles off the board and starts their fall; the list is used as the drop's order and
    /// may be changed (removed and kept-back bubbles leave it).
    void StartDropBubble(std::vector<OnBoardBubble*>& bubbles, int32_t combo, bool canbeCollectedByBooster,
                         DropStartComplete onDropStartCompleteEvent);
    void DropSingleBubble(OnBoardBubble& bubble);
    /// Orders the list by row, bottom first, keeping the order within a row.
    static void SortByRow(std::vector<OnBoardBubble*>& bubbles);
    /// Makes a bubble already off the board fall.
    void DropBubble(OnBoardBubble& bubble);
    bool IsInDropStart() const { return m_inDrapStartCount > 0; }
    bool HasBubbleDroping() const { return !m_droppingBubbles.empty(); }
    /// The floor: at `slot1Position` raised by the board's hex size, 10 stage half-widths wide and 1 high.
    void SetupFloor(Engine::Vector3 slot1Position);
    /// Removes every falling or waiting bubble with its view.
    void ResetState();

    IBubbleLevel* m_bubbleGame = nullptr;
    /// Parent of falling views.
    Engine::Transform* m_rootTransform = nullptr;
    Engine::BoxCollider2D* m_floorCollider = nullptr;
    int32_t m_inDrapStartCount = 0;
    /// A falling bubble with its view's body and collider, linked where the fall starts so the fixed update
    /// need not look them up on every bubble every step.
    struct Falling {
        OnBoardBubble* bubble = nullptr;
        Engine::Ref<Engine::Rigidbody2D> body;
        Engine::Ref<BubbleCollider> collider;
        // The view whose body and collider were last found in place (the collider below it), and its transform's
        // structure stamp then: while that stands, no component has left the view's object and nothing has been
        // taken from below it, so they still are.
        const BubbleView* checkedView = nullptr;
        uint64_t checkedStructure = 0;
    };
    /// The falling bubbles, each with its place in m_falling.
    std::unordered_map<OnBoardBubble*, size_t> m_droppingBubbles;
    /// The falling bubbles in one array, walked every fixed step; one that leaves takes the last one's place.
    std::vector<Falling> m_falling;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    /// Lowers the count of releasing drops when a drop routine ends, also when it is stopped.
    class DropStartGuard;

    /// Bubbles taken off the board together, released row by row from the bottom; those from `released` on
    /// are still waiting.
    struct DropWave {
        std::vector<OnBoardBubble*> bubbles;
        size_t released = 0;
    };

    Engine::Routine DropCo(DropWave* wave, DropStartComplete onComplete);

    /// The bubble reached the floor: scored, then collected or destroyed.
    void OnReachFloor(OnBoardBubble& bubble);
    /// Takes the body and sorting group off a falling view.
    static void StripFallingView(OnBoardBubble& bubble);
    void AddFalling(Falling falling);
    void RemoveFalling(OnBoardBubble* bubble);
    BoardManager* boardManager() const;
    float FloorTop() const;

    /// The drops whose rows are being released, oldest first (a list: each routine holds its own).
    std::list<DropWave> m_waves;
    /// Falling bubbles found lost or landed in this fixed step.
    std::vector<OnBoardBubble*> m_lostScratch;
    std::vector<OnBoardBubble*> m_landedScratch;
};

}  // namespace Morvu::BubbleGameNS
