#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Paths.h"
#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/platform/LateLibraries.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorArt.h"
#include "view/ArtShowcase.h"
#include "view/BubbleArt.h"
#include "view/BubbleResource.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Morvu::ArtShowcase;

float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

/// A pixel of a sprite's own picture (x right, y down from its top left), wherever its texture holds it.
Color SpritePixel(const Engine::Sprite& sprite, float x, float y) {
    const Engine::Rect r = sprite.rect();
    return sprite.texture()->GetPixel(static_cast<int>(r.x + x), static_cast<int>(r.y + y));
}

/// A page of art drawn headless at one size.
class ArtPageTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        Engine::RuntimeOptions options;
        options.width = GetParam().first;
        options.height = GetParam().second;
        ASSERT_TRUE(Engine::Runtime::Init(options));
        Engine::SceneManager::Register("Art", [](Engine::Scene&) {});
        Engine::SceneManager::LoadSceneImmediate("Art");
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    std::vector<ArtShowcase::Spot> Draw(ArtShowcase::Page page) {
        auto spots = ArtShowcase::Build(page);
        Engine::Runtime::RunFrames(1);
        Engine::VectorArt::ApplyRescale(true);
        Engine::Display::DrawFrame();
        EXPECT_TRUE(Engine::Display::SaveFramePng(::testing::TempDir() + "art_page.png"));
        return spots;
    }
    /// A few pixels across a picture's middle (a plus of five points half its cell apart), as a signature.
    static std::vector<Color> Patch(Vector2 reference, float reach) {
        std::vector<Color> patch;
        for (Vector2 o : {Vector2{0, 0}, Vector2{-reach, 0}, Vector2{reach, 0}, Vector2{0, -reach}, Vector2{0, reach},
                          Vector2{reach, reach}, Vector2{-reach, -reach}}) {
            const Vector2 s = ArtShowcase::ToScreen(reference + o);
            patch.push_back(Engine::Display::ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y)));
        }
        return patch;
    }
    static float PatchDistance(const std::vector<Color>& a, const std::vector<Color>& b) {
        float d = 0;
        for (size_t i = 0; i < a.size(); ++i) d += Distance(a[i], b[i]);
        return d;
    }
};

TEST_P(ArtPageTest, EveryBubbleKindDrawsSomethingOfItsOwn) {
    const auto spots = Draw(ArtShowcase::Page::Board);
    // The pictures that stand alone in a board cell: every kind, state and skin.
    std::map<std::string, Vector2> cells;
    std::set<std::string> seen;
    for (const auto& spot : spots)
        if ((spot.art.rfind("bubble/", 0) == 0 && spot.art.find("Switch") == std::string::npos && spot.art != "bubble/Slate") ||
            (spot.art.rfind("skin/", 0) == 0 && spot.art.find("/gem") != std::string::npos) ||
            spot.art.find("/fragile") != std::string::npos)
            if (seen.insert(spot.art).second) cells[spot.art] = spot.at;
    ASSERT_GE(cells.size(), 35u);
    const Color background = SpritePixel(*Engine::ArtCatalogue::Shared().Get("background/meadow"), 0, 0);
    std::map<std::string, std::vector<Color>> patches;
    for (const auto& [art, at] : cells) {
        patches[art] = Patch(at, 22.0f);
        // Something is drawn in the middle of the cell (not the background showing through).
        EXPECT_GT(Distance(patches[art][0], background), 0.05f) << art;
    }
    for (auto a = patches.begin(); a != patches.end(); ++a)
        for (auto b = std::next(a); b != patches.end(); ++b)
            EXPECT_GT(PatchDistance(a->second, b->second), 0.3f) << a->first << " and " << b->first << " look the same";
}

