#pragma once
// The rule engine of the game scene.
//
// Where the members live:
//   BubbleSystem.cpp                   set-up, ticks and reset; the solve queue; the shot's flight and the
//                                      round's phases (in round order); attaching the shot
//   BubbleSystem_Processor.cpp         the processor chain every solved bubble goes through
//   BubbleSystem_SpecialProcessors.cpp the special bubbles' processors and target searches, volcano and black hole
//   BubbleSystem_Hooks.cpp             popping, triggering and dropping single bubbles; bugs and spirits; score
//   <Name>Controller.cpp               each nested controller (one file per controller)
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleSpiritType.h"
#include "board/EffectCauseReason.h"
#include "board/PlayerBubbleInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class Board;
class BoardManager;
class BoardScroller;
class BubbleBugContext;
class BubbleDropManager;
class BubbleFinder;
class IBubbleLevel;
class BubbleGameContext;
class BubbleView;
class IBoardPresentation;
class IBubbleViewFactory;
class OnBoardBubble;

/// Resolves each shot on the board. A round begins when the level controller hands over the shot and ends
/// when the board is idle again: the shot attaches, every bubble something happened to goes through one
/// first-in first-out solve queue into the processor chain, whose processors pop bubbles and start timed board
/// modifiers that feed the same queue; cut-off bubbles fall, the controllers switch their stages, and the
/// level controller is told once that the round is complete. Also owns the special-bubble controllers (one
/// list in a fixed order), the score, the combo and the stars.
class BubbleSystem : public Engine::Component {
public:
    class BubbleController;
    class ITickable;
    class IChangeState;
    class IResetState;
    class BubbleControllerManager;
    class BubbleBugController;
    class BubbleSmokeController;
    class DirectionalLaserController;
    class BubbleCuttleFishController;
    class BubbleWingController;
    class TimboController;
    class ModifiedBubbleController;
    class BubbleBlockerController;
    class BlackHoleController;
    class ColorBubbleController;
    class BubbleSpiritController;
    class SwitchBubbleController;
    class VolcanoController;
    class WheelController;
    class BubbleScoreController;
    class StarCollectController;
    class BubbleSoundController;
    class GemCollectController;
    class BoardModifier;
    class BaseColorMatchBoardModifier;
    class ColorMatchBoardModifier;
    class RainbowBoardModifier;
    class TintBombBoardModifier;
    class BombBoardModifier;
    class LineBoardModifier;
    class DirectionalLaserBoardModifier;
    class LightningBoardModifier;
    class AbsorbBoardModifier;
    class VolcanoBoardModifier;

    /// One entry of the solve queue: a bubble to hand to the processor chain, and why. A plain record (a mass pop
    /// queues hundreds of them): the modifier that queued an entry is kept alive by the queue, not by the entry.
    struct SolveBubbleInfo {
        enum class Reason : uint8_t {
            PlayerBubbleCollided = 0,
            PlayerBubble = 1,
            NeighbourRemoved = 2,
            BoardModifier = 3,
            MovingBooster = 4,
            Volcano = 5,
            Spirit = 6,
        };
        /// `peelIndex` of an entry without a peel check.
        static constexpr int32_t kNoPeel = -1;

        OnBoardBubble* sourceBubble = nullptr;
        /// The shot's board bubble for PlayerBubbleCollided, the popped neighbour for NeighbourRemoved.
        OnBoardBubble* arg = nullptr;
        /// The modifier that queued the bubble (reason BoardModifier); alive until the entry is solved.
        BoardModifier* boardModifier = nullptr;
        /// Not kNoPeel: the colour processor first asks the modifier to peel a colour layer off the bubble
        /// (`BoardModifier::PeelQueuedLayer` with this index); its true means the entry is handled.
        int32_t peelIndex = kNoPeel;
        Reason reason = Reason::PlayerBubble;
        BubbleSpiritType spiritType = BubbleSpiritType::None;
    };
    using Reason = SolveBubbleInfo::Reason;

