// A sized copy drawn around its solid core comes out pixel for pixel as one blended copy of the whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using Engine::Texture;

struct CoreCase {
    const char* name;
    Uint32 format;      // the target's pixel layout
    Engine::Color tint;  // baked into the copy
    SDL_Rect at;        // where the copy goes, partly off the target in some rows
    bool clip;          // a clip rectangle cuts through the copy
    bool expectCore;
};
void PrintTo(const CoreCase& row, std::ostream* out) { *out << row.name; }

class SizedCopyTest : public RenderTest::RenderFixture, public ::testing::WithParamInterface<CoreCase> {
protected:
    /// A target surface of stripes and a ramp, so a blended edge shows what lies under it.
    static void Background(SDL_Renderer* renderer, int width, int height) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (int y = 0; y < height; ++y) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(y * 2), static_cast<Uint8>(255 - y), (y / 4) % 2 ? 200 : 30, 255);
            SDL_RenderDrawLine(renderer, 0, y, width - 1, y);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    static std::vector<Uint8> Bytes(SDL_Surface* surface) {
        std::vector<Uint8> bytes;
        for (int y = 0; y < surface->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
            // The colour channels, and the alpha where the layout keeps one (a window surface does not).
            const int channels = surface->format->Amask != 0 ? 4 : 3;
            for (int x = 0; x < surface->w; ++x)
                for (int c = 0; c < channels; ++c) bytes.push_back(row[x * 4 + c]);
        }
        return bytes;
    }
};

TEST_P(SizedCopyTest, TheCoreIsFilledAndTheEdgesBlendedAsOneCopyWouldBe) {
    const CoreCase row = GetParam();
    constexpr int kWidth = 160, kHeight = 120;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, row.format);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    Texture* box = Engine::Sprite::RoundedBox(0.2f)->texture();
    const SDL_Rect whole{0, 0, box->width(), box->height()};
    Texture::SolidCore core;
    SDL_Texture* sized = box->UploadSized(renderer, whole, row.at.w, row.at.h, false, false, row.tint, &core);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(!core.empty(), row.expectCore);
    if (!core.empty()) {
        EXPECT_GE(core.x, 0);
        EXPECT_GE(core.y, 0);
        EXPECT_LE(core.x + core.w, row.at.w);
        EXPECT_LE(core.y + core.h, row.at.h);
        // Most of a rounded box is its core.
        EXPECT_GT(core.w * core.h, row.at.w * row.at.h / 2);
    }
    const SDL_Rect clip{20, 15, 90, 70};

    Background(renderer, kWidth, kHeight);
    if (row.clip) SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetTextureColorMod(sized, 255, 255, 255);
    SDL_SetTextureAlphaMod(sized, 255);
    SDL_RenderCopy(renderer, sized, nullptr, &row.at);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
    const std::vector<Uint8> blended = Bytes(target);

    Background(renderer, kWidth, kHeight);
    if (row.clip) SDL_RenderSetClipRect(renderer, &clip);
    Texture::CopySized(renderer, sized, core, row.at.x, row.at.y, row.at.w, row.at.h);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
    const std::vector<Uint8> cored = Bytes(target);

    EXPECT_TRUE(blended == cored);
    // The renderer's own blending is as it was.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizedCopyTest,
    ::testing::Values(
        CoreCase{"WhiteOnAWindowLayout", SDL_PIXELFORMAT_RGB888, Engine::Color::White(), {30, 20, 100, 80}, false, true},
        CoreCase{"TintedOnAWindowLayout", SDL_PIXELFORMAT_RGB888, {0.2f, 0.6f, 0.9f, 1.0f}, {30, 20, 100, 80}, false, true},
        CoreCase{"WhiteWithAlpha", SDL_PIXELFORMAT_ARGB8888, Engine::Color::White(), {30, 20, 100, 80}, false, true},
        CoreCase{"OffTheTopLeft", SDL_PIXELFORMAT_RGB888, {0.9f, 0.3f, 0.1f, 1.0f}, {-40, -25, 120, 90}, false, true},
        CoreCase{"ThroughAClip", SDL_PIXELFORMAT_RGB888, Engine::Color::White(), {30, 20, 100, 80}, true, true},
        CoreCase{"SeeThroughHasNoCore", SDL_PIXELFORMAT_RGB888, {1.0f, 1.0f, 1.0f, 0.5f}, {30, 20, 100, 80}, false, false},
        CoreCase{"TooSmallForACore", SDL_PIXELFORMAT_RGB888, Engine::Color::White(), {30, 20, 40, 30}, false, false}),
    [](const ::testing::TestParamInfo<CoreCase>& info) { return std::string(info.param.name); });

}  // namespace