TEST_P(ArtPageTest, TheColourSkinsDifferInHueAndLightnessAndCarryTheirMarks) {
    const auto spots = Draw(ArtShowcase::Page::Board);
    std::vector<Color> bodies, marks;
    for (int c = 1; c <= 9; ++c) {
        const std::string name = "skin/" + std::to_string(c) + "/base";
        auto it = std::find_if(spots.begin(), spots.end(), [&](const auto& s) { return s.art == name; });
        ASSERT_NE(it, spots.end()) << name;
        // The body beside the mark, and the mark's centre.
        bodies.push_back(Patch(it->at + Vector2{26, 20}, 0)[0]);
        marks.push_back(Patch(it->at + Vector2{0, 1}, 0)[0]);
    }
    auto lightness = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (size_t a = 0; a < bodies.size(); ++a)
        for (size_t b = a + 1; b < bodies.size(); ++b)
            EXPECT_GT(Distance(bodies[a], bodies[b]), 0.25f) << "colours " << a + 1 << " and " << b + 1;
    // Marks are white on the eight colours; the grey placeholder has none.
    for (size_t c = 0; c < 8; ++c) {
        EXPECT_GT(lightness(marks[c]), 0.85f) << "colour " << c + 1 << " has no white mark";
        EXPECT_GT(lightness(marks[c]) - lightness(bodies[c]), 0.1f) << "colour " << c + 1;
    }
    EXPECT_LT(lightness(marks[8]), 0.85f) << "the grey placeholder shows a mark";
}

TEST_P(ArtPageTest, ThePanelShowsItsFrameButtonsAndTabs) {
    const auto spots = Draw(ArtShowcase::Page::Panel);
    std::map<std::string, Vector2> at;
    for (const auto& s : spots) at.emplace(s.art, s.at);
    // The panel's face is light, its border darker; the play button green; the tabs differ.
    const Color face = Patch(at["ui/panel"] + Vector2{-300, 300}, 0)[0];
    EXPECT_GT(face.r + face.g + face.b, 2.6f);
    const Color border = Patch(at["ui/panel"] + Vector2{-440, -5}, 0)[0];
    EXPECT_LT(border.r + border.g + border.b, 2.0f);
    const Color play = Patch(at["ui/button_green"] + Vector2{-150, 20}, 0)[0];
    EXPECT_GT(play.g, play.r + 0.2f);
    EXPECT_GT(play.g, play.b + 0.2f);
    EXPECT_GT(Distance(Patch(at["ui/tab_on"] + Vector2{-100, 20}, 0)[0], Patch(at["ui/tab_off"] + Vector2{100, 20}, 0)[0]), 0.3f);
    const Color star = Patch(at["icon/star"] + Vector2{0, 10}, 0)[0];
    EXPECT_GT(star.r, 0.9f);
    EXPECT_LT(star.b, 0.5f);
}

TEST_P(ArtPageTest, TheMapShowsEntriesByStateOnItsRoad) {
    const auto spots = Draw(ArtShowcase::Page::Map);
    // The first of each kind of picture that lies on the screen.
    std::map<std::string, Vector2> first;
    for (const auto& s : spots)
        if (s.at.y > 100.0f && s.at.y < 1820.0f) first.emplace(s.art, s.at);
    for (const char* art : {"map/entry/locked", "map/entry/open", "map/entry/hard", "map/entry/current", "map/stars/3"})
        ASSERT_TRUE(first.count(art)) << art;
    auto body = [&](const char* art) { return Patch(first[art] + Vector2{-30, 30}, 0)[0]; };
    const Color locked = body("map/entry/locked"), open = body("map/entry/open"), current = body("map/entry/current");
    // Locked is grey, open blue, current gold; a hard level has a red rim.
    EXPECT_LT(std::fabs(locked.r - locked.b), 0.12f);
    EXPECT_GT(open.b, open.r + 0.3f);
    EXPECT_GT(current.r, current.b + 0.4f);
    const Color rim = Patch(first["map/entry/hard"] + Vector2{0, -60}, 0)[0];
    EXPECT_GT(rim.r, rim.g + 0.4f);
    // Across the seam of two pages the land keeps its colour.
    const Color below = Patch({300, 612}, 0)[0], above = Patch({300, 588}, 0)[0];
    EXPECT_LT(Distance(below, above), 0.12f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArtPageTest, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}));

