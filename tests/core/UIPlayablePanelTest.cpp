/*
 * Checks a panel whose opening and closing are timelines played by a director on the same object.
 * Show activates the object and plays the open timeline; Hide plays the close timeline and then
 * deactivates the object. Completion is noticed while frames advance, so the tests count frames
 * against the timeline lengths. A last test covers the separate animation flag component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UIPlayablePanel.h"
#include "core/UIPanelAnimation.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

namespace {

class RecordingPlayable : public Morvu::UIPlayablePanel {
public:
    std::vector<std::string> hooks;

protected:
    void OnBeforePlay() override { hooks.push_back("OnBeforePlay"); }
    void OnShow() override { hooks.push_back("OnShow"); }
    void OnShowCompleted() override { hooks.push_back("OnShowCompleted"); }
    void OnHide() override { hooks.push_back("OnHide"); }
    // The base version must still be called, or its own work at the end of a hide would be
    // skipped.
    void OnHideCompleted() override {
        hooks.push_back("OnHideCompleted");
        UIPlayablePanel::OnHideCompleted();
    }
};

class UIPlayablePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        object = Engine::GameObject::Create("Screen");
        // Deactivated before the components are added, so their creation hooks wait until a test
        // shows or activates the object.
        object->SetActive(false);
        director = object->AddComponent<Engine::PlayableDirector>();
        director->setPlayableAsset(Timeline("Default", 5.0));
        panel = object->AddComponent<RecordingPlayable>();
        panel->m_openPlayableAsset = Timeline("Open", 0.25);
        panel->m_closePlayableAsset = Timeline("Close", 0.1);
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }
    static std::shared_ptr<const Engine::PlayableAsset> Timeline(const std::string& name, double seconds) {
        return std::make_shared<Engine::PlayableAsset>(Engine::PlayableAsset{name, seconds});
    }

    Engine::GameObject* object = nullptr;
    Engine::PlayableDirector* director = nullptr;
    RecordingPlayable* panel = nullptr;
};

// The timeline lasts 0.25 seconds: after 15 frames it is not yet reported as complete, and the
// sixteenth does so.
TEST_F(UIPlayablePanelTest, ShowActivatesAndCompletesWhenTheOpenTimelineHasPlayed) {
    panel->Show();
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(panel->m_state, Morvu::UIPlayablePanel::State::Open);
    EXPECT_EQ(director->playableAsset()->name, "Open");
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"OnBeforePlay", "OnShow"}));
    Engine::Runtime::RunFrames(15);
    EXPECT_FALSE(panel->m_isAnimationCompleted);
    Engine::Runtime::Frame();
    EXPECT_TRUE(panel->m_isAnimationCompleted);
    EXPECT_EQ(panel->hooks.back(), "OnShowCompleted");
    // Showing an open panel again plays nothing, so the hook count stays at three.
    panel->Show();
    EXPECT_EQ(panel->hooks.size(), 3u);
}

// OnBeforePlay precedes both directions, so it appears twice. When the close ends, the director is
// left paused and without an asset, so the finished timeline is not kept on it.
TEST_F(UIPlayablePanelTest, HideDeactivatesWhenTheCloseTimelineHasPlayed) {
    panel->Show();
    Engine::Runtime::RunFrames(16);
    panel->Hide();
    EXPECT_EQ(director->playableAsset()->name, "Close");
    Engine::Runtime::RunFrames(7);
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"OnBeforePlay", "OnShow", "OnShowCompleted", "OnBeforePlay",
                                                       "OnHide", "OnHideCompleted"}));
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(director->playableAsset(), nullptr);
    EXPECT_EQ(director->state(), Engine::PlayableDirector::PlayState::Paused);
}

// Activation without Show must not play anything. The panel finds the director itself, turns off
// its automatic start and drops the "Default" timeline it was given.
TEST_F(UIPlayablePanelTest, ItTakesOverItsDirector) {
    object->SetActive(true);
    EXPECT_EQ(panel->m_playableDirector.get(), director);
    EXPECT_FALSE(director->playOnAwake());
    EXPECT_EQ(director->playableAsset(), nullptr);
    Engine::Runtime::RunFrames(3);
    EXPECT_TRUE(panel->hooks.empty());  // nothing happens in state None
}

// Nothing lowers the flag again, even after three frames, so it cannot be used to wait for the end
// of the animation.
TEST(UIPanelAnimationTest, TheInAnimationOnlyRaisesItsFlag) {
    // There is no fixture here, so the test starts and shuts down the runtime itself.
    Engine::Runtime::Init();
    auto* animation = Engine::GameObject::Create("Slide")->AddComponent<Morvu::UIPanelAnimation>();
    EXPECT_FALSE(animation->m_isAnimating);
    animation->StartInAnimation();
    EXPECT_TRUE(animation->m_isAnimating);
    Engine::Runtime::RunFrames(3);
    EXPECT_TRUE(animation->m_isAnimating);
    Engine::Runtime::Shutdown();
}

}  // namespace
