/*
 * Builds, dresses and strips the board. A build reads level definitions, settles open colours,
 * places a record for each accepted bubble, adds views, colliders, springs and extras, and hangs
 * the level's top row from the roof. Removal has two steps: detaching takes the bubble off the
 * board and gives back its spring, while destroying its view hands the remaining parts back to the
 * factory. Between the two the board keeps the record, and its null links tell which parts are
 * gone. Other methods work out which rows and colours are in sight and step the woken springs.
 */
#include "board/BoardManager.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleDefBuilder.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleFinder.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSmokeController.h"
#include "board/BubbleWingController.h"
#include "board/DirectionalLaserController.h"
#include "board/IBubbleLevel.h"
#include "board/ObjectLayer.h"
#include "board/RandomizeLevel.h"
#include "core/PseudoRandomData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "board/BubbleGameContext.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "board/IBubbleBurstAnimation.h"
#include "board/IBubbleViewFactory.h"
#include "board/BubbleCollider.h"
#include "board/BubbleColliderHolder.h"
#include "board/BubbleSpring.h"
#include "board/BubbleView.h"
#include "board/CuttleFishViewState.h"
#include "board/ITimboView.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;
using Engine::Vector3;
using Tag = BubbleTagDef::Tag;

namespace {
// The views and colliders a level build copies live on together in the view pools, so they are cut from
// shared chunks of this size rather than taking a heap block each.
constexpr std::size_t kViewChunkBytes = 64 << 10;

// How both builds read a level bubble's colours: a copy (level data never changes), in which a colour past
// the last one counts as the placeholder, picked when the board is built, like 9 itself.
BubbleDef ReadLevelBubble(const BubbleDef& levelBubble) {
    BubbleDef def = levelBubble.Clone();
    for (uint8_t* color : {&def.color, &def.extraPigment, &def.fragileColor})
        if (*color > BubbleDef::kColorIndexLast) *color = BubbleDef::kRandomColorIndex;
    return def;
}
}  // namespace

BoardManager::BoardManager() : m_awakeSprings(std::make_shared<AwakeSprings>()) {}
BoardManager::~BoardManager() = default;

// Without a level the bare view factory is used and the smoke and wing controllers are not fetched
// here, which is why the methods below test them for null.
void BoardManager::Start() {
    m_bubbleGame = IBubbleLevel::Current();
    BubbleSystem* system = bubbleSystem();
    m_bubbleFactory = system != nullptr ? &system->viewFactory() : &IBubbleViewFactory::Bare();
    if (system != nullptr) {
        m_smokeController = system->GetBubbleController<BubbleSystem::BubbleSmokeController>();
        m_wingController = system->m_wingController;
    }
}

BubbleSystem* BoardManager::bubbleSystem() const { return m_bubbleGame != nullptr ? m_bubbleGame->GetBubbleSystem() : nullptr; }

// Visits cells, not bubbles: a bubble with two cells in the row is visited twice, so callers that
// collect or count must filter repeats.
template <typename Visit>
void BoardManager::ForEachInRow(int32_t row, Visit visit) const {
    if (m_board == nullptr || m_board->m_ringBuffer.height() == 0) return;
    for (BoardGrid_Cell* cell : m_board->m_ringBuffer.GetRow(row)) visit(cell->bubble);
}

// Building.

void BoardManager::LoadLevel(const BubbleLevelDef& levelDef, ShootBubbleQueue& shootBubbleQueue) {
    // Frees the removed records of the last level before new ones join the same list.
    m_board->ReleaseRemovedBubbles();
    Engine::ObjectArenaScope arena(kViewChunkBytes);
    for (const BubbleDef& levelBubble : levelDef.bubbles) {
        if (!Board::IsInRowSpan(levelBubble.pos)) {
            Engine::Log::Error("Found invalid point in level " + Board::PointToString(levelBubble.pos));
            continue;
        }
        BubbleDef def = ReadLevelBubble(levelBubble);
        if (def.color == BubbleDef::kRandomColorIndex) def.color = shootBubbleQueue.NextOtherColor(false, false);
        if (def.extraPigment == BubbleDef::kRandomColorIndex) {
            // The pigment is drawn after the main colour and told to avoid it, as two equal layers
            // would peel into the same colour. The fragile colour below has no such limit.
            const uint8_t ignore[] = {def.color};
            def.extraPigment = shootBubbleQueue.NextOtherColor(false, false, ignore);
        }
        if (def.fragileColor == BubbleDef::kRandomColorIndex) def.fragileColor = shootBubbleQueue.NextOtherColor(false, false);
        if (OnBoardBubble* bubble = CreateOnBoardBubble(def)) CreateOnBoardBubbleView(bubble);
    }
    // Read once the bubbles are placed, because the top row grows with each placement. If none was
    // placed it is the marker for no rows, and the roof call does nothing.
    m_levelStartTopRow = m_board->m_topRowY;
    AddTopRowToRoof();
}

