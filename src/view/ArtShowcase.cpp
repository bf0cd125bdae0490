/*
 * Lays out one of three pages of the game's art, a board, a panel or a map, and returns where each
 * piece was put. Build makes a Sheet with its own camera, sprite root and text canvas, then one
 * page builder fills it through Put and Label. Positions are authored in reference pixels from the
 * top left with y down; the sheet turns them into world units or canvas offsets. The sheet's
 * counter gives each sprite the next sorting order, so moving a call changes what covers what.
 * ToScreen maps a returned spot to display pixels.
 */
#include "view/ArtShowcase.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonAnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {

using Engine::Color;
using Engine::Vector2;

// Authored pixels per world unit: the camera shows the reference height as 1920 / 96 units.
constexpr float kPixelsPerUnit = 96.0f;
constexpr float kCell = 96.0f;
constexpr float kRowHeight = 83.0f;  // hex rows: a cell times sin 60 degrees
constexpr Color kInk{0.16f, 0.12f, 0.30f, 1.0f};
constexpr Color kOutline{0.12f, 0.08f, 0.22f, 1.0f};

// The page under construction, passed by reference so that the builders share one counter and one
// list of spots. Its pointers refer to scene objects and do not own them.
struct Sheet {
    std::vector<ArtShowcase::Spot> spots;
    Engine::Transform* root = nullptr;
    Engine::Transform* canvas = nullptr;
    int order = 0;

    // Moves the origin to the page's centre and turns y upward. On a 1080 by 1920 page, (540, 960)
    // becomes (0, 0) and (60, 330) becomes (-5, 6.5625).
    Vector2 World(Vector2 at) const {
        return {(at.x - Engine::VectorArt::kReferenceWidth * 0.5f) / kPixelsPerUnit,
                (Engine::VectorArt::kReferenceHeight * 0.5f - at.y) / kPixelsPerUnit};
    }
    /// Places named art centred on `at`, `scale` times its own size.
    Engine::SpriteRenderer* Put(const std::string& art, Vector2 at, float scale = 1.0f, float turn = 0.0f,
                                Color tint = Color::White()) {
        auto* object = Engine::GameObject::Create(art, root);
        const Vector2 w = World(at);
        object->transform().setLocalPosition({w.x, w.y, 0.0f});
        object->transform().setLocalScale({scale, scale, 1.0f});
        if (turn != 0.0f) object->transform().setLocalRotationZ(turn);
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
        renderer->setSprite(Engine::ArtCatalogue::Shared().Get(art));
        renderer->setColor(tint);
        renderer->setSortingOrder(order++);
        // The spot keeps the authored pixels, not world units, which is the form ToScreen takes.
        // Changes a caller makes to the returned renderer's transform are not recorded.
        spots.push_back({art, at});
        return renderer;
    }
    /// Bold text centred on `at`; over art it gets a dark outline so it reads on any colour.
    void Label(const std::string& text, Vector2 at, int size, Color color = Color::White(), bool outline = true) {
        const Vector2 centre{at.x - Engine::VectorArt::kReferenceWidth * 0.5f, Engine::VectorArt::kReferenceHeight * 0.5f - at.y};
        // A generous width taken from the byte count: "1,250" at size 44 gets 5 x 44 + 40 = 260 by
        // 70.4. A character of several bytes only widens the box.
        const Vector2 box{static_cast<float>(size) * static_cast<float>(text.size()) + 40.0f, size * 1.6f};
        if (outline) {
            // Eight copies shifted to the sides and corners form the outline. The shift is 3.84
            // pixels at size 64, and the floor of 2 takes over below size 34, as at size 30.
            const float d = std::max(2.0f, size * 0.06f);
            for (Vector2 o : {Vector2{-d, 0}, Vector2{d, 0}, Vector2{0, -d}, Vector2{0, d}, Vector2{-d, -d}, Vector2{d, d},
                              Vector2{-d, d}, Vector2{d, -d}})
                Engine::UIBuilder::CreateText("Outline", canvas, Engine::RectPlacement::Centered(centre + o, box), text,
                                              size, kOutline);
        }
        Engine::UIBuilder::CreateText(text, canvas, Engine::RectPlacement::Centered(centre, box), text, size, color);
    }
};

