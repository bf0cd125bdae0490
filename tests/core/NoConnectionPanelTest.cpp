/*
 * Checks that each way of answering the panel sets the same completion code, and that a feature
 * can drive the panel from a coroutine. The panel only records the answer; the code that opened it
 * polls the code and closes it.
 */
#include "PanelFixture.h"
#include "core/NoConnectionPanel.h"
#include "core/PanelFactory.h"
#include "engine/ui/Button.h"

using namespace Testing;
using Morvu::NoConnectionPanel;
using Code = Morvu::NoConnectionPanel::CompletionCode;

namespace {

class NoConnectionPanelTest : public PanelFixture {
protected:
    NoConnectionPanel* Open() {
        auto* popup = manager->CreatePanel<NoConnectionPanel>(
            Morvu::PanelFactory::LoadResource<NoConnectionPanel>("Panels/NoConnectionPanel"), true);
        popup->OpenPanel();
        // Lets one frame pass so that the opened panel has been through a runtime update before a
        // test clicks on it.
        Engine::Runtime::Frame();
        return popup;
    }
};

TEST_F(NoConnectionPanelTest, TheContinueButtonTheCloseButtonAndTheBackKeyAllAnswerClose) {
    NoConnectionPanel* a = Open();
    a->m_continueButton->onClick.Invoke();
    EXPECT_EQ(a->m_completionCode, Code::Close);
    NoConnectionPanel* b = Open();
    b->m_closeButton->onClick.Invoke();
    EXPECT_EQ(b->m_completionCode, Code::Close);
    NoConnectionPanel* c = Open();
    c->OnBackKeyClick();
    EXPECT_EQ(c->m_completionCode, Code::Close);
}

// A feature telling the player there is no connection: load, create, open, poll, close.
class Feature : public Engine::Component {
public:
    Morvu::ScenePanelManager* manager = nullptr;
    bool done = false;
    // The code is checked once per frame, so an answer is noticed in a later frame than the click.
    // The panel stays open until this routine closes it.
    Engine::Routine NoConnectionCo() {
        auto* panelTemplate = Morvu::PanelFactory::LoadResource<NoConnectionPanel>("Panels/NoConnectionPanel");
        NoConnectionPanel* panel = manager->CreatePanel<NoConnectionPanel>(panelTemplate, true);
        panel->OpenPanel();
        while (panel->m_completionCode != Code::Close) co_await Engine::NextFrame();
        panel->ClosePanel();
        done = true;
    }
};

TEST_F(NoConnectionPanelTest, AFeatureOpensItPollsUntilCloseAndClosesIt) {
    auto* feature = Engine::GameObject::Create("Shop")->AddComponent<Feature>();
    feature->manager = manager;
    feature->StartRoutine(feature->NoConnectionCo());
    Engine::Runtime::RunFrames(3);
    NoConnectionPanel* shown = manager->GetActivePanel<NoConnectionPanel>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsShowCompleted());
    EXPECT_FALSE(feature->done);
    // The reference turns false once the panel is destroyed, whereas the raw pointer would dangle
    // and could not be tested.
    Engine::Ref<NoConnectionPanel> ref(shown);
    shown->m_continueButton->onClick.Invoke();
    Engine::Runtime::Frame();
    EXPECT_TRUE(feature->done);
    // The panel is gone only after a further frame, so its destruction is checked here and not
    // right after done is set.
    Engine::Runtime::Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(manager->m_panelRootTransform->childCount(), 0);
}

}  // namespace