TEST(ArtCatalogueTest, EveryNamedPictureIsDrawnAndOpaqueInItsMiddle) {
    const Engine::ArtCatalogue& catalogue = Engine::ArtCatalogue::Shared();
    ASSERT_GT(catalogue.size(), 150u);
    Engine::LogCapture log;
    EXPECT_EQ(catalogue.LoadAll(), static_cast<int>(catalogue.size()));
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
    // Pictures with an empty or see-through middle on purpose: rings, shells, webs, wings and dimmers.
    const std::set<std::string> hollow = {"bubble/Switch", "bubble/Switch/on", "bubble/Switch/off", "overlay/web",
                                          "overlay/chameleon", "aim/target", "bubble/Empty", "ui/dim", "map/deco/flowers",
                                          "hud/star_mark_off", "turret/slot", "ui/tutorial_hole"};
    for (const std::string& name : catalogue.Names()) {
        if (hollow.count(name) || name.rfind("overlay/wing", 0) == 0 || name.rfind("overlay/blocker", 0) == 0) continue;
        auto sprite = catalogue.Get(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_GT(SpritePixel(*sprite, sprite->rect().width / 2, sprite->rect().height / 2).a, 0.5f)
            << name << " is transparent in its middle";
    }
}

TEST(ArtCatalogueTest, EveryColourAndKindHasItsNamedArt) {
    using namespace Morvu::BubbleGameNS;
    const Engine::ArtCatalogue& catalogue = Engine::ArtCatalogue::Shared();
    for (int c = 1; c <= 9; ++c)
        for (const char* part : {"base", "pigment", "gem", "gem2", "fragile"})
            EXPECT_TRUE(catalogue.Has(BubbleArt::SkinName(c, part))) << BubbleArt::SkinName(c, part);
    for (int t = 1; t <= BubbleKind::LastIndex; ++t) {
        const auto type = static_cast<BubbleKind::Type>(t);
        if (type == BubbleKind::Type::BallReward) continue;
        EXPECT_TRUE(catalogue.Has(BubbleArt::KindName(type))) << BubbleArt::KindName(type);
    }
}

TEST(ArtCatalogueTest, AMissingNameOrFileLogsOnceAndShowsAPlaceholder) {
    const std::string dir = ::testing::TempDir() + "art_table";
    std::filesystem::create_directories(dir + "/bubbles");
    std::ofstream(dir + "/catalogue.json") << R"({"families": {"bubbles": {"pixelsPerUnit": 96}},
        "sprites": {"gone": "bubbles/none.svg", "escape": "../x.svg", "ok": "bubbles/ok.svg"}})";
    std::ofstream(dir + "/bubbles/ok.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="96">)"
                                              R"(<rect x="0" y="0" width="48" height="96" fill="#ff0000"/></svg>)";
    Engine::LogCapture log;
    const auto table = Engine::ArtCatalogue::Load(dir + "/catalogue.json");
    EXPECT_FALSE(table.Has("escape"));
    EXPECT_TRUE(log.ContainsFragment("names no usable file for \"escape\""));
    auto ok = table.Get("ok");
    ASSERT_NE(ok, nullptr);
    // Authored 48x96 at 96 pixels per unit: half a unit by one, whatever the raster scale.
    EXPECT_NEAR(ok->size().x, 0.5f, 0.01f);
    EXPECT_NEAR(ok->size().y, 1.0f, 0.01f);
    auto gone = table.Get("gone");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->name(), "Placeholder");
    table.Get("gone");
    EXPECT_EQ(log.Count("The art \"gone\" cannot be drawn; a placeholder stands in"), 1);
    EXPECT_EQ(table.Get("nothing")->name(), "Placeholder");
    EXPECT_EQ(table.TryGet("nothing"), nullptr);
}

TEST(VectorArtTest, ARescaleRedrawsSharedSpritesInPlaceAndKeepsTheirWorldSize) {
    const std::string dir = ::testing::TempDir();
    std::ofstream(dir + "/scale.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96">)"
                                         R"(<circle cx="48" cy="48" r="40" fill="#00ff00"/></svg>)";
    Engine::VectorArt::FixScale(0.5f);
    auto sprite = Engine::VectorArt::Load({dir + "/scale.svg", 96.0f});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite, Engine::VectorArt::Load({dir + "/scale.svg", 96.0f}));
    EXPECT_EQ(sprite->rect().width, 48);
    EXPECT_NEAR(sprite->size().x, 1.0f, 1e-4f);
    Engine::VectorArt::FixScale(1.5f);
    EXPECT_TRUE(Engine::VectorArt::IsRescaling());
    // Until the redraw is swapped in, the old image stays.
    Engine::VectorArt::ApplyRescale(true);
    EXPECT_FALSE(Engine::VectorArt::IsRescaling());
    EXPECT_EQ(sprite->rect().width, 144);
    EXPECT_NEAR(sprite->size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(sprite->nativeSize().x, 96.0f, 1e-3f);
    EXPECT_GT(SpritePixel(*sprite, 72, 72).g, 0.9f);
    Engine::VectorArt::FixScale(0.0f);
}

