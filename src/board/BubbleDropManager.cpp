/*
 * Takes bubbles off the board, turns their views into physics bodies and settles each one when it
 * lands. StartDropBubble stores a group as a wave, and its routine DropCo hands the bubbles one at
 * a time to DropBubble, while DropSingleBubble goes there directly. A fall ends in OnReachFloor,
 * called from the floor's trigger or from the height check in FixedUpdate, and FixedUpdate also
 * clears away bubbles whose fall can no longer finish. The array m_falling and the map
 * m_droppingBubbles describe the same set, so they must change together.
 */
#include "board/BubbleDropManager.h"

#include "board/BubbleGameContext.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleScoreController.h"
#include "board/BubbleSystem.h"
#include "board/IBubbleLevel.h"
#include "board/ObjectLayer.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "board/Stage.h"
#include "board/BubbleCollider.h"
#include "board/BubbleColliderHolder.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2;
using Engine::Vector3;

// Lives inside the DropCo routine, so the count rises when its body begins and falls when its
// frame is destroyed. The flag lets DropCo release early without the destructor counting down a
// second time.
class BubbleDropManager::DropStartGuard {
public:
    explicit DropStartGuard(BubbleDropManager& manager) : m_manager(manager) { ++m_manager.m_inDrapStartCount; }
    ~DropStartGuard() { Release(); }
    DropStartGuard(const DropStartGuard&) = delete;
    DropStartGuard& operator=(const DropStartGuard&) = delete;
    void Release() {
        if (m_released) return;
        m_released = true;
        // ResetState may already have set the count to 0 when a guard goes, and the test keeps it
        // from becoming -1.
        if (m_manager.m_inDrapStartCount > 0) --m_manager.m_inDrapStartCount;
    }

private:
    BubbleDropManager& m_manager;
    bool m_released = false;
};

void BubbleDropManager::Start() {
    m_bubbleGame = IBubbleLevel::Current();
}

BoardManager* BubbleDropManager::boardManager() const {
    return m_bubbleGame != nullptr ? m_bubbleGame->GetBoardManager() : nullptr;
}

void BubbleDropManager::SetupFloor(Vector3 slot1Position) {
    if (m_floorCollider == nullptr) return;
    const Board* board = m_bubbleGame != nullptr ? m_bubbleGame->GetBoard() : nullptr;
    // With no board the floor is not raised, and with no stage its width is 0. A half-width of 3
    // gives a floor 30 wide.
    const float hexSize = board != nullptr ? board->m_cellSize : 0.0f;
    const float halfWidth =
        m_bubbleGame != nullptr && m_bubbleGame->GetStage() != nullptr ? m_bubbleGame->GetStage()->m_worldBounds.extents.x : 0.0f;
    m_floorCollider->transform().setPosition(slot1Position + Vector3(0.0f, hexSize, 0.0f));
    m_floorCollider->setSize({kFloorWidthInHalfStages * halfWidth, kFloorHeight});
    // As a trigger the floor reports the contact through OnTriggerEnter2D without bouncing the
    // bubble back.
    m_floorCollider->setTrigger(true);
    m_floorCollider->gameObject()->setLayer(ObjectLayer::s_floorLayer);
}

float BubbleDropManager::FloorTop() const {
    // Without a floor the height is so low that the check in FixedUpdate lands nothing.
    if (m_floorCollider == nullptr) return -1e30f;
    // The box is centred on its position plus offset, so its top is half the height above: a
    // centre at y 2 gives 2.5.
    return m_floorCollider->transform().position().y + m_floorCollider->offset().y + kFloorHeight * 0.5f;
}

