// The top bar's choice of layout by the room the stage leaves, its fade while aiming, its bounds and reset,
// and the goal view's texts, count speed, fill and the collecting goal's rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameModeContext.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BubbleGameTarget.h"
#include "play/InGameCollectionStatistic.h"
#include "support/ShotFixture.h"
#include "view/BubbleHud.h"
#include "view/GameTargetView.h"
#include "view/HudLayout.h"
#include "view/HudSpace.h"
#include "view/StypedTopBar.h"
#include "view/TopBarUI.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Type = BubbleKind::Type;

// One row of four bubbles. The fourth has a colour but another kind, and the goal of clearing all
// colour bubbles does not count it, so that goal starts at 3.
constexpr const char* kLevel = R"({"bubbles":[
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":1,"y":0},"kindType":1,"color":2},
    {"pos":{"x":2,"y":0},"kindType":1,"color":3},
    {"pos":{"x":3,"y":0},"kindType":25,"color":1}],"bubbleColors":[1,2,3]})";

// Loads a small round and then lays out or feeds the real top bar. Layout tests choose the heights
// themselves; goal tests work with the layout the round has already set up.
class TopBarTest : public TestSupport::ShotFixture {
protected:
    // The required heights are set before the round is loaded, so they are in place for any layout
    // made from then on. The bar's rect is read after HudSpace::Sync, so ownHeight is the synced
    // height.
    void SetUp() override {
        ShotFixture::SetUp();
        topBar->m_looseTopBar->m_minRequiredHeight = HudLayout::kLooseTopBarHeight;
        topBar->m_tightTopBar->m_minRequiredHeight = HudLayout::kTightTopBarHeight;
        LoadRound(kLevel);
        HudSpace::Sync(topBar->transform());
        ownHeight = topBar->GetComponent<Engine::RectTransform>()->rect().height;
        // A world as high as the bar's own rect: one world unit is one unit of the bar.
        world = Engine::Bounds({0, 0, 0}, {ownHeight * 0.5f, ownHeight, 0});
    }
    /// Lays the bar out for a bar height and a top band, in the bar's units.
    void Layout(float barHeight, float padding, BubbleGameModeType mode = BubbleGameModeType::Classic) {
        GameModeContext context;
        context.currentGameModeType = mode;
        topBar->SetupTopBar(&context, world, barHeight, padding);
    }
    float AreaHeight() const { return topBar->m_maxHeightTransform->sizeDelta().y; }
    // Follows the layout in use, loose or tight. It must not be called when there is none, as in
    // the rescue mode.
    GameTargetView* View() const { return topBar->m_curStyledTopBar->m_gameTargetView; }
    std::string LabelText() const { return View()->m_label->text(); }
    // Adds to the statistic but does not announce it. A test calls TriggerTargetChanged afterwards
    // to let the goal view know.
    void Collect(Type type, int count) {
        BubbleDef def;
        def.kindType = type;
        for (int i = 0; i < count; ++i) game->m_inGameCollectionStatistic->CollectOnBoardBubble(def);
    }
    // The goal view animates changes once the game has started and shows them at once before that.
    void Started(bool started) { game->m_gameContext->gameIsStarted = started; }

    float ownHeight = 0.0f;
    Engine::Bounds world;
};

// The limit is inclusive: exactly the loose height still gives the loose bar. One unit less
// switches to the tight one, and the area then takes the tight bar's own height, not the room that
// was offered. Just one of the two objects is active at a time.
TEST_F(TopBarTest, TheLooseBarNeedsItsHeightAndOneUnitLessTakesTheTightBarAtItsOwnHeight) {
    ASSERT_GT(ownHeight, 0.0f);
    Layout(HudLayout::kLooseTopBarHeight, 0.0f);
    EXPECT_EQ(topBar->m_curStyledTopBar, topBar->m_looseTopBar);
    EXPECT_FALSE(topBar->IsTight());
    EXPECT_FLOAT_EQ(AreaHeight(), HudLayout::kLooseTopBarHeight);
    EXPECT_TRUE(topBar->m_looseTopBar->gameObject()->activeSelf());
    EXPECT_FALSE(topBar->m_tightTopBar->gameObject()->activeSelf());

    Layout(HudLayout::kLooseTopBarHeight - 1.0f, 0.0f);
    EXPECT_TRUE(topBar->IsTight());
    EXPECT_FLOAT_EQ(AreaHeight(), HudLayout::kTightTopBarHeight);
    EXPECT_FALSE(topBar->m_looseTopBar->gameObject()->activeSelf());
    EXPECT_TRUE(topBar->m_tightTopBar->gameObject()->activeSelf());
    // The hud hands out the star bar of the layout in use, so callers have to ask again after a
    // new layout.
    EXPECT_EQ(hud->GetStarProgressBar(), topBar->m_tightTopBar->m_scoreProgressbar);
    EXPECT_TRUE(hud->IsTopBarInTightMode());
}

