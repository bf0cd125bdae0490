#pragma once
// The panel after a lost level: retry (for coins when the level asks a price) or back to the map.
#include <memory>

#include "core/LevelName.h"
#include "core/UIPanel.h"
#include "play/ILevelLoseParts.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Morvu {
class LevelItemData;
}

namespace Morvu::BubbleGameNS {

/// Answers Play or Close once; the lose sequence pays the price, retries or leaves. It has no pre-level
/// booster bar yet, so its snapshot holds no chosen boosters.
class LosePanel : public UIPanel {
public:
    using CompletionCode = LosePanelCode;

    Engine::Ref<Engine::Button> m_playButton;
    Engine::Ref<Engine::Text> m_titleLabel;
    Engine::Ref<Engine::Text> m_coinPlayLabel;
    LevelName m_levelName;
    int m_coinToPlay = 0;
    bool m_canPlayWithVideo = false;
    CompletionCode m_completionCode = CompletionCode::None;

    /// Stores the level and its retry price and opens the panel.
    void Show(LevelName levelName, const LevelItemData* levelItemData, int coinToPlay, bool canPlayWithVideo);
    LosePanelSave CreateSave() const { return {}; }
    void OnPlayClick();
    void OnCloseClick() override;

    /// The lose sequence's handle on the panel: it reads the answer and the snapshot while the panel lives.
    static std::shared_ptr<ILosePanel> MakeHandle(LosePanel* panel);
    static void RegisterTemplate();
    static LosePanel* BuildTemplate(Engine::Transform* parent);

protected:
    void OnCloned(const Engine::CloneMap& map) override;
    void Start() override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }
};

}  // namespace Morvu::BubbleGameNS
