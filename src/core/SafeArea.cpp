/*
 * Derives the paddings from one rectangle, measured from the bottom of the screen, which is either
 * the device's report or the whole window.
 */
#include "core/SafeArea.h"

#include "engine/kernel/Display.h"
#include "engine/render/Camera.h"

namespace Morvu {
namespace {
std::optional<Engine::Rect> s_deviceSafeArea;
}

Engine::Rect SafeArea::GetSafeArea() {
    if (s_deviceSafeArea) return *s_deviceSafeArea;
    return {0.0f, 0.0f, static_cast<float>(Engine::Display::width()), static_cast<float>(Engine::Display::height())};
}

void SafeArea::SetDeviceSafeArea(std::optional<Engine::Rect> safeArea) { s_deviceSafeArea = safeArea; }

int SafeArea::GetTopPadding() {
    const Engine::Rect safe = GetSafeArea();
    // With a screen 2400 high and a safe area at y 60 with height 2240, the safe top is at 2300
    // and the padding is 100.
    return static_cast<int>(static_cast<float>(Engine::Display::height()) - (safe.y + safe.height));
}

int SafeArea::GetBottomPadding() { return static_cast<int>(GetSafeArea().y); }

float SafeArea::GetTopPaddingRadio() {
    const int screenHeight = Engine::Display::height();
    if (screenHeight <= 0) return 0.0f;
    return static_cast<float>(GetTopPadding()) / static_cast<float>(screenHeight);
}

float SafeArea::GetTopPaddingInWorld(const Engine::Camera& camera) {
    // The orthographic size is half the view height, hence the 2: a padding of 100 in 2400 rows at
    // size 6 gives 0.5 world units.
    return GetTopPaddingRadio() * 2.0f * camera.orthographicSize();
}

}  // namespace Morvu