/// SVG files of solid squares in one folder (an art family) under the temporary folder.
std::string WriteFamily(const std::string& family, const std::vector<std::pair<std::string, int>>& squares) {
    const std::string dir = ::testing::TempDir() + family;
    std::filesystem::create_directories(dir);
    for (const auto& [name, side] : squares)
        std::ofstream(dir + "/" + name + ".svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side << "\">"
            << "<rect x=\"0\" y=\"0\" width=\"" << side << "\" height=\"" << side << "\" fill=\"#0000ff\"/></svg>";
    return dir;
}

TEST(VectorArtTest, PicturesOfOneFamilyShareOneTextureWhetherLoadedTogetherOrOneByOne) {
    Engine::VectorArt::FixScale(1.0f);
    const std::string a = WriteFamily("atlas_a", {{"one", 96}, {"two", 64}, {"three", 40}, {"big", 600}});
    const std::string b = WriteFamily("atlas_b", {{"four", 96}});
    auto together = Engine::VectorArt::LoadAll({{a + "/one.svg"}, {a + "/two.svg"}});
    auto later = Engine::VectorArt::Load({a + "/three.svg"});
    auto big = Engine::VectorArt::Load({a + "/big.svg"});
    auto other = Engine::VectorArt::Load({b + "/four.svg"});
    ASSERT_TRUE(together[0] && together[1] && later && big && other);
    EXPECT_EQ(together[0]->texture(), together[1]->texture());
    EXPECT_EQ(later->texture(), together[0]->texture());
    // Too large for a page: a texture of its own; another folder: another page.
    EXPECT_NE(big->texture(), together[0]->texture());
    EXPECT_EQ(big->texture()->width(), 600);
    EXPECT_NE(other->texture(), together[0]->texture());
    for (const auto& sprite : {together[0], together[1], later, big, other}) {
        // Each keeps its own size and picture: solid blue up to its edges.
        EXPECT_NEAR(sprite->size().x, sprite->rect().width / 100.0f, 1e-4f);
        const float w = sprite->rect().width, h = sprite->rect().height;
        for (Vector2 at : {Vector2{0, 0}, Vector2{w - 1, 0}, Vector2{0, h - 1}, Vector2{w - 1, h - 1}, Vector2{w / 2, h / 2}})
            EXPECT_GT(SpritePixel(*sprite, at.x, at.y).b, 0.9f) << sprite->name() << " at " << at.x << "," << at.y;
    }
    EXPECT_EQ(together[0]->rect().width, 96);
    EXPECT_EQ(later->rect().width, 40);
    // Pieces do not touch: clear pixels lie between a piece's repeated edge and its neighbours.
    const Engine::Rect r = later->rect();
    EXPECT_GT(later->texture()->GetPixel(static_cast<int>(r.x) - 1, static_cast<int>(r.y)).b, 0.9f);
    EXPECT_LT(later->texture()->GetPixel(static_cast<int>(r.x) - 2, static_cast<int>(r.y)).a, 0.01f);
    Engine::VectorArt::FixScale(0.0f);
}

// A picture too large for a page takes no pixels until something draws or reads it, before or after a
// rescale; the pixels it then gets are the picture's.
TEST(VectorArtTest, APictureWithATextureOfItsOwnIsDrawnWhenFirstNeeded) {
    Engine::VectorArt::FixScale(1.0f);
    const std::string a = WriteFamily("deferred_a", {{"wide", 700}, {"wider", 800}, {"small", 40}});
    auto wide = Engine::VectorArt::Load({a + "/wide.svg"});
    auto wider = Engine::VectorArt::Load({a + "/wider.svg"});
    auto small = Engine::VectorArt::Load({a + "/small.svg"});
    ASSERT_TRUE(wide && wider && small);
    EXPECT_FALSE(wide->texture()->IsMade());
    EXPECT_FALSE(small->texture()->IsMade());  // pages too (see below)
    EXPECT_EQ(wide->texture()->width(), 700);
    EXPECT_NEAR(wide->size().x, 7.0f, 1e-4f);
    EXPECT_GT(SpritePixel(*wide, 350, 350).b, 0.9f);
    EXPECT_TRUE(wide->texture()->IsMade());
    EXPECT_FALSE(wider->texture()->IsMade());
    // After a rescale the untouched one is still to be drawn, at its new size.
    Engine::VectorArt::FixScale(0.5f);
    Engine::VectorArt::ApplyRescale(true);
    EXPECT_EQ(wider->rect().width, 400);
    EXPECT_NEAR(wider->size().x, 8.0f, 1e-4f);
    EXPECT_FALSE(wider->texture()->IsMade());
    EXPECT_GT(SpritePixel(*wider, 399, 399).b, 0.9f);
    EXPECT_EQ(wide->rect().width, 350);
    EXPECT_GT(SpritePixel(*wide, 10, 10).b, 0.9f);
    Engine::VectorArt::FixScale(0.0f);
}

// A page of a family draws its pictures when something first draws or reads it: pictures that never show
// cost nothing. Pictures that come after it was made are drawn onto it at once; a rescale leaves pictures
// that were never shown still to be drawn, and those that were drawn ready.
TEST(VectorArtTest, APageIsDrawnWhenFirstNeededAndTakesLaterPicturesAtOnce) {
    Engine::VectorArt::FixScale(1.0f);
    const std::string a = WriteFamily("lazy_a", {{"one", 96}, {"two", 64}, {"three", 40}});
    const std::string b = WriteFamily("lazy_b", {{"four", 80}});
    auto one = Engine::VectorArt::Load({a + "/one.svg"});
    auto two = Engine::VectorArt::Load({a + "/two.svg"});
    auto four = Engine::VectorArt::Load({b + "/four.svg"});
    ASSERT_TRUE(one && two && four);
    EXPECT_EQ(one->texture(), two->texture());
    EXPECT_FALSE(one->texture()->IsMade());
    EXPECT_EQ(one->rect().width, 96);
    EXPECT_GT(SpritePixel(*two, 63, 63).b, 0.9f);
    EXPECT_TRUE(one->texture()->IsMade());
    EXPECT_GT(SpritePixel(*one, 0, 0).b, 0.9f);
    EXPECT_FALSE(four->texture()->IsMade());  // another family, another page

    auto three = Engine::VectorArt::Load({a + "/three.svg"});
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->texture(), one->texture());
    EXPECT_GT(SpritePixel(*three, 39, 39).b, 0.9f);
    EXPECT_GT(SpritePixel(*one, 95, 95).b, 0.9f);

    Engine::VectorArt::FixScale(0.5f);
    Engine::VectorArt::ApplyRescale(true);
    EXPECT_EQ(four->rect().width, 40);
    EXPECT_FALSE(four->texture()->IsMade());
    EXPECT_TRUE(one->texture()->IsMade());
    EXPECT_EQ(one->rect().width, 48);
    EXPECT_GT(SpritePixel(*one, 47, 47).b, 0.9f);
    EXPECT_GT(SpritePixel(*four, 39, 39).b, 0.9f);
    EXPECT_NEAR(four->size().x, 0.8f, 1e-4f);
    Engine::VectorArt::FixScale(0.0f);
}