Sheet Start() {
    Sheet page;
    auto* cameraObject = Engine::GameObject::Create("ShowcaseCamera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->setOrthographicSize(Engine::VectorArt::kReferenceHeight * 0.5f / kPixelsPerUnit);
    camera->setBackgroundColor({0.55f, 0.78f, 0.95f, 1.0f});
    page.root = &Engine::GameObject::Create("Showcase")->transform();
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("ShowcaseText", nullptr, "UI", 0);
    canvas->setReferenceResolution({Engine::VectorArt::kReferenceWidth, Engine::VectorArt::kReferenceHeight});
    page.canvas = &canvas->transform();
    return page;
}

// Centre of a cell in authored pixels. Odd rows shift right by half a cell: Cell(2, 0) is (252,
// 330), Cell(2, 1) is (300, 413). An even row has room for 11 cells, the last at x 1020; an odd
// one for 10, the last at 972.
Vector2 Cell(int col, int row) {
    return {60.0f + col * kCell + (row % 2 ? kCell * 0.5f : 0.0f), 330.0f + row * kRowHeight};
}

// Draws the map's counters or the board's moves, score and goal, depending on `map`. BuildBoard
// calls it before the bubbles, BuildMap after everything but the play icon, so there it covers the
// clouds.
void TopBar(Sheet& p, bool map) {
    p.Put("hud/top_bar", {540, 110});
    if (map) {
        p.Put("item/Lives", {110, 95}, 1.2f);
        p.Label("5", {170, 95}, 44);
        p.Put("item/Coin", {430, 95}, 1.2f);
        p.Label("1,250", {540, 95}, 44);
        p.Put("icon/star", {780, 95}, 1.2f);
        p.Label("27", {850, 95}, 44);
        p.Put("icon/settings", {1000, 95}, 0.9f);
        return;
    }
    p.Put("hud/moves_badge", {120, 112}, 0.85f);
    p.Label("23", {120, 108}, 64);
    p.Put("hud/score_bar_frame", {560, 150});
    // Put has one scale for both axes, so the bar's partial fill is set afterwards: 62 percent in
    // width, full height.
    p.Put("hud/score_bar_fill", {560 - 292 + 8, 150}, 1.0f)->transform().setLocalScale({0.62f, 1.0f, 1.0f});
    for (float x : {620.0f, 740.0f, 840.0f})
        p.Put(x < 700.0f ? "hud/star_mark_on" : "hud/star_mark_off", {x, 150}, 0.9f);
    p.Label("12,480", {560, 70}, 48);
    p.Put("hud/goal_frame", {960, 110}, 0.8f);
    p.Put("skin/3/gem2", {925, 110}, 0.9f);
    p.Label("8", {990, 110}, 48, kInk, false);
}

void BuildBoard(Sheet& p) {
    p.Put("background/meadow", {540, 960});
    TopBar(p, false);
    // Row 0: the nine skins and two gems; row 1: pigments on skins and the chameleon's colours.
    for (int c = 1; c <= 9; ++c) p.Put("skin/" + std::to_string(c) + "/base", Cell(c - 1, 0));
    p.Put("skin/1/gem", Cell(9, 0));
    p.Put("skin/2/gem", Cell(10, 0));
    // Each skin carries the pigment of the next one, and c % 8 + 1 wraps the last: skin 1 shows
    // pigment 2, skin 8 shows pigment 1.
    for (int c = 1; c <= 8; ++c) {
        p.Put("skin/" + std::to_string(c) + "/base", Cell(c - 1, 1));
        const Vector2 at = Cell(c - 1, 1);
        p.Put("skin/" + std::to_string(c % 8 + 1) + "/pigment", {at.x + 24, at.y + 24});
    }
    p.Put("skin/1/fragile", Cell(8, 1));
    p.Put("skin/2/fragile", Cell(9, 1));
    const std::array<const char*, 11> row2 = {"Animal_1", "Animal_3", "Animal_7", "Empty", "Wood", "Iron",
                                              "Iron2", "Iron3", "DirectionalLaser", "Lightning", "Bomb"};
    for (size_t i = 0; i < row2.size(); ++i) p.Put(std::string("bubble/") + row2[i], Cell(static_cast<int>(i), 2));
    const std::array<const char*, 10> row3 = {"ColorClone", "TintBomb", "Modified/add", "Modified/subtract", "BlackHole",
                                              "BlackHole/on", "BlackHole/off", "Ice/full", "Ice/break", "LittleSpirit"};
    for (size_t i = 0; i < row3.size(); ++i) p.Put(std::string("bubble/") + row3[i], Cell(static_cast<int>(i), 3));
    const std::array<const char*, 4> row4a = {"Spirit", "FireBall", "Rainbow", "BigBomb"};
    for (size_t i = 0; i < row4a.size(); ++i) p.Put(std::string("bubble/") + row4a[i], Cell(static_cast<int>(i), 4));
    // Columns 4 and 5 hold the two switch states, each over a smaller bubble that has to be put
    // first; row4b then starts at column 6.
    p.Put("skin/3/base", Cell(4, 4), 0.8f);
    p.Put("bubble/Switch/on", Cell(4, 4));
    p.Put("skin/5/base", Cell(5, 4), 0.8f);
    p.Put("bubble/Switch/off", Cell(5, 4));
    const std::array<const char*, 5> row4b = {"Volcano", "Smoke", "Wheel", "RandomBooster", "Chameleon"};
    for (size_t i = 0; i < row4b.size(); ++i) p.Put(std::string("bubble/") + row4b[i], Cell(static_cast<int>(i) + 6, 4));
    // Row 5: overlays on colour bubbles.
    p.Put("bubble/Power", Cell(0, 5));
    const std::array<std::pair<const char*, int>, 9> overlays = {{{"overlay/web", 4}, {"overlay/cloud", 6},
                                                                  {"overlay/wing/2", 2}, {"overlay/blocker/0", 7},
                                                                  {"overlay/blocker/2", 8}, {"overlay/ink", 1},
                                                                  {"overlay/chameleon", 3}, {"overlay/fire_elf", 5},
                                                                  {"creature/spider", 1}}};
    for (size_t i = 0; i < overlays.size(); ++i) {
        const Vector2 at = Cell(static_cast<int>(i) + 1, 5);
        p.Put("skin/" + std::to_string(overlays[i].second) + "/base", at);
        const bool small = std::string(overlays[i].first) == "overlay/fire_elf";
        // The fire elf sits up and to the right of the centre, and the ink is drawn at 0.7 of its
        // size; the others are centred at full size.
        p.Put(overlays[i].first, small ? Vector2{at.x + 22, at.y - 34} : at, std::string(overlays[i].first) == "overlay/ink" ? 0.7f : 1.0f);
    }
    // Row 6: the slate, the cuttlefish, a beetle, timbo connectors and gems.
    p.Put("bubble/Slate", {Cell(1, 6).x, Cell(1, 6).y});
    p.Put("skin/7/base", Cell(3, 6));
    p.Put("creature/cuttlefish", Cell(3, 6), 0.9f);
    p.Put("skin/4/base", Cell(4, 6));
    p.Put("creature/beetle", {Cell(4, 6).x + 20, Cell(4, 6).y + 20});
    for (int k = 5; k <= 6; ++k) p.Put("skin/6/base", Cell(k, 6));
    // Centred between its two bubbles at 540 and 636, so at x 588, to join them.
    p.Put("overlay/timbo", {(Cell(5, 6).x + Cell(6, 6).x) * 0.5f, Cell(5, 6).y}, 1.2f);
    for (int c = 3; c <= 6; ++c) p.Put("skin/" + std::to_string(c) + "/gem", Cell(c + 4, 6));
    // Effects in flight and the aim line from the turret.
    p.Put("effect/star", {200, 1030});
    p.Put("effect/spark", {250, 1000});
    p.Put("effect/volcano_drop", {880, 1030});
    p.Put("spirit/FireElf", {320, 1120});
    p.Put("spirit/Rocket", {760, 1120}, 1.0f, 20.0f);
    p.Put("effect/smoke_puff", {960, 960}, 0.8f);
    const Color aim = {0.36f, 0.55f, 1.0f, 1.0f};
    // Each dot is 26 right and 48 up from the last and a little smaller: the first at (540, 1560)
    // has scale 1, the eleventh at (800, 1080) has 0.7.
    for (int i = 0; i < 11; ++i) p.Put("aim/dot", {540.0f + i * 26.0f, 1560.0f - i * 48.0f}, 1.0f - i * 0.03f, 0.0f, aim);
    p.Put("aim/target", {540 + 11 * 26, 1560 - 11 * 48 - 20});
    p.Put("turret/base", {540, 1680});
    p.Put("turret/arrow", {560, 1540}, 0.8f, -28.0f);
    p.Put("turret/slot", {540, 1640});
    p.Put("skin/3/base", {540, 1640});
    p.Put("turret/slot", {690, 1740}, 0.7f);
    p.Put("skin/6/base", {690, 1740}, 0.7f);
    p.Put("turret/swap", {790, 1680}, 0.9f);
    // The booster bar: two slots each side of the turret.
    const std::array<std::pair<const char*, float>, 4> boosters = {
        {{"Bomb", 140.0f}, {"Rainbow", 330.0f}, {"Fireball", 750.0f}, {"Lightning", 940.0f}}};
    for (size_t i = 0; i < boosters.size(); ++i) {
        const Vector2 at{boosters[i].second, 1850.0f};
        p.Put("booster/slot", at, 0.8f);
        p.Put(std::string("booster/") + boosters[i].first, {at.x, at.y - 4}, 0.8f);
        p.Put("booster/count", {at.x + 48, at.y - 48}, 0.9f);
        p.Label(std::to_string(i % 2 == 0 ? 3 : 2), {at.x + 48, at.y - 50}, 30);
    }
    // The mascot beside the turret and a rescued bird flying off.
    auto puppet = [&](const std::string& file, Vector2 at, float scale, const char* animation, const char* skin) {
        auto data = Engine::SkeletonData::Load(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), file));
        auto* object = Engine::GameObject::Create(file, p.root);
        const Vector2 w = p.World(at);
        object->transform().setLocalPosition({w.x, w.y, 0.0f});
        object->transform().setLocalScale({scale, scale, 1.0f});
        auto* skeleton = object->AddComponent<Engine::SkeletonAnimation>(data);
        skeleton->setSortingOrder(p.order++);
        if (skin != nullptr) skeleton->skeleton().SetSkin(skin);
        skeleton->state().SetAnimation(0, animation, true);
        // A puppet is not placed by Put, so its parts are recorded here from their stored offsets,
        // not their animated pose. Offsets are in world units with y up: (0.5, 1) on the bear at
        // (250, 1640), scale 0.7, gives (283.6, 1572.8).
        for (const auto& part : data->parts) p.spots.push_back({part.image, {at.x + part.offset.x * kPixelsPerUnit * scale, at.y - part.offset.y * kPixelsPerUnit * scale}});
    };
    puppet("art/mascot/bear.skeleton.json", {250, 1640}, 0.7f, "idle", nullptr);
    puppet("art/bird/bird.skeleton.json", {900, 1240}, 0.9f, "fly", "color5");
}

void BuildPanel(Sheet& p) {
    p.Put("background/forest", {540, 960});
    // The uniform scale given to Put is replaced at once: 67.5 by 120 stretches 16 pixels to 1080
    // by 1920. The dim has to follow the background and precede the panel to darken only the
    // scenery.
    p.Put("ui/dim", {540, 960}, 1080.0f / 16.0f * 1.0f)->transform().setLocalScale({1080.0f / 16.0f, 1920.0f / 16.0f, 1.0f});
    p.Put("ui/panel", {540, 1000});
    p.Put("ui/tab_on", {390, 520});
    p.Label("Boosters", {390, 530}, 40, kInk, false);
    p.Put("ui/tab_off", {690, 530});
    p.Label("Coins", {690, 540}, 40);
    p.Put("ui/panel_header", {540, 430});
    p.Label("Level 12", {540, 422}, 64);
    p.Put("icon/close", {930, 400}, 0.9f);
    p.Put("icon/star", {390, 660}, 1.6f);
    p.Put("icon/star", {540, 630}, 2.0f);
    p.Put("icon/star_empty", {690, 660}, 1.6f);
    p.Label("Choose your boosters", {540, 780}, 44, kInk, false);
    const std::array<const char*, 3> boosters = {"Bomb", "Rainbow", "FireElf"};
    for (size_t i = 0; i < boosters.size(); ++i) {
        const Vector2 at{300.0f + static_cast<float>(i) * 240.0f, 930.0f};
        p.Put("ui/slot_frame", at);
        p.Put(std::string("booster/") + boosters[i], at);
        p.Put(i == 2 ? "icon/plus" : "booster/count", {at.x + 66, at.y - 66}, i == 2 ? 0.6f : 1.0f);
        if (i < 2) p.Label(std::to_string(static_cast<int>(i) + 1), {at.x + 66, at.y - 68}, 30);
    }
    p.Put("item/Coin", {330, 1130}, 1.1f);
    p.Label("1,250", {450, 1130}, 48, kInk, false);
    p.Put("item/Lives", {660, 1130}, 1.1f);
    p.Label("5", {730, 1130}, 48, kInk, false);
    p.Put("icon/lock", {540, 1240}, 1.0f);
    p.Label("Fire elf opens at level 20", {540, 1310}, 34, kInk, false);
    p.Put("ui/button_green", {540, 1440});
    p.Label("Play", {540, 1430}, 64);
    p.Put("ui/button_blue", {330, 1620}, 0.75f);
    p.Label("Shop", {330, 1612}, 48);
    p.Put("ui/button_orange", {750, 1620}, 0.75f);
    p.Label("Help", {750, 1612}, 48);
}