void BubbleDropManager::StartDropBubble(std::vector<OnBoardBubble*>& bubbles, int32_t combo,
                                        bool canbeCollectedByBooster, DropStartComplete onDropStartCompleteEvent) {
    // An empty list starts no routine, so the completion callback is not called. The same holds
    // below when every bubble has been left out.
    if (bubbles.empty()) return;
    BubbleSystem* system = m_bubbleGame != nullptr ? m_bubbleGame->GetBubbleSystem() : nullptr;
    std::vector<Engine::Transform*> views;
    views.reserve(bubbles.size());
    for (size_t i = bubbles.size(); i-- > 0;) {
        // The bubbles of a big drop were last touched long ago. Each one's record, then its view, then its view's
        // object are asked for a few turns ahead, each step reading only what the step before fetched, so
        // that their misses overlap rather than come one after another. Taking a bubble out swaps in one from
        // the end, already done, so the places below stay as they are.
        if (i >= 8) Engine::PrefetchLines(bubbles[i - 8], sizeof(OnBoardBubble));
        if (i >= 5) {
            if (const BubbleView* ahead = bubbles[i - 5]->bubbleView) __builtin_prefetch(ahead);
        }
        if (i >= 2) {
            if (const BubbleView* ahead = bubbles[i - 2]->bubbleView)
                Engine::PrefetchLines(ahead->gameObject(), sizeof(Engine::GameObject));
        }
        OnBoardBubble* bubble = bubbles[i];
        // A true answer from OnBubbleWillBeDrop keeps the bubble out of this drop. Bubbles already
        // marked for removal are left out without asking.
        if (bubble->isMarkedTobeRemoved || (system != nullptr && system->OnBubbleWillBeDrop(*bubble))) {
            // With A, B, C and B left out at place 1, C moves to place 1 and the walk goes on to
            // A. This disturbs the list's order, which DropCo mends between rows by sorting.
            bubbles[i] = bubbles.back();
            bubbles.pop_back();
            continue;
        }
        // Combo and booster flag travel on the record because they are needed only at the floor,
        // long after this call has returned.
        bubble->combo = combo;
        bubble->canBeCollectedByBooster = canbeCollectedByBooster;
        boardManager()->RemoveBubbleFromBoard(*bubble, true);
        if (bubble->bubbleView != nullptr) views.push_back(&bubble->bubbleView->transform());
    }
    // The views go under the falling container together, in the order their bubbles left the board, each at
    // the world placement it had.
    Engine::Transform::SetParentOfEach(views, m_rootTransform, true);
    if (bubbles.empty()) return;
    DropWave* wave = &m_waves.emplace_back();
    // The wave keeps its own copy, since the routine goes on after this call returns and the
    // caller may reuse its list.
    wave->bubbles = bubbles;
    StartRoutine(DropCo(wave, std::move(onDropStartCompleteEvent)));
}

void BubbleDropManager::SortByRow(std::vector<OnBoardBubble*>& bubbles) {
    // Needed for more than speed: with no rows, low and high would keep their starting extremes
    // and high - low would overflow.
    if (bubbles.empty()) return;
    // Each record is read once, for its row, rather than at every comparison.
    std::vector<int32_t> rows(bubbles.size());
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        rows[i] = bubbles[i]->pos().y;
        low = std::min<int64_t>(low, rows[i]);
        high = std::max<int64_t>(high, rows[i]);
    }
    std::vector<OnBoardBubble*> sorted(bubbles.size());
    // The limit keeps the counting table in proportion to the list: 100 bubbles are counted while
    // their rows span less than 464. The 64-bit subtraction cannot overflow for any two 32-bit
    // rows.
    if (high - low < 4 * static_cast<int64_t>(bubbles.size()) + 64) {
        // A drop spans a few rows: count the bubbles of each row, then place each after the rows below it
        // and after the bubbles of its row that came before it.
        std::vector<uint32_t> start(static_cast<size_t>(high - low) + 2, 0);
        // Counts go one place up so that the running sum gives each row's first place. Rows 5, 3,
        // 5, 4 count to 0, 1, 1, 2 and sum to 0, 1, 2, 4: row 3 starts at 0, row 4 at 1 and row 5
        // at 2.
        for (const int32_t row : rows) ++start[static_cast<size_t>(row - low) + 1];
        for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
        for (size_t i = 0; i < bubbles.size(); ++i) sorted[start[static_cast<size_t>(rows[i] - low)]++] = bubbles[i];
    } else {
        // Rows far apart: a key holds the row above the place in the list, so a plain sort keeps the order
        // within a row.
        std::vector<uint64_t> keys(bubbles.size());
        // Flipping the sign bit puts negative rows first in unsigned order: -1 becomes 0x7FFFFFFF
        // and 0 becomes 0x80000000.
        for (size_t i = 0; i < bubbles.size(); ++i)
            keys[i] = static_cast<uint64_t>(static_cast<uint32_t>(rows[i]) ^ 0x80000000u) << 32 | i;
        std::sort(keys.begin(), keys.end());
        // The cast drops the row and leaves the lower half, the bubble's old place.
        for (size_t i = 0; i < keys.size(); ++i) sorted[i] = bubbles[static_cast<uint32_t>(keys[i])];
    }
    bubbles.swap(sorted);
}