TEST(VectorArtTest, ARescalePacksTheFamilyAgainAtTheNewSize) {
    Engine::VectorArt::FixScale(1.0f);
    const std::string a = WriteFamily("atlas_c", {{"one", 96}, {"two", 50}});
    auto one = Engine::VectorArt::Load({a + "/one.svg"});
    auto two = Engine::VectorArt::Load({a + "/two.svg", 100.0f, {0.5f, 0.0f}});
    auto twoAgain = Engine::VectorArt::Load({a + "/two.svg"});  // the same file with another pivot
    ASSERT_TRUE(one && two && twoAgain);
    const Engine::Texture* before = one->texture();
    Engine::VectorArt::FixScale(2.0f);
    Engine::VectorArt::ApplyRescale(true);
    EXPECT_NE(one->texture(), before);
    EXPECT_EQ(one->texture(), two->texture());
    EXPECT_EQ(two->rect(), twoAgain->rect());
    EXPECT_EQ(one->rect().width, 192);
    EXPECT_EQ(two->rect().width, 100);
    EXPECT_NEAR(one->size().x, 0.96f, 1e-4f);
    EXPECT_GT(SpritePixel(*two, 99, 99).b, 0.9f);
    // Back at the first scale the pictures made for it come back as they were.
    Engine::VectorArt::FixScale(1.0f);
    Engine::VectorArt::ApplyRescale(true);
    EXPECT_EQ(one->texture(), before);
    EXPECT_EQ(one->rect().width, 96);
    Engine::VectorArt::FixScale(0.0f);
}

