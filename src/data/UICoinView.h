#pragma once
// The coin counter: shows the player's coins, and receives flying coins. While a swarm flies towards
// it the label stops following the inventory and counts up by the coins that land; when the swarm ends
// it follows the inventory again and a "+N" hint with the swarm's total rises beside it.
#include <functional>

#include "data/ICoinFlyerReceiver.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class IClipPlayer;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace Engine

namespace Morvu {

class GameItem;
class GameItemCollectAmountHint;

class UICoinView : public Engine::Component, public ICoinFlyerReceiver {
public:
    /// Plays the sound of a landing item; set by the audio side, nothing when unset.
    static inline std::function<void()> s_playCollectItem;
    /// The name of the icon's landing clip.
    static constexpr const char* kIconClip = "Drop";

    void UpdateView();
    void SetLabel(int value);
    /// One frame of the count-up of landed coins.
    void AddCoinWithAnimationUpdate();

    void OnDropCoin(int coin) override;
    Engine::Vector3 GetDropPosition() override;
    void BeginDropMode() override;
    void EndDropMode(int hintAmount) override;

    GameItem* m_coinItem = nullptr;
    Engine::Ref<Engine::Text> m_label;
    Engine::Ref<Engine::RectTransform> m_dropTargetTransform;
    int m_lastValue = -1;
    int m_inDropStateCount = 0;
    int m_dropCoinCount = 0;
    /// Coins per second; 0 when idle.
    float m_addAnimationSpeed = 0.0f;
    float m_lastTimeAdd = 0.0f;
    Engine::IClipPlayer* m_iconAnimation = nullptr;
    Engine::Ref<Engine::ParticleSystem> m_dropParticleSystem;
    Engine::Ref<Engine::RectTransform> m_hintContainerTr;
    Engine::Ref<GameItemCollectAmountHint> m_hintTemplate;

protected:
    void Update() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu
