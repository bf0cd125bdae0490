#pragma once
// The in-level offer of a bundle of one booster for coins, shown when a booster's stock is empty.
#include <string>

#include "board/BoosterInfo.h"
#include "core/UIPanel.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// Shows the booster's icon over a slowly turning light, its name, description and price, and answers its
/// opener with Buy, Close or Shop; the first press wins. It moves no coins and no items itself. The back
/// key does nothing on it.
class BuyBoosterPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Buy = 1, Close = 2, Shop = 3 };
    /// Seconds the light takes for one turn.
    static constexpr float kLightTurnSeconds = 5.0f;

    /// Stores the offer and opens the panel with its animation; `amount` is not shown.
    void Show(bool isHardSkin, const BoosterInfo& boosterInfo, float prize, int amount);
    void OnBuyClick();
    void OnShopClick();
    void OnCloseClick() override;
    CompletionCode completionCode() const { return m_completionCode; }
    /// The skin the panel shows: hard (1) only when the template has one and the opener asked for it.
    int SkinIndex() const { return m_supportHardSkin && m_isHardSkin ? 1 : 0; }

    Engine::Ref<Engine::Button> m_buyButton;
    Engine::Ref<Engine::Button> m_shopButton;
    Engine::Ref<Engine::Text> m_titleLabel;
    Engine::Ref<Engine::Text> m_descLabel;
    Engine::Ref<Engine::Text> m_prizeLabel;
    Engine::Ref<Engine::Image> m_iconImage;
    Engine::Transform* m_lightTransform = nullptr;
    BoosterInfo m_boosterInfo;
    float m_prize = 0.0f;
    /// The template has a hard-level look; ours has one look only.
    bool m_supportHardSkin = false;
    bool m_isHardSkin = false;
    CompletionCode m_completionCode = CompletionCode::None;

    /// The panel's template: the light and icon at the top of a box, the name and the description under
    /// them, Buy with the price and Shop at the bottom, and a close button in the corner.
    static BuyBoosterPanel* BuildTemplate(Engine::Transform* parent);
    /// The price as the label shows it.
    static std::string PrizeText(float prize);

    void OnInstantiateFromTemplate() override;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void OnClosePanel() override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine FillCo();
};

}  // namespace Morvu::BubbleGameNS
