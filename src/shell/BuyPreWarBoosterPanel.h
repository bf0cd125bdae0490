#pragma once
// The offer of a bundle of three of one pre-level booster for coins, shown when an empty slot of the
// booster bar is tapped.
#include <string>
#include <vector>

#include "core/UIPanel.h"
#include "data/GameItemName.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

/// Buy pays the price and adds three of the booster; with too few coins it answers Shop and changes
/// nothing. The close button and the back key answer Close. The first answer stands.
class BuyPreWarBoosterPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Buy = 1, Shop = 2, Close = 3 };
    /// Boosters in a bundle, and the bundle's place in the coin system's bundle prices.
    static constexpr int kBundleCount = 3;
    static constexpr size_t kBundlePriceIndex = 1;

    /// One sellable booster: its icon and the terms of its name and description.
    struct GameItemDetail {
        GameItemName::Name gameItem = GameItemName::Name::None;
        std::string icon;
        std::string title;
        std::string content;
    };

    std::vector<GameItemDetail> m_gameItemValues;
    Engine::Ref<Engine::Image> m_iconImage;
    GameItemName::Name m_gameItem = GameItemName::Name::None;
    Engine::Ref<Engine::Text> m_title;
    Engine::Ref<Engine::Text> m_desc;
    CompletionCode m_completionCode = CompletionCode::None;
    Engine::Ref<Engine::Button> m_buyButton;
    Engine::Ref<Engine::Text> m_priceLabel;
    int m_price = 0;

    void Show(GameItemName::Name gameItem);
    void OnBuyClick();
    void OnCloseClick() override;
    void OnBackKeyClick() override { OnCloseClick(); }

    /// The coin price of a bundle of the booster at the player's current level.
    static int BundlePrice(GameItemName::Name gameItem);

    static void RegisterTemplate();
    static BuyPreWarBoosterPanel* BuildTemplate(Engine::Transform* parent);

    void OnInstantiateFromTemplate() override;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine SetupCo();
    void Fill();
};

}  // namespace Morvu
