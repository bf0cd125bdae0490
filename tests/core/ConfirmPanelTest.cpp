/*
 * Checks the yes/no question panel from the click to the pixels. The fixture opens a panel and
 * runs a frame, so tests start with it fully shown; clicks go in as pointer input at screen
 * positions taken from the layout. An answer is left in the panel's completion code, where the
 * first one stands, and the panel stays open until its opener has read the code and closes it. The
 * drawing tests render a frame and compare colours and the extent of the text with the layout
 * rectangles.
 */
#include <filesystem>

#include "PanelFixture.h"
#include "core/ConfirmPanel.h"
#include "core/PopupTemplate.h"
#include "engine/kernel/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/RenderedFrame.h"

using namespace Testing;
using Morvu::ConfirmPanel;
using Code = Morvu::ConfirmPanel::CompletionCode;

namespace {

class ConfirmPanelTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        manager->AddPanelTemplate<ConfirmPanel>();
        panel = manager->GetOrCreatePanel<ConfirmPanel>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // panel without checking it.
        ASSERT_NE(panel, nullptr);
        panel->SetContent("Leave the level?");
        panel->OpenPanel();
        Engine::Runtime::Frame();
        ASSERT_TRUE(panel->IsShowCompleted());
    }
    // Builds the rectangle from two opposite corners, which holds as long as the element is not
    // rotated. World units serve as screen pixels here.
    static Engine::Rect ScreenRect(Engine::Component* c) {
        Engine::Vector3 corners[4];
        c->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    // Press and release get a frame each, so the button sees them as two separate events at the
    // same spot.
    void Click(Engine::Vector2 at) {
        Engine::Input::InjectPointerDown(at);
        Engine::Runtime::Frame();
        Engine::Input::InjectPointerUp(at);
        Engine::Runtime::Frame();
    }
    Engine::Vector2 Centre(Engine::Component* c) { return ScreenRect(c).center(); }

    ConfirmPanel* panel = nullptr;
};

// The panel is still open after the first answer, so the second click does hit the No button, at
// (365, 395); the code keeps its first value all the same.
TEST_F(ConfirmPanelTest, YesThenNoLeavesYes) {
    Click(Centre(panel->m_buttonYes.get()));
    EXPECT_EQ(panel->m_completionCode, Code::Yes);
    Click(Centre(panel->m_buttonNo.get()));
    EXPECT_EQ(panel->m_completionCode, Code::Yes);
}

TEST_F(ConfirmPanelTest, NoAnswersNo) {
    // The handlers are called directly and in the opposite order, to show that the first answer
    // wins whichever it is.
    panel->OnNoClick();
    panel->OnYesClick();
    EXPECT_EQ(panel->m_completionCode, Code::No);
}

TEST_F(ConfirmPanelTest, AClickOnTheBackdropDoesNotAnswerNorReachWhatIsBelow) {
    // A button that fills the screen lies on a canvas beneath the panel. The point (30, 30) is
    // outside the box, which starts at (55, 325), so a click let through by the backdrop would be
    // counted.
    Engine::Canvas* scene = Engine::UIBuilder::CreateCanvas("Scene", nullptr, "Default", 0);
    auto* below = Engine::UIBuilder::CreateButton("Below", &scene->transform(), Engine::RectPlacement::Fill(),
                                                  {0.2f, 0.2f, 0.2f, 1}, "", 10, {1, 1, 1, 1});
    int belowClicks = 0;
    below->onClick.Add([&] { ++belowClicks; });
    Click({30, 30});
    EXPECT_EQ(panel->m_completionCode, Code::None);
    EXPECT_EQ(belowClicks, 0);
}

// The opener's side: open, poll the code once a frame, act and close.
class Opener : public Engine::Component {
public:
    Morvu::ScenePanelManager* manager = nullptr;
    Code answer = Code::None;
    // Compared with the frame of the click to measure how late the answer is noticed.
    int answeredFrame = -1;
    bool done = false;

    Engine::Routine AskCo() {
        ConfirmPanel* confirm = manager->GetOrCreatePanel<ConfirmPanel>();
        confirm->SetContent("Buy five moves?");
        confirm->OpenPanel();
        while (confirm->m_completionCode == Code::None) co_await Engine::NextFrame();
        // Read before closing, because the panel is destroyed soon after ClosePanel and the code
        // goes with it.
        answer = confirm->m_completionCode;
        answeredFrame = Engine::Time::frameCount();
        confirm->ClosePanel();
        done = true;
    }
};

TEST_F(ConfirmPanelTest, AnOpenerPollsTheAnswerAndClosesThePanel) {
    // The fixture's panel is closed first, so that the panel found later is the one the opener
    // asked with.
    panel->ClosePanel(true);
    Engine::Runtime::Frame();
    auto* opener = Engine::GameObject::Create("Opener")->AddComponent<Opener>();
    opener->manager = manager;
    opener->StartRoutine(opener->AskCo());
    Engine::Runtime::RunFrames(3);
    ConfirmPanel* asked = manager->GetActivePanel<ConfirmPanel>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->m_contentText->text(), "Buy five moves?");
    EXPECT_FALSE(opener->done);
    // The reference turns false when the panel is destroyed, which can be tested when the plain
    // pointer may no longer be used.
    Engine::Ref<ConfirmPanel> ref(asked);
    // The click falls between two frames, so the opener's loop sees it in the next one and closes
    // the panel there; one more frame and the panel is destroyed.
    asked->m_buttonNo->onClick.Invoke();
    int clickedFrame = Engine::Time::frameCount();
    Engine::Runtime::Frame();
    EXPECT_TRUE(opener->done);
    EXPECT_EQ(opener->answer, Code::No);
    EXPECT_EQ(opener->answeredFrame, clickedFrame + 1);
    Engine::Runtime::Frame();
    EXPECT_FALSE(ref);  // closed and destroyed
}

