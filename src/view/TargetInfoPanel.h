#pragma once
// The goal popup shown while the board scrolls in, with the start video for experienced players.
#include <string>
#include <vector>

#include "core/UIPanel.h"
#include "engine/kernel/Routine.h"
#include "engine/ui/PointerEventData.h"
#include "play/ILevelStartParts.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// Names the level's goal, plays a short goal animation and, from player level 15 on, offers a rewarded
/// video for extra bubbles. It answers through flags, not a completion code: the load routine keeps it up
/// for its minimum time and reads whether it was tapped away, whether its video plays and whether the video
/// was watched; taps during the entry animation do not count.
class TargetInfoPanel : public UIPanel, public Engine::IPointerClickHandler, public ITargetInfoPanel {
public:
    /// The start video is offered from this player level on.
    static constexpr int kVideoFromPlayerLevel = 15;
    static constexpr float kGoalAnimationDelay = 0.2f;
    /// The entry: the box grows from this share of its size.
    static constexpr float kEntryStartScale = 0.6f;
    static constexpr float kEntrySeconds = 0.35f;
    static constexpr float kGoalPunch = 0.25f;
    static constexpr float kGoalPunchSeconds = 0.6f;

    Engine::Text* m_descLabel = nullptr;
    /// The panel's look: 0 ordinary, 1 a hard level's.
    int m_panelSkin = 0;
    BubbleGame* m_bubbleGame = nullptr;
    Engine::Button* m_videoButton = nullptr;
    std::string m_videoPage = "gameingadd5";
    bool m_isPlayingVideo = false;
    bool m_isVideoWatch = false;
    bool m_skipClick = false;
    /// The entry animation's box; the entry is complete once it has grown.
    Engine::Transform* m_inAnimator = nullptr;
    Engine::GameObject* m_gemAnimation = nullptr;
    Engine::GameObject* m_bubbleAnimation = nullptr;
    std::vector<Engine::Image*> m_gemImages;
    /// The box images that take the hard skin's colour.
    std::vector<Engine::Image*> m_skinImages;

    bool m_inAnimationIsCompleted() const { return m_entryCompleted; }

    void Show(BubbleGame* bubbleGame);
    void OnVideoClick();
    void OnPointerClick(Engine::PointerEventData& data) override;

    bool isVideoWatch() const override { return m_isVideoWatch; }
    bool skipClick() const override { return m_skipClick; }
    bool isPlayingVideo() const override { return m_isPlayingVideo; }
    void Close(bool instant) override { ClosePanel(instant); }

    /// The goal line's term for the level's goal.
    static std::string GoalTerm(const BubbleGame& bubbleGame);
    /// Whether the start video is offered: a video is ready, the level counts its shots and the player is
    /// experienced enough.
    static bool ShouldOfferVideo(bool hasVideo, bool infinityAmmo, int playerLevel);
    static TargetInfoPanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine OfferCo();
    Engine::Routine GoalAnimationCo();
    Engine::Routine WatchCo();
    bool m_entryCompleted = false;
    bool m_videoBound = false;
};

}  // namespace Morvu::BubbleGameNS
