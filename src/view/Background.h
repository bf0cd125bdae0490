#pragma once
// The full-screen picture behind the board.
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGameContext;
class BubbleHud;
class Stage;

/// Shows the picture of the level's theme (or the player's own picture on the desktop), sets the colour the
/// stage camera clears to, and scales the picture to cover the play area with its aspect kept.
class Background : public Engine::Component {
public:
    struct BackgroundInfo {
        std::shared_ptr<Engine::Sprite> background;
        Engine::Color cameraColor = Engine::Color::Black();
    };

    /// The background under `parent` with the shipped themes, drawn behind everything else.
    static Background* Create(Engine::Transform* parent);
    /// The five themes of the art set, in theme-index order: meadow, beach, forest, snow, black.
    static std::vector<BackgroundInfo> ShippedThemes();
    /// The theme entry for a theme index: the index wrapped around the number of entries (negative ones too);
    /// -1 without entries.
    static int ThemeEntryIndex(int themeIndex, int entryCount);
    /// The uniform scale that makes a picture of `spriteExtents` cover `areaExtents`; 1 for a picture without size.
    static float CoverScale(Engine::Vector3 spriteExtents, Engine::Vector3 areaExtents);

    /// Picks the picture and the camera colour for the level and lays it out; `isHard` changes nothing.
    void SetupTheme(bool isHard);
    /// Centres the picture on the area to cover and scales it to cover it.
    void SetupLayout();
    /// The area to cover: the whole stage when the top bar is tight or the level is black-themed, else the
    /// stage below the top bar.
    Engine::Bounds GetPerfectBackgroundBounds() const;

    Engine::SpriteRenderer* m_renderer = nullptr;
    std::vector<BackgroundInfo> m_backgrounds;

    /// What the layout and the theme read: the stage (and its camera), the display and the level's context.
    Stage* m_stage = nullptr;
    BubbleHud* m_hud = nullptr;
    const BubbleGameContext* m_gameContext = nullptr;

private:
    /// The desktop's custom picture as a sprite, made once per loaded picture; null without one.
    std::shared_ptr<Engine::Sprite> CustomBackgroundSprite();

    std::shared_ptr<const void> m_customSource;
    std::shared_ptr<Engine::Sprite> m_customSprite;
};

}  // namespace Morvu::BubbleGameNS
