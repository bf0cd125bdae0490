// Collected gems fly from their bubble to the goal counter, which counts them when they arrive.
#include <gtest/gtest.h>

#include <cmath>

#include "board/Board.h"
#include "board/GemCollectController.h"
#include "ControllerFixture.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleGameTarget.h"
#include "play/InGameCollectionStatistic.h"
#include "view/BubbleHud.h"
#include "view/GameTargetView.h"
#include "view/StypedTopBar.h"
#include "view/TopBarUI.h"
#include "view/BubbleResource.h"
#include "board/BubbleView.h"
#include "view/GemCollectEffect.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector3;

// Rows 2 and 1 of a board with gems of kind 25 at (0, 1) and (3, 2). The gem at (0, 1) has colour
// 1 like its neighbour (1, 1), and a shot landing at (1, 0) touches both, so one colour-1 shot
// makes three of a colour and pops the gem.
constexpr const char* kGems = R"({"bubbles":[
    {"pos":{"x":0,"y":2},"kindType":1,"color":2},
    {"pos":{"x":0,"y":1},"kindType":25,"color":1},
    {"pos":{"x":1,"y":1},"kindType":1,"color":1},
    {"pos":{"x":3,"y":2},"kindType":25,"color":3}],"bubbleColors":[1,2,3]})";

class GemCollectControllerTest : public TestSupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // The goal counter's drop point stands in the world where each test puts it.
        dropPoint = &Engine::GameObject::Create("GemDropPoint")->transform();
        // This must follow the base set-up, because goalView() reaches through the top bar and its
        // current style without a null check.
        goalView()->m_dropPointTr = dropPoint;
    }
    GameTargetView* goalView() const { return topBar->m_curStyledTopBar->m_gameTargetView; }
    /// The count the goal counter counts toward.
    int ShownCount() const { return goalView()->m_targetCurrentTextCount; }
    // The order matters: the target is set before the HUD builds its goal view from it. The goal
    // is two gems and each test collects one, so the level's goal is never reached halfway through
    // a flight.
    void LoadGems() {
        LoadRound(kGems);
        BubbleDef goal;
        goal.kindType = BubbleKind::Type::GemCollect;
        goal.gemType = BubbleGemType::Default;
        game->m_gameTarget->SetCollectTarget(2, goal);
        hud->SetupGameTarget();
    }
    BubbleSystem::GemCollectController& gems() const { return *bubbleSystem->m_gemCollectController; }
    // The presentation's own list, by reference: an entry stays while its gem is under way and
    // goes when it has landed or been cancelled, so an empty list means nothing is flying.
    std::list<BoardPresentation::GemFlight>& flights() const { return presentation->m_gemFlights; }
    GemCollectEffect* Effect() const {
        return flights().empty() ? nullptr : flights().front().effect;
    }
    /// Collects the gem at the cell as a pop would, and places the goal counter `offset` away from it.
    GemCollectEffect* Collect(int x, int y, Vector3 offset) {
        // The gem must still have its view, since the counter is placed relative to it. The
        // statistic is told by hand here because no pop does it.
        OnBoardBubble* gem = At(x, y);
        game->m_inGameCollectionStatistic->CollectOnBoardBubble(gem->def);
        dropPoint->setPosition(gem->bubbleView->transform().position() + offset);
        bubbleSystem->CollectGem(*gem);
        return Effect();
    }

    Engine::Transform* dropPoint = nullptr;
};