// Works in three phases with waits between them: records first, then the open colours, then the
// views. Placeholder colours stay in the records until RandomizeCo has run, so views made earlier
// would show colours that are not settled yet.
Engine::Routine BoardManager::LoadLevelAsync(const BubbleLevelDef& levelDef, ShootBubbleQueue& shootBubbleQueue) {
    // The copy keeps the loop below independent of `levelDef`, a reference whose object could be
    // gone or changed after the first wait.
    const std::vector<BubbleDef> levelBubbles = levelDef.bubbles;
    m_board->ReleaseRemovedBubbles();
    co_await Engine::NextFrame();
    for (const BubbleDef& levelBubble : levelBubbles) {
        if (!Board::IsInRowSpan(levelBubble.pos)) {
            Engine::Log::Error("Found invalid point in level " + Board::PointToString(levelBubble.pos));
            continue;
        }
        CreateOnBoardBubble(ReadLevelBubble(levelBubble));
    }
    co_await Engine::NextFrame();
    BubbleSystem* system = bubbleSystem();
    if (system != nullptr && system->m_bubbleFinder != nullptr) {
        // Without a game context the seed is 0.
        const int32_t seed = m_bubbleGame->GetGameContext() != nullptr ? m_bubbleGame->GetGameContext()->levelSeed : 0;
        RandomizeLevel randomizeLevel;
        co_await randomizeLevel.RandomizeCo(*m_board, shootBubbleQueue, seed, *system->m_bubbleFinder);
    } else {
        Engine::Log::Error("LoadLevelAsync: no bubble finder, open colours stay open");
    }
    {
        // The scope opens after the last wait, so it is not held across a suspension, where other
        // work could allocate from its chunks.
        Engine::ObjectArenaScope arena(kViewChunkBytes);
        for (auto* node = m_board->m_bubbles.First(); node != nullptr; node = node->Next()) CreateOnBoardBubbleView(node->Value());
    }
    m_levelStartTopRow = m_board->m_topRowY;
    AddTopRowToRoof();
}

OnBoardBubble* BoardManager::CreateOnBoardBubble(BubbleDef def) {
    // A definition the builder refuses gives null and puts nothing on the board.
    if (!BubbleDefBuilder::Build(def)) return nullptr;
    return m_board->CreateBubble(def);
}

BubbleView* BoardManager::CreateOnBoardBubbleWithView(BubbleDef def) { return CreateOnBoardBubbleView(CreateOnBoardBubble(def)); }

BubbleView* BoardManager::CreateOnBoardBubbleView(OnBoardBubble* bubble) {
    // Passing null through lets a refused record flow from CreateOnBoardBubble into this call
    // without a test in between.
    if (bubble == nullptr) return nullptr;
    BubbleView* view = m_bubbleFactory != nullptr
                           ? m_bubbleFactory->CreateBubbleViewFromPool(&bubble->def, m_board->m_bubbleContainerTransform, true)
                           : nullptr;
    // When the factory gives no view, the record stays on the board with a null bubbleView, so
    // later code must test that link before using it.
    if (view == nullptr) {
        Engine::Log::Exception("CreateOnBoardBubbleView: no view for " + std::string(BubbleKind::ToString(bubble->def.kindType)) +
                               " at " + Board::PointToString(bubble->pos()));
        return nullptr;
    }
    // Must be set before the view is attached: the set-up places the collider at boardPosition and
    // makes it the target of the spring.
    bubble->boardPosition = m_board->OffsetPointToBoardPosition(bubble->pos());
    view->transform().setLocalPosition(bubble->boardPosition);
    AttachBubbleViewOnBoard(*bubble, *view);

    if (BubbleDefExtension::HasAnyTag(bubble->def, Tag::Blocker)) {
        bubble->blockerViewHolder = m_bubbleFactory->GetBubbleSpriteRenderer(&view->transform());
        // The first blocker frame is the closed one, the last the open one.
        const IBubbleViewFactory::SpriteList& frames = m_bubbleFactory->GetBlockerSprites();
        if (!frames.empty())
            bubble->blockerViewHolder->spriteRenderer->setSprite(bubble->def.blockerCloseState ? frames.front() : frames.back());
        // A view that names a positive order decides how its blocker sorts; zero or less falls
        // back to the default order.
        bubble->blockerViewHolder->spriteRenderer->setSortingOrder(
            view->m_blockerViewOrder > 0 ? view->m_blockerViewOrder : kDefaultBlockerViewOrder);
        bubble->blockerViewHolder->transform->setLocalPosition({0, 0, 0});
        bubble->blockerViewHolder->transform->setLocalRotationZ(0.0f);
    }
    if (BubbleDefExtension::HasAnyTag(bubble->def, Tag::Wing) && m_wingController != nullptr) m_wingController->CreateWing(*bubble);
    if (BubbleDefExtension::HasAnyTag(bubble->def, Tag::Cuttlefish)) {
        bubble->cuttleFishState = std::make_unique<CuttleFishViewState>();
        bubble->cuttleFishState->cuttleFishView = m_bubbleFactory->GetCuttleFishView(&view->transform());
    }
    return view;
}

bool BoardManager::AttachPlayerBubbleOnBoard(BubbleView& view) {
    // The bubble arrives with a view and a finished definition, so it goes to the board directly,
    // without the builder. On a refusal the view has not been touched and the caller still has to
    // deal with it.
    OnBoardBubble* bubble = view.m_def != nullptr ? m_board->CreateBubble(*view.m_def) : nullptr;
    if (bubble == nullptr) {
        Engine::Log::Error("AttachPlayerBubbleOnBoard fail");
        return false;
    }
    // Sets the position for the collider and the spring. The view itself is not moved to the cell
    // here.
    bubble->boardPosition = m_board->OffsetPointToBoardPosition(bubble->pos());
    view.transform().SetParent(m_board->m_bubbleContainerTransform, true);
    // The record holds the definition from now on; the view draws the record's.
    view.m_def = &bubble->def;
    AttachBubbleViewOnBoard(*bubble, view);
    return true;
}

void BoardManager::AttachBubbleViewOnBoard(OnBoardBubble& bubble, BubbleView& view) {
    // Both links are made before the set-up, which reads the view for the collider's rotation and
    // for the parent of the timbo.
    bubble.bubbleView = &view;
    view.AttachToOnBoardBubble(&bubble);
    SetupOnBoardBubbleView(bubble);
}

// Runs for new bubbles and for those put back on the board. A part the bubble still has is kept
// and a missing one is fetched, while the collider's place and the spring's state are set afresh
// either way.
void BoardManager::SetupOnBoardBubbleView(OnBoardBubble& bubble) {
    TryCreateCollider(bubble);
    TryCreateBubbleSpring(bubble);
    TryCreateTimbo(bubble);
    TryCreateSmoke(bubble);
}

