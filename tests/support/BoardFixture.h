#pragma once
// A headless game scene with a board, for tests of the board and the rules built on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "support/TempFolder.h"
#include "view/BoardPresentation.h"
#include "view/BubbleFactory.h"
#include "view/BubbleHud.h"
#include "view/TopBarUI.h"

namespace TestSupport {

/// Builds the game scene ("BubbleGame") and its physics scene ("BoardPhysics") the way the level controller
/// finds them once its set-up is done: a 540 x 960 headless screen, the stage laid out for the current board
/// width, the board initialised for cells one unit wide and the scroller set up. Frames are 1/60 s and the
/// engine's random source is seeded. Levels load as the start sequence loads them.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;
    /// Share of the world height the top bar asks for.
    static constexpr float kTopBarRatio = 0.1f;
    static constexpr int kDefaultSeed = 1985;

    void SetUp() override;
    void TearDown() override;

    /// The level in a JSON text (fails the test when it is no level).
    static std::shared_ptr<Morvu::BubbleGameNS::BubbleLevelDef> ParseLevel(const std::string& json);
    /// A level of the shipped archive, or null when the archive or the level is missing.
    static std::shared_ptr<Morvu::BubbleGameNS::BubbleLevelDef> ShippedLevel(int group, int index);
    /// Every level of a group of the shipped archive.
    static std::vector<std::shared_ptr<Morvu::BubbleGameNS::BubbleLevelDef>> ShippedLevels(int group);

    /// Sets the shot queue's pickers up from the level's shot colours and the seed.
    void SetupShotColors(const Morvu::BubbleGameNS::BubbleLevelDef& level, int32_t seed);
    /// Builds the level into the board with the board moved far below, puts the board back and places its
    /// top row on the screen's bottom edge, as the start sequence does.
    void LoadLevel(const Morvu::BubbleGameNS::BubbleLevelDef& level, int32_t seed = kDefaultSeed);
    void LoadLevelJson(const std::string& json, int32_t seed = kDefaultSeed);
    /// Moves the board so that its lowest row rests at the scroller's target.
    void PlaceBoardAtRest();
    /// Has the scroller's glide advanced every frame, as the bubble system's tick does.
    void TickScrollerEachFrame();
    void StepFrames(int count) { Engine::Runtime::RunFrames(count); }

    /// Puts the level controller on the game scene's root; a fixture may put a test double in its place.
    virtual Morvu::BubbleGameNS::BubbleGame* AddBubbleGame(Engine::GameObject& root);
    /// Puts the turret with its shot queue under `parent`: a bare one without slots, ring or label, unless a
    /// fixture builds another.
    virtual Morvu::BubbleGameNS::BubbleTurret* AddTurret(Engine::Transform& parent);

    /// The bubble on a cell, or null.
    Morvu::BubbleGameNS::OnBoardBubble* At(int x, int y) const { return board->GetBubble({x, y}); }

    /// Set before SetUp: the board is built with the null presentation, so its rules get bare views and
    /// attachments (the scene's drawing parts exist but the board does not reach them).
    bool m_nullPresentation = false;

    TempFolder m_root;
    Engine::LogCapture log;

    Morvu::BubbleGameNS::BubbleGame* game = nullptr;
    Morvu::BubbleGameNS::Board* board = nullptr;
    Morvu::BubbleGameNS::BoardManager* manager = nullptr;
    Morvu::BubbleGameNS::BoardScroller* scroller = nullptr;
    Morvu::BubbleGameNS::BubbleSystem* bubbleSystem = nullptr;
    Morvu::BubbleGameNS::BubbleFactory* factory = nullptr;
    /// The board's presentation, on the bubble system's object.
    Morvu::BubbleGameNS::BoardPresentation* presentation = nullptr;
    Morvu::BubbleGameNS::BubbleTurret* turret = nullptr;
    Morvu::BubbleGameNS::ShootBubbleQueue* queue = nullptr;
    Morvu::BubbleGameNS::Stage* stage = nullptr;
    Morvu::BubbleGameNS::BubbleHud* hud = nullptr;
    Morvu::BubbleGameNS::TopBarUI* topBar = nullptr;
    Morvu::BubbleGameNS::BoardPhysicsScene* physics = nullptr;

private:
    void BuildGameScene();
    void BuildPhysicsScene();
    void LayOutStage();

    std::string m_previousDataPath;
    Engine::ListenerId m_scrollerHook = 0;
};

}  // namespace TestSupport
