#pragma once
// The panel after a won level: the level number, the stars flying in, the score counting up to the new
// score with a stamp for a new best, the coins won, the level chest's progress and, on a chest level, the
// chest opening; a rewarded video worth 20 coins, share and rate. It answers Next, Retry or Close.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "core/UIPanel.h"
#include "data/GameItemCollectParam.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Image;
class ParticleSystem;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {
class GameItemCollectEffect2;
class UIPanelRewardBottomBar;
}  // namespace Morvu

namespace Morvu::BubbleGameNS {

class BubbleGame;
class UINumberAnimation;

namespace WinPanelNS {
class WinRewardEffect;
}

/// Busy while any of its steps runs (the opening, the chest, a video, a grant, the rate prompt): the end
/// buttons and the video bar then do nothing, and nothing answers twice. Every grant goes through the
/// collect show, and each item is written to the save the frame it lands. The back key does nothing.
class WinPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Next = 1, Retry = 2, Close = 3 };

    struct StarInfo {
        /// Where the star rests.
        Engine::Ref<Engine::RectTransform> targetTransform;
        /// The star's picture.
        Engine::Ref<Engine::RectTransform> transform;
        /// Burst where the star lands.
        Engine::Ref<Engine::ParticleSystem> particle;
    };

    static constexpr int kStarCount = 3;
    static constexpr float kStarInterval = 0.35f;
    static constexpr float kStarFlightSeconds = 0.25f;
    static constexpr float kStarStartScale = 1.5f;
    /// Where each star's flight starts, from its resting place (world units).
    static constexpr std::array<Engine::Vector3, kStarCount> kStarStartOffsets = {
        Engine::Vector3{-2.0f, 2.0f, 0.0f}, Engine::Vector3{0.0f, 2.0f, 0.0f}, Engine::Vector3{2.0f, 2.0f, 0.0f}};
    static constexpr float kBarStartY = -400.0f;
    static constexpr float kBarSlideSeconds = 0.35f;
    static constexpr float kBarSlideDelay = 0.5f;
    static constexpr float kChestFillSeconds = 0.25f;
    static constexpr float kCoinCountDelay = 0.5f;
    static constexpr float kStampFadeSeconds = 0.1f;
    static constexpr float kStampScaleSeconds = 0.25f;
    static constexpr int kVideoCoins = 20;
    static constexpr int kCollectShowSortingOffset = 50;
    static constexpr const char* kVideoPage = "main";
    static constexpr const char* kMiniGameText = "Mini Game";
    static constexpr const char* kCompletedText = "Completed";

    Engine::Ref<Engine::Button> m_shareButton;
    Engine::Ref<Engine::Button> m_nextButton;
    Engine::Ref<Engine::Button> m_rateButton;
    Engine::Ref<Engine::Button> m_retryButton;
    Engine::Ref<UIPanelRewardBottomBar> m_rewardBottomBar;
    Engine::Ref<Engine::Text> m_levelNameValueLabel;
    Engine::Ref<Engine::Text> m_nextLabel;
    BubbleGame* m_bubbleGame = nullptr;
    /// 0 normal, 1 hard level.
    int m_skinIndex = 0;
    Engine::Ref<Engine::RectTransform> m_bestScoreStampTr;
    Engine::Ref<UINumberAnimation> m_scoreAnimation;
    Engine::Ref<UINumberAnimation> m_coinAnimation;
    std::array<StarInfo, kStarCount> m_stars;
    int m_busyCount = 0;
    Engine::Ref<Engine::Image> m_levelChestProgressBarFillImage;
    Engine::Ref<Engine::Text> m_levelChestLabel;
    bool m_isStarAnimationCompleted = false;
    Engine::Ref<GameItemCollectEffect2> m_gameItemCollectEffect;
    bool m_isHardMode = false;
    std::shared_ptr<Engine::Sprite> m_starOnSprite_normal;
    std::shared_ptr<Engine::Sprite> m_starOnSprite_hard;
    bool m_hasRewardVideoOnStartCheck = false;
    Engine::Ref<WinPanelNS::WinRewardEffect> m_rewardEffect;
    /// The particles' layer, drawn over the panel through its camera.
    Engine::Transform* m_effectLayer = nullptr;
    CompletionCode m_completionCode = CompletionCode::None;

    /// Opens the panel on the level `bubbleGame` has just won and starts its show.
    void Show(BubbleGame* bubbleGame);
    /// The next button reads "Mini Game" from now on, whatever the language.
    void SetNextLevelIsMiniGame();
    bool IsBusy() const { return m_busyCount > 0; }
    void AddLock() { ++m_busyCount; }
    void ReleaseLock() { --m_busyCount; }

    void OnNextClick();
    void OnRetryClick();
    void OnCloseClick() override;
    void OnShareClick();
    void OnRateClick();
    void OnVideoClick(bool fromButton);
    void OnInstantiateFromTemplate() override;

    /// The chest progress as it stood before this win, shown on the bar; (done, span) as shown.
    std::pair<int, int> ShowCurrentChestLevelProgress();
    /// "{0}/{1}" with the two numbers.
    static std::string ProgressText(int done, int span);

    static void RegisterTemplate();
    static WinPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    bool IsAnswering() const { return IsBusy() || m_completionCode != CompletionCode::None; }
    void SetupUI();
    void UpdateSkin();
    Engine::Routine LogicCo();
    Engine::Routine StarAnimationCo();
    Engine::Routine StarFlightCo(int previous, int star, Engine::Vector3 fromPos);
    Engine::Routine PlayInfoAnimationCo();
    Engine::Routine PlayScoreAnimationCo();
    Engine::Routine LevelTreasureLogicCo(int span);
    Engine::Routine CollectLevelRewardCo(GameItemCollectParam param);
    Engine::Routine WatchVideoCo();
    Engine::Routine RateCo();
    void SetProgress(float fill, const std::string& text);
};

}  // namespace Morvu::BubbleGameNS
