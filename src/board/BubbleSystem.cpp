/*
 * Runs the board's side of the game: it owns the controllers, drives them per frame and plays out
 * the round that follows a shot. ShootPlayerBubble starts a coroutine that waits for the shot to
 * land, solves the queue of struck bubbles, drops what was cut off and lets creatures and stages
 * change. Processors, modifiers and spirits feed work back through that queue and through counters
 * in m_context, so the round loops until a pass finds nothing left. Awake must come before Start,
 * and both before any shot. One round runs at a time, guarded by m_context.isRunning.
 */
#include "board/BubbleSystem.h"

#include "board/BubbleGameContext.h"

#include <algorithm>

#include "board/BlackHoleController.h"
#include "board/BoardManager.h"
#include "board/BoardModifier.h"
#include "board/BoardScroller.h"
#include "board/BubbleBlockerController.h"
#include "board/BubbleBugController.h"
#include "board/BubbleController.h"
#include "board/BubbleControllerManager.h"
#include "board/BubbleCuttleFishController.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleFinder.h"
#include "board/BubbleScoreController.h"
#include "board/BubbleSmokeController.h"
#include "board/BubbleSoundController.h"
#include "board/BubbleSpiritController.h"
#include "board/BubbleWingController.h"
#include "board/ColorBubbleController.h"
#include "board/DirectionalLaserController.h"
#include "board/GemCollectController.h"
#include "board/IBubbleLevel.h"
#include "board/IResetState.h"
#include "board/ITickable.h"
#include "board/ModifiedBubbleController.h"
#include "board/OnBoardBubble.h"
#include "board/StarCollectController.h"
#include "board/SwitchBubbleController.h"
#include "board/TimboController.h"
#include "board/VolcanoController.h"
#include "board/WheelController.h"
#include "core/ListPool.h"
#include "data/MorvuAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "board/BubbleSpring.h"
#include "board/IBoardPresentation.h"
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2;
using Engine::Vector2Int;
using Tag = BubbleTagDef::Tag;

// The solve queue.

BubbleSystem::SolveBubbleInfo& BubbleSystem::SolveBubbleQueue::Add(OnBoardBubble* source, Reason reason) {
    if (Empty()) Rewind();
    SolveBubbleInfo& entry = m_entries.emplace_back();
    entry.reason = reason;
    entry.sourceBubble = source;
    // Counts the waiting entries of this reason, so that PhaseSwitchStage0 can ask for them
    // without walking the queue; TakeFirst counts them down again.
    if (reason == Reason::PlayerBubbleCollided) ++m_collidedCount;
    return entry;
}

BubbleSystem::SolveBubbleInfo& BubbleSystem::SolveBubbleQueue::Add(OnBoardBubble* source,
                                                                    const std::shared_ptr<BoardModifier>& modifier) {
    SolveBubbleInfo& entry = Add(source, Reason::BoardModifier);
    entry.boardModifier = modifier.get();
    // The entry holds a bare pointer, so the queue shares ownership here to keep the modifier
    // alive until its entries are solved. Comparing with just the last one is enough to keep runs
    // short: entries from A, A, B, A store A, B, A.
    if (modifier != nullptr && (m_modifiers.empty() || m_modifiers.back() != modifier)) m_modifiers.push_back(modifier);
    return entry;
}

BubbleSystem::SolveBubbleInfo BubbleSystem::SolveBubbleQueue::TakeFirst() {
    // Copied out, not referenced, because taking the last entry rewinds the queue and clears the
    // storage it came from. Taking an entry merely moves the head on; with two entries the head
    // goes 0, 1, 2 and then back to 0 with the storage emptied.
    const SolveBubbleInfo entry = m_entries[m_head++];
    if (entry.reason == Reason::PlayerBubbleCollided) --m_collidedCount;
    if (Empty()) Rewind();
    return entry;
}

void BubbleSystem::SolveBubbleQueue::ReleaseSolved() {
    // TakeFirst may already have emptied the queue while its last entry, with a bare modifier
    // pointer, is still being solved. The modifiers are therefore let go here, after the drain,
    // and not in Rewind.
    if (Empty()) m_modifiers.clear();
}

void BubbleSystem::SolveBubbleQueue::Rewind() {
    m_entries.clear();
    m_head = 0;
    m_collidedCount = 0;
}

void BubbleSystem::SolveBubbleQueue::Clear() {
    Rewind();
    m_modifiers.clear();
}

void BubbleSystem::ProcessingContext::OnStart(int32_t boardRemoveVersion) {
    // Resets the counters and timers of one round. Both versions start at the board's present one,
    // so no cut-off check is due until a bubble goes. The hang version then moves on with each
    // check, while the start version stays put for the whole round. The solve queue and the
    // running modifiers are not touched.
    modifierCompleteCount = 0;
    changeState_stage0_fired = false;
    changeState_stage1_fired = false;
    positiveBoardModifierCount = 0;
    hangElapsedTime = 0.0f;
    boardScrollElapsedTime = 0.0f;
    wingStartElapsedTime = 0.0f;
    isPlayerBubbleCauseColorMatch = false;
    bubbleRemoveVersionForHang = boardRemoveVersion;
    bubbleRemoveVersionStart = boardRemoveVersion;
    ignoreBubbleList.clear();
}

