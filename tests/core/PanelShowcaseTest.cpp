/*
 * Drives the panel showcase through injected pointer and key input and follows it from the first
 * confirm panel to the quit request. The fixture starts the runtime and installs the showcase, and
 * its helpers turn a click or a back press into one simulated frame. The tests then run further
 * frames for panels to open or close before they ask the manager which panel is active. Panel, log
 * and quit flag are checked together.
 */
#include <gtest/gtest.h>

#include "core/ConfirmPanel.h"
#include "core/NoConnectionPanel.h"
#include "core/PanelShowcase.h"
#include "core/ScenePanelManager.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

class PanelShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        showcase = Morvu::PanelShowcase::Install();
        // These frames let the confirm panel finish showing, which the first test asserts before
        // it sends input.
        Engine::Runtime::RunFrames(2);
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }
    void ClickOn(Engine::Component* c) {
        Engine::Vector3 corners[4];
        c->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal, so their mean is the centre: (100,50) and (300,150) give
        // (200,100). The result is used directly as a pointer position, so world and screen
        // coordinates must agree for the panel's canvas.
        Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Engine::Input::InjectPointerDown(centre);
        Engine::Input::InjectPointerUp(centre);
        Engine::Runtime::Frame();
    }
    void Back() {
        Engine::Input::InjectKey(Engine::KeyCode::Escape);
        Engine::Runtime::Frame();
    }

    Morvu::PanelShowcase* showcase = nullptr;
};

TEST_F(PanelShowcaseTest, TheConfirmPanelAnswersAClickAndTheBackKeyThenQuits) {
    auto* confirm = showcase->manager()->GetActivePanel<Morvu::ConfirmPanel>();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->IsShowCompleted());
    Back();  // the confirm panel ignores the back key
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    Engine::LogCapture log;
    ClickOn(confirm->m_buttonNo.get());
    Engine::Runtime::RunFrames(2);
    EXPECT_TRUE(log.Contains("Confirm panel answered No"));
    EXPECT_EQ(showcase->manager()->GetActivePanel<Morvu::ConfirmPanel>(), nullptr);
    EXPECT_EQ(showcase->status(), "Answered No. Press Escape to quit.");
    Back();
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

TEST_F(PanelShowcaseTest, YesLeadsToTheNoConnectionPanelWhichTheBackKeyCloses) {
    auto* confirm = showcase->manager()->GetActivePanel<Morvu::ConfirmPanel>();
    ASSERT_NE(confirm, nullptr);
    ClickOn(confirm->m_buttonYes.get());
    Engine::Runtime::RunFrames(2);
    auto* popup = showcase->manager()->GetActivePanel<Morvu::NoConnectionPanel>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShowCompleted());
    Engine::LogCapture log;
    Back();
    Engine::Runtime::RunFrames(2);
    EXPECT_TRUE(log.Contains("No-connection panel closed"));
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    // The first press was used up by closing the popup; with no panel left to take it, this one
    // requests the quit.
    Back();
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

}  // namespace