void BoardManager::TryCreateCollider(OnBoardBubble& bubble) {
    // A holder can still be here when the bubble was detached with keepBubbleCollider; it is then
    // used again rather than fetched anew.
    if (bubble.bubbleColliderHolder == nullptr && m_bubbleFactory != nullptr) {
        BoardPhysicsScene* physics = BoardPhysicsScene::Instance();
        bubble.bubbleColliderHolder =
            m_bubbleFactory->GetColliderForBubble(bubble.def, physics != nullptr ? physics->boardTransform : nullptr);
        if (bubble.bubbleColliderHolder != nullptr)
            bubble.bubbleColliderHolder->bubbleCollider->gameObject()->setLayer(GetTargetBubbleLayer(bubble));
    }
    if (bubble.bubbleColliderHolder == nullptr) return;
    BubbleCollider* collider = bubble.bubbleColliderHolder->bubbleCollider;
    Engine::Transform& t = *collider->m_transform;
    t.setLocalPosition(bubble.boardPosition);
    t.setLocalScale({BubbleView::kScale, BubbleView::kScale, BubbleView::kScale});
    collider->bubble = &bubble;
    // The collider takes the view's rotation, so the two match for bubbles that are drawn turned;
    // without a view it is 0.
    t.setLocalRotationZ(bubble.bubbleView != nullptr ? bubble.bubbleView->transform().localRotationZ() : 0.0f);
}

void BoardManager::TryCreateBubbleSpring(OnBoardBubble& bubble) {
    if (bubble.bubbleSpring == nullptr) {
        // Pooled springs were configured when they were first made, so the damping and the flags
        // are set for new ones alone.
        if (!m_bubbleSpringPool.empty()) {
            bubble.bubbleSpring = std::move(m_bubbleSpringPool.front());
            m_bubbleSpringPool.pop();
        } else {
            bubble.bubbleSpring = std::make_unique<BubbleSpring>();
            bubble.bubbleSpring->m_velocityDampingRatio = kSpringDampingRatio;
            bubble.bubbleSpring->m_enableSpring = true;
            bubble.bubbleSpring->m_isSleep = true;
        }
    }
    BubbleSpring& spring = *bubble.bubbleSpring;
    spring.JoinBoard(m_awakeSprings, &bubble);
    // The cell's position is the point the spring pulls the view back to, so a bubble put back on
    // another cell needs it written again.
    spring.m_targetPosition = {bubble.boardPosition.x, bubble.boardPosition.y};
    spring.Reset();
    spring.EnableSpring(true);
}

void BoardManager::TryCreateTimbo(OnBoardBubble& bubble) {
    if (!BubbleDefExtension::HasAnyTag(bubble.def, Tag::Timbo) || bubble.timbo != nullptr) return;
    if (m_bubbleFactory == nullptr || bubble.bubbleView == nullptr) return;
    bubble.timbo = m_bubbleFactory->GetTimboView(&bubble.bubbleView->transform());
    if (bubble.timbo->m_timboView != nullptr) bubble.timbo->m_timboView->OnCreated(&bubble);
    // A timbo holds its bubble up by itself, so the bubble joins the roof list whatever its row.
    // TryRemoveTimbo takes it off again unless it sits in the root row.
    if (bubble.nailedNode == nullptr || bubble.nailedNode->List() == nullptr) AddToRoof(bubble);
}

void BoardManager::TryCreateSmoke(OnBoardBubble& bubble) {
    if (!BubbleDefExtension::HasAnyTag(bubble.def, Tag::Smoke) || bubble.smoke != nullptr || m_smokeController == nullptr) return;
    bubble.smoke = m_smokeController->CreateSmoke(bubble.pos());
    // Smoke starts out hidden; this call passes the hide on right after it is created.
    m_smokeController->HideSmoke(*bubble.smoke, true);
}

bool BoardManager::ReAttachBubbleOnBoard(OnBoardBubble& bubble) {
    // The board refuses a bubble that is still on it or whose cells are taken; in that case no
    // part is fetched and the roof is left alone.
    if (!m_board->ReAttachBubbleOnBoard(bubble)) return false;
    bubble.boardPosition = m_board->OffsetPointToBoardPosition(bubble.pos());
    SetupOnBoardBubbleView(bubble);
    // Detaching took the bubble off the roof list, so one in the root row must be hung there
    // again.
    if (IsAtRootRow(bubble)) AddToRoof(bubble);
    return true;
}

void BoardManager::AddTopRowToRoof() {
    // A level that placed no bubbles has no top row to walk.
    if (m_levelStartTopRow == Board::kInvalidRowY) return;
    ForEachInRow(m_levelStartTopRow, [this](OnBoardBubble* bubble) { AddToRoof(*bubble); });
}

// Calling this again for a bubble already on the roof changes nothing, which matters because a row
// walk can reach the same bubble through several cells. The node is made once and kept for later
// use.
void BoardManager::AddToRoof(OnBoardBubble& bubble) {
    if (bubble.nailedNode == nullptr) bubble.nailedNode = std::make_unique<OnBoardBubble::Node>(&bubble);
    if (bubble.nailedNode->List() == nullptr) m_board->m_nailedBubbles.AddLast(*bubble.nailedNode);
}

void BoardManager::SetupLayout() {
    if (m_boardScroller != nullptr) m_boardScroller->Setup();
}

// Removing.

void BoardManager::RemoveBubbleFromBoard(OnBoardBubble& bubble, bool keepBubbleCollider) {
    // Takes the bubble out of play but leaves its view, so a burst or fall can still be shown.
    // DestroyBubbleView finishes the job later.
    DetachBubbleOnBoard(bubble, keepBubbleCollider);
    bubble.isMarkedTobeRemoved = true;
}