// Set-up.

BubbleSystem::BubbleSystem()
    : m_scoreController(std::make_unique<BubbleScoreController>()),
      m_soundController(std::make_unique<BubbleSoundController>()),
      m_gemCollectController(std::make_unique<GemCollectController>()),
      m_starCollectController(std::make_unique<StarCollectController>()),
      m_bubbleControllerManager(std::make_unique<BubbleControllerManager>()) {
    CreateBubbleController();
}

BubbleSystem::~BubbleSystem() = default;

// Fills the list that owns the controllers; its order is also the order in which they are
// initialised, ticked, reset and told of a loaded level. The members set at the end are plain
// pointers into that list, so they are looked up after it is filled and would dangle if it were
// emptied without looking them up again.
void BubbleSystem::CreateBubbleController() {
    m_bubbleControllerList.clear();
    m_bubbleControllerList.push_back(std::make_unique<BubbleBugController>());
    m_bubbleControllerList.push_back(std::make_unique<VolcanoController>());
    m_bubbleControllerList.push_back(std::make_unique<BubbleSmokeController>());
    m_bubbleControllerList.push_back(std::make_unique<SwitchBubbleController>());
    m_bubbleControllerList.push_back(std::make_unique<ColorBubbleController>());
    m_bubbleControllerList.push_back(std::make_unique<DirectionalLaserController>());
    m_bubbleControllerList.push_back(std::make_unique<ModifiedBubbleController>());
    m_bubbleControllerList.push_back(std::make_unique<BubbleBlockerController>());
    m_bubbleControllerList.push_back(std::make_unique<BlackHoleController>());
    m_bubbleControllerList.push_back(std::make_unique<BubbleSpiritController>());
    m_bubbleControllerList.push_back(std::make_unique<BubbleCuttleFishController>());
    m_bubbleControllerList.push_back(std::make_unique<BubbleWingController>());
    m_bubbleControllerList.push_back(std::make_unique<WheelController>());
    m_bubbleControllerList.push_back(std::make_unique<TimboController>());
    m_cuttleFishController = GetBubbleController<BubbleCuttleFishController>();
    m_bubbleBugController = GetBubbleController<BubbleBugController>();
    m_directionalLaserController = GetBubbleController<DirectionalLaserController>();
    m_modifiedBubbleController = GetBubbleController<ModifiedBubbleController>();
    m_colorBubbleController = GetBubbleController<ColorBubbleController>();
    m_spiritController = GetBubbleController<BubbleSpiritController>();
    m_volcanoController = GetBubbleController<VolcanoController>();
    m_wingController = GetBubbleController<BubbleWingController>();
    m_wheelController = GetBubbleController<WheelController>();
    m_timboController = GetBubbleController<TimboController>();
}

void BubbleSystem::Awake() {
    RegisterProcessor();
    m_bubbleControllerManager->Init(this);
    m_soundController->Init(this);
    m_scoreController->Init(this);
    m_gemCollectController->Init(this);
    m_starCollectController->Init(this);
}

// Fetches the level's board, context and board manager before the controllers' Init, so that they
// can read them from this system. Without a current level the controllers are still initialised,
// but those pointers are not set here.
void BubbleSystem::Start() {
    m_bubbleGame = IBubbleLevel::Current();
    if (m_bubbleGame != nullptr) {
        m_board = m_bubbleGame->GetBoard();
        m_gameCtx = m_bubbleGame->GetGameContext();
        m_boardManager = m_bubbleGame->GetBoardManager();
        if (m_boardManager != nullptr) m_boardScroller = m_boardManager->m_boardScroller;
    }
    for (const auto& controller : m_bubbleControllerList) controller->Init(this);
}

// Per-frame drive.

void BubbleSystem::Tick(bool gameIsStarted, bool gameIsSetup) {
    // The turret ticks from set-up on, before the game has started; scrolling and the controllers
    // wait for the start.
    if (gameIsSetup && m_bubbleGame != nullptr) m_bubbleGame->TickTurret();
    if (!gameIsStarted) return;
    if (m_boardScroller != nullptr) m_boardScroller->TickFocusTargetView();
    for (const auto& controller : m_bubbleControllerList)
        if (auto* tickable = dynamic_cast<ITickable*>(controller.get())) tickable->Tick();
}

void BubbleSystem::FixedUpdate() {
    if (m_gameCtx == nullptr || !m_gameCtx->gameIsStarted || m_boardManager == nullptr) return;
    m_boardManager->UpdateVisibleBubbleSpring(Engine::Time::fixedDeltaTime());
}

void BubbleSystem::LateUpdate() {
    if (m_gameCtx == nullptr || !m_gameCtx->gameIsStarted) return;
    m_scoreController->LateUpdate();
}

void BubbleSystem::OnLevelLoadComplete() {
    for (const auto& controller : m_bubbleControllerList) controller->LevelLoadComplete();
}

