// The score bar's top score, marks, eased fill, glow and lit stars; the counting number label and the score
// label that drives it.
#include <gtest/gtest.h>

#include <vector>

#include "board/BubbleSystem.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "view/HudSpace.h"
#include "view/UINumberAnimation.h"
#include "view/UIScore.h"
#include "view/UIScoreProgressBar.h"
#include "view/UITopProgressBarStar.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::RectPlacement;

// The delta handed to the runtime as manualDelta, so frame counts in these tests convert straight
// to time: 15 frames are a quarter second, 30 are half a second.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a 600 by 50 bar with a fill and three marks on a camera canvas, wiring the component's
// fields by hand where a prefab would. Tests give the bar its star scores with SetScoreMilestone,
// send scores through the static event, run frames and then read the bar's fields.
class ScoreBarTest : public ::testing::Test {
protected:
    // The runtime has to be up before the first object is created. The closing frame comes after
    // all references are assigned, so a test starts from a bar that has already lived through one
    // frame with its fill and marks in place.
    void SetUp() override {
        Engine::RuntimeOptions options;
        options.manualDelta = kFrame;
        Engine::Runtime::Init(options);
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera");
        cameraObject->setTag("MainCamera");
        cameraObject->transform().setPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->setOrthographicSize(8.0f);
        Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("Canvas", nullptr, "UI", 0);
        canvas->setWorldCamera(camera);
        Engine::Image* frame =
            Engine::UIBuilder::CreateImage("Bar", &canvas->transform(), RectPlacement::Centered({0, 0}, {600, 50}), {1, 1, 1, 1});
        bar = frame->gameObject()->AddComponent<UIScoreProgressBar>();
        bar->m_fillImage = Engine::UIBuilder::CreateImage("Fill", &frame->transform(), RectPlacement::Fill(), {1, 1, 0, 1});
        bar->m_starOnSprite = Engine::Sprite::Square();
        // The marks start at x 0 and 12 units above the middle. The 12 matters later: the
        // placement test checks that moving a mark along the bar leaves that height as it was.
        for (int i = 0; i < 3; ++i) {
            Engine::Image* mark = Engine::UIBuilder::CreateImage("Star", &frame->transform(),
                                                                 RectPlacement::Centered({0, 12}, {60, 60}), {1, 1, 1, 1});
            auto* star = mark->gameObject()->AddComponent<UITopProgressBarStar>();
            star->m_starImage = mark;
            bar->m_stars.push_back(star);
        }
        Engine::Runtime::Frame();
    }
    // Ends the runtime that SetUp began, so objects and components do not carry over from one test
    // to the next.
    void TearDown() override { Engine::Runtime::Shutdown(); }

    // The index is not checked, so it has to be 0 to 2, the marks SetUp pushed.
    Engine::RectTransform* Mark(int i) const { return bar->m_stars[static_cast<size_t>(i)]->GetComponent<Engine::RectTransform>(); }
    bool MarkShown(int i) const { return bar->m_stars[static_cast<size_t>(i)]->gameObject()->activeSelf(); }
    // Goes through the static event instead of calling the bar, so a score arrives by the bar's
    // own subscription and is missed while the bar is disabled.
    static void Score(int score) { BubbleSystem::s_onScoreChangeEvent.Invoke(score); }

    Engine::Camera* camera = nullptr;
    UIScoreProgressBar* bar = nullptr;
};

// Star scores in rising order, with the top the bar is expected to derive from the last of them.
struct TopCase {
    std::vector<int> scores;
    int top;
};

// The rows pin the rounding. 50 gives 50.5 and must become 50, where rounding half up would give
// 51; 150 gives 151.5 and must become 152, where cutting off would give 151. 999 gives 1008.99 and
// so 1009.
TEST_F(ScoreBarTest, TheTopIsOnePercentAboveTheLastStarScoreRoundedHalfToEven) {
    for (const TopCase& c : {TopCase{{1000, 2000, 3000}, 3030}, TopCase{{10, 20, 50}, 50}, TopCase{{50, 100, 150}, 152},
                             TopCase{{300, 600, 999}, 1009}}) {
        bar->SetScoreMilestone(c.scores);
        // The bar keeps the star scores unchanged and appends the top as one more entry, so the
        // last milestone is the value that means a full bar.
        std::vector<int> expected = c.scores;
        expected.push_back(c.top);
        EXPECT_EQ(bar->m_scoreMilestones, expected) << c.top;
    }
}

