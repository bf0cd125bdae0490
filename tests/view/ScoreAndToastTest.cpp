// Floating score numbers (pooled, label written on change) and shot-count toasts (delay, merge window, texts).
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "engine/anim/Animation.h"
#include "view/BubbleScoreEffectManager.h"
#include "view/EffectLabel.h"
#include "view/NumberToastEffectManager.h"

namespace {

using namespace EffectTest;
using namespace Morvu::BubbleGameNS;
using Engine::Vector3;

class ScoreAndToastTest : public EffectFixture {
protected:
    BubbleScoreEffectManager& scores() { return *manager->m_bubbleScoreEffectManager; }
    NumberToastEffectManager& toasts() { return *manager->m_numberToastEffectManager; }
    static bool Shown(const NumberToastEffect& toast) { return toast.m_ctrlTransform->gameObject()->activeSelf(); }
    static int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }
};

TEST_F(ScoreAndToastTest, AScoreNumberRisesAtItsBubbleAndGoesBackToThePoolWhenItsClipEnds) {
    scores().EmitScore({1.0f, 2.0f, 0.0f}, 30);
    ASSERT_EQ(scores().m_playingEffets.size(), 1u);
    BubbleScoreEffect* number = scores().m_playingEffets[0];
    EXPECT_TRUE(number->gameObject()->activeSelf());
    EXPECT_EQ(number->m_textMesh->text(), "30");
    EXPECT_FLOAT_EQ(number->transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(number->transform().position().y, 2.0f);
    Frames(10);
    // The clip lifts the label above the bubble.
    EXPECT_GT(number->m_textMesh->transform().position().y, 2.0f);
    EXPECT_GT(FramesUntil([&] { return scores().m_playingEffets.empty(); }), 0);
    EXPECT_FALSE(number->gameObject()->activeSelf());
    EXPECT_EQ(scores().m_pool.Count(), 1);
}

TEST_F(ScoreAndToastTest, TheSameScoreOnARecycledNumberWritesItsLabelOnce) {
    scores().EmitScore({0, 0, 0}, 20);
    BubbleScoreEffect* number = scores().m_playingEffets[0];
    ASSERT_GT(FramesUntil([&] { return scores().m_playingEffets.empty(); }), 0);
    scores().EmitScore({0, 0, 0}, 20);
    EXPECT_EQ(scores().m_playingEffets[0], number);
    EXPECT_EQ(number->m_textMesh->writeCount(), 1);
    scores().ResetState();
    scores().EmitScore({0, 0, 0}, 40);
    EXPECT_EQ(number->m_textMesh->writeCount(), 2);
    EXPECT_EQ(number->m_textMesh->text(), "40");
}

TEST_F(ScoreAndToastTest, AResetRecyclesEveryPlayingNumberAndTheNextEmitReusesOne) {
    for (int i = 0; i < 5; ++i) scores().EmitScore({static_cast<float>(i), 0, 0}, 10 * (i + 1));
    std::vector<BubbleScoreEffect*> shown = scores().m_playingEffets;
    Frames(2);
    scores().ResetState();
    EXPECT_TRUE(scores().m_playingEffets.empty());
    EXPECT_EQ(scores().m_pool.Count(), 5);
    for (BubbleScoreEffect* number : shown) EXPECT_FALSE(number->gameObject()->activeSelf());
    scores().EmitScore({0, 0, 0}, 10);
    // Oldest idle first.
    EXPECT_EQ(scores().m_playingEffets[0], shown[0]);
    EXPECT_EQ(scores().m_pool.Count(), 4);
}

// A board of 30 bubbles: its numbers are made ahead a few a frame, a chain of 30 takes them without a copy, and
// numbers out on the board count towards the reserve, so none are made beyond it.
TEST_F(ScoreAndToastTest, ABoardsWorthOfNumbersIsMadeAheadAndAChainTakesThemWithoutACopy) {
    constexpr int kBoard = 30;
    scores().EmitScore({0, 0, 0}, 10);
    for (int i = 0; i < 10 && scores().m_pool.Count() + 1 < kBoard; ++i) manager->ReserveForBoard(kBoard);
    EXPECT_EQ(scores().m_pool.Count(), kBoard - 1);
    manager->ReserveForBoard(kBoard);
    EXPECT_EQ(scores().m_pool.Count(), kBoard - 1);
    for (int i = 0; i < scores().m_pool.Count(); ++i) EXPECT_FALSE(scores().m_pool.At(i)->gameObject()->activeSelf());

    Engine::Transform* container = scores().m_containerTransform;
    const int made = container->childCount();
    for (int i = 1; i < kBoard; ++i) scores().EmitScore({static_cast<float>(i), 0, 0}, 10);
    EXPECT_EQ(scores().m_playingEffets.size(), static_cast<size_t>(kBoard));
    EXPECT_EQ(scores().m_pool.Count(), 0);
    EXPECT_EQ(container->childCount(), made);
    manager->ReserveForBoard(kBoard);
    EXPECT_EQ(container->childCount(), made);
}

TEST_F(ScoreAndToastTest, AToastWaitsATenthOfASecondThenShowsUntilItsAnimationIsOver) {
    toasts().ToastNumber({0.0f, -3.0f, 0.0f}, 3);
    ASSERT_EQ(toasts().m_effects.size(), 1u);
    NumberToastEffect* toast = toasts().m_effects[0];
    EXPECT_EQ(toast->m_label->text(), "+3");
    EXPECT_FALSE(Shown(*toast));
    Frames(FramesFor(NumberToastEffect::kStartDelay) - 1);
    EXPECT_FALSE(Shown(*toast));
    Frames(1);
    EXPECT_TRUE(Shown(*toast));
    EXPECT_FLOAT_EQ(toast->m_delay, 0.0f);
    EXPECT_GT(FramesUntil([&] { return toasts().m_effects.empty(); }), FramesFor(0.8f));
}

TEST_F(ScoreAndToastTest, CountsGivenTogetherMergeIntoOneToastAtTheFirstPosition) {
    toasts().ToastNumber({0.0f, -3.0f, 0.0f}, 3);
    Frames(FramesFor(0.1f));
    toasts().ToastNumber({5.0f, 5.0f, 0.0f}, 2);
    ASSERT_EQ(toasts().m_effects.size(), 1u);
    NumberToastEffect* toast = toasts().m_effects[0];
    EXPECT_EQ(toast->number(), 5);
    EXPECT_EQ(toast->m_label->text(), "+5");
    EXPECT_FLOAT_EQ(toast->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(toast->transform().position().y, -3.0f);
}

TEST_F(ScoreAndToastTest, AToastLongerThanTheMergeWindowOnScreenTakesNoMore) {
    toasts().ToastNumber({0, 0, 0}, 1);
    Frames(FramesFor(0.1f) + FramesFor(0.3f));
    toasts().ToastNumber({0, 1, 0}, 1);
    ASSERT_EQ(toasts().m_effects.size(), 2u);
    EXPECT_EQ(toasts().m_effects[0]->number(), 1);
    EXPECT_EQ(toasts().m_effects[1]->number(), 1);
}

TEST_F(ScoreAndToastTest, CountsThatCancelDuringTheWaitShowNothing) {
    toasts().ToastNumber({0, 0, 0}, 2);
    NumberToastEffect* toast = toasts().m_effects[0];
    Frames(2);
    toasts().ToastNumber({0, 0, 0}, -2);
    EXPECT_EQ(toast->m_label->text(), "0");
    const int frames = FramesUntil([&] { return toasts().m_effects.empty(); });
    EXPECT_EQ(frames, FramesFor(NumberToastEffect::kStartDelay) - 2);
    EXPECT_EQ(toasts().transform().Find("Toasts")->childCount(), 0);
}

TEST_F(ScoreAndToastTest, AMergeThatBringsAShownToastToZeroShowsTheDigitZero) {
    toasts().ToastNumber({0, 0, 0}, 2);
    Frames(FramesFor(0.1f) + 3);
    NumberToastEffect* toast = toasts().m_effects[0];
    ASSERT_TRUE(Shown(*toast));
    toasts().ToastNumber({0, 0, 0}, -2);
    EXPECT_EQ(toast->m_label->text(), "0");
    EXPECT_TRUE(Shown(*toast));
}

TEST_F(ScoreAndToastTest, ToastTextsCarryTheirSign) {
    EXPECT_EQ(NumberToastEffect::FormatString(-4), "-4");
    EXPECT_EQ(NumberToastEffect::FormatString(12), "+12");
    EXPECT_EQ(NumberToastEffect::FormatString(0), "0");
    EXPECT_EQ(NumberToastEffect::FormatString(-2147483647 - 1), "-2147483648");
}

TEST_F(ScoreAndToastTest, AResetDestroysEveryToastAtOnce) {
    toasts().ToastNumber({0, 0, 0}, 1);
    Frames(FramesFor(0.5f));
    toasts().ToastNumber({0, 0, 0}, -1);
    ASSERT_EQ(toasts().m_effects.size(), 2u);
    manager->ResetState();
    EXPECT_TRUE(toasts().m_effects.empty());
    Frames(1);
    EXPECT_EQ(toasts().transform().Find("Toasts")->childCount(), 0);
}

// Numbers whose clip is stopped from outside go back at the next late update, found from the newest playing one
// to the oldest, each ended one taking the last one's place; the pool hands them out again in that order.
TEST_F(ScoreAndToastTest, StoppedNumbersGoBackNewestFirstEachTakingTheLastOnesPlace) {
    for (int i = 0; i < 6; ++i) scores().EmitScore({static_cast<float>(i), 0, 0}, 10);
    const std::vector<BubbleScoreEffect*> shown = scores().m_playingEffets;
    Frames(1);
    for (int i : {1, 3, 4}) shown[static_cast<size_t>(i)]->m_animation->Stop();
    Frames(1);
    const std::vector<BubbleScoreEffect*> playing = {shown[0], shown[5], shown[2]};
    EXPECT_EQ(scores().m_playingEffets, playing);
    ASSERT_EQ(scores().m_pool.Count(), 3);
    EXPECT_EQ(scores().m_pool.At(0), shown[4]);
    EXPECT_EQ(scores().m_pool.At(1), shown[3]);
    EXPECT_EQ(scores().m_pool.At(2), shown[1]);
    for (BubbleScoreEffect* number : playing) EXPECT_TRUE(number->gameObject()->activeSelf());
    // The last of them, stopped too: the rest keep playing until their clip ends.
    shown[2]->m_animation->Stop();
    Frames(1);
    EXPECT_EQ(scores().m_playingEffets, std::vector<BubbleScoreEffect*>({shown[0], shown[5]}));
    EXPECT_EQ(scores().m_pool.At(3), shown[2]);
    ASSERT_GT(FramesUntil([&] { return scores().m_playingEffets.empty(); }), 0);
    EXPECT_EQ(scores().m_pool.At(4), shown[5]);
    EXPECT_EQ(scores().m_pool.At(5), shown[0]);
}

// A number put on the playing list by hand is looked at like one emitted.
TEST_F(ScoreAndToastTest, ANumberListedByHandGoesBackWhenItsClipEnds) {
    scores().EmitScore({0, 0, 0}, 10);
    BubbleScoreEffect* extra = scores().GetScoreEffect();
    ASSERT_NE(extra, nullptr);
    extra->Show();
    scores().m_playingEffets.push_back(extra);
    Frames(2);
    EXPECT_EQ(scores().m_playingEffets.size(), 2u);
    extra->m_animation->Stop();
    Frames(1);
    ASSERT_EQ(scores().m_playingEffets.size(), 1u);
    EXPECT_NE(scores().m_playingEffets[0], extra);
    EXPECT_FALSE(extra->gameObject()->activeSelf());
    EXPECT_EQ(scores().m_pool.At(scores().m_pool.Count() - 1), extra);
}

// A number taken back while it still rises (a reset) starts its rise afresh when it is shown again.
TEST_F(ScoreAndToastTest, ANumberResetWhileRisingRisesFromTheStartWhenShownAgain) {
    scores().EmitScore({0, 0, 0}, 10);
    BubbleScoreEffect* number = scores().m_playingEffets[0];
    Engine::Transform& body = number->m_textMesh->transform();
    Frames(10);
    const float risen = body.localPosition().y;
    ASSERT_GT(risen, 0.05f);
    scores().ResetState();
    scores().EmitScore({0, 0, 0}, 10);
    ASSERT_EQ(scores().m_playingEffets[0], number);
    Frames(1);
    EXPECT_LT(body.localPosition().y, 0.01f);
    // It plays its whole clip again: 0.8 s, 48 frames, not what was left of the first.
    EXPECT_GE(FramesUntil([&] { return scores().m_playingEffets.empty(); }), 46);
}

// Where no player stops, the late look finds nothing to take back; a number that could not start still goes
// back at the next one.
TEST_F(ScoreAndToastTest, ANumberWhoseClipIsMissingGoesBackAtTheNextLook) {
    scores().EmitScore({0, 0, 0}, 10);
    BubbleScoreEffect* playing = scores().m_playingEffets[0];
    BubbleScoreEffect* broken = scores().GetScoreEffect();
    ASSERT_NE(broken, nullptr);
    scores().RecycleScoreEffect(*broken);
    broken->m_animation->RemoveClip("ScoreRise");
    Frames(1);
    for (int i = 0; i < scores().m_pool.Count(); ++i)
        if (scores().m_pool.At(0) != broken) scores().m_pool.Enqueue(scores().m_pool.Dequeue());
    ASSERT_EQ(scores().m_pool.At(0), broken);
    scores().EmitScore({1, 0, 0}, 10);
    EXPECT_EQ(scores().m_playingEffets.size(), 2u);
    Frames(1);
    ASSERT_EQ(scores().m_playingEffets.size(), 1u);
    EXPECT_EQ(scores().m_playingEffets[0], playing);
    EXPECT_FALSE(broken->gameObject()->activeSelf());
    EXPECT_TRUE(playing->gameObject()->activeSelf());
}

// However many numbers stop between two looks (a few: only theirs are asked; many: all are), the ones that go
// back and their order are those of a look at every number from the newest to the oldest, each ended one
// taking the last one's place; one stopped and played again before the look stays.
TEST_F(ScoreAndToastTest, FewOrManyStopsTakeBackTheNumbersALookAtEveryNumberWould) {
    struct Case {
        const char* name;
        std::vector<int> stopped;
        int replayed;  // stopped and played again before the look, or -1
    };
    const std::vector<Case> cases = {
        {"one", {7}, -1},
        {"three and one played again", {0, 11, 23}, 11},
        {"nine", {1, 2, 3, 5, 8, 13, 17, 19, 22}, -1},
        {"twenty", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21}, 4},
    };
    constexpr int kNumbers = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scores().ResetState();
        for (int i = 0; i < kNumbers; ++i) scores().EmitScore({static_cast<float>(i), 0, 0}, 10);
        std::vector<BubbleScoreEffect*> expected = scores().m_playingEffets;
        const int pooled = scores().m_pool.Count();
        Frames(1);
        for (int i : c.stopped) expected[static_cast<size_t>(i)]->m_animation->Stop();
        if (c.replayed >= 0) expected[static_cast<size_t>(c.replayed)]->Show();
        std::vector<BubbleScoreEffect*> back;
        for (int i = kNumbers - 1; i >= 0; --i) {
            BubbleScoreEffect* number = expected[static_cast<size_t>(i)];
            if (number->IsPlaying()) continue;
            back.push_back(number);
            expected[static_cast<size_t>(i)] = expected.back();
            expected.pop_back();
        }
        Frames(1);
        EXPECT_EQ(scores().m_playingEffets, expected);
        ASSERT_EQ(scores().m_pool.Count(), pooled + static_cast<int>(back.size()));
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(scores().m_pool.At(pooled + static_cast<int>(i)), back[i]);
    }
}

}  // namespace