void BubbleSystem::ResetState() {
    for (const auto& controller : m_bubbleControllerList)
        if (auto* resettable = dynamic_cast<IResetState*>(controller.get())) resettable->ResetState();
    m_starCount = 0;
    m_combo = 0;
    m_scoreController->ResetState();
    presentation().ResetEffects();
    m_gemCollectController->ResetState();
    if (m_bubbleGame != nullptr) m_bubbleGame->ResetAttachedBubbles();
}

// Queries.

bool BubbleSystem::IsBusy() const {
    // Tells whether the system as a whole is occupied: a round, an outside lock or a wing in
    // motion. IsIdle asks a narrower question, whether the running round still has work of its
    // own.
    return m_context.isRunning || !m_busyLockObjects.empty() ||
           (m_wingController != nullptr && m_wingController->IsRunning());
}

bool BubbleSystem::HasAnyControllerBusy() const {
    return std::any_of(m_bubbleControllerList.begin(), m_bubbleControllerList.end(),
                       [](const auto& controller) { return controller->IsRunning(); });
}

bool BubbleSystem::IsPlayerBubble(const OnBoardBubble& bubble) const {
    // A shot gets its board record when it lands, so until then this is false for every bubble.
    return m_context.playerBubble != nullptr && m_context.playerBubble->onBoardBubble == &bubble;
}

void BubbleSystem::ClearStateHit() {
    for (OnBoardBubble* bubble : m_board->m_bubbles) bubble->wasHit = false;
}

void BubbleSystem::UpdateBoardColor() {
    if (m_boardManager == nullptr || !m_boardManager->UpdateBubbleColorStats()) return;
    if (m_bubbleGame != nullptr) m_bubbleGame->OnBoardColorChanged();
}

void BubbleSystem::GetIsolatedTimbo(std::vector<OnBoardBubble*>& list) const {
    std::vector<OnBoardBubble*>* neighbours = ListPool<OnBoardBubble*>::Get();
    for (OnBoardBubble* roof : m_board->m_nailedBubbles) {
        if (roof->isMarkedTobeRemoved || !BubbleDefExtension::HasAnyTag(roof->def, Tag::Timbo)) continue;
        neighbours->clear();
        // One scratch list serves all roofs, hence the clear before each lookup. Results are
        // appended to the caller's list, which both callers have already filled with the bubbles
        // that hang from nothing.
        m_bubbleFinder->GetNeighbourBubbles(*roof, *neighbours, OnBoardBubble::NextVersion());
        if (neighbours->empty()) list.push_back(roof);
    }
    ListPool<OnBoardBubble*>::Release(neighbours);
}

IBoardPresentation& BubbleSystem::presentation() const {
    return m_presentation != nullptr ? *m_presentation : IBoardPresentation::Null();
}

IBubbleViewFactory& BubbleSystem::viewFactory() const { return presentation().ViewFactory(); }

int32_t BubbleSystem::CalculateCurrentOnBoardScore() const {
    int32_t count = 0;
    for (const OnBoardBubble* bubble : m_board->m_bubbles)
        if (!bubble->isMarkedTobeRemoved) ++count;
    const int32_t shots =
        m_bubbleGame != nullptr ? m_bubbleGame->GetShotCount() : 0;
    // Every bubble left would fall and score as a dropped one; every shot left is emitted.
    return BubbleScoreController::GetScore(m_combo, true, false) * count + BubbleScoreController::EmitBubbleScore * shots;
}

Engine::Routine BubbleSystem::WaitDropBubbleCompleteCo() {
    // Waits until the falling itself is over. The round's own waits look just at
    // m_inDrapStartCount, so there bubbles may still be in the air when play goes on.
    co_await Engine::WaitWhile(
        [this] { return m_bubbleDropManager->HasBubbleDroping() || m_bubbleDropManager->m_inDrapStartCount > 0; });
}

Engine::Routine BubbleSystem::WaitDropAllOnBoardBubbleCo() {
    std::vector<OnBoardBubble*>* list = ListPool<OnBoardBubble*>::Get();
    for (OnBoardBubble* bubble : m_board->m_bubbles)
        if (!bubble->isMarkedTobeRemoved) list->push_back(bubble);
    if (!list->empty()) {
        // The false stands where the round passes CanDropBeCollected, so these drops do not count
        // as collectable. The pooled list stays taken across the wait and goes back afterwards,
        // also when there was nothing to drop.
        m_bubbleDropManager->StartDropBubble(*list, m_combo, false, {});
        co_await WaitDropBubbleCompleteCo();
    }
    ListPool<OnBoardBubble*>::Release(list);
}

// The solve queue and the chain.

BubbleSystem::SolveBubbleInfo& BubbleSystem::AddBubbleToSolve(OnBoardBubble* bubble, Reason reason) {
    m_context.debugMaxTriggerCount = std::max(m_context.debugMaxTriggerCount, m_context.solveBubbleList.Count());
    return m_context.solveBubbleList.Add(bubble, reason);
}

BubbleSystem::SolveBubbleInfo& BubbleSystem::AddBubbleToSolve(OnBoardBubble* bubble,
                                                              const std::shared_ptr<BoardModifier>& modifier) {
    m_context.debugMaxTriggerCount = std::max(m_context.debugMaxTriggerCount, m_context.solveBubbleList.Count());
    return m_context.solveBubbleList.Add(bubble, modifier);
}

