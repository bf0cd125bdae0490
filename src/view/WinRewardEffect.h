#pragma once
// What the win panel shows of its rewards: the level chest that opens on a chest level, with the drawn
// reward and the offer to double it for a video, and the piggy bank.
#include <string>
#include <vector>

#include "data/GameItemCollectParam.h"
#include "data/GameItemIcon.h"
#include "data/GameItemName.h"
#include "data/GameItemValue.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Animation;
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {
class GameItemView;
class UI_DoubleReward;
}  // namespace Morvu

namespace Morvu::BubbleGameNS {
class BubbleGame;
}

namespace Morvu::BubbleGameNS::WinPanelNS {

/// Opens the level chest once per win panel: the chest comes to the front, opens, draws its reward, shows
/// the rows and, when a video is ready for "openbox", offers to double it. The win panel grants the list
/// it leaves; the effect grants nothing itself.
class WinRewardEffect : public Engine::Component {
public:
    static constexpr const char* kFocusClip = "FocusChest";
    static constexpr const char* kShowItemsClip = "ShowItems";
    static constexpr const char* kVideoPage = "openbox";
    static constexpr float kCollectParticleLead = 0.1f;
    static constexpr float kNormalFadeSeconds = 0.2f;
    static constexpr float kOpenWaitSeconds = 0.8f;
    static constexpr float kAfterItemsSeconds = 0.2f;
    static constexpr int kOpenParticleSortingOffset = 1;
    static constexpr int kDoubleRewardSortingOffset = 50;

    std::vector<Engine::Ref<GameItemView>> m_itemViews;
    Engine::Ref<Engine::GameObject> m_normalStateObject;
    Engine::Ref<Engine::GameObject> m_collectStateObject;
    /// The opened chest with its opening clip.
    Engine::Ref<Engine::Animation> m_chestSkeketon;
    std::string m_collectAnimationName = "Open";
    Engine::Ref<Engine::Animation> m_animation;
    Engine::Ref<Engine::ParticleSystem> m_collectPS;
    Engine::Ref<Engine::ParticleSystem> m_openPS;
    std::vector<GameItemValue> m_itemValues;
    std::vector<GameItemIcon> m_itemIcons;
    Engine::Ref<UI_DoubleReward> m_doubleRewardTemplate;
    Engine::Ref<Engine::AudioSource> m_openAudio;
    bool m_videoIsWatched = false;

    bool m_isCollecting() const { return m_collecting; }
    /// Starts the opening unless one runs.
    void Collect();
    /// One entry per reward item, each flying from the icon of its row.
    GameItemCollectParam GenerateCollectParam() const;
    /// Fills the rows in order; an item without an icon is dropped from `items` and shown nowhere.
    void SetupItems(std::vector<GameItemValue>& items);
    /// The doubling video; `m_videoIsWatched` tells whether it paid out.
    Engine::Routine WatchVideoCo(std::string videoPage);

    /// The picture of an item in the art catalogue.
    static std::string IconArtOf(GameItemName::Name item);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine CollectCo();
    bool m_collecting = false;
};

/// The piggy bank's display: locked or unlocked, and, when asked, the bank credited for the stars newly
/// earned on the level with one coin flying from each new star into the bank. The win panel does not ask.
class PiggyBank : public Engine::Component {
public:
    static constexpr float kPopSeconds = 0.35f;
    static constexpr float kAfterPopSeconds = 0.15f;
    static constexpr float kCoinInterval = 0.2f;
    static constexpr float kCoinFlightSeconds = 0.6f;

    Engine::Ref<Engine::Text> m_coinLabel;
    Engine::Ref<Engine::RectTransform> m_coinInfoRectTr;
    Engine::Ref<Engine::RectTransform> m_collectCoinTrTemplate;
    Engine::Ref<Engine::RectTransform> m_collectCoinDropTr;
    Engine::Ref<Engine::GameObject> m_lockedObject;
    Engine::Ref<Engine::GameObject> m_unlockObject;

    void Show(BubbleGame* bubbleGame);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine ShowCo(BubbleGame* bubbleGame);
    Engine::Routine CollectCoinMoveCo(int star, Engine::RectTransform* coin);
};

}  // namespace Morvu::BubbleGameNS::WinPanelNS
