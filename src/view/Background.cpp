/*
 * Shows one picture behind the scene and scales it until it covers its area. SetupTheme picks the
 * custom picture or a theme entry and ends in SetupLayout, which takes the area from
 * GetPerfectBackgroundBounds and the factor from CoverScale. Create fills in the renderer and the
 * themes but not the stage, HUD or level context, so the caller sets those before SetupTheme.
 * SetupLayout reads the sprite already in the renderer, so it can run again by itself when the
 * area changes.
 */
#include "view/Background.h"

#include <SDL.h>

#include <algorithm>

#include "board/BubbleGameContext.h"
#include "board/BubbleGameStartParam.h"
#include "board/Stage.h"
#include "data/WindowsCustomBackground.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "view/BubbleHud.h"

namespace Morvu::BubbleGameNS {

namespace {
/// The custom picture's pixels per world unit; the cover scale makes up for any value.
constexpr float kCustomPixelsPerUnit = 100.0f;
/// Below everything else of the scene.
constexpr const char* kSortingLayer = "Default";
constexpr int kSortingOrder = -1000;
}  // namespace

Background* Background::Create(Engine::Transform* parent) {
    Engine::GameObject* object = Engine::GameObject::Create("Background", parent);
    auto* background = object->AddComponent<Background>();
    background->m_renderer = object->AddComponent<Engine::SpriteRenderer>();
    background->m_renderer->setSortingLayerName(kSortingLayer);
    background->m_renderer->setSortingOrder(kSortingOrder);
    background->m_backgrounds = ShippedThemes();
    return background;
}

std::vector<Background::BackgroundInfo> Background::ShippedThemes() {
    struct Theme {
        const char* art;
        Engine::Color camera;
    };
    // Each camera colour is the top of its picture's sky, so the band the picture leaves free blends in.
    static constexpr Theme kThemes[] = {
        {"background/meadow", Engine::Color::FromBytes(0x8f, 0xd0, 0xff)},
        {"background/beach", Engine::Color::FromBytes(0x7f, 0xd6, 0xf5)},
        {"background/forest", Engine::Color::FromBytes(0x6a, 0x5a, 0xc6)},
        {"background/snow", Engine::Color::FromBytes(0xa8, 0xd8, 0xff)},
        {"background/black", Engine::Color::FromBytes(0x1a, 0x15, 0x30)},
    };
    // The position in kThemes is the theme index that ThemeEntryIndex resolves, so reordering the
    // table changes the picture a level gets.
    std::vector<BackgroundInfo> themes;
    for (const Theme& theme : kThemes) themes.push_back({Engine::ArtCatalogue::Shared().Get(theme.art), theme.camera});
    return themes;
}

int Background::ThemeEntryIndex(int themeIndex, int entryCount) {
    if (entryCount <= 0) return -1;
    // The remainder keeps the sign of the dividend. With five entries, 7 gives 2, while -1 gives
    // -1 and the next line lifts it to 4.
    const int index = themeIndex % entryCount;
    return index < 0 ? index + entryCount : index;
}

float Background::CoverScale(Engine::Vector3 spriteExtents, Engine::Vector3 areaExtents) {
    if (spriteExtents.x <= 0.0f || spriteExtents.y <= 0.0f) return 1.0f;
    // The larger ratio fills both axes and lets the other one overflow. Extents 5 x 10 over an
    // area of 6 x 9 give max(1.2, 0.9) = 1.2, so the picture becomes 6 x 12.
    return std::max(areaExtents.x / spriteExtents.x, areaExtents.y / spriteExtents.y);
}

void Background::SetupTheme(bool) {
    if (m_renderer == nullptr) {
        Engine::Log::Error("Background: no renderer for the picture");
        return;
    }
    std::shared_ptr<Engine::Sprite> custom;
    // A custom picture that is missing or fails to convert comes back null, and the level's theme
    // is used instead.
    if (m_gameContext != nullptr && m_gameContext->useCustomBackground()) custom = CustomBackgroundSprite();
    if (custom != nullptr) {
        // This branch leaves the camera's clear colour as it was; a theme entry brings its own.
        m_renderer->setSprite(std::move(custom));
    } else {
        // Without a context or start parameters the first theme is shown.
        const int themeIndex =
            m_gameContext != nullptr && m_gameContext->startParam != nullptr ? m_gameContext->startParam->themeIndex : 0;
        const int entry = ThemeEntryIndex(themeIndex, static_cast<int>(m_backgrounds.size()));
        if (entry < 0) {
            Engine::Log::Error("Background: no themes");
        } else {
            const BackgroundInfo& info = m_backgrounds[static_cast<size_t>(entry)];
            m_renderer->setSprite(info.background);
            if (m_stage != nullptr && m_stage->m_camera != nullptr) m_stage->m_camera->setBackgroundColor(info.cameraColor);
        }
    }
    SetupLayout();
}

Engine::Bounds Background::GetPerfectBackgroundBounds() const {
    if (m_stage == nullptr) return {};
    const Engine::Bounds stage = m_stage->m_worldBounds;
    const bool tight = m_hud != nullptr && m_hud->IsTopBarInTightMode();
    const bool black = m_gameContext != nullptr && m_gameContext->isBlackTheme();
    if (tight || black || m_hud == nullptr) return stage;
    const Engine::Bounds topBar = m_hud->GetTopbarBounds();
    Engine::Bounds area;
    // The area keeps the stage's left, right and bottom edges and ends at the bar's lower edge. A
    // stage from -10 to 10 with the bar's bottom at 8 gives -10 to 8, centred on -1.
    area.SetMinMax(stage.min(), {stage.max().x, topBar.min().y, topBar.min().z});
    return area;
}

void Background::SetupLayout() {
    const Engine::Sprite* sprite = m_renderer != nullptr ? m_renderer->sprite().get() : nullptr;
    if (sprite == nullptr) return;
    const Engine::Vector2 size = sprite->size();
    const Engine::Bounds area = GetPerfectBackgroundBounds();
    // Bounds hold half sizes, so the sprite's full size is halved before the two are compared.
    const float k = CoverScale({size.x / 2.0f, size.y / 2.0f, 0.0f}, area.extents);
    Engine::Transform& tr = transform();
    tr.setLocalPosition({0.0f, area.center.y, tr.localPosition().z});
    tr.setLocalScale({k, k, 1.0f});
}

std::shared_ptr<Engine::Sprite> Background::CustomBackgroundSprite() {
    const auto& loaded = WindowsCustomBackground::backgroundSprite;
    if (loaded == nullptr || loaded->texture == nullptr) return nullptr;
    // Holding the source pointer keeps the old picture alive, so a new one cannot reuse its
    // address and pass for it. A null sprite also enters here, so a failed conversion is tried
    // again on the next call.
    if (m_customSource != loaded || m_customSprite == nullptr) {
        m_customSource = loaded;
        // Dropped before the rebuild, so a failure returns null and not the previous picture.
        m_customSprite.reset();
        // The texture takes its own copy; the loaded picture stays with its loader.
        SDL_Surface* copy = SDL_DuplicateSurface(loaded->texture.get());
        if (copy == nullptr) {
            Engine::Log::Error(std::string("Background: cannot copy the custom background: ") + SDL_GetError());
            return nullptr;
        }
        if (auto texture = Engine::Texture::FromSurface(copy, "customBackground"))
            m_customSprite = Engine::Sprite::Create(std::move(texture), loaded->rect, loaded->pivot, kCustomPixelsPerUnit,
                                                    "customBackground");
    }
    return m_customSprite;
}

}  // namespace Morvu::BubbleGameNS
