/*
 * Checks the paddings derived from the device's safe rectangle and the two components that keep UI
 * below a notch. The rectangle is set through a static override; the paddings follow from it in
 * pixels, as a share of the screen and in world units. SafeArea_TopPadding2 turns that share into
 * canvas units with a minimum, while SafeArea_TopPadding works on world positions and needs a
 * canvas drawn by a camera. Both act when a frame runs, so tests set their fields between
 * AddComponent and Frame.
 */
#include "core/SafeArea.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/SafeArea_TopPadding.h"
#include "core/SafeArea_TopPadding2.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace {

using Engine::RectPlacement;
using Engine::Vector2;
using Morvu::SafeArea;

// A 540 x 960 window with a camera of size 5 at y 2 (the screen shows y -3 to 7) and a root canvas of
// 1080 x 1920 units, so a notch of a tenth of the screen is 96 pixels, 1 world unit and 192 canvas units.
class SafeAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera");
        cameraObject->transform().setPosition({0, 2, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        canvas = Engine::UIBuilder::CreateCanvas("Canvas", nullptr, "Default", 0);
    }
    void TearDown() override {
        // The override is static and outlives the runtime, so a notch left here would reach the
        // next test.
        SafeArea::SetDeviceSafeArea(std::nullopt);
        Engine::Runtime::Shutdown();
    }

    // The rectangle is measured from the bottom, so a height of 864 out of 960 leaves the top 96
    // rows outside.
    static void SetNotch() { SafeArea::SetDeviceSafeArea(Engine::Rect(0, 0, 540, 864)); }
    // After this the canvas fills the camera's view, and corner positions come out in the camera's
    // world units: 1920 canvas units span 10 world units, or 192 to one.
    void DrawCanvasWithCamera() {
        canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        canvas->setWorldCamera(camera);
    }
    /// A bar 200 units high along the top of the canvas.
    Engine::RectTransform* TopBar() {
        RectPlacement placement;
        // Anchors from 0 to 1 across make a width delta of 0 mean full width, while anchor and
        // pivot at y 1 hold the top edge on the canvas top.
        placement.anchorMin = {0, 1};
        placement.anchorMax = {1, 1};
        placement.pivot = {0.5f, 1};
        placement.sizeDelta = {0, 200};
        return Engine::UIBuilder::CreateRect("TopBar", &canvas->transform(), placement);
    }
    static float WorldTop(Engine::RectTransform* rect) {
        Engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corner 1 is the upper left and corner 0 the lower left.
        return corners[1].y;
    }
    static float WorldBottom(Engine::RectTransform* rect) {
        Engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        return corners[0].y;
    }

    Engine::Camera* camera = nullptr;
    Engine::Canvas* canvas = nullptr;
};

TEST_F(SafeAreaTest, OnTheDesktopTheWholeWindowIsSafe) {
    EXPECT_EQ(SafeArea::GetSafeArea(), Engine::Rect(0, 0, 540, 960));
    EXPECT_EQ(SafeArea::GetTopPadding(), 0);
    EXPECT_EQ(SafeArea::GetBottomPadding(), 0);
    EXPECT_FLOAT_EQ(SafeArea::GetTopPaddingRadio(), 0.0f);
    EXPECT_FLOAT_EQ(SafeArea::GetTopPaddingInWorld(*camera), 0.0f);
}

struct NotchCase {
    const char* name;
    Engine::Rect safe;
    int top, bottom;
};

// Takes its parameter through WithParamInterface because the fixture already brings in
// testing::Test.
class SafeAreaNotch : public SafeAreaTest, public ::testing::WithParamInterface<NotchCase> {};

TEST_P(SafeAreaNotch, PaddingsAreTheRowsOutsideTheSafeArea) {
    const NotchCase& c = GetParam();
    SafeArea::SetDeviceSafeArea(c.safe);
    EXPECT_EQ(SafeArea::GetTopPadding(), c.top);
    EXPECT_EQ(SafeArea::GetBottomPadding(), c.bottom);
    EXPECT_FLOAT_EQ(SafeArea::GetTopPaddingRadio(), c.top / 960.0f);
    // The camera of size 5 shows 10 world units in height, so 96 rows of 960 are 0.1 * 10 = 1
    // unit.
    EXPECT_FLOAT_EQ(SafeArea::GetTopPaddingInWorld(*camera), c.top / 960.0f * 10.0f);
}

