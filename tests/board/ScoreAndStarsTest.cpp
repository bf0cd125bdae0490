// The score, its once-a-frame event, the combo's points, and the stars with their flights to the score bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleScoreController.h"
#include "board/BubbleSystem.h"
#include "board/OnBoardBubble.h"
#include "board/StarCollectController.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleTurret.h"
#include "support/ShotFixture.h"
#include "view/StarCollectEffect.h"
#include "view/UIScoreProgressBar.h"
#include "view/UITopProgressBarStar.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Type = BubbleKind::Type;

class ScoreAndStarsTest : public TestSupport::ShotFixture {
protected:
    // The base set-up comes first because it provides the star bar. The lit sprite is set here
    // since IsLit compares against it; if it were null, a star without any sprite would count as
    // lit.
    void SetUp() override {
        ShotFixture::SetUp();
        starBar->m_starOnSprite = Engine::Sprite::Square();
        m_listener = Engine::Subscription(BubbleSystem::s_onScoreChangeEvent, [this](int32_t score) {
            // The frame is kept beside the total so that tests can check when an event came and
            // how many came in one frame.
            m_events.push_back({Engine::Time::frameCount(), score});
        });
    }

    /// Plays the level in the black theme or not, as its start parameters say.
    void BlackTheme(bool on) {
        // Replaces the whole start parameter object, so its other settings fall back to their
        // defaults.
        auto param = std::make_shared<BubbleGameStartParam>();
        param->blackTheme = on;
        game->m_gameContext->startParam = param;
    }

    /// The flying stars alive now.
    int FlyingStars() const {
        int count = 0;
        const Engine::Transform& root = *bubbleSystem->m_rootTransform;
        for (int i = 0; i < root.childCount(); ++i) {
            const Engine::GameObject* child = root.GetChild(i)->gameObject();
            // A destroyed star can still hang under the root until its removal, so those pending
            // destruction are not counted.
            if (child->IsAlive() && !child->isDestroyPending() && child->GetComponent<StarCollectEffect>() != nullptr)
                ++count;
        }
        return count;
    }
    // Lit means that the mark shows the very sprite set in SetUp. The index must be below the
    // number of marks, as it is not checked.
    bool IsLit(int star) const {
        return starBar->m_stars[static_cast<size_t>(star)]->m_starImage->sprite() == starBar->m_starOnSprite;
    }
    // The scores are the star thresholds as JSON array text, such as "[10, 50]". The five bubbles
    // of colour 1 surround (0, -1), and the one of colour 2 stands apart so that the board is not
    // emptied by that shot.
    std::string Level(const std::string& scores) const {
        return R"({"scores":)" + scores + R"(,"bubbles":[
            {"pos":{"x":0,"y":0},"kindType":1,"color":1},
            {"pos":{"x":1,"y":0},"kindType":1,"color":1},
            {"pos":{"x":-1,"y":-1},"kindType":1,"color":1},
            {"pos":{"x":1,"y":-1},"kindType":1,"color":1},
            {"pos":{"x":0,"y":-2},"kindType":1,"color":1},
            {"pos":{"x":4,"y":0},"kindType":1,"color":2}]})";
    }

    Engine::Subscription m_listener;
    std::vector<std::pair<int, int>> m_events;
};

// A pop gives 10 * (combo + 1) and a drop twice that, so combo 3 gives 40 and 80. With the last
// flag set the result is 500, where a drop at combo 7 would come to 160.
TEST_F(ScoreAndStarsTest, PointsFollowTheComboAndEachFrameRaisesOneEventWithTheTotal) {
    for (const auto& [combo, pop, drop] : std::vector<std::tuple<int, int, int>>{{0, 10, 20}, {3, 40, 80}}) {
        EXPECT_EQ(BubbleSystem::BubbleScoreController::GetScore(combo, false, false), pop);
        EXPECT_EQ(BubbleSystem::BubbleScoreController::GetScore(combo, true, false), drop);
    }
    EXPECT_EQ(BubbleSystem::BubbleScoreController::GetScore(7, true, true), 500);

    LoadRound(Level("[]"));
    // Drops what loading may have raised, so that the events counted below come from the shot.
    m_events.clear();
    // The shot at (0, -1) touches five colour-1 bubbles: it pops alone, then all five in one frame.
    Shoot(Def(Type::Color, 1), {0, -1});
    ASSERT_TRUE(RunRound());
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(SinceShot(m_events[0].first), 4);
    EXPECT_EQ(m_events[0].second, 10);
    EXPECT_EQ(SinceShot(m_events[1].first), 9);
    // The total after 10 for the shot bubble and 5 * 10 for its neighbours: both pops are paid at
    // combo 0.
    EXPECT_EQ(m_events[1].second, 60);
}

// A pop at combo 0 gives 10, a drop at combo 1 gives 40 and two emitted shots give 2 * 500. None
// of the three calls raises an event itself; the next step raises one with the sum of 1050.
TEST_F(ScoreAndStarsTest, TheScoreEventComesLateInTheFrameAfterEveryPointAdded) {
    LoadRound(Level("[]"));
    m_events.clear();
    bubbleSystem->m_scoreController->AddScore({0, 0, 0}, 0, false);
    bubbleSystem->m_scoreController->AddScore({0, 0, 0}, 1, true);
    bubbleSystem->m_scoreController->AddEmitScore(2);
    EXPECT_TRUE(m_events.empty());
    Step();
    EXPECT_EQ(m_events, (std::vector<std::pair<int, int>>{{Engine::Time::frameCount(), 10 + 40 + 1000}}));
    Step();
    EXPECT_EQ(m_events.size(), 1u) << "no change, no event";
}

