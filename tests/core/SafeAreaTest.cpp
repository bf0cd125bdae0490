#include "core/SafeArea.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/SafeArea_TopPadding.h"
#include "core/SafeArea_TopPadding2.h"
#include "engine/kernel/Runtime.h"

namespace {

using Morvu::SafeArea;

// A 540 x 960 window.
class SafeAreaTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Runtime::Init(); }
    void TearDown() override {
        SafeArea::SetDeviceSafeArea(std::nullopt);
        Engine::Runtime::Shutdown();
    }
};

TEST_F(SafeAreaTest, OnTheDesktopTheWholeWindowIsSafe) {
    EXPECT_EQ(SafeArea::GetSafeArea(), Engine::Rect(0, 0, 540, 960));
    EXPECT_EQ(SafeArea::GetTopPadding(), 0);
    EXPECT_EQ(SafeArea::GetBottomPadding(), 0);
    EXPECT_FLOAT_EQ(SafeArea::GetTopPaddingRadio(), 0.0f);
    EXPECT_FLOAT_EQ(SafeArea::GetTopPaddingInWorld(5.0f), 0.0f);
}

struct NotchCase {
    const char* name;
    Engine::Rect safe;
    int top, bottom;
};

class SafeAreaNotch : public SafeAreaTest, public ::testing::WithParamInterface<NotchCase> {};

TEST_P(SafeAreaNotch, PaddingsAreTheRowsOutsideTheSafeArea) {
    const NotchCase& c = GetParam();
    SafeArea::SetDeviceSafeArea(c.safe);
    EXPECT_EQ(SafeArea::GetTopPadding(), c.top);
    EXPECT_EQ(SafeArea::GetBottomPadding(), c.bottom);
    EXPECT_FLOAT_EQ(SafeArea::GetTopPaddingRadio(), c.top / 960.0f);
    EXPECT_FLOAT_EQ(SafeArea::GetTopPaddingInWorld(5.0f), c.top / 960.0f * 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Devices, SafeAreaNotch,
                         ::testing::Values(NotchCase{"Notch", {0, 0, 540, 864}, 96, 0},
                                           NotchCase{"NotchAndHomeBar", {0, 30.7f, 540, 833.6f}, 95, 30},
                                           NotchCase{"SafeToTheTop", {0, 40, 540, 920}, 0, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeAreaTest, TopPaddingWithoutANotchIsTheMinimum) {
    EXPECT_FLOAT_EQ(Morvu::SafeArea_TopPadding2::GetTopPadding(1920.0f, 50.0f), 50.0f);
}

TEST_F(SafeAreaTest, TopPaddingWithANotchIsItsShareOfTheRootCanvasUnlessBelowTheMinimum) {
    SafeArea::SetDeviceSafeArea(Engine::Rect(0, 0, 540, 864));  // a tenth of the height
    EXPECT_FLOAT_EQ(Morvu::SafeArea_TopPadding2::GetTopPadding(1920.0f, 50.0f), 192.0f);
    EXPECT_FLOAT_EQ(Morvu::SafeArea_TopPadding2::GetTopPadding(1920.0f, 300.0f), 300.0f);
}

TEST_F(SafeAreaTest, TopLineDeltaMovesTheTopEdgeToTheSafeLine) {
    // Camera at y 2 with size 5: the screen top is at 7; a tenth of the screen (1 world unit) is unsafe.
    SafeArea::SetDeviceSafeArea(Engine::Rect(0, 0, 540, 864));
    const std::optional<float> delta = Morvu::SafeArea_TopPadding::GetTopLineDelta(2.0f, 5.0f, 7.0f);
    ASSERT_TRUE(delta.has_value());
    EXPECT_FLOAT_EQ(*delta, -1.0f);
    EXPECT_FALSE(Morvu::SafeArea_TopPadding::GetTopLineDelta(2.0f, 5.0f, 6.0f).has_value());
}

}  // namespace