// May run twice for one bubble, since DestroyBubbleView calls it again. For that reason every step
// first tests the link or list it is about to clear.
void BoardManager::DetachBubbleOnBoard(OnBoardBubble& bubble, bool keepBubbleCollider) {
    if (bubble.nailedNode != nullptr && bubble.nailedNode->List() != nullptr) bubble.nailedNode->List()->Remove(*bubble.nailedNode);
    if (bubble.bubbleBug != nullptr) {
        if (BubbleSystem* system = bubbleSystem()) system->RemoveBug(bubble);
        bubble.bubbleBug = nullptr;
    }
    if (bubble.smoke != nullptr) {
        if (m_smokeController != nullptr) m_smokeController->RemoveSmoke(*bubble.smoke);
        bubble.smoke = nullptr;
    }
    if (bubble.bubbleSpring != nullptr) {
        // With no spring awake this one is on no list, and nothing else asks a pooled spring whose it was: it is
        // left as it is rather than read for every bubble of a mass pop.
        if (!m_awakeSprings->Empty()) bubble.bubbleSpring->LeaveBoard();
        m_bubbleSpringPool.push(std::move(bubble.bubbleSpring));
    }
    if (!keepBubbleCollider && bubble.bubbleColliderHolder != nullptr && m_bubbleFactory != nullptr)
        m_bubbleFactory->RecycleBubbleCollider(std::move(bubble.bubbleColliderHolder));
    // The test avoids the error RemoveBubble logs for a bubble that is already off the board.
    if (bubble.isOnBoard()) m_board->RemoveBubble(bubble);
}

// Can follow RemoveBubbleFromBoard or be called for a bubble still on the board, as the detach
// comes first. The view is recycled last, because the timbo, the blocker picture and the
// cuttlefish were made for its transform.
void BoardManager::DestroyBubbleView(OnBoardBubble& bubble) {
    DetachBubbleOnBoard(bubble, false);
    if (bubble.timbo != nullptr) TryRemoveTimbo(bubble);
    if (bubble.blockerViewHolder != nullptr && m_bubbleFactory != nullptr)
        m_bubbleFactory->RecycleBubbleSpriteRenderer(std::move(bubble.blockerViewHolder));
    if (bubble.bubbleColliderHolder != nullptr && m_bubbleFactory != nullptr)
        m_bubbleFactory->RecycleBubbleCollider(std::move(bubble.bubbleColliderHolder));
    if (bubble.attachedBubbleView != nullptr) {
        BubbleSystem* system = bubbleSystem();
        if (m_bubbleGame != nullptr) m_bubbleGame->RemoveAttachedBubble(bubble);
    }
    if (bubble.bubbleBug != nullptr) {
        if (BubbleSystem* system = bubbleSystem()) system->RemoveBug(bubble);
        bubble.bubbleBug = nullptr;
    }
    if (bubble.wing != nullptr && m_wingController != nullptr) m_wingController->RemoveWing(bubble);
    if (bubble.cuttleFishState != nullptr) RemoveCuttleFish(bubble, true, true, true);
    if (bubble.bubbleView != nullptr) {
        BubbleView* view = bubble.bubbleView;
        if (m_bubbleFactory != nullptr) m_bubbleFactory->RecycleBubble(view);
        // The link is cleared once the factory has the view back, so the record cannot reach a
        // view that may serve another bubble.
        bubble.bubbleView = nullptr;
    }
}

// Fetches one link of the pointer chain per stage, reading just what an earlier stage has fetched.
// Stage 0 asks for the record, 1 for the holder and the view, 2 for the collider and the first
// step of the view's object, 3 for the first step of the collider's object. From stage 6 on it is
// the turn of the physics shape.
void BoardManager::FetchRemovalAhead(const OnBoardBubble& bubble, int stage) const {
    if (stage == 0) {
        Engine::PrefetchLines(&bubble, sizeof(BurstingOnBoardBubble));
        return;
    }
    --stage;  // the links, counted from the first read out of the record
    const BubbleColliderHolder* holder = bubble.bubbleColliderHolder.get();
    const BubbleView* view = bubble.bubbleView;
    if (stage == 0) {
        if (holder != nullptr) Engine::PrefetchLines(holder, sizeof(*holder));
        if (view != nullptr) Engine::PrefetchLines(view, sizeof(*view));
        return;
    }
    // The view's object is a link nearer than the collider's (the holder stands between the record and the
    // collider): its switch-off walk is a stage ahead.
    if (view != nullptr) {
        view->gameObject()->PrefetchSwitch(stage - 1);
        if (stage == 1) view->PrefetchResetState();
    }
    const BubbleCollider* collider = holder != nullptr ? holder->bubbleCollider : nullptr;
    if (collider == nullptr) return;
    if (stage == 1) {
        Engine::PrefetchLines(collider, sizeof(*collider));
    } else if (stage < 5) {
        // The reduced stages 2 to 4 become steps 0 to 2 of the collider object's walk, one behind
        // the view's at the same stage.
        collider->gameObject()->PrefetchSwitch(stage - 2);
    } else if (const Engine::Collider2D* shape = collider->gameObject()->GetComponent<Engine::Collider2D>()) {
        // Its components' first lines came at stage 4: its physics link, then what parking it touches.
        shape->PrefetchSwitchOff(stage - 5);
    }
}

void BoardManager::TryRemoveTimbo(OnBoardBubble& bubble) {
    if (bubble.timbo == nullptr) return;
    // The timbo view is told of its removal while it is still in place, before the factory takes
    // it back and the link is dropped.
    if (bubble.timbo->m_timboView != nullptr) bubble.timbo->m_timboView->OnRemove();
    if (m_bubbleFactory != nullptr) m_bubbleFactory->RemoveTimboView(*bubble.timbo);
    bubble.timbo.reset();
    // A bubble of the roof row still hangs from the roof without its timbo.
    if (bubble.IsNailed() && !IsAtRootRow(bubble)) bubble.nailedNode->List()->Remove(*bubble.nailedNode);
}

