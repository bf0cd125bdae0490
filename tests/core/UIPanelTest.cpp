/*
 * Follows a panel through its states: None, Opening, Opened, Closing and Closed. Opening activates
 * the object, which enters it in the static list of active panels, and then waits for the show
 * animation; closing waits for the hide animation, deactivates the object and, with auto-destroy
 * on, removes it. The panels log each hook with its frame number, so the tests pin both the order
 * and the timing. Frames are advanced by hand from frame 1, and reading the log also empties it.
 */
#include <algorithm>

#include "PanelFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using namespace Testing;
using Morvu::UIPanel;
using State = Morvu::UIPanel::State;

namespace {

class UIPanelTest : public PanelFixture {
protected:
    // Empties the log after creation, so a test sees just the hooks that its own calls cause.
    RecordingPanel* Create(PanelAnimation animation = PanelAnimation::None) {
        AddTemplate("A", animation);
        RecordingPanel* panel = manager->GetOrCreatePanel<RecordingPanel>();
        TakeLog();
        return panel;
    }
    static bool Listed(UIPanel* panel) {
        return std::find(UIPanel::s_activePanelList.begin(), UIPanel::s_activePanelList.end(), panel) !=
               UIPanel::s_activePanelList.end();
    }
    static std::vector<UIPanel*> ActivePanels() {
        return {UIPanel::s_activePanelList.begin(), UIPanel::s_activePanelList.end()};
    }
};

// The template hook runs on an inactive object, before Awake. Code in that hook therefore cannot
// rely on anything that Awake sets up.
TEST_F(UIPanelTest, ACopyStartsInactiveInStateNoneAfterItsTemplateHook) {
    AddTemplate("A");
    RecordingPanel* panel = manager->GetOrCreatePanel<RecordingPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_state, State::None);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(Listed(panel));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{At("A:OnInstantiateFromTemplate", 1)});
    panel->OpenPanel();
    auto log = TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], At("A:Awake", 1));  // the creation hook runs on the first opening, after the template hook
    EXPECT_EQ(log[1], At("A:OnEnable", 1));
}

// The enabling and pre-open hooks run inside OpenPanel, but the opening itself starts and
// completes in the next frame, after Start. Closing works alike: OnClosePanel runs in the call and
// the completion follows a frame later, before the object is deactivated.
TEST_F(UIPanelTest, WithoutAnimationItOpensOneFrameLaterAndClosesOneFrameLater) {
    RecordingPanel* panel = Create();
    panel->OpenPanel();
    EXPECT_EQ(panel->m_state, State::Opening);
    EXPECT_TRUE(Listed(panel));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:Awake", 1), At("A:OnEnable", 1), At("A:OnPreOpenPanel", 1)}));
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Opened);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:Start", 2), At("A:OnOpenPanelStart", 2),
                                                    At("A:OnOpenPanelCompleted", 2)}));

    std::vector<std::string> events;
    panel->m_onCloseCompleteEvent.Add([&](UIPanel* p) { events.push_back(p->gameObject()->name()); });
    // Watches for destruction, since the raw pointer is no longer valid after the closing frame.
    Engine::Ref<UIPanel> ref(panel);
    panel->ClosePanel();
    EXPECT_EQ(panel->m_state, State::Closing);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{At("A:OnClosePanel", 2)});
    Engine::Runtime::Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:OnClosePanelCompleted", 3), At("A:OnDisable", 3)}));
    EXPECT_EQ(events, std::vector<std::string>{"A"});
    EXPECT_FALSE(ref);  // auto-destroyed at the end of the frame
    EXPECT_TRUE(UIPanel::s_activePanelList.Empty());
}

