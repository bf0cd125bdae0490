#pragma once
// The shot fixture with the walls and the real flight: shots fly their path and end where it leads.
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleView.h"
#include "board/BubbleDefBuilder.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "board/PlayerBubbleInfo.h"
#include "board/Stage.h"
#include "board/Wall.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "play/BubbleMovement.h"
#include "play/BubblePathUtil.h"
#include "support/ShotFixture.h"
#include "view/BubbleFactory.h"

namespace TestSupport {

class FlightFixture : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        stage->m_wall = Morvu::BubbleGameNS::Wall::Create(&stage->transform());
        movement = bubbleSystem->gameObject()->AddComponent<Morvu::BubbleGameNS::BubbleMovement>();
        game->m_bubbleMovement = movement;
        Engine::Runtime::Frame();
        log.Clear();
    }

    /// Loads the level, puts the walls in place and lets them follow the board for a frame.
    void LoadFlightRound(const std::string& levelJson) {
        LoadRound(levelJson);
        auto& context = *game->m_gameContext;
        context.cellInnerRadius = Morvu::BubbleGameNS::BubbleGame::kCellInnerRadiusShare * context.cellRadius;
        context.fireBallRadius = Morvu::BubbleGameNS::BubbleGame::kFireBallRadiusShare * context.cellRadius;
        // The board's top marker stands a cell radius above the top row, as the level start leaves it.
        const float top = board->CubePointToBoardPosition({0, board->m_topRowY}).y + board->m_cellRadius;
        board->m_boardTopTransform->setLocalPosition({0.0f, top, 0.0f});
        stage->SetupWall(*game);
        Step();
        log.Clear();
    }

    /// Board-local and world positions of the board.
    Engine::Vector3 ToWorld(Engine::Vector3 local) const { return board->m_boardTransform->TransformPoint(local); }
    Engine::Vector3 ToLocal(Engine::Vector3 world) const {
        return board->m_boardTransform->InverseTransformPoint(world);
    }
    /// The muzzle: the middle of the screen, two units above its bottom edge.
    Engine::Vector3 Muzzle() const { return {0.0f, stage->m_worldBounds.min().y + 2.0f, 0.0f}; }
    /// Board-local height of the top wall's lower face.
    float TopWallY() const { return board->GetBoardTopBoardPosition().y; }

    /// Fires a shot of `def` from a world position along `dir` through the level controller; it flies.
    Morvu::BubbleGameNS::BubbleView* FireFrom(const Morvu::BubbleGameNS::BubbleDef& def, Engine::Vector3 from,
                                              Engine::Vector2 dir) {
        auto* shotDef = m_defs.emplace_back(std::make_unique<Morvu::BubbleGameNS::BubbleDef>(def)).get();
        Morvu::BubbleGameNS::BubbleView* view = factory->CreateBubbleViewFromPool(shotDef, &turret->transform(), true);
        if (view == nullptr) return nullptr;
        view->transform().setPosition(from);
        m_shotFrame = Engine::Time::frameCount();
        game->OnShootBubble(view, false, false, dir);
        return view;
    }
    /// Makes the side walls `height` units tall around board-local height 0 and stops them following the board.
    void StretchSideWalls(float height) {
        auto* wall = stage->m_wall;
        wall->m_stage = nullptr;
        wall->m_leftWallCollider->setSize({1.0f, height});
        wall->m_rightWallCollider->setSize({1.0f, height});
        wall->m_sideWallTransform->setLocalPosition({0.0f, 0.0f, 0.0f});
        Step();
    }
    /// A built definition of a kind (its tags set), with a colour.
    static Morvu::BubbleGameNS::BubbleDef Built(Morvu::BubbleGameNS::BubbleKind::Type type, uint8_t color = 0) {
        Morvu::BubbleGameNS::BubbleDef def = Def(type, color);
        Morvu::BubbleGameNS::BubbleDefBuilder::Build(def);
        return def;
    }
    /// Frames until the flight has ended, or -1.
    int FramesUntilLanded(int maxFrames = 600) {
        if (!movement->IsRunning()) return 0;
        return StepUntil([this] { return !movement->IsRunning(); }, maxFrames);
    }

    Morvu::BubbleGameNS::BubbleMovement* movement = nullptr;
    std::vector<std::unique_ptr<Morvu::BubbleGameNS::BubbleDef>> m_defs;
};

}  // namespace TestSupport