// The flags let a caller take away the fish, its ink or the whole state separately. Dropping the
// state comes last, as it holds the links to both views; a full clean-up sets all three.
void BoardManager::RemoveCuttleFish(OnBoardBubble& bubble, bool removeCuttleFishView, bool removeInkView, bool removeState) {
    CuttleFishViewState* state = bubble.cuttleFishState.get();
    if (state == nullptr) return;
    if (removeCuttleFishView && state->cuttleFishView != nullptr) {
        if (m_bubbleFactory != nullptr) m_bubbleFactory->RecycleCuttleFishView(state->cuttleFishView);
        state->cuttleFishView = nullptr;
    }
    if (removeInkView && state->inkViewHolder != nullptr && m_bubbleFactory != nullptr)
        m_bubbleFactory->RecycleBubbleSpriteRenderer(std::move(state->inkViewHolder));
    if (removeState) bubble.cuttleFishState.reset();
}

void BoardManager::ClearBoardContent() {
    // Stripping a big board reads lines last used long ago. The nodes and bubbles ahead are fetched in stages,
    // one link of each chain per bubble stripped, as the solve queue's drain does, so that their misses overlap
    // rather than come one after another. The look-ahead reads a node one bubble after fetching it, and a
    // bubble past its record only while it is still on the board. A board of a few hundred bubbles is still in
    // the nearer caches when it is stripped, where the look-ahead's own work would cost more than it saves.
    constexpr int kStages = kRemovalFetchStages;
    constexpr int kLookAheadFrom = 1000;
    const Board::BubbleList& bubbles = m_board->m_bubbles;
    const bool ahead = bubbles.Count() >= kLookAheadFrom;
    std::array<const OnBoardBubble*, kStages> reached{};  // the bubbles the look-ahead reached, by count
    size_t count = 0;
    const OnBoardBubble::Node* lead = bubbles.First();
    // Moves one bubble further and runs one stage for each of the last kStages bubbles. The newest
    // gets stage 0, the one before it stage 1, and so on. Slots are reused in turn, so with 8
    // stages the ninth bubble would take the slot of the first.
    auto lookAhead = [&] {
        if (!ahead) return;
        const OnBoardBubble::Node* node = lead;
        if (node != nullptr) {
            // A lead node that has left the list has no useful successor, so the look-ahead ends
            // there rather than following a stale link.
            lead = node->List() == &bubbles ? node->Next() : nullptr;
            if (lead != nullptr) Engine::PrefetchLines(lead, sizeof(*lead));
        }
        reached[count++ % kStages] = node != nullptr ? node->Value() : nullptr;
        for (size_t stage = 0; stage < kStages && stage < count; ++stage) {
            const OnBoardBubble* bubble = reached[(count - 1 - stage) % kStages];
            if (bubble != nullptr && (stage == 0 || bubble->isOnBoard())) FetchRemovalAhead(*bubble, static_cast<int>(stage));
        }
    };
    // These runs bring the first bubble through all its stages before any stripping starts.
    for (int k = 0; k < kStages; ++k) lookAhead();
    for (auto* node = m_board->m_bubbles.First(); node != nullptr;) {
        lookAhead();
        // The successor is read first, because detaching the bubble unlinks its node from this
        // list.
        auto* next = node->Next();
        OnBoardBubble& bubble = *node->Value();
        DetachBubbleOnBoard(bubble, false);
        bubble.isMarkedTobeRemoved = true;
        DestroyBubbleView(bubble);
        node = next;
    }
    // Emptied with the board, so the next UpdateBubbleColorStats compares against no colours and
    // reports a change as soon as the new board has any.
    m_onBoardColors.clear();
    m_visualColors.clear();
}

void BoardManager::ResetBoard() {
    // The scroll offset goes back to zero first, so the board is at its origin when the next level
    // is laid out.
    if (m_board->m_boardTransform != nullptr) m_board->m_boardTransform->setLocalPosition({0, 0, 0});
    ClearBoardContent();
}

// Queries and upkeep.

int BoardManager::GetTargetBubbleLayer(const OnBoardBubble& bubble) const {
    // A penetrable bubble gets the penetrable layer just while its blocker is not closed; with a
    // closed blocker it is on the same layer as the others.
    if (BubbleDefExtension::HasAnyTag(bubble.def, Tag::Penetrable) && !bubble.def.blockerCloseState)
        return ObjectLayer::s_onboardPenetrableBubbleLayer;
    return ObjectLayer::s_onboardBubbleLayer;
}

// Turns a world height into a row, adds `offset` rows and caps the result at the top row. If the
// height falls in row 12, the offset is 1 and the top row is 10, the answer is 10. With no stage
// or scroller to ask, the height is 0.
int32_t BoardManager::GetVisibleTopRow(bool worldTopOrUnderTopBar, int offset) const {
    float y = 0.0f;
    if (worldTopOrUnderTopBar) {
        const Stage* stage = m_bubbleGame != nullptr ? m_bubbleGame->GetStage() : nullptr;
        if (stage != nullptr) y = stage->m_boardWorldBounds.center.y + stage->m_boardWorldBounds.extents.y;
    } else if (m_boardScroller != nullptr) {
        y = m_boardScroller->m_topRowTargetPositionY;
    }
    const int64_t row = static_cast<int64_t>(m_board->WorldPositionToOffsetPoint({0.0f, y, 0.0f}).y) + offset;
    return static_cast<int32_t>(std::min<int64_t>(m_board->m_topRowY, row));
}