// Show takes 30 frames, so an opening begun in frame 1 completes in frame 31. Hide takes 15, so
// the close begun there completes in frame 46. Each wait is checked one frame early as well, to
// catch an animation that is cut short.
TEST_F(UIPanelTest, WithAnAnimatorItOpensWhenShowHasPlayedAndClosesWhenHideHasPlayed) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->m_isAutoDestroy = false;  // the closed panel is read below
    panel->OpenPanel();
    EXPECT_TRUE(panel->IsAnimationShow());
    Engine::Runtime::RunFrames(29);
    EXPECT_EQ(panel->m_state, State::Opening);
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Opened);
    auto log = TakeLog();
    EXPECT_EQ(log.back(), At("A:OnOpenPanelCompleted", 31));
    EXPECT_NE(std::find(log.begin(), log.end(), At("A:OnOpenPanelStart", 2)), log.end());

    panel->ClosePanel();
    EXPECT_TRUE(panel->m_panelAnimator->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    Engine::Runtime::RunFrames(14);
    EXPECT_EQ(panel->m_state, State::Closing);
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Closed);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:OnClosePanel", 31), At("A:OnClosePanelCompleted", 46),
                                                    At("A:OnDisable", 46)}));
}

// Activating the object directly bypasses OpenPanel, so nothing asks for Show. An animator that
// restarted on activation would lose the Hide state and misreport what the panel last played.
TEST_F(UIPanelTest, TheAnimatorKeepsItsStateWhileThePanelIsHidden) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->m_isAutoDestroy = false;
    panel->OpenPanel(true);
    Engine::Runtime::Frame();
    panel->ClosePanel();
    Engine::Runtime::RunFrames(15);
    ASSERT_FALSE(panel->gameObject()->activeSelf());
    panel->gameObject()->SetActive(true);
    EXPECT_TRUE(panel->m_panelAnimator->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    EXPECT_FALSE(panel->IsAnimationShow());
}

// Instant opening skips the animation, not the frame. Show is placed at normalized time 1, its
// end, and the hooks arrive in the same frames as for a panel without animation.
TEST_F(UIPanelTest, InstantOpenStartsShowAtItsEndAndOpensOneFrameLater) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->OpenPanel(true);
    Engine::AnimatorStateInfo info = panel->m_panelAnimator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Show"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Opened);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:Awake", 1), At("A:OnEnable", 1), At("A:OnPreOpenPanel", 1),
                                                    At("A:Start", 2), At("A:OnOpenPanelStart", 2),
                                                    At("A:OnOpenPanelCompleted", 2)}));
}

// Unlike an instant opening, an instant close needs no further frame: all three hooks carry frame
// 2 and the state is Closed when the call returns.
TEST_F(UIPanelTest, InstantCloseCompletesInTheSameCall) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->OpenPanel(true);
    Engine::Runtime::Frame();
    TakeLog();
    panel->m_isAutoDestroy = false;
    panel->ClosePanel(true);
    EXPECT_EQ(panel->m_state, State::Closed);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:OnClosePanel", 2), At("A:OnClosePanelCompleted", 2),
                                                    At("A:OnDisable", 2)}));
}

// Cutting an opening short still delivers its completion hook, so open and close hooks stay
// paired. The close starts in frame 6 and ends in frame 21, after the 15 frames of Hide.
TEST_F(UIPanelTest, ClosingWhileOpeningCompletesTheOpenFirst) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->OpenPanel();
    Engine::Runtime::RunFrames(5);
    TakeLog();
    panel->ClosePanel();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:OnOpenPanelCompleted", 6), At("A:OnClosePanel", 6)}));
    // Runs well past frame 31, where the interrupted opening would have ended, to show that its
    // wait does not fire again.
    Engine::Runtime::RunFrames(40);
    auto log = TakeLog();
    EXPECT_EQ(log, (std::vector<std::string>{At("A:OnClosePanelCompleted", 21), At("A:OnDisable", 21)}));
}

// The object is still inactive, so the close does not wait for Hide and logs no error. OnDisable
// and the pre-open hook are absent because the object was never activated, yet auto-destroy still
// applies.
TEST_F(UIPanelTest, ClosingANewPanelThatWasNeverOpenedCompletesAtOnce) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    Engine::Ref<UIPanel> ref(panel);
    Engine::LogCapture log;
    panel->ClosePanel();
    EXPECT_EQ(panel->m_state, State::Closed);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:OnOpenPanelCompleted", 1), At("A:OnClosePanel", 1),
                                                    At("A:OnClosePanelCompleted", 1)}));
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
    Engine::Runtime::Frame();
    EXPECT_FALSE(ref);
}