TEST_F(ScoreBarTest, EachMarkSitsAtItsScoresShareOfTheTopAndKeepsItsHeight) {
    bar->SetScoreMilestone(std::vector<int>{1000, 2000, 3000});
    for (int i = 0; i < 3; ++i) {
        // With a top of 3030 the shares are about 0.330, 0.660 and 0.990, so even the last mark
        // stands a little short of the bar's end. Both anchors get the same x, which keeps the
        // mark from stretching, and a zero x offset centres it on that point.
        const float x = static_cast<float>(1000 * (i + 1)) / 3030.0f;
        EXPECT_FLOAT_EQ(Mark(i)->anchorMin().x, x);
        EXPECT_FLOAT_EQ(Mark(i)->anchorMax().x, x);
        EXPECT_FLOAT_EQ(Mark(i)->anchoredPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(Mark(i)->anchoredPosition().y, 12.0f);
        EXPECT_TRUE(MarkShown(i));
    }
    // The top itself gives exactly 1, and a score beyond it is held at 1. The target also follows
    // a lower score back down: 1515 of 3030 is 0.5.
    Score(3030);
    EXPECT_FLOAT_EQ(bar->m_nextPercentage, 1.0f);
    Score(9000);
    EXPECT_FLOAT_EQ(bar->m_nextPercentage, 1.0f);
    Score(1515);
    EXPECT_FLOAT_EQ(bar->m_nextPercentage, 0.5f);
}

// A mark is shown when there is a score for it, so one score shows one mark and two show two. A
// list of zeros counts as no scores at all, since its top would be zero and leave nothing to
// divide by.
TEST_F(ScoreBarTest, ScoresThatAreMissingShortOrAllZeroLeaveTheBarEmptyAndHideTheMarksWithoutAScore) {
    struct Case {
        std::vector<int> scores;
        std::vector<bool> shown;
    };
    for (const Case& c : {Case{{}, {false, false, false}}, Case{{400}, {true, false, false}},
                          Case{{400, 800}, {true, true, false}}, Case{{0, 0, 0}, {false, false, false}}}) {
        // Clears the percentages and milestones of the previous row, so a fill left over from one
        // case cannot pass or fail the next.
        bar->ResetState();
        bar->SetScoreMilestone(c.scores);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(MarkShown(i), c.shown[static_cast<size_t>(i)]) << c.scores.size() << " " << i;
        Score(500);
        Engine::Runtime::RunFrames(5);
        // Without a usable top the score of 500 must leave target and fill at exactly 0. In the
        // other rows it does move the target: 500 against 808 for the scores 400 and 800, and past
        // the top of 404 for the single 400.
        if (c.scores.empty() || c.scores.back() == 0) {
            EXPECT_EQ(bar->m_nextPercentage, 0.0f);
            EXPECT_EQ(bar->m_fillImage->fillAmount(), 0.0f);
        } else {
            EXPECT_GT(bar->m_nextPercentage, 0.0f);
        }
    }
    // A later level with its scores brings every mark back.
    bar->SetScoreMilestone(std::vector<int>{1, 2, 3});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(MarkShown(i));
}

// The fill does not jump to the score's share; it closes a part of the remaining gap per frame,
// twice the frame time. It is fast at first and slows as it nears the target.
TEST_F(ScoreBarTest, TheFillClosesTwiceTheFrameTimeOfTheGapEachFrameAndAZeroScoreLeavesIt) {
    bar->SetScoreMilestone(std::vector<int>{100, 200, 300});
    // 303 is the top for a last star score of 300, so the target is 1 and the whole bar is the
    // first gap.
    Score(303);
    Engine::Runtime::Frame();
    EXPECT_NEAR(bar->m_curPercentage, 2.0f * kFrame, 1e-5f);
    EXPECT_NEAR(bar->m_fillImage->fillAmount(), 2.0f * kFrame, 1e-5f);
    Engine::Runtime::Frame();
    // The first frame covers 1/30 of the gap, about 0.0333. The second covers 1/30 of the 0.9667
    // still open, which brings the fill to about 0.0656.
    const float second = 2.0f * kFrame + (1.0f - 2.0f * kFrame) * 2.0f * kFrame;
    EXPECT_NEAR(bar->m_curPercentage, second, 1e-5f);
    Engine::Runtime::RunFrames(300);
    EXPECT_NEAR(bar->m_curPercentage, 1.0f, 1e-3f);
    // A zero score is ignored rather than taken as a target of 0. Were it taken, one frame would
    // already pull the fill down by about 0.033, far beyond the tolerance.
    Score(0);
    Engine::Runtime::Frame();
    EXPECT_NEAR(bar->m_fillImage->fillAmount(), 1.0f, 1e-3f);
    // Lights a star by hand so that the reset below has something to put back. ResetState, unlike
    // a zero score, empties fill, percentage and milestones at once, without a frame.
    bar->m_stars[0]->m_starImage->setSprite(bar->m_starOnSprite);
    bar->ResetState();
    EXPECT_EQ(bar->m_fillImage->fillAmount(), 0.0f);
    EXPECT_EQ(bar->m_curPercentage, 0.0f);
    EXPECT_TRUE(bar->m_scoreMilestones.empty());
    EXPECT_EQ(bar->m_stars[0]->m_starImage->sprite(), bar->m_starOffSprite);
}

// The score sent while the bar is disabled leaves the target at 0. It is sent again after
// enabling, and this time it moves the target, to 150 of 303.
TEST_F(ScoreBarTest, TheBarListensToTheScoreOnlyWhileEnabled) {
    bar->SetScoreMilestone(std::vector<int>{100, 200, 300});
    bar->setEnabled(false);
    Score(150);
    EXPECT_EQ(bar->m_nextPercentage, 0.0f);
    bar->setEnabled(true);
    Score(150);
    EXPECT_GT(bar->m_nextPercentage, 0.0f);
}

// LightenStar takes the arriving star's world width and turns it into a starting scale for the
// mark's image, so the flying star seems to become the mark. Three times the mark's own width
// therefore starts at scale 3 and settles at 1.
TEST_F(ScoreBarTest, ALitStarStartsAtTheArrivingStarsSizeAndShrinksBackInAQuarterSecond) {
    Engine::Transform& image = bar->m_stars[1]->m_starImage->transform();
    const Engine::Bounds bounds = HudSpace::WorldBounds(*bar->m_stars[1]->GetComponent<Engine::RectTransform>());
    // Extents are half sizes, so the width is twice the x extent. It is measured in world units,
    // the same units LightenStar expects.
    const float width = 2.0f * bounds.extents.x;
    ASSERT_GT(width, 0.0f);
    bar->LightenStar(1, 3.0f * width);
    EXPECT_NEAR(image.localScale().x, 3.0f, 1e-4f);
    EXPECT_EQ(bar->m_stars[1]->m_starImage->sprite(), bar->m_starOnSprite);
    // A quarter second is 15 frames. Eight frames fall in the middle of the shrink, and ten more
    // make 18, safely past its end.
    Engine::Runtime::RunFrames(8);
    EXPECT_LT(image.localScale().x, 3.0f);
    EXPECT_GT(image.localScale().x, 1.0f);
    Engine::Runtime::RunFrames(10);
    EXPECT_NEAR(image.localScale().x, 1.0f, 1e-4f);
    // Marks it does not have are left alone.
    bar->LightenStar(3, width);
    bar->LightenStar(-1, width);
    EXPECT_NE(bar->m_stars[0]->m_starImage->sprite(), bar->m_starOnSprite);
}

TEST_F(ScoreBarTest, TheGlowFollowsTheFillEndAndShowsOnlyBetweenThreeAndNinetyFivePercent) {
    Engine::Image* glow = Engine::UIBuilder::CreateImage("Glow", &bar->m_fillImage->transform(),
                                                         RectPlacement::Centered({0, 0}, {40, 40}), {1, 1, 1, 1});
    // The follower reads the fill image and moves the glow. The glow is a child of the fill image,
    // so an anchor x equal to the fill amount places it at the visible end of the fill.
    auto* follower = bar->gameObject()->AddComponent<UIProgressBarFillFollower>();
    follower->m_fillImage = bar->m_fillImage;
    follower->m_followImage = glow;
    // The values sit on and just past both limits: 0.03 and 0.95 still show the glow, 0.02 and
    // 0.96 do not. The anchor is checked for the hidden cases too, since the glow keeps following
    // while it is switched off.
    for (const auto& [fill, shown] : std::vector<std::pair<float, bool>>{
             {0.0f, false}, {0.02f, false}, {0.03f, true}, {0.5f, true}, {0.95f, true}, {0.96f, false}, {1.0f, false}}) {
        bar->m_fillImage->setFillAmount(fill);
        Engine::Runtime::Frame();
        EXPECT_EQ(glow->enabled(), shown) << fill;
        EXPECT_FLOAT_EQ(glow->GetComponent<Engine::RectTransform>()->anchorMin().x, fill);
        EXPECT_FLOAT_EQ(glow->GetComponent<Engine::RectTransform>()->anchorMax().y, 0.5f);
    }
}

// Sets up one label with its counting component and a duration of half a second, which is 30
// frames. The label is created with the text "x", so a "0" seen by a test was written by the
// component.
class NumberAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RuntimeOptions options;
        options.manualDelta = kFrame;
        Engine::Runtime::Init(options);
        Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("Canvas", nullptr, "UI", 0);
        label = Engine::UIBuilder::CreateText("Score", &canvas->transform(), RectPlacement::Centered({0, 0}, {400, 60}), "x",
                                              40, {1, 1, 1, 1});
        animation = label->gameObject()->AddComponent<UINumberAnimation>();
        animation->m_changeDuration = 0.5f;
        Engine::Runtime::Frame();
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    Engine::Text* label = nullptr;
    UINumberAnimation* animation = nullptr;
};

