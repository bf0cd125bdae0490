/*
 * Adds the parts a shot needs to the board fixture and runs rounds under the test's control. SetUp
 * wires in the finder, effects, boosters and drop manager; LoadRound then stages a level, Fire and
 * EndFlightAt give the rules a shot and its landing cell without a flight, and Step advances
 * frames. After each step UpdateTraces compares the board and the drop manager with what it saw
 * before, and dates what happened to each bubble. Trace, BoardText, Score and Combo read the
 * result.
 */
#include "support/ShotFixture.h"

#include <algorithm>

#include "board/IBubbleViewFactory.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleFinder.h"
#include "board/BubbleScoreController.h"
#include "board/OnBoardBubble.h"
#include "core/LevelItemData.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleGameTarget.h"
#include "view/BubbleSpringPointForce.h"
#include "board/BubbleView.h"
#include "view/EffectManager.h"
#include "view/UIScoreProgressBar.h"
#include "view/UITopProgressBarStar.h"

namespace TestSupport {

using namespace Morvu::BubbleGameNS;
using Engine::GameObject;
using Engine::Vector2Int;

// The running flag is read before the base handler is called, so it shows the state at the moment
// of the report and not what the handler leaves behind.
void TestBubbleGame::OnRoundCompleted() {
    ++m_roundCompletedCount;
    m_roundCompletedFrame = Engine::Time::frameCount();
    m_wasRunningWhenCompleted = m_bubbleSystem->m_context.isRunning;
    BubbleGame::OnRoundCompleted();
}

// Refuses bubbles unless m_collects is set, and counts only the accepted ones.
bool TestBoosterManager::CollectBubble(OnBoardBubble&) {
    if (!m_collects) return false;
    ++m_collectedCount;
    return true;
}

// Puts the counting subclass in the controller's place and keeps a pointer of the derived type,
// because RunRound needs its counter.
BubbleGame* ShotFixture::AddBubbleGame(GameObject& root) {
    testGame = root.AddComponent<TestBubbleGame>();
    return testGame;
}

// The base set-up has to run first: it supplies the bubble system, presentation, game and stage
// that the parts below are attached to.
void ShotFixture::SetUp() {
    BoardFixture::SetUp();
    GameObject& systemObject = *bubbleSystem->gameObject();
    finder = systemObject.AddComponent<BubbleFinder>();
    bubbleSystem->m_bubbleFinder = finder;
    presentation->m_effectManager = systemObject.AddComponent<EffectManager>();
    presentation->m_bubbleSpringPointForce = systemObject.AddComponent<BubbleSpringPointForce>();

    boosters = game->gameObject()->AddComponent<TestBoosterManager>();
    game->m_boosterManager = boosters;

    GameObject* dropObject = GameObject::Create("BubbleDropManager", &game->transform());
    dropManager = dropObject->AddComponent<BubbleDropManager>();
    dropManager->m_floorCollider = dropObject->AddComponent<Engine::BoxCollider2D>();
    // Falling views hang under this transform, and UpdateTraces recognises a cut-off bubble by
    // this parent.
    m_fallRoot = &GameObject::Create("Falling", &game->transform())->transform();
    dropManager->m_rootTransform = m_fallRoot;
    bubbleSystem->m_bubbleDropManager = dropManager;

    starBar = hud->GetStarProgressBar();

    // The new parts start on the next frame; then the floor goes in at the turret's first slot.
    Engine::Runtime::Frame();
    // Half the design height above the lower edge of the world: with an edge at -5 and a height of
    // 2, the floor is set up at -4.
    const float slotY = stage->m_worldBounds.min().y + turret->m_designHeight * 0.5f;
    dropManager->SetupFloor({0, slotY, 0});
    // Drops what the set-up itself logged, so a test sees only its own entries.
    log.Clear();
}

// The order matters: the context gets its level and the rules are reset before the board is
// filled, and the game counts as started only once the board is at rest. A level that does not
// parse ends the function with a fatal failure, but the calling test continues unless it checks
// for that.
void ShotFixture::LoadRound(const std::string& levelJson, int32_t seed) {
    levelDef = ParseLevel(levelJson);
    ASSERT_NE(levelDef, nullptr);
    BubbleGameContext& context = *game->m_gameContext;
    auto item = std::make_shared<Morvu::LevelItemData>();
    item->levelDef = levelDef;
    context.levelItem = item;
    context.cellRadius = board->m_cellRadius;
    bubbleSystem->ResetState();
    game->m_gameTarget->ResetState();
    game->m_gameTarget->SetClearAllColorBubbleTarget();
    LoadLevel(*levelDef, seed);
    // The shots are fired straight into the rules, not from the turret: a level that names no shot count keeps
    // enough in the queue that no round runs the level out of shots and into its loss.
    queue->m_virtualPlayerBubbleCount = levelDef->ballCount > 0 ? levelDef->ballCount : kShotsWhenTheLevelNamesNone;
    bubbleSystem->OnLevelLoadComplete();
    manager->UpdateBubbleColorStats();
    PlaceBoardAtRest();
    context.gameIsStarted = true;
    ForgetTraces();
    // Registers the starting bubbles before any frame runs, so that each trace holds the cell the
    // bubble began in.
    UpdateTraces();
    log.Clear();
}

BubbleDef ShotFixture::Def(BubbleKind::Type type, uint8_t color) {
    BubbleDef def;
    def.kindType = type;
    def.color = color;
    return def;
}

BubbleView* ShotFixture::Fire(const BubbleDef& def) {
    // The fixture owns the definition because the view is given a pointer to it. Each one is a
    // separate heap object, so the pointer stays valid when the vector grows.
    BubbleDef* shotDef = m_shotDefs.emplace_back(std::make_unique<BubbleDef>(def)).get();
    BubbleView* view = bubbleSystem->viewFactory().CreateBubbleViewFromPool(shotDef, &turret->transform(), true);
    if (view == nullptr) return nullptr;
    view->transform().setLocalPosition({0, 0, 0});
    // Taken before the rules hear of the shot, so that frames counted from it start at the moment
    // of firing.
    m_shotFrame = Engine::Time::frameCount();
    game->OnShootBubble(view, false, false, {0.0f, 1.0f});
    // No flight runs here: the test ends it where it likes, with the shot's direction as a flight leaves it.
    if (PlayerBubbleInfo* shot = bubbleSystem->m_context.playerBubble.get()) shot->dir = {0.0f, 1.0f};
    return view;
}

// Does nothing when no shot is in flight. Otherwise the view is moved to the cell's world position
// first, so it is already there when the game handles the end of the flight.
void ShotFixture::EndFlightAt(Vector2Int cell) {
    PlayerBubbleInfo* shot = bubbleSystem->m_context.playerBubble.get();
    if (shot == nullptr || shot->bubbleView == nullptr) return;
    shot->bubbleView->transform().setPosition(board->OffsetPointToWorldPosition(cell));
    game->OnPlayerBubbleMoveCompleted(*shot);
}

void ShotFixture::Shoot(const BubbleDef& def, Vector2Int cell) {
    if (Fire(def) != nullptr) EndFlightAt(cell);
}

void ShotFixture::Step() {
    Engine::Runtime::Frame();
    UpdateTraces();
}

void ShotFixture::Steps(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

// Compares with the count at entry, so a round completed before this call does not count, and the
// result is true only for one that completes in the frames run here.
bool ShotFixture::RunRound(int maxFrames) {
    const int before = testGame->m_roundCompletedCount;
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (testGame->m_roundCompletedCount > before) return true;
    }
    return false;
}

bool ShotFixture::RunUntilDropsLanded(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so no frame passes when nothing falls. The start count is
        // included because a bubble can be waiting to fall without being among the dropping ones.
        if (!dropManager->HasBubbleDroping() && dropManager->m_inDrapStartCount == 0) return true;
        Step();
    }
    // The loop ends on a step, so the state after the last frame still has to be tested.
    return !dropManager->HasBubbleDroping() && dropManager->m_inDrapStartCount == 0;
}

