/*
 * Checks a timeline player's clock and play state by stepping the runtime frame by frame. The
 * frame counts rest on a step of 1/60 second, so a 0.25 second timeline ends on frame 15. Each
 * test builds its own director in a fresh runtime.
 */
#include <gtest/gtest.h>

#include "engine/anim/PlayableDirector.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

using namespace Engine;

namespace {

class PlayableDirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Init(); }
    void TearDown() override { Runtime::Shutdown(); }
    // Makes an asset with nothing but a name and a length, which is all these tests need.
    std::shared_ptr<const PlayableAsset> Timeline(double seconds) {
        return std::make_shared<PlayableAsset>(PlayableAsset{"Timeline", seconds});
    }
};

TEST_F(PlayableDirectorTest, PlaysToTheEndAndHoldsThere) {
    auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    director->Play(Timeline(0.25));
    EXPECT_EQ(director->state(), PlayableDirector::PlayState::Playing);
    Runtime::RunFrames(14);
    EXPECT_LT(director->time(), director->duration());
    Runtime::Frame();
    // Compared exactly: the time is held at the duration and does not run past it, even after 5
    // more frames.
    EXPECT_EQ(director->time(), director->duration());
    Runtime::RunFrames(5);
    EXPECT_EQ(director->time(), 0.25);
}

TEST_F(PlayableDirectorTest, StopRewinds) {
    auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    director->Play(Timeline(1.0));
    Runtime::RunFrames(10);
    director->Stop();
    EXPECT_EQ(director->time(), 0.0);
    EXPECT_EQ(director->state(), PlayableDirector::PlayState::Paused);
    // Further frames show that a stopped director stays at 0 and does not resume.
    Runtime::RunFrames(3);
    EXPECT_EQ(director->time(), 0.0);
}

TEST_F(PlayableDirectorTest, PlaysItsAssetWhenFirstEnabledUnlessTurnedOff) {
    GameObject* a = GameObject::Create("A");
    // Deactivated before the component is added, so the asset and the play-on-awake flag are set
    // before the director is first enabled.
    a->SetActive(false);
    auto* onStart = a->AddComponent<PlayableDirector>();
    onStart->setPlayableAsset(Timeline(1.0));
    GameObject* b = GameObject::Create("B");
    b->SetActive(false);
    auto* manual = b->AddComponent<PlayableDirector>();
    manual->setPlayableAsset(Timeline(1.0));
    manual->setPlayOnAwake(false);
    a->SetActive(true);
    b->SetActive(true);
    EXPECT_EQ(onStart->state(), PlayableDirector::PlayState::Playing);
    EXPECT_EQ(manual->state(), PlayableDirector::PlayState::Paused);
}

TEST_F(PlayableDirectorTest, WithoutAnAssetItsDurationIsZero) {
    auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    // Playing with no asset is allowed: the clock stays at 0 even after a frame.
    director->Play();
    Runtime::Frame();
    EXPECT_EQ(director->duration(), 0.0);
    EXPECT_EQ(director->time(), 0.0);
}

}  // namespace