    /// One link of the processor chain: true when it took the entry.
    using SolveBubbleProcessor = bool (BubbleSystem::*)(OnBoardBubble&, SolveBubbleInfo&);

    /// The solve queue: appended at the back, taken from the front. Its storage is kept between rounds, and a
    /// reference to an entry stays valid until the next entry is appended. The modifiers of its entries stay
    /// alive until `ReleaseSolved` finds the queue empty.
    class SolveBubbleQueue {
    public:
        explicit SolveBubbleQueue(size_t capacity) { m_entries.reserve(capacity); }
        bool Empty() const { return m_head == m_entries.size(); }
        int Count() const { return static_cast<int>(m_entries.size() - m_head); }
        SolveBubbleInfo& Add(OnBoardBubble* source, Reason reason);
        /// An entry of reason BoardModifier for `modifier`, which the queue keeps alive.
        SolveBubbleInfo& Add(OnBoardBubble* source, const std::shared_ptr<BoardModifier>& modifier);
        /// Copies the front entry out.
        SolveBubbleInfo TakeFirst();
        /// The entry `ahead` places behind the front (0: the front), or null past the back. Valid until the next
        /// entry is added or taken.
        const SolveBubbleInfo* Peek(int ahead) const {
            const size_t at = m_head + static_cast<size_t>(ahead);
            return at < m_entries.size() ? &m_entries[at] : nullptr;
        }
        /// Whether an entry of reason PlayerBubbleCollided waits (the reason an entry was added with).
        bool HasCollidedEntry() const { return m_collidedCount > 0; }
        /// Once every entry is solved: lets the modifiers of the solved entries go.
        void ReleaseSolved();
        void Clear();
        const SolveBubbleInfo* begin() const { return m_entries.data() + m_head; }
        const SolveBubbleInfo* end() const { return m_entries.data() + m_entries.size(); }

    private:
        /// Forgets the taken entries of an empty queue; the modifiers stay (an entry taken last may still be
        /// in the processor chain).
        void Rewind();

        std::vector<SolveBubbleInfo> m_entries;
        size_t m_head = 0;
        int m_collidedCount = 0;
        /// The modifiers of the entries added since the queue was last released, each once per run of entries.
        std::vector<std::shared_ptr<BoardModifier>> m_modifiers;
    };

    /// The state of the current round; one per component, reused by every round.
    struct ProcessingContext {
        /// Resets the per-round fields when a round starts.
        void OnStart(int32_t boardRemoveVersion);

        bool isRunning = false;
        std::shared_ptr<PlayerBubbleInfo> playerBubble;
        SolveBubbleQueue solveBubbleList{16};
        std::vector<std::shared_ptr<BoardModifier>> runningBoardModifiers;
        std::vector<Engine::Vector2Int> ignoreBubbleList;
        /// The longest queue seen when an entry was added; a statistic, never reset.
        int32_t debugMaxTriggerCount = 0;
        bool isPlayerBubbleMoving = false;
        int32_t modifierCompleteCount = 0;
        bool changeState_stage0_fired = false;
        bool changeState_stage1_fired = false;
        int32_t positiveBoardModifierCount = 0;
        int32_t bubbleRemoveVersionForHang = 0;
        int32_t bubbleRemoveVersionStart = 0;
        /// Counts attached shots; never reset.
        int32_t playerBubbleAttachVersion = 0;
        float hangElapsedTime = 0.0f;
        float boardScrollElapsedTime = 0.0f;
        float wingStartElapsedTime = 0.0f;
        bool isPlayerBubbleCauseColorMatch = false;
    };

