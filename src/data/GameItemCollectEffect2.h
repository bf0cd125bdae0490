#pragma once
// The lighter reward show for items already on screen: each item flies from the world position the
// opener gives, coins through the coin flyers into the top bar's coin counter and every other item as one
// to seven icons; items are granted as they land, the game is saved once, and the effect removes itself.
// Openers poll `m_isShow`.
#include <memory>
#include <vector>

#include "data/GameItemCollectEffectBase.h"
#include "data/GameItemCollectParam.h"

namespace Engine {
class Sprite;
}

namespace Morvu {

class CoinFlyerController;
class GameItemFly2;

class GameItemCollectEffect2 : public GameItemCollectEffectBase {
public:
    struct GameItemDef {
        GameItem* gameItem = nullptr;
        std::shared_ptr<Engine::Sprite> icon;
    };

    /// Flyers of each coin item.
    static constexpr int kCoinFlyerCount = 5;

    void Setup(Engine::Camera* camera, int sortingOrder, bool showBackground);
    /// Starts the collect sequence; its first step runs at once.
    void Collect(GameItemCollectParam param);

    Engine::Vector3 GetRandomStartPosition() const { return {}; }
    GameItemFly2* CreateFly(const GameItemCollectParam::ItemData& itemData);

    std::vector<GameItemDef> m_gameItemDefs;
    Engine::Ref<GameItemFly2> m_gameItemFlyTemplate;
    Engine::Ref<CoinFlyerController> m_coinFlyerController;
    bool m_shouldShowBackground = false;

protected:
    void Start() override { HideTopBar(); }
    void OnCloned(const Engine::CloneMap& map) override;
    int CoinHintCount(const GameItemFlyBase& fly) const override;

private:
    Engine::Routine CollectCo(GameItemCollectParam param);
    Engine::Routine CollectGameItemCo(const GameItemCollectParam::ItemData& itemData);
    std::shared_ptr<Engine::Sprite> IconOf(const GameItem* item) const;
};

}  // namespace Morvu