TEST_F(GemCollectControllerTest, AGemPoppedInACollectLevelFliesToTheCounterWhichCountsItOnArrival) {
    LoadGems();
    OnBoardBubble* gem = At(0, 1);
    // The cell (1, 0) lies below both (0, 1) and (1, 1), so this shot completes the colour-1
    // group.
    Shoot(Def(BubbleKind::Type::Color, 1), {1, 0});
    // Stops on the very frame the flight appears, so that start below is taken before the dip has
    // moved the gem noticeably.
    for (int frame = 0; frame < 60 && flights().empty(); ++frame) Step();
    ASSERT_TRUE(gem->isMarkedTobeRemoved);
    GemCollectEffect* effect = Effect();
    ASSERT_NE(effect, nullptr);
    const Vector3 start = effect->transform().position();
    // After the dip of 0.25 the way left is (2, 2), about 2.83 units. That is under four, so the
    // flight is straight, and at 45 degrees, which is why the x and y gains are compared below.
    dropPoint->setPosition(start + Vector3{2.0f, 1.75f, 0.0f});
    EXPECT_EQ(effect->transform().parent(), bubbleSystem->m_rootTransform);
    EXPECT_EQ(effect->m_renderer->sprite(), BubbleResource::Instance()->GetColorDesc(1).gem2Sprite);
    EXPECT_EQ(birds->transform().childCount(), 1);
    Step();
    EXPECT_EQ(gem->bubbleView, nullptr);

    // The dip: a quarter unit down over a second.
    Steps(58);
    EXPECT_NEAR(effect->transform().position().y, start.y - 0.25f, 0.015f);
    EXPECT_EQ(ShownCount(), 0);
    // Less than four units away it flies straight, at nine units a second.
    Steps(13);
    const Vector3 p = effect->transform().position();
    EXPECT_NEAR(p.x - start.x, p.y - (start.y - 0.25f), 0.02f);
    EXPECT_GT(p.x - start.x, 0.5f);
    Engine::Ref<GemCollectEffect> flying(effect);  // the effect is freed once it has landed
    int frames = 0;
    while (!flights().empty() && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(flights().empty());
    // The Ref is asked instead of the raw pointer, which may dangle by now. Either the object is
    // gone or it is waiting to be destroyed.
    EXPECT_TRUE(!flying || flying->gameObject()->isDestroyPending());
    EXPECT_EQ(ShownCount(), 1);
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

TEST_F(GemCollectControllerTest, AGemFarBelowTheCounterFliesACurveToTheRightOfItsWay) {
    LoadGems();
    // The counter is about 8.5 units away, over the four up to which a gem flies straight.
    GemCollectEffect* effect = Collect(0, 1, {3.0f, 8.0f, 0.0f});
    ASSERT_NE(effect, nullptr);
    // Long enough for the dip to be over, so from is where the curve begins.
    Steps(62);
    const Vector3 from = effect->transform().position();
    const Vector3 to = dropPoint->position();
    Steps(30);
    const Vector3 p = effect->transform().position();
    // The cross product of the straight way and the gem's own way: negative means to the right.
    // With a way of (3, 8) and a gem at (1, 2) from the start it is 3 * 2 - 8 * 1 = -2.
    const float side = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    EXPECT_LT(side, -0.05f) << "right of the straight way";
    int frames = 0;
    while (!flights().empty() && frames < 240) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(flights().empty());
    EXPECT_EQ(ShownCount(), 1);
}

TEST_F(GemCollectControllerTest, AResetCancelsTheFlightBeforeTheCounterCountsIt) {
    LoadGems();
    Engine::Ref<GemCollectEffect> effect(Collect(0, 1, {2.0f, 2.0f, 0.0f}));
    Steps(30);
    gems().ResetState();
    // The reset doesn't drop the entry at once; the flight ends itself in one of the following
    // steps.
    EXPECT_EQ(flights().size(), 1u);
    Steps(40);
    EXPECT_TRUE(flights().empty());
    EXPECT_TRUE(!effect || effect->gameObject()->isDestroyPending());
    // More steps than the rest of the flight would have taken, so a late arrival would show in the
    // count.
    Steps(40);
    EXPECT_EQ(ShownCount(), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GemCollectControllerTest, AResetRightAfterTheCollectTakesTheGemsViewAlongAndTheNextLevelBuildsSafely) {
    LoadGems();
    OnBoardBubble* gem = At(3, 2);
    // Kept aside because the reset clears the gem's own pointer to it.
    BubbleView* view = gem->bubbleView;
    Collect(3, 2, {1.0f, 1.0f, 0.0f});
    // No step runs between collecting and resetting, so the flight hasn't yet taken the view off
    // the gem by itself.
    gems().ResetState();
    EXPECT_EQ(gem->bubbleView, nullptr);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    manager->ResetBoard();
    // The same cells are filled again, and the steps that follow would reveal a leftover flight
    // that still acts on the old board or counts its gem.
    LoadRound(kGems);
    Steps(80);
    EXPECT_TRUE(flights().empty());
    EXPECT_EQ(ShownCount(), 0);
}

}  // namespace