// The first pass takes in bubbles new to the board, the second updates all of them, including
// those that have left it. Tracked pointers are still read then, so the bubble objects have to
// outlive their removal from the board.
void ShotFixture::UpdateTraces() {
    const int frame = Engine::Time::frameCount();
    for (OnBoardBubble* bubble : board->m_bubbles) {
        if (std::any_of(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.bubble == bubble; }))
            continue;
        m_tracked.push_back({bubble, m_traces.size()});
        // The cell is stored at first sight and does not follow later moves; the four frames start
        // at -1.
        m_traces.push_back({bubble->pos()});
    }
    for (const Tracked& tracked : m_tracked) {
        OnBoardBubble& bubble = *tracked.bubble;
        BubbleTrace& trace = m_traces[tracked.trace];
        const bool falling = dropManager->m_droppingBubbles.count(&bubble) > 0;
        // Only the first departure is dated, as either a pop or a cut. A bubble that is falling or
        // whose view hangs under the fall root was cut off; any other that left the board was
        // popped.
        if (!bubble.isOnBoard() && trace.poppedFrame < 0 && trace.cutFrame < 0) {
            const bool leftToFall = bubble.bubbleView != nullptr && bubble.bubbleView->transform().parent() == m_fallRoot;
            (leftToFall || falling ? trace.cutFrame : trace.poppedFrame) = frame;
        }
        if (falling && trace.fallFrame < 0) trace.fallFrame = frame;
        // Landing is the first frame in which a bubble that had been falling no longer is. One cut
        // in frame 40, falling from 43 and gone from the dropping set in 90 gets 40, 43 and 90.
        if (!falling && trace.fallFrame >= 0 && trace.landFrame < 0) trace.landFrame = frame;
    }
}

std::string ShotFixture::BoardText() const {
    std::vector<OnBoardBubble*> bubbles(board->m_bubbles.begin(), board->m_bubbles.end());
    // Sorts a copy, so the text does not depend on the board's own order. Higher y comes first:
    // row 0 stands before row -1.
    std::sort(bubbles.begin(), bubbles.end(), [](const OnBoardBubble* a, const OnBoardBubble* b) {
        return a->pos().y != b->pos().y ? a->pos().y > b->pos().y : a->pos().x < b->pos().x;
    });
    std::string text;
    for (const OnBoardBubble* bubble : bubbles) {
        if (!text.empty()) text += ' ';
        text += std::to_string(bubble->pos().x) + "," + std::to_string(bubble->pos().y) + ":" +
                std::string(BubbleKind::ToString(bubble->def.kindType)) + ":" + std::to_string(bubble->def.color);
    }
    return text;
}

const BubbleTrace* ShotFixture::Trace(int x, int y) const {
    const BubbleTrace* found = nullptr;
    // Runs through to the end on purpose: traces are stored in order of appearance, so the last
    // match is the newest bubble that started in this cell.
    for (const BubbleTrace& trace : m_traces)
        if (trace.pos == Vector2Int{x, y}) found = &trace;
    return found;
}

int ShotFixture::Score() const { return bubbleSystem->m_scoreController->m_score; }

int ShotFixture::Combo() const { return bubbleSystem->m_combo; }

}  // namespace TestSupport