// One list per page in file order, in pixels from the page's top left. A page's index is also its
// place up the map.
struct MapLayout {
    std::vector<std::vector<Vector2>> entries;
};

// Turns a missing, malformed or oddly shaped file into a logged error and an empty layout, on
// which BuildMap still draws its pages and decorations but no entries.
MapLayout ReadLayout() {
    MapLayout layout;
    const std::string path = Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), "art/map/layout.json");
    std::optional<std::string> text = Engine::SafeFile::Read(path);
    // With exceptions off, a parse failure yields a discarded value, which is not an object and so
    // takes the same path as a missing file.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // The order of the tests matters: json is const, so its operator[] may be used only on an
    // object known to hold the key.
    if (!json.is_object() || !json.contains("pages") || !json["pages"].is_array()) {
        Engine::Log::Error("Cannot read the map layout " + path);
        return layout;
    }
    for (const auto& page : json["pages"]) {
        std::vector<Vector2> entries;
        if (page.contains("entries") && page["entries"].is_array())
            for (const auto& e : page["entries"])
                if (e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_number())
                    entries.push_back({e[0].get<float>(), e[1].get<float>()});
        // A page without usable entries still adds an empty list; dropping it would shift the
        // pages after it.
        layout.entries.push_back(std::move(entries));
    }
    return layout;
}

