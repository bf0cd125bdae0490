#pragma once
// The panel before a level played from the map: its title, goal and stars, and the bar of pre-level
// boosters to switch on for the attempt.
#include <memory>
#include <optional>
#include <vector>

#include "core/LevelName.h"
#include "core/UIPanel.h"
#include "data/GameItemName.h"
#include "engine/kernel/Routine.h"
#include "shell/PreWarBoosterBar.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

class LevelItemData;
class PreWarBoosterIntro;
class PreWarBoosterItemView;
class RewardBoosterToPlayerEffect;
namespace BubbleGameNS {
class BubbleLevelDef;
}

/// The panel answers Play, Close (its close button and the back key) or BuyPreWarBooster (an empty slot
/// tapped) once, and hands its opener a snapshot of the bar (`CreateSave`) that a later showing restores.
/// Once the bar is unlocked a rewarded video grants one random slot for free; the first showing at level 7
/// or later, while the bar is still locked, runs a short tutorial that unlocks it and gives one of each.
class LevelStartPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Play = 1, Close = 2, BuyPreWarBooster = 3 };
    using SaveContext = PreWarBoosterSave;

    /// The first level (number) at which the bar's tutorial runs.
    static constexpr int kTutorialLevel = 7;
    static constexpr float kVideoBarSlideSeconds = 0.35f;
    static constexpr float kVideoBarStartY = -400.0f;
    static constexpr float kVideoBarHideDrop = 500.0f;
    static constexpr float kVideoBarHideSeconds = 0.15f;
    static constexpr float kGrantDelaySeconds = 0.2f;
    static constexpr float kTickFillSeconds = 0.25f;
    static constexpr float kHelpPopSeconds = 0.25f;
    /// The tutorial's fades and waits, in seconds.
    static constexpr float kTutorialStartWait = 0.25f;
    static constexpr float kTutorialFade = 0.25f;
    static constexpr float kTutorialTextFadeOut = 0.5f;
    static constexpr float kTutorialSlotsWait = 0.3f;
    static constexpr float kTutorialDimAlpha = 0.8f;

    struct StarBar {
        Engine::Ref<Engine::GameObject> root;
        std::vector<Engine::Ref<Engine::Image>> starImages;
        std::shared_ptr<Engine::Sprite> starOnSprite;
        std::shared_ptr<Engine::Sprite> starOffSprite;
        std::shared_ptr<Engine::Sprite> starOffSprite_Hard;
    };
    struct PreWarBoosterTutorial {
        Engine::Ref<Engine::Image> backgroundImage;
        Engine::Ref<Engine::RectTransform> tellTransform;
        Engine::Ref<Engine::RectTransform> tellPointTransform;
        Engine::Ref<Engine::RectTransform> contentTransform;
        Engine::Ref<Engine::Button> continueButton;
        Engine::Ref<Engine::CanvasGroup> uiCanvasGroup;
        bool continueIsClick = false;
    };

    Engine::Ref<Engine::Button> m_playButton;
    Engine::Ref<Engine::Button> m_boosterIntroButton;
    Engine::Ref<Engine::Text> m_titleLabel;
    Engine::Ref<Engine::Text> m_targetLabel;
    LevelName m_levelName = LevelName::InvalidLevelName;
    std::shared_ptr<BubbleGameNS::BubbleLevelDef> m_levelDef;
    LevelItemData* m_levelItem = nullptr;
    bool m_isBusy = false;
    StarBar m_starBar;
    GameItemName::Name m_preWarBoosterWantToBuy = GameItemName::Name::None;
    CompletionCode m_completionCode = CompletionCode::None;
    /// The skin in use: 1 for a hard level, else 0.
    int m_panelSkin = 0;
    Engine::RectTransform* m_preWarBoosterBarTransform = nullptr;
    std::vector<Engine::Ref<PreWarBoosterItemView>> m_boosterItems;
    Engine::Ref<Engine::Text> m_selectBoostersLabel;
    bool m_isHardMode = false;
    PreWarBoosterTutorial m_preWarBoosterTutorial;
    /// The tutorial has run in this process; never stored.
    static inline bool m_preWarBoosterTutorialIsShow = false;
    std::optional<SaveContext> m_saveCtxToRestore;
    Engine::Ref<PreWarBoosterIntro> m_preWarBoosterIntro;
    /// The rewarded-video bar at the panel's bottom and its button.
    Engine::Ref<Engine::RectTransform> m_rewardBottomBar;
    Engine::Ref<Engine::Button> m_rewardVideoButton;
    Engine::Ref<Engine::Text> m_coinPlayLabel;
    int m_coinToPlay = 0;
    Engine::Ref<RewardBoosterToPlayerEffect> m_rewardToPlayerEffect;
    Engine::Ref<Engine::Image> m_targetIconImage;
    std::shared_ptr<Engine::Sprite> m_targetSpriteBubble;
    std::shared_ptr<Engine::Sprite> m_targetSpriteCollection;
    /// The box the skin colours.
    Engine::Ref<Engine::Image> m_box;

    void Show(const LevelName& levelName, int coinToPlay);
    void RestoreSave(const SaveContext& save) { m_saveCtxToRestore = save; }
    SaveContext CreateSave() const;

    void OnPlayClick();
    void OnCloseClick() override;
    void OnBackKeyClick() override { OnCloseClick(); }
    void OnBoosterIntroClick();
    void OnBoosterItemClick(int slot);
    void OnVideoClick(bool fromButton);

    /// The title as it reads for the level: "Level n", or the hard-level term with the number.
    static std::string TitleText(int levelIndex, bool isHardLevel);
    /// The goal's term: "Collect Gems" for a level with gems, else "Pop All Bubbles".
    static const char* TargetTerm(const BubbleGameNS::BubbleLevelDef* levelDef);
    /// The tutorial is due: level 7 or later, the bar still locked and the tutorial not run in this process.
    static bool IsTutorialDue(int levelIndex);

    static void RegisterTemplate();
    static LevelStartPanel* BuildTemplate(Engine::Transform* parent);

    void OnInstantiateFromTemplate() override;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine OpeningCo();
    Engine::Routine StarCo();
    Engine::Routine BoosterIntroCo();
    Engine::Routine VideoCo();
    Engine::Routine TutorialCo();
    void DrawBar();
    void ApplySkin(int skin);
    bool IsAnswered() const { return m_completionCode != CompletionCode::None; }

    Engine::Ref<Engine::Button> m_closeButtonRef;
    bool m_videoBarSubscribed = false;
};

}  // namespace Morvu
