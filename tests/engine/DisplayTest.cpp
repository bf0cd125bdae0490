#include <SDL.h>

#include <filesystem>

#include "engine/kernel/Display.h"
#include "tests/engine/EngineFixture.h"

using namespace Engine;
using namespace EngineTests;

namespace {

class DisplayTest : public EngineTest {};

TEST_F(DisplayTest, HeadlessFrameIsDrawnIntoTheSoftwareSurfaceAndSaved) {
    Display::setClearColor(Color::Black());
    Display::AddDrawHook(0, [](SDL_Renderer* renderer) {
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
        SDL_Rect top{0, 0, Display::width(), 10};
        SDL_RenderFillRect(renderer, &top);
    });
    Runtime::Frame();
    auto path = std::filesystem::temp_directory_path() / "morvu-display-test.png";
    ASSERT_TRUE(Display::SaveFramePng(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
    EXPECT_EQ(Display::ReadPixel(5, 5), Color(1, 0, 0, 1));
    EXPECT_EQ(Display::ReadPixel(5, 500), Color(0, 0, 0, 1));
    EXPECT_EQ(Display::width(), 540);
    EXPECT_EQ(Display::height(), 960);
}

}  // namespace