bool BubbleSystem::SolveBubble(SolveBubbleInfo& entry) {
    // Processors are asked in list order and the first that returns true ends the search, so an
    // earlier one hides the later ones for the entries it accepts.
    for (const SolveBubbleProcessor processor : m_bubbleProcessor)
        if ((this->*processor)(*entry.sourceBubble, entry)) return true;
    return false;
}

bool BubbleSystem::IsSolvable(const OnBoardBubble* bubble, const PlayerBubbleInfo* roundShot) {
    // The round's shot passes even when it is not on the board, because a shot that cannot attach
    // has a record of its own outside it. A bubble marked for removal fails either way.
    if (bubble == nullptr || bubble->isMarkedTobeRemoved) return false;
    return bubble->isOnBoard() || (roundShot != nullptr && roundShot->onBoardBubble == bubble);
}

void BubbleSystem::DrainSolveQueue(const PlayerBubbleInfo* roundShot) {
    SolveBubbleQueue& queue = m_context.solveBubbleList;
    // Runs until the queue is empty, including what the processors add meanwhile, so a whole chain
    // is solved in one call: a pop that queues three neighbours has them solved before this
    // returns. A bubble queued twice is passed over the second time if the first solve marked it
    // for removal.
    while (!queue.Empty()) {
        SolveBubbleInfo entry = queue.TakeFirst();
        FetchAhead(roundShot);
        OnBoardBubble* bubble = entry.sourceBubble;
        if (!IsSolvable(bubble, roundShot)) continue;
        if (!SolveBubble(entry)) Engine::Log::Error("Bubble $" + Board::PointToString(bubble->pos()) + " is not processed");
    }
    queue.ReleaseSolved();
}

void BubbleSystem::FetchAhead(const PlayerBubbleInfo* roundShot) const {
    // A pop takes a few microseconds, a cache miss a tenth of one: fetching one link of each chain per entry, the
    // entry `kStages` ahead first, has every line in the cache by the time its pop or the next stage reads it.
    // The records outlive the round (the board's, and a shot's kept off the board), so the one of an entry is
    // always there to fetch; what it links to is read only while the drain would still hand the bubble on (a
    // bubble popped since it was queued has given its view and collider back).
    constexpr int kStages = BoardManager::kRemovalFetchStages;
    const SolveBubbleQueue& queue = m_context.solveBubbleList;
    if (m_boardManager == nullptr) return;
    for (int stage = 0; stage < kStages; ++stage) {
        // Were kStages 3, stage 0 would look at the third waiting entry, stage 1 at the second and
        // stage 2 at the next one due. As the queue moves up by one per take, an entry thus gets
        // stages 0, 1 and 2 on three takes in a row.
        const SolveBubbleInfo* entry = queue.Peek(kStages - 1 - stage);
        if (entry == nullptr || entry->sourceBubble == nullptr) continue;
        const OnBoardBubble* bubble = entry->sourceBubble;
        if (stage > 0 && !IsSolvable(bubble, roundShot)) continue;
        m_boardManager->FetchRemovalAhead(*bubble, stage);
        // The pop looks at its neighbours' cells (their records are mostly the next pops', fetched as such).
        if (stage == kStages - 1 && m_board != nullptr) m_board->PrefetchNeighbourCells(*bubble);
    }
}

// Board modifiers.

void BubbleSystem::StartBoardModifier(const std::shared_ptr<BoardModifier>& modifier,
                                      const std::vector<OnBoardBubble*>& bubbles, bool markInModify) {
    modifier->Init(this);
    // A count and not a flag, so that a bubble held by two modifiers stays held when one lets go.
    // TickHangCo leaves out of its drops any bubble whose count is above zero.
    if (markInModify)
        for (OnBoardBubble* bubble : bubbles) ++bubble->inModify;
    // Listed before Start: a modifier that completes inside Start is taken off by
    // OnBoardModifierCompleted, and listing it afterwards would leave it there for good, so that
    // IsIdle stayed false and the round never ended.
    m_context.runningBoardModifiers.push_back(modifier);
    modifier->Start();
}

// A modifier's start restarts the hang delay, so cut-off bubbles are not dropped in the middle of
// a run of effects.
void BubbleSystem::OnBoardModifierStart(BoardModifier&) { m_context.hangElapsedTime = 0.0f; }

void BubbleSystem::OnBoardModifierCompleted(BoardModifier& modifier) {
    // Asked before the erase below, which may drop the last shared owner and destroy the modifier.
    // The count decides in PhaseCountCombo whether the combo goes on.
    if (modifier.IsPositive()) ++m_context.positiveBoardModifierCount;
    auto& running = m_context.runningBoardModifiers;
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [&](const std::shared_ptr<BoardModifier>& item) { return item.get() == &modifier; }),
                  running.end());
    ++m_context.modifierCompleteCount;
}

// The round.