// The wave must stay in m_waves while this runs, as the routine holds only a pointer to it.
// ResetState therefore stops the routines before it clears the list.
Engine::Routine BubbleDropManager::DropCo(DropWave* wave, DropStartComplete onComplete) {
    DropStartGuard guard(*this);
    SortByRow(wave->bubbles);
    co_await Engine::NextFrame();
    // StartDropBubble makes no wave from an empty list, so there is a front bubble.
    int lastRow = wave->bubbles.front()->pos().y;
    while (wave->released < wave->bubbles.size()) {
        // The bubble counts as released before it is dropped, so from here on ResetState no longer
        // treats it as waiting.
        OnBoardBubble* bubble = wave->bubbles[wave->released++];
        DropBubble(*bubble);
        // The change of row is noticed after the drop, so the first bubble of a new row falls with
        // the row before. Rows 1, 1, 2, 2 release three bubbles, pause for kRowDelay, then release
        // the last.
        if (bubble->pos().y != lastRow) {
            lastRow = bubble->pos().y;
            co_await Engine::WaitForSeconds(kRowDelay);
        }
    }
    // Released before the test below, which would otherwise count this drop itself and never find
    // 0.
    guard.Release();
    m_waves.remove_if([wave](const DropWave& w) { return &w == wave; });
    // When two drops overlap, the first to finish finds the count at 1 and skips its callback; the
    // last one finds 0 and calls its own.
    if (m_inDrapStartCount == 0 && onComplete) onComplete();
}

// Falls at once, without a wave: the count of starting drops is not raised, and the bubble keeps
// the combo and booster flag already on its record.
void BubbleDropManager::DropSingleBubble(OnBoardBubble& bubble) {
    BubbleSystem* system = m_bubbleGame != nullptr ? m_bubbleGame->GetBubbleSystem() : nullptr;
    if (system != nullptr && system->OnBubbleWillBeDrop(bubble)) return;
    boardManager()->RemoveBubbleFromBoard(bubble, true);
    if (bubble.bubbleView != nullptr) bubble.bubbleView->transform().SetParent(m_rootTransform, true);
    DropBubble(bubble);
}

void BubbleDropManager::DropBubble(OnBoardBubble& bubble) {
    // In this mode the view goes away at once: no fall, no score and no collecting.
    if (m_bubbleGame != nullptr && m_bubbleGame->GetGameContext()->dontCollectDropBubble()) {
        boardManager()->DestroyBubbleView(bubble);
        return;
    }
    BubbleView* view = bubble.bubbleView;
    if (view == nullptr) return;
    if (bubble.bubbleColliderHolder != nullptr && bubble.bubbleColliderHolder->bubbleCollider != nullptr) {
        // The collider has to hang below the view to move with its body. OnTriggerEnter2D finds
        // the bubble through that body, and FixedUpdate gives up a bubble whose collider is
        // elsewhere.
        Engine::Transform& collider = bubble.bubbleColliderHolder->bubbleCollider->transform();
        collider.SetParent(&view->transform(), false);
        collider.setLocalPosition({0.0f, 0.0f, 0.0f});
        collider.setLocalScale({1.0f, 1.0f, 1.0f});
    }
    auto* body = view->gameObject()->AddComponent<Engine::Rigidbody2D>();
    // Continuous detection keeps a fast bubble from skipping over the thin floor between two
    // steps.
    body->setCollisionDetectionMode(Engine::CollisionDetectionMode2D::Continuous);
    body->setGravityScale(kGravityScale * Board::sBoardScale);
    // The fixed 3 upward means the vector is never zero and always points up. A sideways value of
    // 0 gives the impulse (0, 4.6), and -2 gives about (-2.2, 3.9).
    const int sideways = Engine::Random::Range(-2, 2);
    const Vector2 impulse = Vector2(static_cast<float>(sideways), 3.0f).Normalized() * kImpulseStrength +
                            Vector2(0.0f, kImpulseLift);
    body->AddForce(impulse, Engine::ForceMode2D::Impulse);
    body->AddTorque(static_cast<float>(Engine::Random::Range(-12, 12)), Engine::ForceMode2D::Impulse);
    // Looked up after the collider was moved, so that it is found under the view. If there is
    // none, the next FixedUpdate treats the bubble as lost.
    AddFalling({&bubble, body, view->GetComponentInChildren<BubbleCollider>(true)});
    view->gameObject()->AddComponent<Engine::SortingGroup>()->setSortingOrder(-1);
}