void BoardManager::GetVisibleBubbles(std::vector<OnBoardBubble*>& list, bool worldTopOrUnderTopBar, int offset,
                                     const ChooseBubble& choose, int32_t fromRow) const {
    // Each search takes a new version and stamps the bubbles it meets, so one with several cells
    // is listed once without searching the list. A `choose` that starts another stamped search
    // would overwrite these stamps.
    const int32_t version = OnBoardBubble::NextVersion();
    // INT_MIN stands for no given row and starts the walk at the board's bottom row.
    const int64_t from = fromRow == INT_MIN ? m_board->m_bottomRowY : fromRow;
    const int64_t top = GetVisibleTopRow(worldTopOrUnderTopBar, offset);
    for (int64_t y = from; y <= top; ++y) {
        ForEachInRow(static_cast<int32_t>(y), [&](OnBoardBubble* bubble) {
            if (bubble->searchVersion == version) return;
            // The stamp is set before the filters, so a bubble that is turned down is not asked
            // about again through its other cells.
            bubble->searchVersion = version;
            if (bubble->isMarkedTobeRemoved) return;
            if (choose && !choose(bubble)) return;
            list.push_back(bubble);
        });
    }
}

void BoardManager::GetBubblesAtRow(int32_t row, std::vector<OnBoardBubble*>& list) const {
    ForEachInRow(row, [&](OnBoardBubble* bubble) {
        if (bubble->isMarkedTobeRemoved) return;
        // Repeats are found in the list itself, so a bubble the caller had put there beforehand is
        // not added again either.
        if (std::find(list.begin(), list.end(), bubble) == list.end()) list.push_back(bubble);
    });
}

// Counts the colours anew and returns whether the set of colours in sight or on the board has
// changed. Losing one of several red bubbles changes a count but not the set, so it gives false.
bool BoardManager::UpdateBubbleColorStats() {
    const int32_t visibleTop = GetVisibleTopRow(false, 1);
    m_onBoardColorStats.fill(0);
    m_visualColorStats.fill(0);
    const auto count = [](ColorStats& stats, uint8_t color) {
        if (color != BubbleDef::kNoColorIndex && color < stats.size()) ++stats[color];
    };
    for (OnBoardBubble* bubble : m_board->m_bubbles) {
        const uint8_t color = bubble->def.color;
        // A bubble without a main colour is passed over whole, its pigment included.
        if (color == BubbleDef::kNoColorIndex || bubble->isMarkedTobeRemoved) continue;
        count(m_onBoardColorStats, color);
        // A two-layer bubble counts for both of its colours, as the pigment will become its main
        // colour once the outer layer is matched.
        count(m_onBoardColorStats, bubble->def.extraPigment);
        if (bubble->pos().y <= visibleTop) {
            count(m_visualColorStats, color);
            count(m_visualColorStats, bubble->def.extraPigment);
        }
    }
    // Compares the old and new sets as bit masks. Colours 1 and 3 give 2 + 8 = 10; when 2 joins
    // them the mask is 14, which counts as a change. The list comes out in rising colour order.
    const auto rebuild = [](std::vector<uint8_t>& colors, const ColorStats& stats) {
        uint32_t before = 0;
        for (const uint8_t color : colors) before |= 1u << color;
        colors.clear();
        uint32_t after = 0;
        for (uint8_t color = BubbleDef::kColorIndexStart; color <= BubbleDef::kColorIndexLast; ++color) {
            if (stats[color] == 0) continue;
            colors.push_back(color);
            after |= 1u << color;
        }
        return before != after;
    };
    // Both lists are rebuilt before the results are joined; calling them inside the || would skip
    // the second whenever the first had changed.
    const bool visualChanged = rebuild(m_visualColors, m_visualColorStats);
    const bool boardChanged = rebuild(m_onBoardColors, m_onBoardColorStats);
    return visualChanged || boardChanged;
}

void BoardManager::UpdateVisibleBubbleSpring(float dt) {
    if (m_board->m_bubbles.Empty() || m_board->m_bottomRowY == Board::kInvalidRowY) return;
    // Springs sleep until a force wakes them: only the woken ones are visited, so an idle board costs nothing here.
    AwakeSprings& awake = *m_awakeSprings;
    if (awake.Empty()) return;
    const int32_t visibleTop = GetVisibleTopRow(true, 3);
    // One test for the whole board: when even its lowest row lies above the visible rows, the
    // awake springs are put to rest instead of stepped.
    const bool shown = visibleTop >= m_board->m_bottomRowY;
    for (size_t i = 0; i < awake.Count();) {
        BubbleSpring* spring = awake.At(i);
        OnBoardBubble* bubble = spring->bubble();
        // A spring asleep, or no longer the spring of a bubble on the board, leaves the list (a bubble gets its
        // spring back, reset, when it is dressed on the board again).
        const bool stepped = !spring->m_isSleep && bubble != nullptr && bubble->bubbleSpring.get() == spring &&
                             bubble->isOnBoard();
        if (stepped) {
            if (!shown || bubble->bubbleView == nullptr) {
                spring->Reset();
            } else {
                Engine::Transform& t = bubble->bubbleView->transform();
                const Vector3 before = t.localPosition();
                // The spring starts from where the view is now, so a move made by other code since
                // the last step is not undone.
                spring->m_position = {before.x, before.y};
                spring->Tick(dt);
                const Engine::Vector2 moved = spring->m_position - Engine::Vector2{before.x, before.y};
                // Moves below the threshold are not written to the transform. Its position then
                // stays the start of the next step, so what was skipped is not added up.
                if (moved.SqrMagnitude() >= kSpringMoveThresholdSquared)
                    t.setLocalPosition({spring->m_position.x, spring->m_position.y, 0.0f});
            }
        }
        // A spring reset above has left the list already; the last one has taken its place either way.
        if (!stepped || spring->m_isSleep) {
            // The index stays put after a removal, because the last spring has moved into this
            // place and still has to be visited.
            if (spring->onAwakeList()) awake.Remove(*spring);
        } else {
            ++i;
        }
    }
}