std::shared_ptr<PlayerBubbleInfo> BubbleSystem::CreatePlayerBubble(BubbleView* view) const {
    auto shot = std::make_shared<PlayerBubbleInfo>();
    shot->bubbleView = view;
    if (view != nullptr) shot->bubbleDef = view->m_def;
    if (m_gameCtx != nullptr) {
        shot->cellRadius = m_gameCtx->cellRadius;
        shot->cellInnerRadius = m_gameCtx->cellInnerRadius;
    }
    return shot;
}

bool BubbleSystem::ShootPlayerBubble(BubbleView* view, Vector2 direction) {
    if (m_context.isRunning) {
        Engine::Log::Error("ShootPlayerBubble refused: the round of the last shot is still running");
        return false;
    }
    std::shared_ptr<PlayerBubbleInfo> shot = CreatePlayerBubble(view);
    // Set before the routine starts, because ProcessBubbleCo takes the round's shot from the
    // context.
    m_context.playerBubble = shot;
    StartRoutine(ProcessPlayerBubbleMove(shot, direction));
    return true;
}

void BubbleSystem::EndPlayerBubbleMove(PlayerBubbleInfo& playerBubble) {
    // A booster counts as a success by itself, so using one keeps the combo even if no modifier of
    // the round was positive. Clearing the flag below is what lets PhaseSettleShot land the shot.
    if (ShotHasTag(&playerBubble, Tag::Booster)) ++m_context.positiveBoardModifierCount;
    m_context.isPlayerBubbleMoving = false;
}

void BubbleSystem::OnBubbleOverlapByPlayerBubbleWhileMove(BubbleView*, OnBoardBubble& bubble) {
    auto& ignore = m_context.ignoreBubbleList;
    // A moving booster can overlap the same bubble many times on its way; remembering the cell
    // queues it once. The memory goes by cell, not by bubble, and lasts until the next round
    // starts.
    if (std::find(ignore.begin(), ignore.end(), bubble.pos()) != ignore.end()) return;
    ignore.push_back(bubble.pos());
    if (!bubble.isMarkedTobeRemoved) AddBubbleToSolve(&bubble, Reason::MovingBooster);
}

Engine::Routine BubbleSystem::ProcessPlayerBubbleMove(std::shared_ptr<PlayerBubbleInfo> playerBubble,
                                                      Vector2 direction) {
    // Both flags are up before the flight begins, so that a flight ending at once can clear the
    // moving flag without it being raised again after.
    m_context.isRunning = true;
    m_context.isPlayerBubbleMoving = true;
    if (m_bubbleGame != nullptr) m_bubbleGame->StartShotFlight(*playerBubble, direction);
    co_await ProcessBubbleCo();
    // A shot fired from the round's completion already owns the context.
    if (m_context.playerBubble == playerBubble) m_context.playerBubble.reset();
}

bool BubbleSystem::ShotHasTag(const PlayerBubbleInfo* shot, BubbleTagDef::Tag tags) {
    return shot != nullptr && shot->bubbleDef != nullptr && BubbleDefExtension::HasAnyTag(*shot->bubbleDef, tags);
}

bool BubbleSystem::CanDropBeCollected(const PlayerBubbleInfo* roundShot) {
    return roundShot != nullptr && !ShotHasTag(roundShot, Tag::Booster);
}

bool BubbleSystem::IsIdle() const {
    return m_context.runningBoardModifiers.empty() && m_context.solveBubbleList.Empty() && !HasAnyControllerBusy();
}

bool BubbleSystem::HasWanderingWing() const {
    return m_wingController != nullptr && !m_wingController->m_wanderBubbles.empty();
}

bool BubbleSystem::ShouldTickHang() const {
    const ProcessingContext& ctx = m_context;
    // A check for cut-off bubbles is due when bubbles have gone since the last one and things have
    // been quiet long enough. If the last check saw version 7 and two removals make it 9, one
    // check runs, stores 9 and is not due again until the version changes. A scrolling board, a
    // block, waiting entries or wandering wings put it off.
    return ctx.bubbleRemoveVersionForHang != m_board->m_bubbleRemoveVersion && m_blockTickHang <= 0 &&
           ctx.hangElapsedTime > kHangDelay && !m_boardScroller->m_focusingTarget && ctx.solveBubbleList.Empty() &&
           !HasWanderingWing();
}

void BubbleSystem::TickBoardScroll() {
    // Time spent scrolling does not count toward the next request.
    if (m_boardScroller->m_focusingTarget) return;
    m_context.boardScrollElapsedTime += Engine::Time::deltaTime();
    if (m_context.boardScrollElapsedTime >= kBoardScrollDelay) {
        m_context.boardScrollElapsedTime = 0.0f;
        m_boardScroller->RequestFocusTargetView();
    }
}