void BubbleDropManager::AddFalling(Falling falling) {
    OnBoardBubble* bubble = falling.bubble;
    // The size before the push is the place the new entry will take. A bubble already falling
    // keeps its place and gets the new links, so it is never listed twice.
    auto [it, added] = m_droppingBubbles.try_emplace(bubble, m_falling.size());
    if (added) m_falling.push_back(std::move(falling));
    else m_falling[it->second] = std::move(falling);
}

void BubbleDropManager::RemoveFalling(OnBoardBubble* bubble) {
    auto it = m_droppingBubbles.find(bubble);
    if (it == m_droppingBubbles.end()) return;
    const size_t index = it->second;
    m_droppingBubbles.erase(it);
    // Removing B from A, B, C, D moves D to place 1 and updates its index. For the last entry this
    // is skipped, because writing the index would put the bubble just erased back into the map.
    if (index + 1 != m_falling.size()) {
        m_falling[index] = std::move(m_falling.back());
        m_droppingBubbles[m_falling[index].bubble] = index;
    }
    m_falling.pop_back();
}

void BubbleDropManager::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (other == nullptr) return;
    Engine::Rigidbody2D* body = other->attachedRigidbody();
    if (body == nullptr) return;
    auto* view = body->gameObject()->GetComponent<BubbleView>();
    if (view == nullptr || view->m_onBoardBubble == nullptr) return;
    // A bubble that has landed has left the map, so a further contact does not score it again.
    if (m_droppingBubbles.count(view->m_onBoardBubble) == 0) return;
    OnReachFloor(*view->m_onBoardBubble);
}