std::vector<std::string> BoardManager::GetDebugLabels() const {
    return {"Bubble Count " + std::to_string(m_board->m_bubbles.Count()),
            "OnBoard Color Count " + std::to_string(m_onBoardColors.size()),
            "Visual color count " + std::to_string(m_visualColors.size())};
}

// The random board.

namespace {

enum class GenerateOp {
    Volcano, Switch, TintBomb, LittleRocket, Spirit, Ice, BlackHole, Modified, Empty, Bomb, Iron,
    DirectionalLaser, Lightning, Wood, Clone, ColorCollect, Color,
};

struct GenerateWeight {
    GenerateOp op;
    float weight;
};

// The weights add up to 224.5, so Color and Wood hold about 44.5 % of the total each, ColorCollect
// about 4.5 % and Volcano about 0.2 %. A new entry lowers the share of the others.
constexpr GenerateWeight kGenerateWeights[] = {
    {GenerateOp::Volcano, 0.5f},  {GenerateOp::Switch, 2.0f},     {GenerateOp::TintBomb, 1.0f},
    {GenerateOp::LittleRocket, 1.0f}, {GenerateOp::Spirit, 1.0f}, {GenerateOp::Ice, 1.0f},
    {GenerateOp::BlackHole, 1.0f}, {GenerateOp::Modified, 1.0f},  {GenerateOp::Empty, 1.0f},
    {GenerateOp::Bomb, 1.0f},     {GenerateOp::Iron, 1.0f},       {GenerateOp::DirectionalLaser, 1.0f},
    {GenerateOp::Lightning, 1.0f}, {GenerateOp::Wood, 100.0f},    {GenerateOp::Clone, 1.0f},
    {GenerateOp::ColorCollect, 10.0f}, {GenerateOp::Color, 100.0f},
};

// The generated board covers rows 0 to 30 and columns -5 to 5, whatever width the board is set to.
// Smoke cells must lie inside this area, as they are compared with the cells the loop walks.
constexpr int kRandomBoardRows = 31;
constexpr int kRandomBoardHalf = 5;
constexpr Vector2Int kRandomBoardSmokeCells[] = {{0, 5}, {0, 15}};

/// Random definitions for the generated board: each extra is decided by a fresh draw exceeding a threshold.
class RandomBubbleGenerator {
public:
    explicit RandomBubbleGenerator(ShootBubbleQueue* queue) : m_queue(queue) {}

    BubbleDef Generate(GenerateOp op) {
        switch (op) {
            case GenerateOp::Color: return ColorBubble();
            case GenerateOp::ColorCollect: return ColorCollectBubble();
            case GenerateOp::Empty: return EmptyBubble();
            case GenerateOp::Volcano: return WithTimbo(Make(BubbleKind::Type::Volcano));
            case GenerateOp::Wood: return Common(BubbleKind::Type::Wood);
            case GenerateOp::Ice: return Common(BubbleKind::Type::Ice);
            case GenerateOp::Bomb: return Common(BubbleKind::Type::Bomb);
            case GenerateOp::Spirit: return Common(BubbleKind::Type::Spirit);
            case GenerateOp::LittleRocket: return Common(BubbleKind::Type::LittleSpirit);
            case GenerateOp::TintBomb: return Common(BubbleKind::Type::TintBomb);
            case GenerateOp::Clone: return Common(BubbleKind::Type::ColorClone);
            case GenerateOp::Lightning: return LightningBubble();
            case GenerateOp::DirectionalLaser: return DirectionalLaserBubble();
            case GenerateOp::BlackHole: return BlackHoleBubble();
            case GenerateOp::Modified: return ModifiedBubble();
            case GenerateOp::Switch: {
                Engine::Random::Value();
                return Make(BubbleKind::Type::Switch);
            }
            case GenerateOp::Iron: return Make(BubbleKind::Type::Iron);
        }
        return Make(BubbleKind::Type::Color);
    }

