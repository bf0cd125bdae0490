#pragma once
// The game scene's registry of bubble art and templates.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/BubbleKind.h"
#include "data/PerRuntime.h"
#include "engine/kernel/Object.h"
#include "view/BubbleColorSkinDesc.h"

namespace Engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleBugView;
class BubbleSpirit_FireElf;
class BubbleSpirit_Rocket;
class BubbleView;
class CuttleFishEffect;
class CuttleFishView;
class GemCollectEffect;
class SmokeView;
class StarCollectEffect;
class TimboView;
class VolcanoDropView;

/// The colour skins, state sprites and the templates of every bubble view and board attachment. Loaded once
/// per run on first use and read-only afterwards, apart from the sorted template table and the colour remap.
class BubbleResource {
public:
    static constexpr const char* kResourceName = "BubbleResource";

    /// The registry, loaded on first use.
    static BubbleResource* Instance();
    /// Builds the registry: the art of every colour skin and bubble type (from the art table), and the templates, kept
    /// inactive under one holder object that survives scene loads.
    static std::unique_ptr<BubbleResource> Load();

    ~BubbleResource();

    /// The skin of a colour; a colour outside 1 to 9 shows the random placeholder's skin.
    const BubbleColorSkinDesc& GetColorDesc(uint8_t color) const;
    std::shared_ptr<Engine::Sprite> GetColorSprite(uint8_t color) const { return GetColorDesc(color).baseSprite; }
    static bool IsValidColor(int color) { return color >= 1 && color <= 9; }
    int GetColorNumber() const { return static_cast<int>(m_colorSkinDescList.size()); }
    /// The remap list's entry for a colour, or the colour itself while the list is empty.
    int GetMappedColor(int color) const;
    /// The view template of a bubble type, or null.
    BubbleView* GetTemplate(BubbleKind::Type type);

    std::vector<BubbleColorSkinDesc> m_colorSkinDescList;
    /// Blocker frames, closed first, open last.
    std::vector<std::shared_ptr<Engine::Sprite>> m_blockerSprites;
    /// Wing frames; frame 0 is closed.
    std::vector<std::shared_ptr<Engine::Sprite>> m_wingSprites;
    Engine::Transform* m_slateBubbleColliderTemplate = nullptr;
    Engine::Transform* m_circleBubbleColliderTemplate = nullptr;
    Engine::Transform* m_bubbleSpriteRendererTemplate = nullptr;
    CuttleFishView* m_cuttleFishViewTemplate = nullptr;
    TimboView* m_timboViewTemplate = nullptr;
    /// The star that flies to the score bar.
    StarCollectEffect* m_starCollectEffectTemplate = nullptr;
    BubbleSpirit_FireElf* m_spiritFireTemplate = nullptr;
    BubbleSpirit_Rocket* m_spiritRocketTemplate = nullptr;
    BubbleBugView* m_spiderViewTemplate = nullptr;
    BubbleBugView* m_beetleViewTemplate = nullptr;
    CuttleFishEffect* m_cuttleFishEffectTemplate = nullptr;
    /// The cloud of a smoke bubble, with an inactive piece template.
    SmokeView* m_smokeViewTemplate = nullptr;
    VolcanoDropView* m_volcanDropTemplate = nullptr;
    /// The gem that flies to the goal counter.
    GemCollectEffect* m_gemCollectEffectTemplate = nullptr;
    std::shared_ptr<Engine::Sprite> m_cuttleFishInkSprite;
    /// One template per bubble type.
    std::vector<BubbleView*> m_bubbleTemplates;
    /// The templates by type - 1, built on first look-up.
    std::optional<std::array<BubbleView*, BubbleKind::LastIndex>> m_blockTemplateSorted;
    std::vector<int> m_remapColorIndex;

private:
    /// The object that keeps the templates.
    Engine::Ref<Engine::GameObject> m_holder;

    static inline PerRuntime<BubbleResource> s_instance;
    static inline PerRuntime<bool> s_hasInstance;
};

}  // namespace Morvu::BubbleGameNS