TEST_F(UIPanelTest, ASecondCloseWhileClosingChangesNothing) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->OpenPanel(true);
    Engine::Runtime::RunFrames(3);
    float openedAt = Engine::Time::unscaledTime();
    panel->ClosePanel();
    // The close time is taken when closing begins, in unscaled time. Repeated calls must not move
    // it.
    EXPECT_FLOAT_EQ(UIPanel::s_lastTimeClose, openedAt);
    Engine::Runtime::RunFrames(3);
    TakeLog();
    panel->ClosePanel();
    // Even an instant close does not shorten a close that is already running.
    panel->ClosePanel(true);
    EXPECT_EQ(panel->m_state, State::Closing);
    EXPECT_FLOAT_EQ(UIPanel::s_lastTimeClose, openedAt);
    EXPECT_TRUE(TakeLog().empty());
}

// The repeated call after 10 frames must not restart Show. The opening ends after 10 + 20 = 30
// frames; a restart would have needed 40.
TEST_F(UIPanelTest, OpeningWhileOpenOrOpeningOnlyActivates) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->OpenPanel();
    Engine::Runtime::RunFrames(10);
    TakeLog();
    panel->OpenPanel();
    EXPECT_TRUE(TakeLog().empty());
    Engine::Runtime::RunFrames(20);
    EXPECT_EQ(panel->m_state, State::Opened);  // the first opening keeps its timing
    panel->OpenPanel(true);
    EXPECT_EQ(panel->m_state, State::Opened);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{At("A:OnOpenPanelCompleted", 31)});
}

// One call in frame 7 finishes the old close and begins a new opening. The deactivation in between
// takes the panel off the list and the activation appends it, which moves it behind the other
// panel. Awake and Start do not run a second time.
TEST_F(UIPanelTest, ReopeningWhileClosingCompletesTheCloseThenOpensAgainAtTheEndOfTheList) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->m_isAutoDestroy = false;
    AddTemplate<OtherPanel>("B");
    OtherPanel* other = manager->GetOrCreatePanel<OtherPanel>();
    panel->OpenPanel(true);
    other->OpenPanel(true);
    Engine::Runtime::Frame();
    int events = 0;
    panel->m_onCloseCompleteEvent.Add([&](UIPanel*) { ++events; });
    panel->ClosePanel();
    Engine::Runtime::RunFrames(5);
    TakeLog();
    panel->OpenPanel();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(panel->m_state, State::Opening);
    EXPECT_EQ(UIPanel::s_activePanelList.Last()->Value(), panel);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{At("A:OnClosePanelCompleted", 7), At("A:OnDisable", 7),
                                                    At("A:OnEnable", 7), At("A:OnPreOpenPanel", 7)}));
    // This is longer than the rest of the interrupted Hide, so a leftover wait from the old close
    // would show up as a closed panel.
    Engine::Runtime::RunFrames(30);
    EXPECT_EQ(panel->m_state, State::Opened);
}

// Finishing a close normally destroys such a panel, but here the same call goes on to use it. The
// close event still fires once, and the destruction has to be skipped for this close without
// turning auto-destroy off for later ones.
TEST_F(UIPanelTest, ReopeningAnAutoDestroyPanelWhileClosingKeepsIt) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    ASSERT_TRUE(panel->m_isAutoDestroy);
    panel->OpenPanel(true);
    Engine::Runtime::Frame();
    int events = 0;
    panel->m_onCloseCompleteEvent.Add([&](UIPanel*) { ++events; });
    panel->ClosePanel();
    Engine::Runtime::RunFrames(5);
    Engine::Ref<UIPanel> ref(panel);
    TakeLog();
    panel->OpenPanel();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(TakeLog().front(), At("A:OnClosePanelCompleted", 7));
    Engine::Runtime::RunFrames(30);
    ASSERT_TRUE(ref);
    EXPECT_EQ(panel->m_state, State::Opened);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    panel->ClosePanel(true);  // a later close still destroys it
    Engine::Runtime::Frame();
    EXPECT_FALSE(ref);
}