void BuildMap(Sheet& p) {
    // The first page with the start of the second above it: the two join without a seam.
    constexpr float kScroll = 600.0f;  // how far the map is scrolled up, in pixels
    const MapLayout layout = ReadLayout();
    // Page 1 spans y 600 to 2520 and page 2 spans -1320 to 600, so they meet at 600.
    p.Put("map/page/2", {540, 960 - 1920 + kScroll});
    p.Put("map/page/1", {540, 960 + kScroll});
    const std::array<std::pair<const char*, Vector2>, 9> decorations = {{{"map/deco/tree", {120, 1500}},
                                                                         {"map/deco/pine", {960, 1300}},
                                                                         {"map/deco/house", {880, 1720}},
                                                                         {"map/deco/bush", {560, 1260}},
                                                                         {"map/deco/flowers", {700, 1560}},
                                                                         {"map/deco/rock", {140, 980}},
                                                                         {"map/deco/tree", {980, 700}},
                                                                         {"map/deco/pine", {90, 560}},
                                                                         {"map/deco/flowers", {640, 420}}}};
    for (const auto& [art, at] : decorations) p.Put(art, at);
    // Levels 1 to 6 rated, 7 the current one, 8 a hard one still open, the rest locked.
    const std::array<int, 6> stars = {3, 3, 2, 1, 3, 0};
    int level = 0;
    for (size_t page = 0; page < layout.entries.size() && page < 2; ++page)
        for (Vector2 e : layout.entries[page]) {
            ++level;
            // Each page up the map lies 1920 pixels higher: an entry at y 300 lands at 900 on the
            // first page, one at y 1700 on the second at 380.
            const Vector2 at{e.x, e.y + kScroll - static_cast<float>(page) * 1920.0f};
            // The level is counted before this skip, so entries off the screen still use up their
            // number. The margin of 100 keeps those that are cut by the edge.
            if (at.y < -100.0f || at.y > 2020.0f) continue;
            const char* art = level <= 6 ? "map/entry/open" : level == 7 ? "map/entry/current" : level == 8 ? "map/entry/hard"
                                                                                                           : "map/entry/locked";
            p.Put(art, at, 0.9f);
            if (level <= 8) p.Label(std::to_string(level), {at.x, at.y - 8}, 52);
            // The test on the level also keeps the index inside the six ratings; level 6 has no
            // stars earned and shows map/stars/0.
            if (level <= 6) p.Put("map/stars/" + std::to_string(stars[static_cast<size_t>(level - 1)]), {at.x, at.y + 62}, 0.9f);
        }
    p.Put("map/cloud/1", {180, 300}, 1.0f, 0.0f, {1, 1, 1, 0.85f});
    p.Put("map/cloud/2", {860, 520}, 1.0f, 0.0f, {1, 1, 1, 0.85f});
    p.Put("map/cloud/3", {300, 760}, 0.8f, 0.0f, {1, 1, 1, 0.7f});
    TopBar(p, true);
    p.Put("icon/play", {960, 1820}, 1.1f);
}

}  // namespace