// With a bar height of 0 the padding is compared instead. A band of 100 is too low for the loose
// bar; 230 is enough, and the area then takes the whole 230.
TEST_F(TopBarTest, WithoutRoomForTheBarTheTopBandAloneDecides) {
    Layout(0.0f, 100.0f);
    EXPECT_TRUE(topBar->IsTight());
    Layout(0.0f, 230.0f);
    EXPECT_FALSE(topBar->IsTight());
    EXPECT_FLOAT_EQ(AreaHeight(), 230.0f);
}

// There is room enough for the loose bar here, so the mode alone decides. The hud then reports no
// star bar and bounds of zero height, while the area still keeps the height it was given.
TEST_F(TopBarTest, TheRescueModeWithoutItsInformationBarHasNoBar) {
    Layout(HudLayout::kLooseTopBarHeight, 0.0f, BubbleGameModeType::SaveAlice);
    EXPECT_EQ(topBar->m_curStyledTopBar, nullptr);
    EXPECT_FALSE(topBar->m_looseTopBar->gameObject()->activeSelf());
    EXPECT_FALSE(topBar->m_tightTopBar->gameObject()->activeSelf());
    EXPECT_EQ(hud->GetStarProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(hud->GetTopbarBounds().extents.y, 0.0f);
    EXPECT_FLOAT_EQ(AreaHeight(), HudLayout::kLooseTopBarHeight);
}

TEST_F(TopBarTest, TheBarsBoundsAreTheTopBandOfTheWorld) {
    Layout(HudLayout::kLooseTopBarHeight, 0.0f);
    const Engine::Bounds bar = hud->GetTopbarBounds();
    const Engine::Bounds view = stage->m_worldBounds;
    // Converts bar units to world units by the stage's height, since the hud measures against the
    // stage and not against the fixture's own world.
    const float unitsPerBarUnit = 2.0f * view.extents.y / ownHeight;
    EXPECT_NEAR(bar.max().y, view.max().y, 1e-3f);
    EXPECT_NEAR(2.0f * bar.extents.y, HudLayout::kLooseTopBarHeight * unitsPerBarUnit, 1e-3f);
    EXPECT_NEAR(2.0f * bar.extents.x, 2.0f * view.extents.x, 1e-3f);
}

// A component that never had a layout logs the error and stops there. The odd target of 0.5 shows
// this, because a normal reset would have set it to 1.
TEST_F(TopBarTest, AResetBeforeAnyLayoutLogsItsErrorAndKeepsTheAlphaTarget) {
    auto* bare = Engine::GameObject::Create("BareTopBar")->AddComponent<TopBarUI>();
    bare->m_targetAlpha = 0.5f;
    bare->ResetState();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "m_curStyledTopBar is null"));
    EXPECT_FLOAT_EQ(bare->m_targetAlpha, 0.5f);
}

TEST_F(TopBarTest, TheBarFadesAtThreePerSecondWhileAimingAndBack) {
    Layout(HudLayout::kLooseTopBarHeight, 0.0f);
    Engine::CanvasGroup* group = topBar->m_curStyledTopBar->m_canvasGroup;
    hud->SetTopBarAlphaWithAnimation(0.2f);
    // Three per second is 0.05 a frame, so the first step gives 0.95. The way from 1 to 0.2 takes
    // 16 frames: this one and the 15 below. The way back takes 16 as well.
    Step();
    EXPECT_NEAR(group->alpha(), 1.0f - 3.0f / 60.0f, 1e-4f);
    Steps(15);
    EXPECT_NEAR(group->alpha(), 0.2f, 1e-4f);
    hud->SetTopBarAlphaWithAnimation(1.0f);
    Steps(16);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
    // A reset leaves the bar opaque at once.
    hud->SetTopBarAlphaWithAnimation(0.2f);
    // Five frames bring the alpha to about 0.75, so the reset is made in the middle of a fade and
    // has to correct both the alpha shown and its target.
    Steps(5);
    hud->ResetState();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(topBar->m_targetAlpha, 1.0f);
}

// The request is refused at the target, not just hidden in the drawing, so no later frame can
// start a fade.
TEST_F(TopBarTest, ALayoutWithoutAlphaSupportStaysOpaque) {
    Layout(HudLayout::kLooseTopBarHeight, 0.0f);
    topBar->m_curStyledTopBar->m_supportAlpha = false;
    hud->SetTopBarAlphaWithAnimation(0.2f);
    Steps(30);
    EXPECT_FLOAT_EQ(topBar->m_targetAlpha, 1.0f);
    EXPECT_FLOAT_EQ(topBar->m_curStyledTopBar->m_canvasGroup->alpha(), 1.0f);
}