void BubbleDropManager::FixedUpdate() {
    if (m_droppingBubbles.empty()) return;
    const float floorTop = FloorTop();
    // An array rather than the map's nodes, and each bubble and its view asked for a few bubbles ahead: the
    // look at each bubble does not wait on memory one object after the other.
    // The walk only reads, so the frame of the parent the falling views hang under (they share one) is worked
    // out once rather than for every view.
    const Engine::Transform* frameParent = nullptr;
    Engine::Affine2D frame;
    const size_t count = m_falling.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 8 < count) __builtin_prefetch(m_falling[i + 8].bubble);
        if (i + 4 < count) __builtin_prefetch(m_falling[i + 4].bubble->bubbleView);
        if (i + 2 < count) {
            if (const BubbleView* ahead = m_falling[i + 2].bubble->bubbleView) __builtin_prefetch(ahead->gameObject());
        }
        Falling& falling = m_falling[i];
        OnBoardBubble* bubble = falling.bubble;
        BubbleView* view = bubble->bubbleView;
        if (view == nullptr || !view->IsAlive() || !view->gameObject()->activeInHierarchy()) {
            // Only noted here: removing it now would move the last entry into this place and upset
            // the walk.
            m_lostScratch.push_back(bubble);
            continue;
        }
        const Engine::Transform& t = view->transform();
        // A new entry has no checked view yet, so its first step always makes the full check.
        if (falling.checkedView != view || falling.checkedStructure != t.structureStamp()) {
            BubbleCollider* collider = falling.collider.get();
            if (!falling.body || collider == nullptr || !collider->transform().IsChildOf(&t)) {
                m_lostScratch.push_back(bubble);
                continue;
            }
            falling.checkedView = view;
            falling.checkedStructure = t.structureStamp();
        }
        // The view's world height, as its position() works it out.
        const Engine::Transform* parent = t.parent();
        float y = t.localPosition().y;
        if (parent != nullptr) {
            if (parent != frameParent) {
                frameParent = parent;
                frame = parent->localToWorld();
            }
            y = frame.Apply(t.localPosition().xy()).y;
        }
        if (y < floorTop) m_landedScratch.push_back(bubble);
    }
    // The two lists share no bubble, since a lost one skips the height test. OnReachFloor takes
    // its bubble out of m_falling itself, while the loop after it must do so explicitly.
    for (OnBoardBubble* bubble : m_landedScratch) OnReachFloor(*bubble);
    for (OnBoardBubble* bubble : m_lostScratch) {
        RemoveFalling(bubble);
        // A falling bubble carries its collider under its view; one destroyed from outside is not the pool's.
        BubbleView* view = bubble->bubbleView;
        if (view == nullptr || !view->IsAlive() || view->GetComponentInChildren<BubbleCollider>(true) == nullptr)
            bubble->bubbleColliderHolder.reset();
        StripFallingView(*bubble);
        if (bubble->bubbleView != nullptr) boardManager()->DestroyBubbleView(*bubble);
    }
    m_lostScratch.clear();
    m_landedScratch.clear();
}

// Undoes what DropBubble added to the view. A view that is missing or already destroyed is left
// alone.
void BubbleDropManager::StripFallingView(OnBoardBubble& bubble) {
    BubbleView* view = bubble.bubbleView;
    if (view == nullptr || !view->IsAlive()) return;
    if (auto* body = view->GetComponent<Engine::Rigidbody2D>()) Engine::Destroy(body);
    if (auto* group = view->GetComponent<Engine::SortingGroup>()) Engine::Destroy(group);
}

void BubbleDropManager::OnReachFloor(OnBoardBubble& bubble) {
    BubbleSystem* system = m_bubbleGame->GetBubbleSystem();
    // Read first, because the view may be collected or destroyed before the burst needs the place.
    const Vector3 position = bubble.bubbleView->transform().position();
    if (system != nullptr) system->m_scoreController->AddScore(position, bubble.combo, true);
    RemoveFalling(&bubble);
    // Comes before collecting, so that a view handed to the booster does not keep the body that
    // made it fall.
    StripFallingView(bubble);
    // CollectDroppedBubble is asked only while the target is open and the bubble allows it. If it
    // accepts, the view is neither burst nor destroyed here.
    if (!m_bubbleGame->IsTargetCompleted() && bubble.canBeCollectedByBooster && m_bubbleGame->CollectDroppedBubble(bubble))
        return;
    system->presentation().PlayBubbleDropBurstWorld(position, true);
    boardManager()->DestroyBubbleView(bubble);
}

void BubbleDropManager::ResetState() {
    // Stopped first, since a routine that went on would use a wave cleared below. The callbacks of
    // stopped drops are not called.
    StopAllRoutines();
    m_inDrapStartCount = 0;
    for (const Falling& falling : m_falling) {
        StripFallingView(*falling.bubble);
        if (falling.bubble->bubbleView != nullptr) boardManager()->DestroyBubbleView(*falling.bubble);
    }
    m_droppingBubbles.clear();
    m_falling.clear();
    for (const DropWave& wave : m_waves)
        for (size_t i = wave.released; i < wave.bubbles.size(); ++i)
            if (wave.bubbles[i]->bubbleView != nullptr) boardManager()->DestroyBubbleView(*wave.bubbles[i]);
    m_waves.clear();
}

}  // namespace Morvu::BubbleGameNS
