/*
 * Boots the engine before each test and shuts it down afterwards, so a test starts with one camera
 * and no squares. A test places squares and then reads pixels; the first read saves a frame and
 * later reads reuse it. After changing the scene a test has to call Redraw, or Pixel goes on
 * reading the old picture.
 */
#pragma once
// A 100 x 100 headless surface looked at by one camera, ten pixels to the world unit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace RenderTest {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RuntimeOptions options;
        options.width = 100;
        options.height = 100;
        Engine::Runtime::Init(options);
        auto* object = Engine::GameObject::Create("Main Camera");
        object->setTag("MainCamera");
        object->transform().setPosition({0, 0, -10});
        camera = object->AddComponent<Engine::Camera>();
        // The size is half the view height, so 10 units fill the 100 pixels. World (x, y) lands at
        // pixel (50 + 10x, 50 - 10y): (-1, 0) becomes (40, 50).
        camera->setOrthographicSize(5.0f);
        camera->setBackgroundColor(Engine::Color::Black());
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    static Engine::SpriteRenderer* Square(const std::string& name, Engine::Vector2 at, float side, Engine::Color color,
                                          const std::string& layer = "Default", int order = 0,
                                          Engine::Transform* parent = nullptr) {
        auto* object = Engine::GameObject::Create(name, parent);
        object->transform().setPosition(at);
        auto* r = object->AddComponent<Engine::SpriteRenderer>();
        r->setSprite(Engine::Sprite::Square());
        r->setSize({side, side});
        r->setColor(color);
        r->setSortingLayerName(layer);
        r->setSortingOrder(order);
        return r;
    }

    /// Draws the frame into a PNG and returns the pixel (x right, y down).
    Engine::Color Pixel(int x, int y) {
        // EXPECT_TRUE does not stop the test, so a failed save is reported once and the flag is
        // still set.
        if (!saved) {
            EXPECT_TRUE(Engine::Display::SaveFramePng(folder.File("frame.png")));
            saved = true;
        }
        return Engine::Display::ReadPixel(x, y);
    }
    void Redraw() { saved = false; }

    Engine::Camera* camera = nullptr;
    TestSupport::TempFolder folder;
    bool saved = false;
};

// Alpha is not compared. The default tolerance is about five steps of an 8-bit channel, which
// leaves room for rounding.
inline void ExpectColor(Engine::Color actual, Engine::Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

constexpr Engine::Color kRed{1, 0, 0, 1};
constexpr Engine::Color kGreen{0, 1, 0, 1};
constexpr Engine::Color kBlue{0, 0, 1, 1};
constexpr Engine::Color kBlack{0, 0, 0, 1};

}  // namespace RenderTest