TEST(VectorArtTest, TheAuthoredSizeComesFromTheSizeOrTheViewBox) {
    EXPECT_EQ(Engine::VectorArt::AuthoredSize(R"(<svg width="40" height="30">)"), (Vector2{40, 30}));
    EXPECT_EQ(Engine::VectorArt::AuthoredSize(R"(<svg viewBox="0 0 12 24">)"), (Vector2{12, 24}));
    EXPECT_EQ(Engine::VectorArt::AuthoredSize("<rect/>"), (Vector2{0, 0}));
}

TEST(VectorArtTest, TheScaleFitsTheReferenceResolutionIntoTheWindow) {
    EXPECT_FLOAT_EQ(Engine::VectorArt::ScaleFor(1080, 1920), 1.0f);
    EXPECT_FLOAT_EQ(Engine::VectorArt::ScaleFor(540, 960), 0.5f);
    EXPECT_FLOAT_EQ(Engine::VectorArt::ScaleFor(2160, 1920), 1.0f);
}

/// A sound the build made, as the audio manager reads it.
std::shared_ptr<Engine::AudioClip> Made(const std::string& file) {
    return Engine::AudioClip::Load(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), file));
}

/// Loudness of the sounding part of a clip, in dB of full scale.
double Loudness(const Engine::AudioClip& clip) {
    double peak = 0, sum = 0;
    for (int16_t v : clip.samples()) peak = std::max(peak, std::fabs(v / 32768.0));
    size_t n = 0;
    for (int16_t v : clip.samples())
        if (std::fabs(v / 32768.0) > peak * 1e-3) {
            sum += (v / 32768.0) * (v / 32768.0);
            ++n;
        }
    return 20.0 * std::log10(std::sqrt(sum / std::max<size_t>(n, 1)));
}

