#pragma once
// The panel after a lost level: the level's title, the pre-level booster bar for the next attempt, retry
// (for a coin price when the attempt costs coins), close, and a retry after a rewarded video.
#include <optional>
#include <vector>

#include "core/LevelName.h"
#include "core/UIPanel.h"
#include "data/GameItemName.h"
#include "engine/kernel/Routine.h"
#include "shell/PreWarBoosterBar.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

class LevelItemData;
class PreWarBoosterIntro;
class PreWarBoosterItemView;

/// It only collects the player's choice: Play, Close (its close button and the back key), BuyPreWarBooster
/// (an empty slot tapped) or Video (a rewarded video watched to its reward), once, and a snapshot of its
/// bar. The game scene pays, buys and restarts the level.
class LosePanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Play = 1, Close = 2, BuyPreWarBooster = 3, Video = 4 };
    using SaveContext = PreWarBoosterSave;

    /// The video retry comes down from this far above its place, in this many seconds.
    static constexpr float kVideoButtonDrop = 300.0f;
    static constexpr float kVideoButtonSlideSeconds = 0.35f;

    Engine::Ref<Engine::Button> m_playButton;
    Engine::Ref<Engine::Button> m_boosterIntroButton;
    Engine::Ref<Engine::Button> m_retryWithVideoButton;
    Engine::Ref<Engine::Text> m_titleLabel;
    LevelName m_levelName = LevelName::InvalidLevelName;
    bool m_isBusy = false;
    int m_coinToPlay = 0;
    bool m_canPlayWithVideo = false;
    Engine::Ref<Engine::Text> m_coinPlayLabel;
    GameItemName::Name m_preWarBoosterWantToBuy = GameItemName::Name::None;
    CompletionCode m_completionCode = CompletionCode::None;
    /// The skin in use: 1 for a hard level, else 0.
    int m_panelSkin = 0;
    Engine::RectTransform* m_preWarBoosterBarTransform = nullptr;
    std::vector<Engine::Ref<PreWarBoosterItemView>> m_boosterItems;
    Engine::Ref<Engine::Text> m_selectBoostersLabel;
    std::optional<SaveContext> m_saveCtxToRestore;
    Engine::Ref<PreWarBoosterIntro> m_preWarBoosterIntro;
    LevelItemData* m_levelItemData = nullptr;
    /// The box the skin colours.
    Engine::Ref<Engine::Image> m_box;

    bool m_isHardMode() const;
    void Show(const LevelName& levelName, LevelItemData* levelItemData, int coinToPlay, bool canPlayWithVideo);
    void RestoreSave(const SaveContext& save) { m_saveCtxToRestore = save; }
    SaveContext CreateSave() const;

    void OnPlayClick();
    void OnCloseClick() override;
    void OnBackKeyClick() override { OnCloseClick(); }
    void OnPlayWithVideoClick();
    void OnBoosterIntroClick();
    void OnBoosterItemClick(int slot);

    static void RegisterTemplate();
    static LosePanel* BuildTemplate(Engine::Transform* parent);
    void OnInstantiateFromTemplate() override;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine OpeningCo();
    Engine::Routine BoosterIntroCo();
    Engine::Routine VideoCo();
    bool IsAnswered() const { return m_completionCode != CompletionCode::None; }
};

}  // namespace Morvu