// Matches the exact lower-case name; anything else gives nullopt, so the caller decides what an
// unknown page means.
std::optional<ArtShowcase::Page> ArtShowcase::Parse(std::string_view name) {
    if (name == "board") return Page::Board;
    if (name == "panel") return Page::Panel;
    if (name == "map") return Page::Map;
    return std::nullopt;
}

std::vector<ArtShowcase::Spot> ArtShowcase::Build(Page which) {
    Sheet page = Start();
    switch (which) {
        case Page::Board: BuildBoard(page); break;
        case Page::Panel: BuildPanel(page); break;
        case Page::Map: BuildMap(page); break;
    }
    return page.spots;
}

// Fits the page into the display without distortion and centres it, y still down from the top. The
// smaller ratio wins so that nothing is cut off. A 1080 by 2400 display has scale 1, so (0, 0)
// lands at (0, 240).
Engine::Vector2 ArtShowcase::ToScreen(Engine::Vector2 reference) {
    const float sx = static_cast<float>(Engine::Display::width()) / Engine::VectorArt::kReferenceWidth;
    const float sy = static_cast<float>(Engine::Display::height()) / Engine::VectorArt::kReferenceHeight;
    const float s = std::min(sx, sy);
    return {Engine::Display::width() * 0.5f + (reference.x - Engine::VectorArt::kReferenceWidth * 0.5f) * s,
            Engine::Display::height() * 0.5f + (reference.y - Engine::VectorArt::kReferenceHeight * 0.5f) * s};
}

}  // namespace Morvu