    BubbleDef SmokeBubble() { return WithTimbo(Make(BubbleKind::Type::Smoke)); }

private:
    // The threshold is the chance of a no: with draws spread evenly from 0 to 1, Above(0.95f)
    // passes about one time in twenty.
    static bool Above(float p) { return Engine::Random::Value() > p; }
    static BubbleDef Make(BubbleKind::Type type) {
        BubbleDef def;
        def.kindType = type;
        return def;
    }
    // Masks the timbo out first, so a bubble with Timbo alone can still get a web or a blocker,
    // while Timbo with Clouded cannot.
    static bool HasTagOtherThanTimbo(const BubbleDef& def) { return (def.tags & ~Tag::Timbo) != Tag::None; }
    uint8_t NextColor(std::span<const uint8_t> ignore = {}) {
        // Without a queue the start colour comes back whatever `ignore` holds.
        return m_queue != nullptr ? m_queue->NextOtherColor(false, false, ignore) : BubbleDef::kColorIndexStart;
    }
    static BubbleDef WithTimbo(BubbleDef def) {
        if (Above(0.98f)) def.tags |= Tag::Timbo;
        return def;
    }
    // Two draws: the first decides whether there is a blocker, the second, made just in that case,
    // whether it starts closed. A threshold of 0.8 gives a blocker to about one bubble in five,
    // half of them closed.
    static void MaybeBlocker(BubbleDef& def, float p) {
        if (!Above(p)) return;
        def.tags |= Tag::Blocker;
        def.blockerCloseState = Above(0.5f);
    }
    BubbleDef ColorBubble() {
        BubbleDef def = Make(BubbleKind::Type::Color);
        def.color = NextColor();
        if (Above(0.95f)) {
            const uint8_t ignore[] = {def.color};
            def.extraPigment = NextColor(ignore);
        }
        if (Above(0.95f)) def.tags |= Tag::Clouded;
        if (Above(0.98f)) def.tags |= Tag::Timbo;
        if (Above(0.95f)) def.tags |= Tag::Chameleon;
        // Cloud and chameleon rule out the extras below, which also exclude one another. For a
        // bubble that gets here the fire elf has about 5 %, the web 10 % of the remaining 95 %, so
        // 9.5 %, and the blocker 20 % of the remaining 85.5 %, so about 17 %.
        if (HasTagOtherThanTimbo(def)) return def;
        if (Above(0.95f)) {
            def.tags |= Tag::AttachedFireElf;
        } else if (Above(0.9f)) {
            def.tags |= Tag::SpiderWeb;
        } else {
            MaybeBlocker(def, 0.8f);
        }
        return def;
    }
    BubbleDef ColorCollectBubble() {
        BubbleDef def = Make(BubbleKind::Type::GemCollect);
        def.color = NextColor();
        if (Above(0.95f)) def.tags |= Tag::Clouded;
        if (Above(0.98f)) def.tags |= Tag::Timbo;
        if (HasTagOtherThanTimbo(def)) return def;
        // Web or blocker, not both: about 10 % get the web and 20 % of the other 90 %, so 18 %,
        // the blocker.
        if (Above(0.9f)) {
            def.tags |= Tag::SpiderWeb;
        } else {
            MaybeBlocker(def, 0.8f);
        }
        return def;
    }
    static BubbleDef EmptyBubble() {
        BubbleDef def = Make(BubbleKind::Type::Empty);
        MaybeBlocker(def, 0.96f);
        return WithTimbo(def);
    }
    static void WebUnlessBlocked(BubbleDef& def, float p) {
        if (!BubbleDefExtension::HasAnyTag(def, Tag::Blocker) && Above(p)) def.tags |= Tag::SpiderWeb;
    }
    static BubbleDef Common(BubbleKind::Type type) {
        BubbleDef def = Make(type);
        // The blocker has to be decided before the web, which looks for its tag. About 4 % get a
        // blocker, and 5 % of the other 96 %, so 4.8 %, a web.
        MaybeBlocker(def, 0.96f);
        def = WithTimbo(def);
        WebUnlessBlocked(def, 0.95f);
        return def;
    }
    static BubbleDef LightningBubble() {
        BubbleDef def = Make(BubbleKind::Type::Lightning);
        MaybeBlocker(def, 0.96f);
        def = WithTimbo(def);
        if (Above(0.5f)) def.tags |= Tag::Clouded;
        WebUnlessBlocked(def, 0.95f);
        return def;
    }
    static BubbleDef DirectionalLaserBubble() {
        BubbleDef def = Make(BubbleKind::Type::DirectionalLaser);
        def.rotation = BubbleSystem::DirectionalLaserController::NextRotation();
        MaybeBlocker(def, 0.96f);
        if (Above(0.5f)) def.tags |= Tag::Clouded;
        def = WithTimbo(def);
        // The low threshold makes the web the usual case here: about 85 % of the lasers without a
        // blocker get one.
        WebUnlessBlocked(def, 0.15f);
        return def;
    }
    static BubbleDef BlackHoleBubble() {
        BubbleDef def = Make(BubbleKind::Type::BlackHole);
        // Half of the black holes stay open for good. The other half switch, and a second draw
        // starts about half of those closed.
        def.blackHoleCloseState = false;
        if (Above(0.5f)) {
            def.tags |= Tag::AutoSwitchAbsorbState;
            def.blackHoleCloseState = Above(0.5f);
        }
        return def;
    }
    static BubbleDef ModifiedBubble() {
        BubbleDef def = Make(BubbleKind::Type::Modified);
        def.modifiedAddState = Above(0.5f);
        return WithTimbo(def);
    }

    ShootBubbleQueue* m_queue;
};

}  // namespace

void BoardManager::LoadLevel_RandomGenerate(const BubbleLevelDef*, ShootBubbleQueue* shootBubbleQueue) {
    m_board->ReleaseRemovedBubbles();
    // The running game's queue is preferred over the one passed in, so the colours come from the
    // queue the player will shoot from. The level definition is not used.
    ShootBubbleQueue* queue = m_bubbleGame != nullptr && m_bubbleGame->GetShootBubbleQueue() != nullptr
                                  ? m_bubbleGame->GetShootBubbleQueue()
                                  : shootBubbleQueue;
    PseudoRandomData<int> picker;
    for (const GenerateWeight& entry : kGenerateWeights) picker.AddNumber(static_cast<int>(entry.op), entry.weight);
    RandomBubbleGenerator generator(queue);
    for (int y = 0; y < kRandomBoardRows; ++y) {
        // Short rows have one cell fewer, on the right: columns -5 to 4 instead of -5 to 5.
        const int maxX = HexGridExtension::IsLongRow(y) ? kRandomBoardHalf : kRandomBoardHalf - 1;
        for (int x = -kRandomBoardHalf; x <= maxX; ++x) {
            const Vector2Int p{x, y};
            const bool smoke = std::find(std::begin(kRandomBoardSmokeCells), std::end(kRandomBoardSmokeCells), p) !=
                               std::end(kRandomBoardSmokeCells);
            // A smoke cell makes no draw from the picker, so the weighted choice is spent on the
            // other cells alone.
            BubbleDef def = smoke ? generator.SmokeBubble() : generator.Generate(static_cast<GenerateOp>(picker.Pick(nullptr, {})));
            // The generator leaves the position open, so it is set here, before the builder and
            // the board read it.
            def.pos = p;
            BubbleDefBuilder::Build(def);
            CreateOnBoardBubble(def);
        }
    }
    // The roof is hung after the last row is in place, when the top row has its final value.
    m_levelStartTopRow = m_board->m_topRowY;
    AddTopRowToRoof();
}

}  // namespace Morvu::BubbleGameNS