// The answer outlives the close so that the caller can read it afterwards. Clearing it on opening
// keeps an old Done from being taken for a new answer.
TEST_F(UIPanelTest, EveryOpeningStartsWithoutAnAnswer) {
    RecordingPanel* panel = Create();
    panel->m_isAutoDestroy = false;
    panel->OpenPanel();
    Engine::Runtime::Frame();
    panel->OnCloseClick();
    EXPECT_EQ(panel->m_completionCode, RecordingPanel::CompletionCode::Done);
    panel->ClosePanel(true);
    EXPECT_EQ(manager->GetOrCreatePanel<RecordingPanel>(), panel);
    EXPECT_EQ(panel->m_completionCode, RecordingPanel::CompletionCode::Done);  // read only after it opens again
    panel->OpenPanel();
    EXPECT_EQ(panel->m_completionCode, RecordingPanel::CompletionCode::None);
}

// A panel that starts active has not been through OpenPanel, so its state is still None when Start
// runs, and it closes itself in that first frame.
TEST_F(UIPanelTest, APanelPlacedActiveInASceneClosesItselfAtStartAndBindsItsCloseButton) {
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("Placed", nullptr, "UI", 0);
    Engine::Button* close = Engine::UIBuilder::CreateButton("Close", &canvas->transform(),
                                                            Engine::RectPlacement::Centered({}, {100, 100}),
                                                            {1, 1, 1, 1}, "", 10, {0, 0, 0, 1});
    auto* panel = canvas->gameObject()->AddComponent<RecordingPanel>();
    // Assigned after AddComponent, so the click handler has to be bound later than Awake.
    panel->m_closeButton = close;
    EXPECT_EQ(panel->m_state, State::None);
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Closed);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->OpenPanel();
    Engine::Runtime::Frame();
    TakeLog();
    close->onClick.Invoke();
    // A single entry shows that the handler is bound once despite the reopening, and that the
    // click by itself does not close this panel.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{At("Placed:OnCloseClick", 3)});
}

// Membership follows the enable and disable hooks rather than the open and close calls. The typed
// lookup starts at the newest entry, so a comes back as the answer after it is reactivated,
// although it was opened first.
TEST_F(UIPanelTest, DeactivatingFromOutsideLeavesTheListAndReactivatingAppends) {
    auto [a, b] = OpenTwo();
    EXPECT_EQ(ActivePanels(), (std::vector<UIPanel*>{a, b}));
    EXPECT_EQ(UIPanel::GetActivePanel<RecordingPanel>(), b);  // OtherPanel is a RecordingPanel too
    EXPECT_EQ(UIPanel::GetActivePanel<OtherPanel>(), b);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(ActivePanels(), (std::vector<UIPanel*>{b}));
    a->gameObject()->SetActive(true);
    EXPECT_EQ(ActivePanels(), (std::vector<UIPanel*>{b, a}));
    EXPECT_EQ(UIPanel::GetActivePanel<RecordingPanel>(), a);
    b->setEnabled(false);
    EXPECT_EQ(ActivePanels(), (std::vector<UIPanel*>{a}));
    EXPECT_EQ(UIPanel::GetActivePanel<OtherPanel>(), nullptr);
}

// Pausing after 10 of the 30 frames must not stretch the wait: 19 more leave the panel Opening and
// the next one opens it. The clips therefore have to advance on unscaled time, or a paused game
// could never finish opening a panel.
TEST_F(UIPanelTest, ClipAnimationsAreWaitedForAndKeepRunningWhileTheGameIsPaused) {
    RecordingPanel* panel = Create(PanelAnimation::Clips);
    auto* clips = panel->GetComponent<FakeClipPlayer>();
    panel->OpenPanel();
    EXPECT_TRUE(clips->IsPlaying("Show"));
    Engine::Runtime::RunFrames(10);
    Engine::Time::setTimeScale(0.0f);
    Engine::Runtime::RunFrames(19);
    EXPECT_EQ(panel->m_state, State::Opening);
    EXPECT_GT(clips->samples, 0);
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Opened);
    Engine::Time::setTimeScale(1.0f);
    panel->m_isAutoDestroy = false;
    panel->ClosePanel();
    EXPECT_TRUE(clips->IsPlaying("Hide"));
    Engine::Runtime::RunFrames(15);
    EXPECT_EQ(panel->m_state, State::Closed);
}