Engine::Routine BubbleSystem::TickHangCo() {
    co_await Engine::WaitForEndOfFrame();
    ProcessingContext& ctx = m_context;
    // Noted before anything is dropped, so that removals from here on make another check due.
    ctx.bubbleRemoveVersionForHang = m_board->m_bubbleRemoveVersion;
    ctx.hangElapsedTime = 0.0f;
    m_bubbleFinder->FlushBubbles();
    std::vector<OnBoardBubble*>* list = ListPool<OnBoardBubble*>::Get();
    m_bubbleFinder->GetNotFlushBubbles(*list);
    GetIsolatedTimbo(*list);
    // Leaves out bubbles that a modifier holds or that wait to be solved, as they are already
    // being dealt with. Walking from the back makes the swap sound, since the bubble moved into
    // the gap has been checked: from A, B, C with B queued, C is kept, then B is overwritten by C,
    // leaving A, C.
    for (size_t i = list->size(); i-- > 0;) {
        OnBoardBubble* bubble = (*list)[i];
        const bool queued = std::any_of(ctx.solveBubbleList.begin(), ctx.solveBubbleList.end(),
                                        [&](const SolveBubbleInfo& entry) { return entry.sourceBubble == bubble; });
        if (bubble->inModify > 0 || queued) {
            (*list)[i] = list->back();
            list->pop_back();
        }
    }
    const bool dropped = !list->empty();
    if (dropped) m_bubbleDropManager->StartDropBubble(*list, m_combo, CanDropBeCollected(ctx.playerBubble.get()), {});
    ListPool<OnBoardBubble*>::Release(list);
    if (dropped) co_await Engine::WaitWhile([this] { return m_bubbleDropManager->m_inDrapStartCount > 0; });
}

// The round, phase by phase. Each frame of the round runs the phases below in this order; a phase that
// returns true ends the frame's pass (the next pass runs on the next frame, or at once while bubbles wait to
// be solved).

void BubbleSystem::PhaseSettleShot(RoundState& round) {
    std::shared_ptr<PlayerBubbleInfo>& shot = round.shot;
    // Nothing to do while the shot flies or once it has a record. A fireball is not attached and
    // so keeps no record; it passes here again on later frames, which just sets the landed flag
    // anew.
    if (shot == nullptr || shot->onBoardBubble != nullptr || m_context.isPlayerBubbleMoving) return;
    if (!ShotHasTag(shot.get(), Tag::FireBall) && !AttachPlayerBubbleOnBoard(*shot)) {
        presentation().RecycleBubbleView(shot->bubbleView);
        // The context still shares this shot, so its view pointer is cleared once the view is back
        // in the pool. The round itself goes on without a shot, and what it drops at the end is
        // not collectable.
        shot->bubbleView = nullptr;
        shot.reset();
    }
    round.shotHasLanded = true;
}

void BubbleSystem::PhaseSolve(RoundState& round) {
    ProcessingContext& ctx = m_context;
    // Wandering spirits get targets when no entry waits, so that they are not sent to bubbles the
    // queue is about to solve.
    if (ctx.solveBubbleList.Empty() && m_spiritController->HasWanderSpirit()) m_spiritController->ReleaseWanderSpirit();
    // The hang clock runs once the board has lost a bubble in this round. It is read before the
    // drain, so the first removal starts it on the next pass.
    if (m_board->m_bubbleRemoveVersion != ctx.bubbleRemoveVersionStart) ctx.hangElapsedTime += Engine::Time::deltaTime();
    DrainSolveQueue(round.shot.get());
}

void BubbleSystem::PhaseCheckGoal() {
    IBubbleLevel* level = m_bubbleGame;
    if (level == nullptr) return;
    // Progress is not judged while wings wander; they still have to find a place.
    if (!HasWanderingWing()) {
        level->CheckTargetCompleted();
        level->TriggerTargetChanged();
    }
    // With the goal met, the wings are dropped instead of waited for, as a wandering or busy one
    // would keep the round from ending.
    if (level->IsTargetCompleted() && (HasWanderingWing() || m_wingController->IsRunning()))
        m_wingController->DropAllActiveWingBubble();
}

bool BubbleSystem::PhaseSwitchStage0() {
    ProcessingContext& ctx = m_context;
    if (ctx.changeState_stage0_fired || !ctx.runningBoardModifiers.empty() || ctx.solveBubbleList.HasCollidedEntry())
        return false;
    // Set before the change, so it happens once a round. Returning true starts a new pass, in
    // which whatever the change queued is solved before the later phases run.
    ctx.changeState_stage0_fired = true;
    m_bubbleControllerManager->ChangeState(0, m_boardManager->GetVisibleTopRow(true, 1));
    return true;
}

void BubbleSystem::PhaseSettleBoard() {
    IBubbleLevel* level = m_bubbleGame;
    // Once the goal is met, waiting spirits are dismissed instead of sent out, since a living
    // spirit keeps its controller running and the round open.
    if (level != nullptr && level->IsTargetCompleted() && m_spiritController->HasWanderSpirit())
        m_spiritController->DestroyAllWanderBubble();
    TickBoardScroll();
}

void BubbleSystem::PhaseCountCombo(RoundState& round) {
    if (round.comboCounted) return;
    round.comboCounted = true;
    IBubbleLevel* boosters = m_bubbleGame;
    // Decided once, before bugs and volcanoes act, so their modifiers cannot change the result.
    // The new value waits in the round until the end, because drops still score with m_combo: at
    // combo 2 a success makes the next one 3 while this round's drops use 2, and a failure makes
    // it 0. A booster shot carries the combo on but earns no reward update.
    if (m_context.positiveBoardModifierCount > 0) {
        ++round.nextCombo;
        if (round.shot != nullptr && !ShotHasTag(round.shot.get(), Tag::Booster) && boosters != nullptr)
            boosters->UpdateComboRewardBooster(true);
    } else {
        round.nextCombo = 0;
        if (boosters != nullptr) boosters->UpdateComboRewardBooster(false);
    }
}