TEST_F(ConfirmPanelTest, ThePanelAndItsTextAreDrawnWhereTheLayoutPutsThem) {
    std::string path = (std::filesystem::temp_directory_path() / "morvu_confirm_panel.png").string();
    RenderedFrame frame(path);
    ASSERT_TRUE(frame.ok());
    ASSERT_EQ(frame.width(), 540);

    Engine::Image* box = panel->m_contentText->transform().parent()->gameObject()->GetComponent<Engine::Image>();
    ASSERT_NE(box, nullptr);
    // The box is 860 / 2 = 430 by 620 / 2 = 310 pixels, which leaves (540 - 430) / 2 = 55 on
    // either side. The buttons keep 40 pixels from the box edges: 95 - 55 on the left and 485 -
    // 445 on the right.
    Engine::Rect boxRect = ScreenRect(box);
    Engine::Rect textRect = ScreenRect(panel->m_contentText.get());
    Engine::Rect yesRect = ScreenRect(panel->m_buttonYes.get());
    Engine::Rect noRect = ScreenRect(panel->m_buttonNo.get());
    // 860x620 units in the middle at half a pixel per unit, the text in its upper part, the buttons below.
    EXPECT_EQ(boxRect, Engine::Rect(55, 325, 430, 310));
    EXPECT_EQ(textRect, Engine::Rect(80, 450, 380, 150));
    EXPECT_EQ(yesRect, Engine::Rect(95, 362.5f, 160, 65));
    EXPECT_EQ(noRect, Engine::Rect(285, 362.5f, 160, 65));

    const float tolerance = 0.03f;
    Engine::Color clear = Engine::Display::clearColor();
    // The backdrop lets 40 percent of the clear colour through, as a black layer of 60 percent
    // opacity does.
    Engine::Color dimmed{clear.r * 0.4f, clear.g * 0.4f, clear.b * 0.4f, 1};
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({20, 20}), dimmed, tolerance));
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({270, 900}), dimmed, tolerance));
    // This point and the next lie 5 pixels inside two opposite corners of the box, and (50, 330)
    // lies 5 pixels outside its left edge, so a box that is shifted or has another size is
    // noticed.
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({60, 330}), Morvu::PopupTemplate::kBoxColor, tolerance));
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({480, 630}), Morvu::PopupTemplate::kBoxColor, tolerance));
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({50, 330}), dimmed, tolerance));

    Engine::Color yes = panel->m_buttonYes->targetGraphic()->color();
    Engine::Color no = panel->m_buttonNo->targetGraphic()->color();
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({100, 368}), yes, tolerance));
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({440, 422}), no, tolerance));
    // More than half of the 10400 pixels must have the plain button colour; the label takes up
    // some of the rest.
    EXPECT_GT(frame.CountNear(yesRect, yes, tolerance), 160 * 65 / 2);
    EXPECT_GT(frame.CountNear(noRect, no, tolerance), 160 * 65 / 2);

    // The labels: white ink inside each button, centred on it.
    Engine::Color white{1, 1, 1, 1};
    Engine::Rect yesInk = frame.BoundsOf(yesRect, white, 0.05f);
    Engine::Rect noInk = frame.BoundsOf(noRect, white, 0.05f);
    EXPECT_GT(yesInk.width, 20.0f);
    EXPECT_GT(noInk.width, 15.0f);
    EXPECT_NEAR(yesInk.center().x, yesRect.center().x, 3.0f);
    EXPECT_NEAR(noInk.center().x, noRect.center().x, 3.0f);
    EXPECT_NEAR(yesInk.center().y, yesRect.center().y, 6.0f);

    // The question: dark ink inside its rectangle, centred; none elsewhere in the box.
    Engine::Color ink = Morvu::PopupTemplate::kTextColor;
    // The search covers the whole box, so a dark pixel outside the text rectangle would widen
    // these bounds and fail the comparisons below.
    Engine::Rect textInk = frame.BoundsOf(boxRect, ink, 0.2f);
    EXPECT_GT(frame.CountNear(textRect, ink, 0.2f), 150);
    EXPECT_GT(textInk.width, 100.0f);
    EXPECT_GE(textInk.xMin(), textRect.xMin());
    EXPECT_LE(textInk.xMax(), textRect.xMax());
    EXPECT_GE(textInk.yMin(), textRect.yMin());
    EXPECT_LE(textInk.yMax(), textRect.yMax());
    EXPECT_NEAR(textInk.center().x, textRect.center().x, 4.0f);
    EXPECT_NEAR(textInk.center().y, textRect.center().y, 6.0f);
}

TEST_F(ConfirmPanelTest, ALongQuestionWrapsInsideItsRectangle) {
    panel->SetContent("You have unsaved changes in this level. Do you really want to leave it now?");
    // Rendered after SetContent, so the picture holds the long text.
    RenderedFrame frame;
    Engine::Rect textRect = ScreenRect(panel->m_contentText.get());
    // The box again serves as the search area, so a line running past the text rectangle would be
    // found.
    Engine::Rect boxRect = ScreenRect(panel->m_contentText->transform().parent()->gameObject()->GetComponent<Engine::Image>());
    Engine::Rect textInk = frame.BoundsOf(boxRect, Morvu::PopupTemplate::kTextColor, 0.2f);
    EXPECT_GE(textInk.xMin(), textRect.xMin());
    EXPECT_LE(textInk.xMax(), textRect.xMax());
    // Two lines would come to about 50 pixels and three to about 75, so a height above 70 proves
    // the wrapping.
    EXPECT_GT(textInk.height, 70.0f);  // at least three lines of 25-pixel text
}

}  // namespace