// Nothing is left playing, so the final pose has to be applied by hand: the clip's time is set to
// its full length and sampled once.
TEST_F(UIPanelTest, InstantOpenWithClipsSamplesTheEndOfShow) {
    RecordingPanel* panel = Create(PanelAnimation::Clips);
    auto* clips = panel->GetComponent<FakeClipPlayer>();
    panel->OpenPanel(true);
    EXPECT_FALSE(clips->IsPlaying());
    EXPECT_EQ(clips->samples, 1);
    EXPECT_FLOAT_EQ(clips->Find("Show")->time, kShowSeconds);
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Opened);
}

// The close waits for the named state instead of Hide. At 0.1 seconds it ends on the sixth frame,
// well before the 15 that Hide would take.
TEST_F(UIPanelTest, ACustomCloseStateIsPlayedAndWaitedFor) {
    RecordingPanel* panel = Create(PanelAnimation::Animator);
    panel->m_isAutoDestroy = false;  // the closed panel is read below
    panel->gameObject()->GetComponent<Engine::Animator>()->AddState("Vanish", 0.1f);
    panel->SetAnimationCloseName("Vanish");
    panel->OpenPanel(true);
    Engine::Runtime::Frame();
    panel->ClosePanel();
    EXPECT_TRUE(panel->m_panelAnimator->GetCurrentAnimatorStateInfo(0).IsName("Vanish"));
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(panel->m_state, State::Closing);
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Closed);
}

TEST_F(UIPanelTest, AnAnimatorWithoutTheOpenStateDoesNotHoldTheOpening) {
    AddTemplate("A");
    // Added to the template before the copy is made, so the copy carries an animator that lacks
    // the Show state.
    auto* animator = manager->m_panelTemplateList[0]->gameObject()->AddComponent<Engine::Animator>();
    animator->AddState("Idle", 1.0f, true);
    RecordingPanel* panel = manager->GetOrCreatePanel<RecordingPanel>();
    Engine::LogCapture log;
    panel->OpenPanel();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Animator on 'A': no state 'Show' on layer 0"));
    // The failed play is logged, but the opening completes after one frame as if there were no
    // animation, without waiting for the one-second Idle state.
    Engine::Runtime::Frame();
    EXPECT_EQ(panel->m_state, State::Opened);
}

TEST_F(UIPanelTest, SetupPanelPutsTheCanvasOnTheUiLayerAndThePanelLast) {
    AddTemplate("A");
    RecordingPanel* first = manager->CreatePanel<RecordingPanel>();
    RecordingPanel* second = manager->CreatePanel<RecordingPanel>();
    EXPECT_EQ(second->transform().GetSiblingIndex(), 1);
    int dummy = 0;
    // This pointer serves for comparison alone. It refers to an int, so nothing called here may
    // read through it.
    auto* camera = reinterpret_cast<Engine::Camera*>(&dummy);
    first->m_canvas->setSortingLayerName("Default");
    first->SetupPanel(camera, 321);
    EXPECT_EQ(first->m_canvas->worldCamera(), camera);
    EXPECT_EQ(first->m_canvas->sortingLayerName(), "UI");
    EXPECT_EQ(first->m_canvas->sortingOrder(), 321);
    // Setup also moves the panel behind its siblings, here from index 0 to 1, and it overrides the
    // layer name changed above.
    EXPECT_EQ(first->transform().GetSiblingIndex(), 1);
}

TEST_F(UIPanelTest, TheCanvasSizeIsItsRectanglesSize) {
    RecordingPanel* panel = Create();
    panel->OpenPanel();
    EXPECT_EQ(panel->GetCanvasSize(), Engine::Vector2(1080, 1920));
    // A panel without a canvas reports a zero size instead of failing on the empty reference.
    panel->m_canvas.reset();
    EXPECT_EQ(panel->GetCanvasSize(), Engine::Vector2(0, 0));
}

}  // namespace