    /// Cut-off bubbles fall once this long has passed without a new modifier (seconds).
    static constexpr float kHangDelay = 0.1f;
    /// The board glides into place after this long without a glide while the round resolves (seconds).
    static constexpr float kBoardScrollDelay = 0.5f;
    static constexpr float kWingStartDelay = 0.25f;
    /// The jolt a landing shot gives its own spring, per unit of its direction.
    static constexpr float kShotSpringForce = 160.0f;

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

    // The round.
    /// Starts the round of a shot; refused (false, logged) while a round is running.
    bool ShootPlayerBubble(BubbleView* view, Engine::Vector2 direction);
    std::shared_ptr<PlayerBubbleInfo> CreatePlayerBubble(BubbleView* view) const;
    /// The flight has ended.
    void EndPlayerBubbleMove(PlayerBubbleInfo& playerBubble);
    /// A moving booster passes a board bubble: queued once per cell and round.
    void OnBubbleOverlapByPlayerBubbleWhileMove(BubbleView* view, OnBoardBubble& bubble);
    /// Runs the processor chain on the entry until a processor takes it; whether one did.
    bool SolveBubble(SolveBubbleInfo& entry);
    /// Appends an entry to the solve queue and hands it back for the caller to complete.
    SolveBubbleInfo& AddBubbleToSolve(OnBoardBubble* bubble, Reason reason);
    SolveBubbleInfo& AddBubbleToSolve(OnBoardBubble* bubble, const std::shared_ptr<BoardModifier>& modifier);
    /// A round runs, a busy lock is held or winged bubbles fly.
    bool IsBusy() const;
    void AddBusyLock(const void* owner) { m_busyLockObjects.insert(owner); }
    void RemoveBusyLock(const void* owner) { m_busyLockObjects.erase(owner); }
    bool HasAnyControllerBusy() const;
    /// The level controller's per-frame drive.
    void Tick(bool gameIsStarted, bool gameIsSetup);
    void OnLevelLoadComplete();
    /// A level (re)starts: score, combo and stars back to zero.
    void ResetState();
    bool IsPlayerBubble(const OnBoardBubble& bubble) const;
    bool IsPlayerBubbleCauseColorMatch() const { return m_context.isPlayerBubbleCauseColorMatch; }
    bool HasAnyPositiveBoardModify() const { return m_context.positiveBoardModifierCount > 0; }
    void ClearStateHit();
    /// Tells the turret when the colours on the board changed.
    void UpdateBoardColor();
    /// Appends every roof timbo left without a neighbour.
    void GetIsolatedTimbo(std::vector<OnBoardBubble*>& list) const;
    /// Ends once no bubble falls and no drop is still releasing rows.
    Engine::Routine WaitDropBubbleCompleteCo();
    /// Drops every bubble left on the board and waits until they have all landed.
    Engine::Routine WaitDropAllOnBoardBubbleCo();
    void ResetHangTime() { m_context.hangElapsedTime = 0.0f; }

    // Board modifiers.
    void OnBoardModifierStart(BoardModifier& modifier);
    void OnBoardModifierCompleted(BoardModifier& modifier);