bool BubbleSystem::PhaseMoveCreatures(RoundState& round) {
    // Bugs and volcanoes act once a round, guarded by their flags; later passes just wait here
    // until the bugs stand still and no modifier runs.
    if (!round.bugsMoved) {
        round.bugsMoved = true;
        m_bubbleBugController->MoveBug();
    }
    if (!round.volcanoesFired) {
        round.volcanoesFired = true;
        TriggerVolcano();
    }
    const ProcessingContext& ctx = m_context;
    const bool bugMoving = m_bubbleBugController != nullptr && m_bubbleBugController->m_isBugMoving;
    return bugMoving || !ctx.changeState_stage0_fired || !ctx.runningBoardModifiers.empty();
}

bool BubbleSystem::PhaseSwitchStage1() {
    if (m_context.changeState_stage1_fired) return false;
    // Comes after the creatures have settled. Returning true forces one more pass, so what this
    // change sets off is finished before the final drop.
    m_context.changeState_stage1_fired = true;
    m_bubbleControllerManager->ChangeState(1, m_boardManager->GetVisibleTopRow(true, 1));
    return true;
}

bool BubbleSystem::PhaseDropCutOff(RoundState& round) {
    // Last sweep, without the hang delay. The pass got here idle and with nothing newly triggered,
    // so no entry waits and no modifier runs, and the filter of TickHangCo is not needed.
    m_bubbleFinder->FlushBubbles();
    std::vector<OnBoardBubble*>* list = ListPool<OnBoardBubble*>::Get();
    m_bubbleFinder->GetNotFlushBubbles(*list);
    GetIsolatedTimbo(*list);
    m_bubbleDropManager->StartDropBubble(*list, m_combo, CanDropBeCollected(round.shot.get()), {});
    ListPool<OnBoardBubble*>::Release(list);
    // Asked after the drop, which may itself start new work; the round then takes another pass
    // instead of ending.
    if (HasWanderingWing() || !IsIdle()) return false;
    if (m_timboController != nullptr) m_timboController->RefreshTimboViewWithAnimation();
    return true;
}

Engine::Routine BubbleSystem::ProcessBubbleCo() {
    ProcessingContext& ctx = m_context;
    ctx.OnStart(m_board->m_bubbleRemoveVersion);
    RoundState round;
    round.shot = ctx.playerBubble;
    round.nextCombo = m_combo;

    // The shot lands, the board settles, the creatures move and the stages switch, until nothing is left to do.
    while (true) {
        if (ctx.solveBubbleList.Empty()) co_await Engine::NextFrame();
        PhaseSettleShot(round);
        PhaseSolve(round);
        if (ShouldTickHang()) co_await TickHangCo();
        // While the shot is in flight the phases above are all that run, which lets a moving
        // booster pop bubbles on its way.
        if (!round.shotHasLanded) continue;
        PhaseCheckGoal();
        if (PhaseSwitchStage0()) continue;
        // Wandering wings get their landing cells after a delay.
        if (HasWanderingWing()) {
            ctx.wingStartElapsedTime += Engine::Time::deltaTime();
            if (ctx.wingStartElapsedTime > kWingStartDelay && m_blockTickHang == 0) {
                ctx.wingStartElapsedTime = 0.0f;
                // Drops what is cut off before the wings are given landing cells, so they choose
                // on a board already rid of those bubbles.
                co_await TickHangCo();
                co_await m_wingController->GiveBubbleWingTargetCo();
                if (m_wingController->HasWanderBubble()) co_await Engine::NextFrame();
            }
        }
        PhaseSettleBoard();
        // From here on the phases need a quiet board. The last two take separate passes: the one
        // that switches stage 1 starts over, and the round can end at the earliest on the next.
        if (!IsIdle()) continue;
        PhaseCountCombo(round);
        if (PhaseMoveCreatures(round)) continue;
        if (PhaseSwitchStage1()) continue;
        if (PhaseDropCutOff(round)) break;
    }

    // The round ends: the drops have started, the board scrolls to its resting place, the goal and the board's
    // colours are brought up to date and the level hears of it.
    co_await Engine::WaitWhile([this] { return m_bubbleDropManager->m_inDrapStartCount > 0; });
    ClearStateHit();
    // Taken over after the drops have started, as these were given the old combo.
    m_combo = round.nextCombo;
    if (!m_boardScroller->m_focusingTarget) m_boardScroller->RequestFocusTargetView();
    // Also ends when the game stops, so that a scroll cut short cannot hold the round open.
    co_await Engine::WaitWhile([this] { return m_boardScroller->m_focusingTarget && m_gameCtx->gameIsStarted; });
    if (m_bubbleGame != nullptr) m_bubbleGame->TriggerTargetChanged();
    UpdateBoardColor();
    // Cleared before the level is told, because the level may fire the next shot from that call
    // and ShootPlayerBubble refuses while a round runs.
    ctx.isRunning = false;
    if (m_bubbleGame != nullptr) m_bubbleGame->OnRoundCompleted();
}

