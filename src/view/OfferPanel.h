#pragma once
// The purchase offers shown inside a level: the don't-give-up offer after declined revives and the special
// offer at the start of a hard level.
#include <string>
#include <vector>

#include "core/UIPanel.h"
#include "engine/kernel/Routine.h"
#include "play/ILevelLoseParts.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Morvu {
class GameItemCollectEffect;
class GameItemView;
struct MorvuIAPProduct;
}  // namespace Morvu

namespace Morvu::BubbleGameNS {

/// Sells one store product. A purchase grants and saves the product's items through the purchase front-end
/// before the panel hears of its success; the collect show that follows only flies the icons. A failed or
/// cancelled purchase leaves the panel open. The back key does nothing.
class OfferPanel : public UIPanel, public IStartPanel {
public:
    using CompletionCode = OfferPanelCode;
    static constexpr float kItemFadeSeconds = 0.25f;
    static constexpr int kCollectShowSortingOffset = 50;

    Engine::Ref<Engine::Button> m_buyButton;
    /// The store id of the product offered; its game items are what the purchase grants.
    std::string m_productId;
    Engine::Ref<Engine::Image> m_iconImage;
    Engine::Ref<GameItemCollectEffect> m_gameItemCollectEffect;
    Engine::Ref<Engine::Text> m_priceLabel;
    std::vector<Engine::Ref<GameItemView>> m_items;
    Engine::Ref<Engine::CanvasGroup> m_itemInfoCanvasGroup;
    CompletionCode m_completionCode = CompletionCode::None;
    bool m_isBusy = false;

    void OnBuyClick();
    void OnCloseClick() override;
    void UpdatePrice();
    void UpdateItems();

    int completionCode() const override { return static_cast<int>(m_completionCode); }
    void Close(bool instant) override { ClosePanel(instant); }

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }
    /// Builds an offer's template: its title and product.
    static void BuildParts(OfferPanel& panel, Engine::Transform& box, const std::string& title);

private:
    MorvuIAPProduct* Product() const;
    Engine::Routine StartCo();
    Engine::Routine BuyProductCo();
    Engine::Routine CollectCo(const MorvuIAPProduct& product);
};

/// Offered by the revive choice once the player has declined revives often enough.
class DontGiveUpOfferPanel : public OfferPanel {
public:
    static constexpr const char* kProductId = "dont_give_up_offer";
    DontGiveUpOfferPanel() { m_productId = kProductId; }
    static void RegisterTemplate();
    static DontGiveUpOfferPanel* BuildTemplate(Engine::Transform* parent);
};

/// Offered at the start of a hard level whose offer was never shown.
class SpecialLevelOfferPanel : public OfferPanel {
public:
    static constexpr const char* kProductId = "special_level_offer";
    SpecialLevelOfferPanel() { m_productId = kProductId; }
    static void RegisterTemplate();
    static SpecialLevelOfferPanel* BuildTemplate(Engine::Transform* parent);
};

}  // namespace Morvu::BubbleGameNS