TEST(SoundsTest, EveryNamedSoundIsMadeAtOneLoudness) {
    Engine::LogCapture log;
    double quietest = 0, loudest = -100;
    for (const char* group : {"bubble_shoot", "bubble_collide", "bounce", "pop_1", "pop_8", "drop", "land", "bomb", "laser",
                              "lightning", "Absort", "win", "lose", "UIClick", "Button_1", "UIOpen", "UIClose",
                              "CollectItem", "coin", "BuyItem", "star", "alarm", "bear_win", "bear_nervous", "bear_fail",
                              "bear_greeting", "bear_surprise", "bear_laugh"}) {
        auto clip = Made(std::string("Sounds/") + group + ".wav");
        ASSERT_NE(clip, nullptr) << group;
        EXPECT_LT(clip->length(), 2.0f) << group;
        quietest = std::min(quietest, Loudness(*clip));
        loudest = std::max(loudest, Loudness(*clip));
    }
    EXPECT_LT(loudest - quietest, 2.0);
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

TEST(SoundsTest, PopsRiseInPitchAlongAChain) {
    // The pitch of a pop: zero crossings over its steady part.
    auto crossings = [](const Engine::AudioClip& clip) {
        const auto& s = clip.samples();
        int n = 0;
        for (size_t i = 2 * 2205; i + 2 < std::min<size_t>(s.size(), 2 * 4410); i += 2) n += (s[i] < 0) != (s[i + 2] < 0);
        return n;
    };
    int last = 0;
    for (int step = 1; step <= 8; ++step) {
        auto clip = Made("Sounds/pop_" + std::to_string(step) + ".wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(crossings(*clip), last) << "pop " << step;
        last = crossings(*clip);
    }
}

TEST(SoundsTest, EachPlaylistHasAMinuteLongLoopSixDecibelsUnderTheEffects) {
    const double effects = Loudness(*Made("Sounds/win.wav"));
    for (const char* file : {"Music/Level/music_map.wav", "Music/BubbleGame/music_level.wav", "Music/MiniGame/music_level.wav"}) {
        auto clip = Made(file);
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_NEAR(clip->length(), 60.0f, 1.0f) << file;
        EXPECT_NEAR(effects - Loudness(*clip), 6.0, 1.5) << file;
        // It loops without a click: the last sample of each channel leads smoothly into the first.
        const auto& s = clip->samples();
        for (size_t ch = 0; ch < 2; ++ch) EXPECT_LT(std::abs(s[ch] - s[s.size() - 2 + ch]), 1500) << file;
    }
}

}  // namespace

namespace {

/// A picture drawn at its authored size, as RGBA bytes; empty when it cannot be drawn.
std::vector<uint8_t> DrawSvg(const std::string& text) {
    std::vector<uint8_t> bytes;
    const Vector2 size = Engine::VectorArt::AuthoredSize(text);
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* surface = Engine::LateLibraries::LoadSizedSvgRW(rw, static_cast<int>(size.x), static_cast<int>(size.y));
    SDL_RWclose(rw);
    if (surface == nullptr) return bytes;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        bytes.insert(bytes.end(), row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return bytes;
}

}  // namespace

// The rasteriser must carry nothing from one picture to the next: the art is drawn on several threads, in
// whatever order they take it. Each picture is drawn after a plain disc and after a wide dashed ring, and must
// come out the same. (A dashed ring whose pattern ended just short of a whole turn once came out with a band
// across it, depending on what had been drawn before it.)
TEST(ArtFilesTest, EveryPictureComesOutTheSameWhateverWasDrawnBeforeIt) {
    const std::string disc =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200"><circle cx="100" cy="100" r="90" fill="#000"/></svg>)";
    const std::string dashed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">)"
                               R"(<circle cx="100" cy="100" r="96" fill="none" stroke="#fff" stroke-width="6" stroke-dasharray="18 10"/>)"
                               R"(</svg>)";
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), "art")))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 100u);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DrawSvg(disc);
        const std::vector<uint8_t> afterDisc = DrawSvg(text);
        DrawSvg(dashed);
        const std::vector<uint8_t> afterRing = DrawSvg(text);
        EXPECT_FALSE(afterDisc.empty()) << file;
        EXPECT_TRUE(afterDisc == afterRing) << file;
    }
}

// Map pages follow each other on the level map: the road must run whole to each page's top and bottom edges,
// or a faint line crosses it where two pages meet. At its ends the road runs straight up the page's middle.
TEST(ArtFilesTest, TheMapRoadRunsWholeToTheEdgesOfEachPage) {
    for (const char* page : {"map/page1.svg", "map/page2.svg", "map/page3.svg"}) {
        std::ifstream in(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), std::string("art/") + page), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<uint8_t> bytes = DrawSvg(text);
        constexpr int kWidth = 1080, kHeight = 1920;
        ASSERT_EQ(bytes.size(), static_cast<size_t>(kWidth) * kHeight * 4) << page;
        const auto pixel = [&](int x, int y) {
            const size_t at = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
            return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        };
        // Within a few steps: the land's gradient shows through the translucent border.
        const auto near = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
            for (size_t c = 0; c < a.size(); ++c)
                if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > 3) return false;
            return true;
        };
        // Inside the road, beside its centre line, and across its translucent border.
        for (int x : {515, 565, 496, 584}) {
            EXPECT_TRUE(near(pixel(x, 0), pixel(x, 12))) << page << " top, x " << x;
            EXPECT_TRUE(near(pixel(x, kHeight - 1), pixel(x, kHeight - 13))) << page << " bottom, x " << x;
        }
    }
}
