#pragma once
// The full-screen reward show: the reward's icon comes to the centre under a turning light, a rewarded
// video may be offered to double the reward, then one to seven copies of each item's icon fly into the
// matching counter of the effect's own top bar; each entry is granted when its icons have landed, the game
// is saved once, and the effect fades out and removes itself. Openers poll `m_isShow`.
#include <memory>
#include <string>
#include <vector>

#include "data/GameItemCollectEffectBase.h"
#include "data/GameItemValue.h"
#include "engine/core/Event.h"

namespace Engine {
class Button;
class Image;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu {

class GameItemFly;
class GameItemIconManager;

class GameItemCollectEffect : public GameItemCollectEffectBase {
public:
    struct GameItemInfo {
        GameItemName::Name name = GameItemName::Name::None;
        std::shared_ptr<Engine::Sprite> icon;
    };

    static constexpr const char* kEffectStartClip = "EffectStart";
    static constexpr const char* kEffectEndClip = "EffectEnd";

    void Setup(Engine::Camera* camera, int sortingOrder, std::string videoPage);
    /// Every amount of the collection counts twice, without an offer.
    void SetDefaultIsDoubleReward() { m_defaultIsDoubleReward = true; }
    /// Starts the collect sequence; its first step runs at once. The effect takes over `iconTransform`.
    void Collect(std::vector<GameItemValue> gameItems, Engine::Transform* iconTransform, float iconTargetScale,
                 bool showDoubleChoise, bool delayShowThanks);
    void OnDoubleClick() { m_isDoubleClicked = true; }
    void OnSkipDoubleClick() { m_isSkipDoubleClicked = true; }

    /// A new object at the centre of the icons' world positions, holding the icons where they are.
    static Engine::Transform* CombineIcon(const std::vector<Engine::Transform*>& icons);
    /// A sprite object standing where the UI image is drawn, at its world size.
    static Engine::Transform* CreateIconObject(Engine::Image& image);
    /// A copy of the sprite renderer's picture where it is drawn, at its world size.
    static Engine::Transform* CreateIconObject(Engine::SpriteRenderer& renderer);
    /// Fills the icon table from the game's icon table.
    void SetItemInfos(const GameItemIconManager& icons);

    Engine::Vector3 GetRandomStartPosition() const;
    GameItemFly* CreateFly(const GameItemValue& entry);

    std::vector<GameItemInfo> m_gameItemInfos;
    Engine::Ref<GameItemFly> m_gameItemFlyTemplate;
    Engine::Transform* m_lightTransform = nullptr;
    Engine::Transform* m_effectTransform = nullptr;
    Engine::Ref<Engine::ParticleSystem> m_effectParticleSystem;
    Engine::Transform* m_iconContainerTransform = nullptr;
    Engine::Ref<Engine::CanvasGroup> m_contentCanvasGroup;
    Engine::Transform* m_doubleTransform = nullptr;
    Engine::Ref<Engine::Button> m_doubleButton;
    Engine::Ref<Engine::Button> m_skipDoubleButton;
    bool m_isDoubleClicked = false;
    bool m_isSkipDoubleClicked = false;
    bool m_doubleReward = false;
    std::string m_videoPage;
    bool m_defaultIsDoubleReward = false;
    /// Raised when the double offer is on screen.
    Engine::Event<> m_onShowDoubleVideoEvent;
    /// Raised when the double button is taken, before the video starts.
    Engine::Event<> m_onClickDoubleVideoEvent;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    int CoinHintCount(const GameItemFlyBase& fly) const override;

private:
    Engine::Routine CollectCo(std::vector<GameItemValue> gameItems, Engine::Transform* iconTransform,
                              float iconTargetScale, bool showDoubleChoise, bool delayShowThanks);
    Engine::Routine ShowDoubleCo(bool delayShowThanks);
    Engine::Routine CollectGameItemCo(GameItemValue entry);
    std::shared_ptr<Engine::Sprite> IconOf(GameItemName::Name name) const;

    Engine::Subscription m_doubleClick;
    Engine::Subscription m_skipDoubleClick;
};

}  // namespace Morvu
