/*
 * Sends the back key through its possible receivers and checks who gets it. A press is injected
 * and handled in the next frame: a blocker can stop it, a takeover handler receives it in place of
 * the panels, the newest panel comes next, and the scene's handlers get it when no panel is there.
 * The handler lists are static and outlive a test, so whatever a test adds it must also remove.
 * Results are read from the scene's counter, the log of the panels and their completion codes.
 */
#include "PanelFixture.h"
#include "core/BackKeyBehaviour.h"
#include "core/ConfirmPanel.h"
#include "core/NoConnectionPanel.h"
#include "engine/kernel/Input.h"

using namespace Testing;
using Morvu::BackKeyBehaviour;

namespace {

class BackKeyBehaviourTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        Engine::GameObject::Create("BackKey")->AddComponent<BackKeyBehaviour>();
        // The handler captures this fixture, so it has to be removed before the fixture is gone;
        // TearDown does that first.
        sceneHandler = BackKeyBehaviour::s_onBackKeyClickEvent2.Add([this] { ++sceneBacks; });
    }
    void TearDown() override {
        BackKeyBehaviour::s_onBackKeyClickEvent2.Remove(sceneHandler);
        PanelFixture::TearDown();
    }
    // The key is queued and takes effect in the frame that follows, so the outcome can be checked
    // right after this call.
    void PressBack() {
        Engine::Input::InjectKey(Engine::KeyCode::Escape);
        Engine::Runtime::Frame();
    }
    int BackClicks(const std::string& panel) {
        int n = 0;
        // Entries are matched from their start up to the @ sign. The count covers the log so far,
        // so an unchanged number after a second press means that the panel did not get it.
        for (const std::string& e : g_panelLog)
            if (e.rfind(panel + ":OnBackKeyClick@", 0) == 0) ++n;
        return n;
    }

    Engine::ListenerId sceneHandler = 0;
    int sceneBacks = 0;
};

TEST_F(BackKeyBehaviourTest, WithNoPanelTheScenesHandlersTakeTheKey) {
    int second = 0;
    // A second handler beside the fixture's shows that the key goes to each scene handler, not
    // just the first.
    Engine::ListenerId id = BackKeyBehaviour::s_onBackKeyClickEvent2.Add([&] { ++second; });
    PressBack();
    EXPECT_EQ(sceneBacks, 1);
    EXPECT_EQ(second, 1);
    BackKeyBehaviour::s_onBackKeyClickEvent2.Remove(id);
}

TEST_F(BackKeyBehaviourTest, TheNewestFullyOpenPanelGetsTheKey) {
    OpenTwo();
    Engine::Runtime::Frame();
    PressBack();
    EXPECT_EQ(BackClicks("B"), 1);
    EXPECT_EQ(BackClicks("A"), 0);
    EXPECT_EQ(sceneBacks, 0);
}

TEST_F(BackKeyBehaviourTest, APanelStillOpeningOrClosingSwallowsTheKey) {
    // The animated template makes opening and closing last several frames, which leaves time to
    // press the key in between.
    AddTemplate("A", PanelAnimation::Animator);
    RecordingPanel* panel = manager->CreatePanel<RecordingPanel>();
    panel->OpenPanel();
    Engine::Runtime::Frame();
    PressBack();
    EXPECT_EQ(BackClicks("A"), 0);
    EXPECT_EQ(sceneBacks, 0);
    Engine::Runtime::RunFrames(30);
    ASSERT_TRUE(panel->IsShowCompleted());
    PressBack();
    EXPECT_EQ(BackClicks("A"), 1);
    // A closing panel neither handles the key nor lets it through to the scene; the scene gets it
    // again once the panel is gone, 20 frames later.
    panel->ClosePanel();
    PressBack();
    EXPECT_EQ(BackClicks("A"), 1);
    EXPECT_EQ(sceneBacks, 0);
    Engine::Runtime::RunFrames(20);
    PressBack();
    EXPECT_EQ(sceneBacks, 1);
}

TEST_F(BackKeyBehaviourTest, TakeoverHandlersReceiveEveryBackAction) {
    AddTemplate("A");
    manager->CreatePanel<RecordingPanel>()->OpenPanel();
    Engine::Runtime::Frame();
    int taken = 0;
    // While this handler is registered the open panel gets nothing; after its removal the next
    // press reaches the panel.
    Engine::ListenerId id = BackKeyBehaviour::s_onBackKeyClickEvent1.Add([&] { ++taken; });
    PressBack();
    BackKeyBehaviour::s_onBackKeyClickEvent1.Remove(id);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(BackClicks("A"), 0);
    PressBack();
    EXPECT_EQ(BackClicks("A"), 1);
}

TEST_F(BackKeyBehaviourTest, NothingHappensWhileABlockerHolds) {
    bool videoPlaying = true;
    // The condition is asked at each press. A blocked press is dropped and not kept for later, so
    // the counter ends at 1, not 2.
    Engine::ListenerId id = BackKeyBehaviour::AddBlocker([&] { return videoPlaying; });
    PressBack();
    EXPECT_EQ(sceneBacks, 0);
    videoPlaying = false;
    PressBack();
    EXPECT_EQ(sceneBacks, 1);
    BackKeyBehaviour::RemoveBlocker(id);
}

TEST_F(BackKeyBehaviourTest, OnlyAReleaseCounts) {
    Engine::Input::Inject({Engine::InputEventType::KeyDown, {}, Engine::KeyCode::Escape});
    Engine::Runtime::Frame();
    EXPECT_EQ(sceneBacks, 0);
    Engine::Input::Inject({Engine::InputEventType::KeyUp, {}, Engine::KeyCode::Escape});
    Engine::Runtime::Frame();
    EXPECT_EQ(sceneBacks, 1);
}

TEST_F(BackKeyBehaviourTest, TheConfirmPanelIgnoresTheKeyAndTheNoConnectionPanelCloses) {
    manager->AddPanelTemplate<Morvu::ConfirmPanel>();
    auto* confirm = manager->GetOrCreatePanel<Morvu::ConfirmPanel>();
    confirm->OpenPanel();
    Engine::Runtime::Frame();
    // The confirm panel gives no answer, yet it still keeps the key from the scene.
    PressBack();
    EXPECT_EQ(confirm->m_completionCode, Morvu::ConfirmPanel::CompletionCode::None);
    EXPECT_EQ(sceneBacks, 0);

    auto* popup = manager->CreatePanel<Morvu::NoConnectionPanel>(
        Morvu::PanelFactory::LoadResource<Morvu::NoConnectionPanel>("Panels/NoConnectionPanel"), true);
    popup->OpenPanel();
    Engine::Runtime::Frame();
    // The newer popup takes the key and closes with its own code, and the question below it stays
    // unanswered.
    PressBack();
    EXPECT_EQ(popup->m_completionCode, Morvu::NoConnectionPanel::CompletionCode::Close);
    EXPECT_EQ(confirm->m_completionCode, Morvu::ConfirmPanel::CompletionCode::None);
}

}  // namespace
