// The decision after each round: the win beats the loss, the next shot is loaded, the five-shots hint shows
// once at exactly five, the character gets nervous at five or fewer; colour shots trail while they fly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ShootBubbleQueue.h"
#include "play/ILevelScene.h"
#include "play/MainCharacter.h"
#include "play/LevelStatistic.h"
#include "support/ShotFixture.h"

namespace {
using namespace Morvu::BubbleGameNS;

class RecordingScene : public ILevelScene {
public:
    void ShowFiveBubblesLeftHint() override { calls.push_back("FiveBubblesLeftHint"); }
    void AddTrail(BubbleView*) override { calls.push_back("AddTrail"); }
    void RemoveTrail(BubbleView*) override { calls.push_back("RemoveTrail"); }
    void OnPlayerRoundComplete() override { calls.push_back("RoundComplete"); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    std::vector<std::string> calls;
};

class RecordingCharacter : public MainCharacter {
public:
    void PlayAnimation(State state, bool) override { states.push_back(state); }
    void PlayDoubtAnimation() override { doubts.push_back(true); }
    void CancelDoubt() override { doubts.push_back(false); }
    std::vector<State> states;
    /// true: doubt played, false: doubt cancelled.
    std::vector<bool> doubts;
};

// Two reds and a blue in the top row: a red shot beside the reds pops them, a blue one at the left matches
// nothing.
constexpr const char* kBoard = R"({"bubbleColors":[1,2],"ballCount":10,"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":4,"y":0},"kindType":1,"color":2}]})";

class ShotLoopTest : public TestSupport::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        game->m_scene = &scene;
        character = game->gameObject()->AddComponent<RecordingCharacter>();
        game->m_mainCharacter = character;
        LoadRound(kBoard);
    }
    void TearDown() override {
        game->m_scene = nullptr;
        ShotFixture::TearDown();
    }
    /// One shot that matches nothing, with `left` shots left once it is gone.
    void MissWithShotsLeft(int left) {
        queue->m_virtualPlayerBubbleCount = left;
        Shoot(Def(BubbleKind::Type::Color, 2), {-3, 0});
        ASSERT_TRUE(RunRound());
    }

    RecordingScene scene;
    RecordingCharacter* character = nullptr;
};

TEST_F(ShotLoopTest, ARoundThatMeetsTheGoalWithTheLastShotIsWon) {
    ForgetTraces();
    manager->ResetBoard();
    LoadRound(R"({"bubbleColors":[1],"ballCount":1,"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":1,"color":1}]})");
    queue->m_virtualPlayerBubbleCount = 0;
    Shoot(Def(BubbleKind::Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "");
    EXPECT_TRUE(log.Contains("Level won"));
    EXPECT_FALSE(log.Contains("Level lost: out of bubbles"));
    EXPECT_TRUE(game->m_gameContext->gameIsCompleted);
    // The win sequence records the result once the drops and the emission are over.
    StepUntil([&] { return game->m_gameContext->levelResultStatus != Morvu::LevelResultStatus::None; });
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Win);
}

TEST_F(ShotLoopTest, ARoundThatLeavesNoShotAndTheGoalOpenIsLost) {
    MissWithShotsLeft(0);
    StepFrames(80);  // the lose sequence's fail animation; this scene offers no revive
    EXPECT_TRUE(log.Contains("Level lost: out of bubbles"));
    EXPECT_FALSE(log.Contains("Level won"));
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Lose);
}

TEST_F(ShotLoopTest, WithShotsLeftTheLevelGoesOn) {
    MissWithShotsLeft(6);
    EXPECT_FALSE(game->m_gameContext->gameIsCompleted);
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::None);
    EXPECT_EQ(scene.Count("RoundComplete"), 1);
}

TEST_F(ShotLoopTest, TheFiveShotsHintShowsOnceAtExactlyFive) {
    MissWithShotsLeft(7);
    MissWithShotsLeft(6);
    EXPECT_EQ(scene.Count("FiveBubblesLeftHint"), 0);
    MissWithShotsLeft(5);
    EXPECT_EQ(scene.Count("FiveBubblesLeftHint"), 1);
    EXPECT_TRUE(game->m_isFiveBubblesLeftHint);
    MissWithShotsLeft(5);
    MissWithShotsLeft(4);
    EXPECT_EQ(scene.Count("FiveBubblesLeftHint"), 1);
}

TEST_F(ShotLoopTest, APlayThatSkipsFiveNeverShowsTheHint) {
    MissWithShotsLeft(6);
    MissWithShotsLeft(4);
    EXPECT_EQ(scene.Count("FiveBubblesLeftHint"), 0);
}

TEST_F(ShotLoopTest, TheCharacterIsIdleAtSixAndNervousAtFive) {
    MissWithShotsLeft(6);
    MissWithShotsLeft(5);
    MissWithShotsLeft(1);
    EXPECT_EQ(character->states, (std::vector<MainCharacter::State>{MainCharacter::State::Idle,
                                                                     MainCharacter::State::Nervours,
                                                                     MainCharacter::State::Nervours}));
}

TEST_F(ShotLoopTest, TheCharacterDoubtsAMissAndCancelsItAfterAMatch) {
    MissWithShotsLeft(8);
    Shoot(Def(BubbleKind::Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(character->doubts, (std::vector<bool>{true, false}));
}

TEST_F(ShotLoopTest, AColourShotTrailsUntilItsFlightEnds) {
    Fire(Def(BubbleKind::Type::Color, 2));
    EXPECT_EQ(scene.calls, std::vector<std::string>{"AddTrail"});
    EndFlightAt({-3, -1});
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"AddTrail", "RemoveTrail"}));
}

TEST_F(ShotLoopTest, AShotIsCountedInThePlayStatistics) {
    Shoot(Def(BubbleKind::Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(game->m_levelStatistic->m_shootColorBubbleCount, 1);
    EXPECT_EQ(game->m_levelStatistic->m_playerBubbleCauseColorMatchCount, 1);
}

}  // namespace

namespace {

// Leaving for the map clears the board: a round still resolving then has nothing left under it, so the way
// back waits for the round to end before it clears the board and stops the scene.
TEST_F(ShotLoopTest, LeavingForTheMapWhileARoundResolvesClearsTheBoardOnlyOnceTheRoundHasEnded) {
    Shoot(Def(BubbleKind::Type::Color, 1), {1, 0});
    ASSERT_TRUE(game->IsBusy());
    game->GotoLevelMap(false, false);
    EXPECT_NE(BoardText(), "") << "the round is still resolving";
    EXPECT_TRUE(game->enabled());
    ASSERT_TRUE(RunRound());
    Steps(5);
    EXPECT_EQ(BoardText(), "");
    EXPECT_FALSE(game->enabled()) << "the scene has stopped";
}

}  // namespace
