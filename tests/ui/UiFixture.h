#pragma once
// A headless 540x960 runtime with one root canvas (reference 1080x1920, so half a pixel per unit).
#include <gtest/gtest.h>

#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

class UiFixture : public ::testing::Test {
protected:
    static constexpr Engine::Color kClear{0.0f, 0.0f, 0.0f, 1.0f};

    void SetUp() override {
        Engine::Runtime::Init();
        Engine::Display::setClearColor(kClear);
        canvas = Engine::UIBuilder::CreateCanvas("Canvas", nullptr, "Default", 0);
    }
    void TearDown() override {
        Engine::Canvas::SetCameraViewProvider(nullptr);
        Engine::Runtime::Shutdown();
    }
    Engine::Transform* root() { return &canvas->transform(); }
    /// The screen rectangle (origin bottom left) that a rectangle covers.
    static Engine::Rect ScreenRect(Engine::RectTransform* rt) {
        Engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    Engine::Canvas* canvas = nullptr;
};
