#pragma once
// The game scene's registry of bubble art and templates.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/BoosterInfo.h"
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
    const BubbleColorSkinDesc& GetColorDesc(int color) const;
    /// The pigment dot of a colour; like the skin, a colour outside 1 to 9 gives the placeholder's.
    std::shared_ptr<Engine::Sprite> GetExtraPigmentSprite(int color) const;
    std::shared_ptr<Engine::Sprite> GetColorSprite(int color) const { return GetColorDesc(color).baseSprite; }
    std::shared_ptr<Engine::Sprite> GetFragileColorSprite(int color) const {
        return GetColorDesc(color).fragileColorSprite;
    }
    static bool IsValidColor(int color) { return color >= 1 && color <= 9; }
    int GetColorNumber() const { return static_cast<int>(m_colorSkinDescList.size()); }
    /// A colour drawn evenly from 1 up to, not including, the number of skins: never the placeholder.
    int GetRandomColor() const;
    /// The random placeholder's bubble sprite (the last skin's).
    std::shared_ptr<Engine::Sprite> GetRandomColorSprite() const;
    /// The remap list's entry for a colour, or the colour itself while the list is empty.
    int GetMappedColor(int color) const;
    /// Refills the remap list: 0 and 9 map to themselves, 1 to 8 to a shuffled order of 1 to 8.
    void RemapColor();
    /// The view template of a bubble type, or null; a later template of one type wins over an earlier one.
    BubbleView* GetTemplate(BubbleKind::Type type);
    /// The first description of a booster, or null.
    const BoosterInfo* GetBoosterInfo(GameItemName::Name boosterName) const;

    std::vector<BubbleColorSkinDesc> m_colorSkinDescList;
    /// Kept with the art; nothing reads them.
    std::vector<std::shared_ptr<Engine::Sprite>> m_chameleonSprites;
    std::shared_ptr<Engine::Sprite> m_timboSprite;
    /// Blocker frames, closed first, open last.
    std::vector<std::shared_ptr<Engine::Sprite>> m_blockerSprites;
    /// The shells of a switch bubble.
    std::shared_ptr<Engine::Sprite> m_switchSpriteOn;
    std::shared_ptr<Engine::Sprite> m_switchSpriteOff;
    /// A black hole that opens and closes by itself, open and closed; and one that stays as it is.
    std::shared_ptr<Engine::Sprite> m_blackHoleOnSprite;
    std::shared_ptr<Engine::Sprite> m_blackHoleOffSprite;
    std::shared_ptr<Engine::Sprite> m_blackHoleSprite;
    /// Wing frames; frame 0 is closed.
    std::vector<std::shared_ptr<Engine::Sprite>> m_wingSprites;
    /// Kept with the art; nothing reads it.
    std::shared_ptr<Engine::Sprite> m_coverSprite;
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
    /// When it holds entries, colour c is drawn with the skin of colour m_remapColorIndex[c].
    std::vector<int> m_remapColorIndex;
    /// One description per booster item.
    std::vector<BoosterInfo> m_boosterInfo;

private:
    /// The object that keeps the templates.
    Engine::Ref<Engine::GameObject> m_holder;

    static inline PerRuntime<BubbleResource> s_instance;
    static inline PerRuntime<bool> s_hasInstance;
};

}  // namespace Morvu::BubbleGameNS