// In a collecting goal the count and the label are kept apart. The statistic grows when a gem is
// collected, but the label waits for UpdateTargetWithAnimation, which stands for the gem's arrival
// at the bar.
TEST_F(TopBarTest, ACollectGoalCountsOnlyWhenAGemArrivesAndItsFillEasesAtHalfPerSecond) {
    BubbleDef gem;
    gem.kindType = Type::GemCollect;
    game->m_gameTarget->SetCollectTarget(4, gem);
    hud->SetupGameTarget();
    EXPECT_EQ(LabelText(), "0/4");
    EXPECT_FLOAT_EQ(View()->m_fillImage->fillAmount(), 0.0f);
    Started(true);
    Collect(Type::GemCollect, 2);
    game->m_gameTarget->TriggerTargetChanged();
    // Thirty frames are ample for a count to show, so the unchanged label proves that the
    // announced change was held back.
    Steps(30);
    EXPECT_EQ(LabelText(), "0/4");
    hud->UpdateTargetWithAnimation();
    Steps(11);
    EXPECT_EQ(LabelText(), "2/4");
    EXPECT_FLOAT_EQ(View()->m_targetFillProgressImageValue, 0.5f);
    // Half a bar per second, up to the share collected.
    const float before = View()->m_fillImage->fillAmount();
    Steps(20);
    EXPECT_NEAR(View()->m_fillImage->fillAmount() - before, 0.5f * 20.0f / 60.0f, 1e-4f);
    // Together with the frames above, half a bar per second would lead to about 0.76 by now. The
    // fill has stopped at 0.5, the share for 2 of 4.
    Steps(60);
    EXPECT_FLOAT_EQ(View()->m_fillImage->fillAmount(), 0.5f);
    // Before the start a change shows at once.
    Started(false);
    // Before the start neither an arrival nor a frame is needed: the announced change is on the
    // label straight away.
    Collect(Type::GemCollect, 1);
    game->m_gameTarget->TriggerTargetChanged();
    EXPECT_EQ(LabelText(), "3/4");
}

// A clearing goal, unlike a collecting one, starts its count as soon as the change is announced.
// The speed depends on the distance: 7 steps in a sixth of a second are 42 per second, so a larger
// jump takes no longer.
TEST_F(TopBarTest, ACountFromThreeToTenCountsUpInASixthOfASecondAndBeforeTheStartJumps) {
    BubbleDef power;
    power.kindType = Type::GemCollect;
    game->m_gameTarget->SetClearBubble(power, 10);
    Collect(Type::GemCollect, 3);
    hud->SetupGameTarget();
    EXPECT_EQ(LabelText(), "3/10");
    Started(true);
    Collect(Type::GemCollect, 7);
    game->m_gameTarget->TriggerTargetChanged();
    EXPECT_EQ(LabelText(), "3/10");
    EXPECT_EQ(View()->m_textAnimationSpeed, 42);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 12 && LabelText() != "10/10"; ++frame) {
        Step();
        // Keeps a text only when it differs from the last. At 0.7 a frame two frames can round to
        // the same number, as 3.7 and 4.4 both give 4, so the list may be shorter than the ten
        // frames of the count.
        if (shown.empty() || shown.back() != LabelText()) shown.push_back(LabelText());
    }
    EXPECT_EQ(shown.back(), "10/10");
    EXPECT_LE(static_cast<int>(shown.size()), 10);
    EXPECT_GE(static_cast<int>(shown.size()), 5) << "the label is rewritten as the rounded count moves";
    // A clearing goal's fill stays empty.
    Steps(60);
    EXPECT_FLOAT_EQ(View()->m_fillImage->fillAmount(), 0.0f);

    // The reset makes the next setup a first one. With the game not started, the label opens
    // directly on the full count.
    hud->ResetState();
    game->m_gameTarget->SetClearBubble(power, 10);
    Started(false);
    hud->SetupGameTarget();
    EXPECT_EQ(LabelText(), "10/10");
}

// This goal has no total to set the count against, so the label is the number left, without a
// slash, and the fill stays at 0.
TEST_F(TopBarTest, AClearAllGoalShowsTheBareCountOfColourBubblesAndNeverFills) {
    game->m_gameTarget->SetClearAllColorBubbleTarget();
    hud->SetupGameTarget();
    EXPECT_EQ(LabelText(), std::to_string(game->m_gameTarget->GetTargetCurrentCount()));
    EXPECT_EQ(LabelText(), "3");
    View()->UpdateView(1);
    EXPECT_EQ(LabelText(), "1");
    Steps(60);
    EXPECT_FLOAT_EQ(View()->m_fillImage->fillAmount(), 0.0f);
    hud->ResetState();
    EXPECT_FALSE(View()->m_isSetup);
    EXPECT_EQ(View()->m_gameTarget, nullptr);
    // The value -1 is one no real count has, so a count of 0 after the reset still differs from
    // it.
    EXPECT_EQ(View()->m_targetCurrentTextCount, -1);
}

// The drop point is in world units like the bounds, so the two can be compared. It must lie
// strictly inside the bar's height and right of the world's centre.
TEST_F(TopBarTest, GemsFlyToTheGoalWidgetsDropPoint) {
    Layout(HudLayout::kLooseTopBarHeight, 0.0f);
    const Engine::Vector3 drop = hud->GetGemDropPoint();
    const Engine::Bounds bar = hud->GetTopbarBounds();
    EXPECT_GT(drop.x, 0.0f) << "the goal sits at the right of the bar";
    EXPECT_LT(drop.x, bar.max().x);
    EXPECT_GT(drop.y, bar.min().y);
    EXPECT_LT(drop.y, bar.max().y);
}

}  // namespace