// Fractions of a pixel are cut off: in NotchAndHomeBar the area ends at 30.7 + 833.6 = 864.3,
// which leaves 95.7 rows above and 30.7 below, giving 95 and 30.
INSTANTIATE_TEST_SUITE_P(Devices, SafeAreaNotch,
                         ::testing::Values(NotchCase{"Notch", {0, 0, 540, 864}, 96, 0},
                                           NotchCase{"NotchAndHomeBar", {0, 30.7f, 540, 833.6f}, 95, 30},
                                           NotchCase{"SafeToTheTop", {0, 40, 540, 920}, 0, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeAreaTest, TopPaddingWithoutANotchIsTheMinimum) {
    Engine::RectTransform* bar = Engine::UIBuilder::CreateRect("Bar", &canvas->transform(), RectPlacement::Fill());
    Morvu::SafeArea_TopPadding2::AddTopPadding(*bar, 50.0f);
    EXPECT_EQ(bar->offsetMax(), Vector2(0, -50));
}

struct PaddingCase {
    const char* name;
    float minPadding;
    float expected;
};

class SafeAreaTopPadding2 : public SafeAreaTest, public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(SafeAreaTopPadding2, TheTopEdgeSitsTheNotchsShareOfTheRootCanvasBelowTheAnchorsButNoLessThanTheMinimum) {
    const PaddingCase& c = GetParam();
    SetNotch();
    Engine::RectTransform* content =
        Engine::UIBuilder::CreateRect("Content", &canvas->transform(), RectPlacement::Fill());
    Engine::RectTransform* bar = Engine::UIBuilder::CreateRect("Bar", &content->transform(), RectPlacement::Fill());
    // The x offset is there to show that the padding replaces only the vertical part.
    bar->setOffsetMax({30, 0});
    bar->gameObject()->AddComponent<Morvu::SafeArea_TopPadding2>()->m_minPadding = c.minPadding;
    Engine::Runtime::Frame();
    EXPECT_FLOAT_EQ(bar->offsetMax().x, 30.0f);
    EXPECT_FLOAT_EQ(bar->offsetMax().y, c.expected);
}

// The notch's share is 96 / 960 * 1920 = 192 canvas units. That exceeds a minimum of 50 but not
// one of 300, so the offsets are -192 and -300.
INSTANTIATE_TEST_SUITE_P(Paddings, SafeAreaTopPadding2,
                         ::testing::Values(PaddingCase{"NotchShare", 50, -192}, PaddingCase{"Minimum", 300, -300}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a root canvas there is no height to take the notch's share of, so the minimum applies
// even though a notch is set.
TEST_F(SafeAreaTest, TopPaddingOutsideAnyCanvasIsTheMinimumAndLogged) {
    SetNotch();
    Engine::RectTransform* loose = Engine::UIBuilder::CreateRect("Loose", nullptr, RectPlacement::Fill());
    Engine::LogCapture log;
    Morvu::SafeArea_TopPadding2::AddTopPadding(*loose, 50.0f);
    EXPECT_FLOAT_EQ(loose->offsetMax().y, -50.0f);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "AddTopPadding: 'Loose' is under no canvas; using the least padding"));
}

struct TopLineCase {
    const char* name;
    bool keepHeight;
    float expectedHeight;
    float expectedBottom;  // world y
};

class SafeAreaTopPadding : public SafeAreaTest, public ::testing::WithParamInterface<TopLineCase> {};

TEST_P(SafeAreaTopPadding, TheTopEdgeMovesDownToTheSafeLine) {
    const TopLineCase& c = GetParam();
    SetNotch();
    DrawCanvasWithCamera();
    Engine::RectTransform* bar = TopBar();
    // Confirms the starting point at the top of the screen, so that the 6.0 below really is a move
    // of one world unit.
    ASSERT_NEAR(WorldTop(bar), 7.0f, 1e-4f);
    auto* padding = bar->gameObject()->AddComponent<Morvu::SafeArea_TopPadding>();
    padding->m_keepHeight = c.keepHeight;
    Engine::Runtime::Frame();

    EXPECT_NEAR(WorldTop(bar), 6.0f, 1e-4f);
    EXPECT_NEAR(bar->rect().height, c.expectedHeight, 1e-3f);
    EXPECT_NEAR(WorldBottom(bar), c.expectedBottom, 1e-4f);

    padding->UpdatePadding();  // already on the line: stays
    EXPECT_NEAR(WorldTop(bar), 6.0f, 1e-4f);
    EXPECT_NEAR(bar->rect().height, c.expectedHeight, 1e-3f);
}

// The top edge drops 192 canvas units in both modes. Keeping the height moves the bottom edge
// along with it; otherwise the bottom stays at 7 - 200/192 and the height shrinks to 200 - 192 =
// 8.
INSTANTIATE_TEST_SUITE_P(Modes, SafeAreaTopPadding,
                         ::testing::Values(TopLineCase{"MovesTheBar", true, 200, 6.0f - 200.0f / 192.0f},
                                           TopLineCase{"ShrinksFromTheTop", false, 8, 7.0f - 200.0f / 192.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the whole window safe, the safe line is the top of the screen, where the bar already sits,
// so neither its position nor its size may change.
TEST_F(SafeAreaTest, TopPaddingLeavesABarAtTheTopOfAScreenWithoutANotch) {
    DrawCanvasWithCamera();
    Engine::RectTransform* bar = TopBar();
    bar->gameObject()->AddComponent<Morvu::SafeArea_TopPadding>();
    Engine::Runtime::Frame();
    EXPECT_NEAR(WorldTop(bar), 7.0f, 1e-4f);
    EXPECT_EQ(bar->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(bar->sizeDelta(), Vector2(0, 200));
}

// The canvas is left in the mode CreateCanvas gave it, with no camera assigned, so the safe line
// has no world position. The capture starts before the frame because the component reports during
// it, and the exact list also rules out repeated errors.
TEST_F(SafeAreaTest, TopPaddingOnACanvasWithoutACameraIsLoggedAndLeavesTheBar) {
    SetNotch();
    Engine::RectTransform* bar = TopBar();
    bar->gameObject()->AddComponent<Morvu::SafeArea_TopPadding>();
    Engine::LogCapture log;
    Engine::Runtime::Frame();
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{"SafeArea_TopPadding on 'TopBar' has no canvas camera above it"});
    EXPECT_EQ(bar->sizeDelta(), Vector2(0, 200));
}

}  // namespace
