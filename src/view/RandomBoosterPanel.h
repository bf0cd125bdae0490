#pragma once
// The offer of one random booster for a rewarded video at the start of a level lost before.
#include "core/UIPanel.h"
#include "engine/kernel/Routine.h"
#include "play/ILevelStartParts.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// A watch button and a skip button that fades in late; the panel plays the video itself and answers Video
/// once a video rewarded, Close when skipped. Clicks during the entrance or a video are ignored; a video that
/// did not reward leaves the panel waiting. The back key does nothing on it.
class RandomBoosterPanel : public UIPanel, public IStartPanel {
public:
    enum class CompletionCode : int { None = 0, Video = 1, Close = 2 };
    static constexpr const char* kVideoPage = "retry";
    static constexpr float kEntranceSeconds = 0.1f;
    static constexpr float kButtonsFadeSeconds = 0.25f;
    static constexpr float kSkipDelaySeconds = 1.0f;
    static constexpr float kSkipFadeSeconds = 0.35f;
    /// The entrance: the box grows from this share.
    static constexpr float kEntranceStartScale = 0.7f;
    static constexpr float kEntranceGrowSeconds = 0.3f;

    Engine::Button* m_watchButton = nullptr;
    Engine::Button* m_skipWatchButton = nullptr;
    Engine::GameObject* m_buttonContainer = nullptr;
    /// The entrance's box.
    Engine::Transform* m_animation = nullptr;
    CompletionCode m_completionCode = CompletionCode::None;
    bool m_isBusy = false;

    void OnWatchClick();
    void OnNoThanksClick();
    void OnCloseClick() override;

    int completionCode() const override { return static_cast<int>(m_completionCode); }
    void Close(bool instant) override { ClosePanel(instant); }

    static RandomBoosterPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    Engine::Routine EntranceCo();
    Engine::Routine VideoCo();
    Engine::CanvasGroup* ContainerGroup() const;
    Engine::CanvasGroup* SkipGroup() const;
};

}  // namespace Morvu::BubbleGameNS