    // The processor chain.
    /// Fills the chain in its fixed order, each link a `Processor_` member that declines (false) when the bubble
    /// is not its kind.
    void RegisterProcessor();
    static bool IsAttackReason(Reason reason) { return reason >= Reason::BoardModifier; }
    static EffectCauseReason GetCauseReason(const SolveBubbleInfo& entry);
    bool Processor_Start(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_Fragile(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_ColorBubbleMatch(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_TintBomb(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_MatchAllColor(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_CloneBubble(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_Last(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_DirectionalLaser(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_Lightning(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_Bomb(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_Modified(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_Absorb(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_FireSpirit(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_RocketSpirit(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    bool Processor_BigBomb(OnBoardBubble& bubble, SolveBubbleInfo& entry);
    /// Starts the black hole's swallowing of the shot.
    void AbsorbPlayerBubble(OnBoardBubble& blackHole, OnBoardBubble& shot);

    // The volcanoes.
    /// Fires the volcanoes once the board is first idle in a round, when the board holds any.
    void TriggerVolcano();
    /// Appends what a volcano hits: the two bubbles diagonally below it, else the one two rows below, and so
    /// on down its column.
    void FindVolcanoHitTarget(const OnBoardBubble& volcano, std::vector<OnBoardBubble*>& list) const;
    /// A volcano drop has landed: its targets still on the board and not closed are struck.
    void OnVolcanoDropReach(const std::vector<OnBoardBubble*>& bubbles);
    /// Replaces a colour clone by a colour bubble of the target's colour.
    void CloneBubbleColor(OnBoardBubble& clone, const OnBoardBubble& target);
    /// Puts a random booster bubble in the bubble's place.
    OnBoardBubble* ChangeToRandomBoosterBubble(OnBoardBubble& bubble);

    // Pop, trigger and drop hooks.
    /// Pops a bubble for a colour match or a board modifier (none for a direct pop).
    void OnBubbleWillBeDestroy(OnBoardBubble& bubble, BoardModifier* modifier);
    void OnBubbleWillBeDestroy(OnBoardBubble& bubble, const std::shared_ptr<BoardModifier>& modifier) {
        OnBubbleWillBeDestroy(bubble, modifier.get());
    }
    /// The pop's side effects without the removal; true when the gem controller took the bubble.
    bool OnBubbleWillBeDestroyByEffect(const std::shared_ptr<BoardModifier>& modifier, OnBoardBubble& bubble);
    /// A special bubble acts: counted, scored and released; true when the gem controller took it.
    bool OnTriggerBubbleWillBeDestroy(OnBoardBubble& bubble, const SolveBubbleInfo* entry = nullptr);
    /// A penetrable bubble the flying shot passes through.
    void DestroyBubbleByPlayerBubble(OnBoardBubble& bubble, EffectCauseReason cause);
    /// A cut-off bubble is about to fall; true when it does not fall.
    bool OnBubbleWillBeDrop(OnBoardBubble& bubble);
    void RemoveTimbo(OnBoardBubble& bubble);
    void CollectGem(OnBoardBubble& bubble);
    /// Removes the bug sitting on the bubble, when it has one.
    void RemoveBug(OnBoardBubble& bubble);
    /// A bug of the type (`BubbleBugView::BugType`) on the bubble at the point; none on an empty cell or on a
    /// bubble that already carries a bug.
    BubbleBugContext* CreateBubbleBugAtPoint(int bugType, Engine::Vector2Int point);
    void OnBugHang(BubbleBugContext& bug);
    void OnBugBeetleReachNewBubble(BubbleBugContext& bug);
    void OnBugSpiderReachNewBubble(BubbleBugContext& bug);
    /// Queues the bubble a spirit reached; false when there is none to strike.
    bool OnSpiritReachTarget(Engine::Vector2Int point, BubbleSpiritType spiritType);

    // Score, combo and stars.
    /// Raises the score event and awards the stars the score reached.
    void OnScoreChange(int32_t score);
    int32_t GetCombo() const { return m_combo; }
    int32_t CalculateCurrentOnBoardScore() const;

    /// What draws the board: the one set, else the null presentation.
    IBoardPresentation& presentation() const;
    /// Where the board's views and attachments come from.
    IBubbleViewFactory& viewFactory() const;

    Board* m_board = nullptr;
    IBubbleLevel* m_bubbleGame = nullptr;
    /// Parent of the star effects; it does not scroll with the board.
    Engine::Transform* m_rootTransform = nullptr;
    BubbleFinder* m_bubbleFinder = nullptr;
    BubbleGameContext* m_gameCtx = nullptr;
    BoardManager* m_boardManager = nullptr;
    BoardScroller* m_boardScroller = nullptr;
    std::vector<std::unique_ptr<BubbleController>> m_bubbleControllerList;
    /// What draws the board; null plays the board with the null presentation.
    IBoardPresentation* m_presentation = nullptr;
    BubbleDropManager* m_bubbleDropManager = nullptr;
    DirectionalLaserController* m_directionalLaserController = nullptr;
    ModifiedBubbleController* m_modifiedBubbleController = nullptr;
    ColorBubbleController* m_colorBubbleController = nullptr;
    BubbleSpiritController* m_spiritController = nullptr;
    BubbleBugController* m_bubbleBugController = nullptr;
    VolcanoController* m_volcanoController = nullptr;
    std::unique_ptr<BubbleScoreController> m_scoreController;
    std::unique_ptr<BubbleSoundController> m_soundController;
    std::unique_ptr<GemCollectController> m_gemCollectController;
    std::unique_ptr<StarCollectController> m_starCollectController;
    BubbleCuttleFishController* m_cuttleFishController = nullptr;
    BubbleWingController* m_wingController = nullptr;
    WheelController* m_wheelController = nullptr;
    TimboController* m_timboController = nullptr;
    std::unique_ptr<BubbleControllerManager> m_bubbleControllerManager;
    std::unordered_set<const void*> m_busyLockObjects;
    static inline Engine::Event<int32_t> s_onScoreChangeEvent;
    int32_t m_starCount = 0;
    int32_t m_combo = 0;
    /// While above 0 the round's hang check and wing timer are held.
    int32_t m_blockTickHang = 0;
    ProcessingContext m_context;
    std::vector<SolveBubbleProcessor> m_bubbleProcessor;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    /// The shot's routine: the flight, then the round.
    Engine::Routine ProcessPlayerBubbleMove(std::shared_ptr<PlayerBubbleInfo> playerBubble,
                                            Engine::Vector2 direction);
    /// The round routine: the phases below, in this order, pass after pass until the board is idle.
    Engine::Routine ProcessBubbleCo();

    /// What one round keeps between its passes.
    struct RoundState {
        /// The round's shot; null once given back (it could not attach).
        std::shared_ptr<PlayerBubbleInfo> shot;
        bool shotHasLanded = false;
        bool comboCounted = false;
        bool bugsMoved = false;
        bool volcanoesFired = false;
        /// The combo the next round starts with.
        int32_t nextCombo = 0;
    };
    /// The shot's flight has ended: it attaches, or its view is given back.
    void PhaseSettleShot(RoundState& round);
    /// Wandering spirits are released, the hang clock runs, and the solve queue is drained.
    void PhaseSolve(RoundState& round);
    /// The goal is checked; a completed goal drops the winged bubbles.
    void PhaseCheckGoal();
    /// Once the shot's own collisions are solved and no modifier runs: the controllers' first stage switch.
    bool PhaseSwitchStage0();
    /// A completed goal removes the wandering spirits; the board scrolls.
    void PhaseSettleBoard();
    /// Once the board is idle: the combo grows (something positive happened) or falls to zero.
    void PhaseCountCombo(RoundState& round);
    /// Once: the bugs crawl and the volcanoes fire; true while the bugs walk or anything still runs.
    bool PhaseMoveCreatures(RoundState& round);
    /// The controllers' second stage switch, once.
    bool PhaseSwitchStage1();
    /// Cut-off bubbles start to fall; true when the round is done.
    bool PhaseDropCutOff(RoundState& round);
    /// The mid-round drop of cut-off bubbles.
    Engine::Routine TickHangCo();
    bool AttachPlayerBubbleOnBoard(PlayerBubbleInfo& playerBubble);
    /// Puts the shot's cell into the record; whether the shot can take it.
    bool CalculateTargetCellPosition(PlayerBubbleInfo& playerBubble);
    void OnPlayerBubbleAttach(PlayerBubbleInfo& playerBubble);
    bool ShouldTickHang() const;
    bool HasWanderingWing() const;
    void TickBoardScroll();
    /// No modifier runs, the queue is empty and no controller is busy.
    bool IsIdle() const;
    /// Drains the solve queue through the chain; entries added meanwhile are drained too.
    void DrainSolveQueue(const PlayerBubbleInfo* roundShot);
    /// Whether the drain hands the bubble of an entry to the chain: it is still on the board (or is the round's
    /// shot) and not marked removed.
    static bool IsSolvable(const OnBoardBubble* bubble, const PlayerBubbleInfo* roundShot);
    /// A hint for the next entries of the queue: fetches ahead, a link of their chains further each step, the
    /// lines their pops will touch (the bubble's record, then what it links to).
    void FetchAhead(const PlayerBubbleInfo* roundShot) const;
    void CreateBubbleController();
    /// Whether the round's shot may fill the booster bar with the bubbles it drops.
    static bool CanDropBeCollected(const PlayerBubbleInfo* roundShot);
    static bool ShotHasTag(const PlayerBubbleInfo* shot, BubbleTagDef::Tag tags);
    // Target searches of the firing processors: each list starts with the source.
    /// The laser's ray from its cell in its direction, up to the visible rows and the board's edge.
    void FindLaserTargets(OnBoardBubble& laser, std::vector<OnBoardBubble*>& list) const;
    /// Every bubble of the lightning's row.
    void FindLightningTargets(OnBoardBubble& lightning, std::vector<OnBoardBubble*>& list) const;
    /// The bubbles within `radius` (1 or 2) of the bomb, inside the board.
    void FindBombTargets(OnBoardBubble& bomb, int radius, std::vector<OnBoardBubble*>& list) const;
    /// Marks a firing bubble removed and starts its modifier on the targets.
    void FireSpecialBubble(OnBoardBubble& source, const std::shared_ptr<BoardModifier>& modifier,
                           const std::vector<OnBoardBubble*>& targets);
    /// Three spirits of the type from a fire-elf or rocket bubble, which then leaves the board.
    void ReleaseSpirits(OnBoardBubble& bubble, SolveBubbleInfo& entry, BubbleSpiritType type);
    /// Starts a modifier made by a processor: initialised, its bubbles marked as worked on (unless the modifier
    /// leaves them alone), added to the running modifiers and started.
    void StartBoardModifier(const std::shared_ptr<BoardModifier>& modifier, const std::vector<OnBoardBubble*>& bubbles,
                            bool markInModify);
    /// Whether the level goal is collecting gems and the bubble carries one.
    bool IsCollectGemBubble(const OnBoardBubble& bubble) const;
    /// Counts a bubble that leaves the board in the level's collection statistics.
    void CollectOnBoardBubble(const OnBoardBubble& bubble);
    /// The fire-elf or collectable attachment of a bubble that pops or triggers.
    void ReleaseAttachment(OnBoardBubble& bubble);
    /// A soap-bubble burst at the bubble, then off the board with its view; unless the gem controller took it.
    void RemoveTriggeredBubble(OnBoardBubble& bubble, bool takenByGem);
    void PlayBurstAnimation(OnBoardBubble& bubble, EffectCauseReason cause);
    /// Steps 1 to 6 of a pop: marked, scored, counted, timbo and attachment released, neighbours react.
    void PopSideEffects(OnBoardBubble& bubble, BoardModifier* modifier, bool cloneMustBeIdle);
    void RebuildView(OnBoardBubble& bubble);
    /// Removes the bubble's cloud with its burst.
    void RemoveCloud(OnBoardBubble& bubble);
    Engine::Vector3 ViewWorldPosition(const OnBoardBubble& bubble) const;
    /// Where the points of the bubble show: its view's world position.
    Engine::Vector3 ScorePosition(const OnBoardBubble& bubble) const;

    /// The record of the last shot that could not attach: it stands for the shot without taking a cell.
    std::unique_ptr<OnBoardBubble> m_detachedPlayerBubble;
};

}  // namespace Morvu::BubbleGameNS
