/*
 * Checks that SDL2_image and SDL2_mixer can be opened by name at run time and that the functions
 * found in them work. A table of cases drives Open directly, comparing its result, the pointers it
 * fills in and the error it logs. The second test asks for the shared image and mixer tables from
 * four threads, then writes a PNG with SavePng and reads it back with LoadImage. The successful
 * cases need both libraries installed under their Linux file names.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LateLibraries.h"
#include "support/TempFolder.h"

namespace {

using Engine::LateLibraries::Open;

struct OpenCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* what;
    const char* file;
    std::vector<const char*> names;
    bool opens;
    const char* logged;  // a fragment of the error line, or null where nothing is logged
};

class LateLibraryOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(LateLibraryOpen, FindsEveryEntryPointOrSaysWhatIsMissing) {
    const OpenCase& c = GetParam();
    Engine::LogCapture log;
    // Starts as nulls, one slot per name in the same order, so a slot that Open left unfilled is
    // seen below.
    std::vector<void*> entries(c.names.size(), nullptr);
    EXPECT_EQ(Open(c.file, entries.data(), c.names.data(), static_cast<int>(c.names.size())), c.opens);
    if (c.opens)
        for (void* entry : entries) EXPECT_NE(entry, nullptr);
    if (c.logged) {
        // Stops the test on any other count, since the next line reads element 0.
        ASSERT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Messages(Engine::LogLevel::Error)[0].find(c.logged), std::string::npos)
            << log.Messages(Engine::LogLevel::Error)[0];
    } else {
        EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateLibraryOpen,
    ::testing::Values(
        OpenCase{"mixer", "libSDL2_mixer-2.0.so.0", {"Mix_Playing", "Mix_Volume"}, true, nullptr},
        OpenCase{"image", "libSDL2_image-2.0.so.0", {"IMG_Load", "IMG_SavePNG"}, true, nullptr},
        OpenCase{"missingFile", "libmorvu_no_such_library.so.0", {"Mix_Playing"}, false,
                 "Cannot open libmorvu_no_such_library.so.0"},
        OpenCase{"missingEntry", "libSDL2_mixer-2.0.so.0", {"Mix_Playing", "Mix_NoSuchCall"}, false,
                 "it has no Mix_NoSuchCall"}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.what); });

// Opened in the background and asked for by several threads at once, each library is opened once and its
// entry points work.
TEST(LateLibraries, ThreadsAskingWhileTheyOpenGetOneWorkingTable) {
    Engine::LateLibraries::StartOpening();
    std::array<const Engine::LateLibraries::Image*, 4> images{};
    std::array<const Engine::LateLibraries::Mixer*, 4> mixers{};
    std::vector<std::thread> threads;
    // Each thread writes its own slot, so no lock is needed; i is captured by value because the
    // loop moves on while the thread runs.
    for (size_t i = 0; i < images.size(); ++i)
        threads.emplace_back([&, i] {
            images[i] = Engine::LateLibraries::image();
            mixers[i] = Engine::LateLibraries::mixer();
        });
    // The slots may be read only after every writer has finished.
    for (std::thread& t : threads) t.join();
    ASSERT_NE(images[0], nullptr);
    ASSERT_NE(mixers[0], nullptr);
    for (size_t i = 1; i < images.size(); ++i) {
        EXPECT_EQ(images[i], images[0]);
        EXPECT_EQ(mixers[i], mixers[0]);
    }

    TestSupport::TempFolder folder;
    const std::string path = folder.File("pixel.png");
    // Three by two, so that a swapped width and height would show.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    EXPECT_EQ(Engine::LateLibraries::SavePng(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    SDL_Surface* loaded = Engine::LateLibraries::LoadImage(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 3);
    EXPECT_EQ(loaded->h, 2);
    Uint8 r = 0, g = 0, b = 0;
    // The loader may choose another pixel format; converting to RGBA32 makes a pixel four bytes
    // wide, so the first one can be read as a Uint32.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_GetRGB(static_cast<Uint32*>(rgba->pixels)[0], rgba->format, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 200, 30}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(Engine::LateLibraries::LoadImage(folder.File("absent.png").c_str()), nullptr);
}

}  // namespace