TEST_F(ScoreAndStarsTest, AResetRaisesZeroAtOnceAndClearsComboAndStars) {
    LoadRound(Level("[5]"));
    bubbleSystem->m_scoreController->AddScore({0, 0, 0}, 0, false);
    Step();
    ASSERT_EQ(bubbleSystem->m_starCount, 1);
    // Set by hand so that the reset has a combo to clear, just as the 10 points against a
    // threshold of 5 give it a star.
    bubbleSystem->m_combo = 4;
    m_events.clear();
    bubbleSystem->ResetState();
    // The zero arrives inside ResetState, without a step. The step further down shows that it is
    // not raised a second time.
    EXPECT_EQ(m_events, (std::vector<std::pair<int, int>>{{Engine::Time::frameCount(), 0}}));
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Combo(), 0);
    EXPECT_EQ(bubbleSystem->m_starCount, 0);
    Step();
    EXPECT_EQ(m_events.size(), 1u);
}

// The two events carry 10 and 60. The first meets the threshold of 10 exactly, which is enough,
// the second passes 50, and 1000 stays out of reach. A mark lights up when its star arrives, not
// when the star is earned.
TEST_F(ScoreAndStarsTest, AStarFliesToItsMarkWhenTheScorePassesItsThreshold) {
    LoadRound(Level("[10, 50, 1000]"));
    Shoot(Def(Type::Color, 1), {0, -1});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(bubbleSystem->m_starCount, 2);
    EXPECT_EQ(FlyingStars(), 2) << "the first pop earned the first star, the second ring the second";
    EXPECT_FALSE(IsLit(0)) << "the star is still on its way";
    Steps(120);
    EXPECT_EQ(FlyingStars(), 0);
    EXPECT_TRUE(IsLit(0));
    EXPECT_TRUE(IsLit(1));
    EXPECT_FALSE(IsLit(2));
}

TEST_F(ScoreAndStarsTest, OneScoreChangeCanAwardSeveralStarsWithFlightsStartingTogether) {
    LoadRound(Level("[10, 20, 30]"));
    // Calls the handler directly, without the score controller: 25 passes 10 and 20 but not 30.
    bubbleSystem->OnScoreChange(25);
    EXPECT_EQ(bubbleSystem->m_starCount, 2);
    EXPECT_EQ(FlyingStars(), 0) << "a flight waits a frame before its star appears";
    Step();
    EXPECT_EQ(FlyingStars(), 2);
}

TEST_F(ScoreAndStarsTest, StarsCountWithoutFlightsInTheBlackThemeAndNotAtAllWithoutThresholds) {
    LoadRound(Level("[10, 20, 30]"));
    BlackTheme(true);
    bubbleSystem->OnScoreChange(30);
    // A flight needs a frame before its star appears, so checking at once would find none even if
    // one had been started.
    Steps(2);
    EXPECT_EQ(bubbleSystem->m_starCount, 3);
    EXPECT_EQ(FlyingStars(), 0);

    LoadRound(Level("[]"));
    // The theme is switched back so that the lack of flights can be put down to the empty
    // thresholds alone. The count of 0 also shows that loading cleared the three stars from
    // before.
    BlackTheme(false);
    bubbleSystem->OnScoreChange(5000);
    Steps(2);
    EXPECT_EQ(bubbleSystem->m_starCount, 0);
    EXPECT_EQ(FlyingStars(), 0);
}

// A score of 60 passes all five thresholds, and the count follows them, but a flight needs a mark
// to land on and so stops at kStarMarks.
TEST_F(ScoreAndStarsTest, StarFlightsStopAtTheNumberOfStarMarks) {
    LoadRound(Level("[10, 20, 30, 40, 50]"));
    bubbleSystem->OnScoreChange(60);
    EXPECT_EQ(bubbleSystem->m_starCount, 5);
    Step();
    EXPECT_EQ(FlyingStars(), kStarMarks);
    Steps(120);
    for (int star = 0; star < kStarMarks; ++star) EXPECT_TRUE(IsLit(star)) << star;
}

TEST_F(ScoreAndStarsTest, AFlightEndsWithItsStarWhenTheGameStops) {
    LoadRound(Level("[10]"));
    bubbleSystem->OnScoreChange(10);
    Steps(5);
    ASSERT_EQ(FlyingStars(), 1);
    // Stops the game while the star is in mid-flight. The star has to vanish without lighting its
    // mark.
    game->m_gameContext->gameIsStarted = false;
    Steps(2);
    EXPECT_EQ(FlyingStars(), 0);
    EXPECT_FALSE(IsLit(0));
}

TEST_F(ScoreAndStarsTest, TheScoreLeftOnTheTableCountsBubblesAtTwiceThePopAndShotsAt500) {
    LoadRound(Level("[]"));
    queue->m_virtualPlayerBubbleCount = 3;
    bubbleSystem->m_combo = 2;
    EXPECT_EQ(turret->GetBubbleCount(), 3);
    // Each of the six bubbles counts as a drop at combo 2, which is 20 * (2 + 1) = 60, and each of
    // the three shots left as 500: 360 + 1500 = 1860.
    EXPECT_EQ(bubbleSystem->CalculateCurrentOnBoardScore(), 6 * 60 + 3 * 500);
}

}  // namespace