bool BubbleSystem::CalculateTargetCellPosition(PlayerBubbleInfo& playerBubble) {
    playerBubble.gridPoint = m_board->WorldPositionToOffsetPoint(playerBubble.bubbleView->transform().position());
    // The cell under the view's position must be free, except for a shot that does not attach and
    // so may end over an occupied one.
    playerBubble.hasValidCellPosition = m_board->IsCellEmpty(playerBubble.gridPoint);
    const bool usable = playerBubble.hasValidCellPosition || playerBubble.cannotAttachToBoard;
    if (!usable)
        Engine::Log::Error("CalculateTargetCellPosition, error pos " + Board::PointToString(playerBubble.gridPoint));
    return usable;
}

bool BubbleSystem::AttachPlayerBubbleOnBoard(PlayerBubbleInfo& playerBubble) {
    BubbleView* view = playerBubble.bubbleView;
    if (view == nullptr) return false;
    if (!CalculateTargetCellPosition(playerBubble)) {
        MorvuAnalytics::ReportException(
            "invalid position for " + Board::PointToString(playerBubble.gridPoint) +
            ", bubbleType:" + std::string(BubbleKind::ToString(view->m_def != nullptr ? view->m_def->kindType
                                                                                       : view->m_bubbleKind())));
        return false;
    }
    if (view->m_def == nullptr) view->Construct();
    if (playerBubble.bubbleDef != nullptr) playerBubble.bubbleDef->pos = playerBubble.gridPoint;
    view->m_def->pos = playerBubble.gridPoint;

    if (playerBubble.cannotAttachToBoard) {
        // A shot that cannot attach gets a record kept by this system and not by the board. The
        // definition is copied in first, since the position is worked out from the record's cell,
        // and the view is pointed at that copy at the end so that both share one. The record stays
        // until the next such shot replaces it.
        m_detachedPlayerBubble = OnBoardBubble::CreateBubble(view->m_def->kindType);
        OnBoardBubble& record = *m_detachedPlayerBubble;
        record.def = *view->m_def;
        record.Init(this);
        record.boardPosition = m_board->OffsetPointToBoardPosition(record.pos());
        view->transform().SetParent(m_board->m_bubbleContainerTransform, true);
        record.bubbleView = view;
        view->AttachToOnBoardBubble(&record);
        view->m_def = &record.def;
    } else if (!m_boardManager->AttachPlayerBubbleOnBoard(*view)) {
        return false;
    }

    OnBoardBubble* record = view->m_onBoardBubble;
    // A shot landing in the row the level starts with becomes part of the roof and can hold
    // others; boosters do not.
    if (!ShotHasTag(&playerBubble, Tag::Booster) &&
        playerBubble.gridPoint.y == m_boardManager->m_levelStartTopRow)
        m_boardManager->AddToRoof(*record);
    playerBubble.onBoardBubble = record;
    ++m_context.playerBubbleAttachVersion;

    presentation().AddDirectionalForce(view->transform().position(), playerBubble.dir);
    if (record->bubbleSpring != nullptr) record->bubbleSpring->AddForce(playerBubble.dir * kShotSpringForce);

    // Solved directly and not queued, so the shot comes before its neighbours. What this queues is
    // drained by PhaseSolve in the same pass.
    SolveBubbleInfo entry;
    entry.reason = Reason::PlayerBubble;
    entry.sourceBubble = record;
    SolveBubble(entry);
    OnPlayerBubbleAttach(playerBubble);
    return true;
}

void BubbleSystem::OnPlayerBubbleAttach(PlayerBubbleInfo& playerBubble) {
    OnBoardBubble& shot = *playerBubble.onBoardBubble;
    // A shot without colour touches off no neighbours unless it matches all colours.
    if (shot.def.color == 0 && !BubbleDefExtension::HasAnyTag(shot.def, Tag::MatchAllColor)) return;
    std::vector<OnBoardBubble*>* neighbours = ListPool<OnBoardBubble*>::Get();
    m_bubbleFinder->GetNeighbourBubbles(shot.pos(), shot.def.patternType, shot.def.rotation, *neighbours,
                                        OnBoardBubble::NextVersion());
    for (OnBoardBubble* neighbour : *neighbours) {
        // Tested inside the loop, as solving one neighbour may already have marked the next for
        // removal. A closed blocker shields its bubble from the hit.
        if (neighbour->isMarkedTobeRemoved || neighbour->def.blockerCloseState) continue;
        SolveBubbleInfo entry;
        entry.reason = Reason::PlayerBubbleCollided;
        entry.sourceBubble = neighbour;
        entry.arg = &shot;
        // The result is not looked at: a neighbour that no processor accepts is simply left alone,
        // whereas DrainSolveQueue logs an error for such an entry.
        SolveBubble(entry);
    }
    ListPool<OnBoardBubble*>::Release(neighbours);
}

}  // namespace Morvu::BubbleGameNS
