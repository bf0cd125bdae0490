/*
 * Draws frames through display hooks, once in the fixture's runtime and once in a window, and
 * checks pixels, the saved image and the render target. The window test does without the fixture
 * because it opens and shuts down the display itself.
 */
#include <SDL.h>

#include <filesystem>

#include "engine/kernel/Display.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TempFolder.h"

using namespace Engine;
using namespace EngineTests;

namespace {

class DisplayTest : public EngineTest {};

TEST_F(DisplayTest, HeadlessFrameIsDrawnIntoTheSoftwareSurfaceAndSaved) {
    Display::setClearColor(Color::Black());
    const ScopedDrawHook redBar(0, [](SDL_Renderer* renderer) {
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
        // Covers rows 0 to 9, so the pixel at y 5 is red while the one at y 500 keeps the black
        // clear color.
        SDL_Rect top{0, 0, Display::width(), 10};
        SDL_RenderFillRect(renderer, &top);
    });
    Runtime::Frame();
    TestSupport::TempFolder folder;  // a folder of its own: test runs in parallel must not share the file
    const std::string path = folder.File("frame.png");
    ASSERT_TRUE(Display::SaveFramePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(Display::ReadPixel(5, 5), Color(1, 0, 0, 1));
    EXPECT_EQ(Display::ReadPixel(5, 500), Color(0, 0, 0, 1));
    EXPECT_EQ(Display::width(), 540);
    EXPECT_EQ(Display::height(), 960);
}

}  // namespace

namespace {

TEST(DisplayWindowTest, TheSoftwareRendererDrawsStraightOntoTheWindowAlsoAfterAResize) {
    // Set before Init and removed on both paths after it, so later tests in the process do not
    // inherit it.
    setenv("MORVU_RENDERER", "software", 1);
    if (!Display::Init(false, 300, 400, "Morvu")) {
        unsetenv("MORVU_RENDERER");
        GTEST_SKIP() << "no window can be opened here";
    }
    unsetenv("MORVU_RENDERER");
    int drawn = 0;
    bool throughATexture = false;
    // Declared after the locals it captures by reference, so the hook is removed before they go.
    const ScopedDrawHook counter(0, [&](SDL_Renderer* renderer) {
        ++drawn;
        // SDL gives a null target when drawing goes to the window itself; one textured frame is
        // enough to keep the flag true.
        throughATexture = throughATexture || SDL_GetRenderTarget(renderer) != nullptr;
    });
    Display::DrawFrame();
    Display::SetWindowSize(320, 480);
    Display::DrawFrame();
    EXPECT_EQ(drawn, 2);
    // A texture in between would be a full-screen copy every frame, and as much memory as the window again.
    EXPECT_FALSE(throughATexture);
    EXPECT_EQ(Display::width(), 320);
    Display::Shutdown();
}

}  // namespace
