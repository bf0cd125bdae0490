/*
 * Feeds pointer presses, moves and releases into the input queue and checks which interface
 * objects react. Injected input takes effect when the next frame runs, so a test injects first,
 * runs a frame and then looks at click counts, tints or drag counters. The fixture supplies one
 * button in the middle of the screen, and tests put other objects over, under or around it to see
 * which one receives the pointer.
 */
#include "UiFixture.h"
#include "engine/kernel/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Records the drag events it gets.
class DragArea : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    int begins = 0, drags = 0, ends = 0;
    // Sum of the deltas received, which shows how much of the pointer's path was reported as
    // dragging.
    Vector2 moved{};
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& d) override {
        ++drags;
        moved += d.delta;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

class EventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 320x130 units in the middle: screen (190..350, 447.5..512.5).
        button = UIBuilder::CreateButton("Button", root(), RectPlacement::Centered({}, {320, 130}), {0, 0.6f, 0, 1},
                                         "Press", 50, {1, 1, 1, 1});
        button->onClick.Add([this] { ++clicks; });
        // One frame runs before the test body, so the button has been through a frame before input
        // arrives.
        Runtime::Frame();
    }
    // Press and release go into separate frames. Passing two different points gives a press and a
    // release on different objects.
    void Click(Vector2 down, Vector2 up) {
        Input::InjectPointerDown(down);
        Runtime::Frame();
        Input::InjectPointerUp(up);
        Runtime::Frame();
    }
    void Click(Vector2 at) { Click(at, at); }

    static constexpr Vector2 kInside{270, 480};
    // Left of the button's edge at x 190 and below its lower edge at 447.5.
    static constexpr Vector2 kOutside{100, 200};
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemTest, AClickInsideRaisesTheClickOnce) {
    Click(kInside);
    EXPECT_EQ(clicks, 1);
    // One pixel inside the left edge and one and a half above the bottom.
    Click({191, 449});  // near the corner, through the label's rectangle edge
    EXPECT_EQ(clicks, 2);
}

// The three attempts miss with both halves, with the release only, and with the press only. None
// may count as a click.
TEST_F(EventSystemTest, PressAndReleaseMustBothBeOnTheButton) {
    Click(kOutside);
    Click(kInside, kOutside);
    Click(kOutside, kInside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ABareReleaseDoesNothing) {
    Input::InjectPointerUp(kInside);
    Runtime::Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ANotInteractableButtonDoesNotAnswerButStillBlocks) {
    auto* below = UIBuilder::CreateButton("Below", nullptr, RectPlacement::Centered({}, {100, 100}), {1, 1, 1, 1}, "",
                                          10, {0, 0, 0, 1});
    below->transform().SetParent(root(), false);
    // It was added after the button and would otherwise lie on top of it and take the click
    // itself.
    below->transform().SetAsFirstSibling();  // drawn first: under the button
    int belowClicks = 0;
    below->onClick.Add([&] { ++belowClicks; });
    button->setInteractable(false);
    Click(kInside);
    EXPECT_EQ(clicks, 0);
    // The disabled button still stops the pointer, so the click does not fall through to the one
    // underneath.
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(button->targetGraphic()->stateTint(), Button::kDisabledTint);
}

TEST_F(EventSystemTest, ACanvasGroupThatIsNotInteractableSilencesItsButtons) {
    // The group sits on the canvas object, above the button in the hierarchy, so its setting
    // reaches down to the button.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->setInteractable(false);
    Click(kInside);
    EXPECT_EQ(clicks, 0);
    group->setInteractable(true);
    Click(kInside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AGraphicOnAHigherCanvasBlocksTheClickUnlessItsGroupLetsRaysThrough) {
    Canvas* overlay = UIBuilder::CreateCanvas("Overlay", nullptr, "Default", 10);
    // The cover has alpha 0, yet it still blocks: being invisible does not let the pointer
    // through.
    Image* cover = UIBuilder::CreateImage("Cover", &overlay->transform(), RectPlacement::Fill(), {0, 0, 0, 0});
    Click(kInside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::RaycastTop(kInside), cover->gameObject());
    cover->gameObject()->AddComponent<CanvasGroup>()->setBlocksRaycasts(false);
    Click(kInside);
    EXPECT_EQ(clicks, 1);
    // Blocking is restored before the raycast target is switched off, so the next click tests that
    // switch alone.
    cover->gameObject()->GetComponent<CanvasGroup>()->setBlocksRaycasts(true);
    cover->setRaycastTarget(false);
    Click(kInside);
    EXPECT_EQ(clicks, 2);
    overlay->setSortingOrder(-1);  // now under the button
    cover->setRaycastTarget(true);
    Click(kInside);
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, RaycastAllListsTheHitsTopmostFirst) {
    std::vector<Graphic*> hits;
    EventSystem::RaycastAll(kInside, hits);
    ASSERT_EQ(hits.size(), 1u);  // the label is not a raycast target
    EXPECT_EQ(hits[0]->gameObject(), button->gameObject());
    button->GetComponentInChildren<Text>()->setRaycastTarget(true);
    // The same vector is passed again and must hold two hits, not three, so the call replaces old
    // content.
    EventSystem::RaycastAll(kInside, hits);
    ASSERT_EQ(hits.size(), 2u);
    // The label is a child of the button and is drawn over it, so it comes first.
    EXPECT_EQ(hits[0]->gameObject()->name(), "Label");
    Click(kInside);  // the label passes the click to the button above it
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AHiddenButtonIsNotHit) {
    button->gameObject()->SetActive(false);
    Click(kInside);
    // Active again, so the second click tests the disabled component alone.
    button->gameObject()->SetActive(true);
    button->setEnabled(false);
    Click(kInside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, APressTintsTheButtonUntilRelease) {
    Input::InjectPointerDown(kInside);
    Runtime::Frame();
    EXPECT_EQ(button->targetGraphic()->stateTint(), Button::kPressedTint);
    // Released off the button: no click follows, but the tint must still be cleared.
    Input::InjectPointerUp(kOutside);
    Runtime::Frame();
    EXPECT_EQ(button->targetGraphic()->stateTint(), Color::White());
}

TEST_F(EventSystemTest, DraggingPastTheThresholdDragsAndCancelsTheClick) {
    // The area sits on the canvas object, an ancestor of the button, so the drag must travel up
    // from the button that was pressed.
    auto* area = canvas->gameObject()->AddComponent<DragArea>();
    Input::InjectPointerDown(kInside);
    Input::InjectPointerMove(kInside + Vector2(5, 0));
    Runtime::Frame();
    // Five pixels are still under the drag threshold, while twelve, reached in the next frame, are
    // past it.
    EXPECT_EQ(area->begins, 0);
    Input::InjectPointerMove(kInside + Vector2(12, 0));
    Input::InjectPointerMove(kInside + Vector2(20, 3));
    Input::InjectPointerUp(kInside + Vector2(20, 3));
    Runtime::Frame();
    EXPECT_EQ(area->begins, 1);
    EXPECT_EQ(area->drags, 2);
    EXPECT_EQ(area->ends, 1);
    // The steps from 5 to 12 and from (12, 0) to (20, 3) add up to (15, 3). The first five pixels,
    // moved before the drag began, are not reported. Both moves arrive in one frame and still give
    // two drag events.
    EXPECT_EQ(area->moved, Vector2(15, 3));
    // The release at (290, 483) is still over the button, so it is the drag that cancels the
    // click.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->targetGraphic()->stateTint(), Color::White());
}

}  // namespace