// SetUp never assigns m_label, so the component has to find the text on its own object. Passing
// false to SetValue asks for a count, and the target is not reported as reached until that count
// has ended.
TEST_F(NumberAnimationTest, ItStartsAtZeroAndCountsToANewValueOverItsDurationWithThousandsSeparators) {
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(animation->m_label, label);
    animation->SetValue(1234, false);
    EXPECT_FALSE(animation->IsTargetValueReach());
    Engine::Runtime::RunFrames(15);
    // Halfway through the count the label shows 617, half of 1234, which shows that the count is
    // linear.
    EXPECT_EQ(label->text(), UINumberAnimation::FormatNumber(Engine::Mathf::RoundToInt(1234.0f * 15.0f / 30.0f)));
    Engine::Runtime::RunFrames(15);
    EXPECT_EQ(label->text(), "1,234");
    EXPECT_TRUE(animation->IsTargetValueReach());
}

// No frame runs between the call and the checks, so an instant value has to write the label
// itself.
TEST_F(NumberAnimationTest, AnInstantValueShowsAtOnce) {
    animation->SetValue(5000, true);
    EXPECT_EQ(label->text(), "5,000");
    EXPECT_TRUE(animation->IsTargetValueReach());
}

// The second count starts from 0, the last value that was fully reached, and not from the 50 on
// screen. After one frame it therefore shows 200/30 rounded, 7; a start from 50 would show 55.
TEST_F(NumberAnimationTest, ANewValueMidCountRestartsFromTheLastCompletedValue) {
    animation->SetValue(100, false);
    Engine::Runtime::RunFrames(15);
    EXPECT_EQ(label->text(), "50");
    animation->SetValue(200, false);
    Engine::Runtime::Frame();
    EXPECT_EQ(label->text(), UINumberAnimation::FormatNumber(Engine::Mathf::RoundToInt(200.0f / 30.0f)));
    // One frame has passed, so 28 more make 29 of 30 and the target must still be open. The next
    // frame completes it, which also shows that the new count got a full duration of its own.
    Engine::Runtime::RunFrames(28);
    EXPECT_FALSE(animation->IsTargetValueReach());
    Engine::Runtime::Frame();
    EXPECT_EQ(label->text(), "200");
    EXPECT_TRUE(animation->IsTargetValueReach());
}

