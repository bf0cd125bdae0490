/*
 * Drives the panel manager from template lookup through copying, ordering, reuse and destruction.
 * A copy is made inactive under the manager's root and given a sorting order, but it joins the
 * list of open panels only when it is opened. A new order is therefore 50 above the panel opened
 * last, while reuse searches the children of the root, open or not. The last tests cover the
 * factories that build templates and path-based resources. Several tests advance frames by hand,
 * because opening, closing and destruction finish on a later frame.
 */
#include "PanelFixture.h"
#include "core/ConfirmPanel.h"
#include "core/NoConnectionPanel.h"
#include "core/PanelFactory.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

using namespace Testing;
using Morvu::UIPanel;
using State = Morvu::UIPanel::State;

namespace {

using ScenePanelManagerTest = PanelFixture;

TEST_F(ScenePanelManagerTest, WithNoOpenPanelANewPanelSortsAtFifty) {
    AddTemplate("A");
    RecordingPanel* panel = manager->CreatePanel<RecordingPanel>();
    EXPECT_EQ(Order(panel), 50);
    EXPECT_EQ(panel->m_canvas->sortingLayerName(), "UI");
    EXPECT_EQ(panel->m_scenePanelManager.get(), manager);
    EXPECT_TRUE(panel->m_isAutoDestroy);
    EXPECT_EQ(panel->transform().parent(), manager->m_panelRootTransform);
}

// Orders build on the last entry of the open list, not on the maximum. The old panel at 300 gives
// 350; once the newest is re-sorted to 100 and opened, the next copy gets 150 although 300 is
// still open. When the newest has closed, the old panel is last again and the result returns to
// 350.
TEST_F(ScenePanelManagerTest, ANewPanelSortsAboveTheNewestOpenPanelNotTheHighest) {
    AddTemplate("A");
    RecordingPanel* old = manager->GetOrCreatePanel<RecordingPanel>(300);
    old->OpenPanel();
    RecordingPanel* newest = manager->CreatePanel<RecordingPanel>();
    EXPECT_EQ(Order(newest), 350);
    manager->SetupPanel(newest, true, 100);
    newest->m_isAutoDestroy = false;  // the closed panel is read below
    newest->OpenPanel();
    EXPECT_EQ(Order(manager->CreatePanel<RecordingPanel>()), 150);
    // Completes the opening, so that the close below starts from an opened panel.
    Engine::Runtime::Frame();
    newest->ClosePanel();  // a closing panel still counts as open
    ASSERT_EQ(newest->m_state, State::Closing);
    EXPECT_EQ(Order(manager->CreatePanel<RecordingPanel>()), 150);
    Engine::Runtime::Frame();
    ASSERT_EQ(newest->m_state, State::Closed);
    EXPECT_EQ(Order(manager->CreatePanel<RecordingPanel>()), 350);
}

// The unopened panel at 500 has no influence: the top stays 50 and the next copy gets 100. Setting
// an order does not enter a panel in the open list; opening it does.
TEST_F(ScenePanelManagerTest, PanelsNotYetOpenedOrHiddenDoNotCount) {
    AddTemplate("A");
    RecordingPanel* open = manager->CreatePanel<RecordingPanel>();
    open->OpenPanel();  // order 50
    RecordingPanel* unopened = manager->CreatePanel<RecordingPanel>();
    manager->SetupPanel(unopened, true, 500);
    EXPECT_EQ(unopened->m_state, State::None);
    EXPECT_EQ(manager->GetTopOrder(), 50);
    RecordingPanel* hidden = manager->CreatePanel<RecordingPanel>();
    hidden->OpenPanel();  // order 100, the newest
    EXPECT_EQ(manager->GetTopOrder(), 100);
    // Disabling the component is enough to leave the list, even though its object stays active.
    hidden->setEnabled(false);  // out of the list
    EXPECT_EQ(manager->GetTopOrder(), 50);
}

// A reused panel must not go through setup again. Here that would move the first panel from
// sibling index 0 to 1 and raise its order from 50 to 150, since the other panel sits at 100.
TEST_F(ScenePanelManagerTest, GetOrCreateReturnsTheOpenCopyUnchanged) {
    AddTemplate("A");
    AddTemplate<OtherPanel>("B");
    RecordingPanel* first = manager->GetOrCreatePanel<RecordingPanel>();
    first->OpenPanel();
    OtherPanel* other = manager->GetOrCreatePanel<OtherPanel>();
    other->OpenPanel();
    EXPECT_EQ(first->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(manager->GetOrCreatePanel<RecordingPanel>(), first);
    EXPECT_EQ(Order(first), 50);  // not sorted again
    EXPECT_EQ(first->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(manager->m_panelRootTransform->childCount(), 2);
}

// Without auto-destroy a closed panel stays under the root as an inactive child, where the next
// lookup finds it. The lookup leaves its answer alone, so callers can still read Done after the
// close; the reset belongs to the opening.
TEST_F(ScenePanelManagerTest, AKeptCopyComesBackWithItsOrderAndAnswerUntilItOpens) {
    AddTemplate("A");
    RecordingPanel* kept = manager->CreatePanel<RecordingPanel>(manager->GetPanelTemplate<RecordingPanel>(), false);
    kept->OpenPanel();
    Engine::Runtime::Frame();
    kept->OnCloseClick();
    kept->ClosePanel();
    Engine::Runtime::Frame();
    ASSERT_EQ(kept->m_state, State::Closed);
    EXPECT_FALSE(kept->gameObject()->activeSelf());
    RecordingPanel* again = manager->GetOrCreatePanel<RecordingPanel>();
    EXPECT_EQ(again, kept);
    EXPECT_EQ(Order(again), 50);
    EXPECT_EQ(again->m_completionCode, RecordingPanel::CompletionCode::Done);
    again->OpenPanel();
    EXPECT_EQ(again->m_completionCode, RecordingPanel::CompletionCode::None);
}

// Destruction is deferred, so the first panel is still present when the second is requested. The
// lookup has to skip it, or the caller would hold a panel that vanishes at the end of the frame.
// One frame later the second copy is the one reused.
TEST_F(ScenePanelManagerTest, APanelBeingDestroyedIsNotReturned) {
    AddTemplate("A");
    RecordingPanel* first = manager->GetOrCreatePanel<RecordingPanel>();
    first->OpenPanel(true);
    first->ClosePanel(true);  // destroyed at the end of this frame
    RecordingPanel* second = manager->GetOrCreatePanel<RecordingPanel>();
    EXPECT_NE(second, first);
    Engine::Runtime::Frame();
    EXPECT_EQ(manager->GetOrCreatePanel<RecordingPanel>(), second);
}

// An inactive copy keeps its creation hook waiting until the first opening. The canvas reference
// must also point into the copy: if it still named the template's canvas, sorting one panel would
// change the template instead.
TEST_F(ScenePanelManagerTest, TheCopyStartsInactiveAndTheTemplateIsDeactivated) {
    RecordingPanel* panelTemplate = AddTemplate("A");
    panelTemplate->gameObject()->SetActive(true);  // its holder is inactive, so it stays asleep
    RecordingPanel* copy = manager->CreatePanel<RecordingPanel>();
    EXPECT_FALSE(panelTemplate->gameObject()->activeSelf());
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_EQ(copy->m_state, State::None);
    EXPECT_NE(copy->m_canvas.get(), panelTemplate->m_canvas.get());
    EXPECT_EQ(copy->m_canvas->gameObject(), copy->gameObject());
}

TEST_F(ScenePanelManagerTest, WithoutATemplateOfTheTypeNothingIsMadeAndNothingLogged) {
    Engine::LogCapture log;
    AddTemplate("A");
    EXPECT_EQ(manager->GetOrCreatePanel<OtherPanel>(), nullptr);
    EXPECT_EQ(manager->CreatePanel<OtherPanel>(), nullptr);
    // The cast selects the overload that takes a panel, since a bare nullptr could also mean a
    // game object.
    EXPECT_EQ(manager->CreatePanel<OtherPanel>(static_cast<OtherPanel*>(nullptr), true), nullptr);
    // An object that lacks the requested component is treated like a missing template: the result
    // is null and no child is left under the root.
    Engine::GameObject* plain = Engine::GameObject::Create("Plain");
    EXPECT_EQ(manager->CreatePanel<RecordingPanel>(plain, true), nullptr);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(manager->m_panelRootTransform->childCount(), 0);
}

// OtherPanel is also a RecordingPanel, so a lookup by the base type could match all three real
// entries; list order decides for "First". The null entry at the front must be passed over without
// ending the search.
TEST_F(ScenePanelManagerTest, TemplatesAreLookedUpInListOrderSkippingEmptyEntries) {
    manager->m_panelTemplateList.emplace_back(nullptr);
    RecordingPanel* first = AddTemplate("First");
    AddTemplate("Second");
    OtherPanel* other = AddTemplate<OtherPanel>("Other");
    EXPECT_EQ(manager->GetPanelTemplate<RecordingPanel>(), first);
    EXPECT_EQ(manager->GetPanelTemplate<OtherPanel>(), other);
    EXPECT_EQ(manager->CreatePanel<RecordingPanel>()->gameObject()->name(), "First");
    // An explicit object bypasses the list, and asking for the base type still copies the whole
    // object, including its name.
    EXPECT_EQ(manager->CreatePanel<Morvu::UIPanel>(other->gameObject(), false)->gameObject()->name(), "Other");
}

// This lookup walks the root's children from the front and ignores whether they are open. The
// unopened b wins over the open a because it is also a RecordingPanel and was created first.
// Moving it last reverses the result.
TEST_F(ScenePanelManagerTest, GetActivePanelFindsTheFirstChildOfTheTypeActiveOrNot) {
    AddTemplate("A");
    AddTemplate<OtherPanel>("B");
    EXPECT_EQ(manager->GetActivePanel<RecordingPanel>(), nullptr);
    OtherPanel* b = manager->CreatePanel<OtherPanel>();
    RecordingPanel* a = manager->CreatePanel<RecordingPanel>();
    a->OpenPanel();
    EXPECT_EQ(manager->GetActivePanel<OtherPanel>(), b);
    EXPECT_EQ(manager->GetActivePanel<RecordingPanel>(), b);  // child order: B came first
    b->transform().SetAsLastSibling();
    EXPECT_EQ(manager->GetActivePanel<RecordingPanel>(), a);
}

TEST_F(ScenePanelManagerTest, FactoriesBuildTheRegisteredTemplates) {
    EXPECT_NE(manager->AddPanelTemplate<Morvu::ConfirmPanel>(), nullptr);
    Morvu::ConfirmPanel* confirm = manager->GetOrCreatePanel<Morvu::ConfirmPanel>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(confirm->m_buttonYes.get(), nullptr);
    EXPECT_TRUE(confirm->m_buttonYes->gameObject()->transform().IsChildOf(&confirm->transform()));

    // The unregistered case has to run before the registration below. Unlike a failed panel
    // creation, a missing factory is logged as an error.
    Engine::LogCapture log;
    EXPECT_EQ(manager->AddPanelTemplate<RecordingPanel>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No panel template is registered for Testing::RecordingPanel"));
    // A factory receives the parent for the new template and returns the finished panel, with its
    // canvas reference already set.
    Morvu::PanelFactory::Register<RecordingPanel>([](Engine::Transform* parent) {
        auto* canvas = Engine::UIBuilder::CreateCanvas("Registered", parent, "UI", 0);
        auto* panel = canvas->gameObject()->AddComponent<RecordingPanel>();
        panel->m_canvas = canvas;
        return panel;
    });
    EXPECT_EQ(manager->AddPanelTemplate<RecordingPanel>()->gameObject()->name(), "Registered");
}

TEST_F(ScenePanelManagerTest, ResourcesAreBuiltOnceAndAMissingOneIsLogged) {
    auto* first = Morvu::PanelFactory::LoadResource<Morvu::NoConnectionPanel>("Panels/NoConnectionPanel");
    ASSERT_NE(first, nullptr);
    // The same pointer shows that a path is built once and then shared, so a change to the loaded
    // resource is seen by later loads of that path.
    EXPECT_EQ(Morvu::PanelFactory::LoadResource<Morvu::NoConnectionPanel>("Panels/NoConnectionPanel"), first);
    EXPECT_FALSE(first->gameObject()->activeInHierarchy());
    Engine::LogCapture log;
    EXPECT_EQ(Morvu::PanelFactory::Load("Panels/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Resource not found: Panels/Missing"));
    // The path exists but holds another panel type, so the typed load gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(Morvu::PanelFactory::LoadResource<Morvu::ConfirmPanel>("Panels/NoConnectionPanel"), nullptr);
}

}  // namespace