// Covers both sides of the first separator, 999 and 1000, a number with two separators, and a
// negative one whose sign takes no part in the grouping.
TEST(NumberFormatTest, GroupsThousandsWithCommasAndNoDecimals) {
    for (const auto& [value, text] : std::vector<std::pair<int64_t, const char*>>{
             {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {12480, "12,480"}, {1234567, "1,234,567"}, {-4321, "-4,321"}})
        EXPECT_EQ(UINumberAnimation::FormatNumber(value), text);
}

// The score label finds the number animation on its own object and passes scores from the static
// event to it. A score of 0 is set at once, so a new round does not count down from the old score.
TEST_F(NumberAnimationTest, TheScoreLabelShowsAResetAtOnceAndCountsEveryOtherScore) {
    auto* score = label->gameObject()->AddComponent<UIScore>();
    EXPECT_EQ(score->m_animation, animation);
    BubbleSystem::s_onScoreChangeEvent.Invoke(1234);
    // After one frame the count is near 41, so the full score must not be there yet. Forty more
    // frames are beyond the 30 the count needs.
    Engine::Runtime::Frame();
    EXPECT_NE(label->text(), "1,234");
    Engine::Runtime::RunFrames(40);
    EXPECT_EQ(label->text(), "1,234");
    BubbleSystem::s_onScoreChangeEvent.Invoke(0);
    EXPECT_EQ(label->text(), "0");
    // Disabling ends the subscription. The 40 frames give a count to 77 time to show if the score
    // had got through.
    score->setEnabled(false);
    BubbleSystem::s_onScoreChangeEvent.Invoke(77);
    Engine::Runtime::RunFrames(40);
    EXPECT_EQ(label->text(), "0");
}

}  // namespace
