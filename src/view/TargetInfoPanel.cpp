/*
 * Runs the goal popup from opening to dismissal. Show writes the goal line, tints the box and
 * starts its growth, while Start launches two routines: one decides on the video offer, the other
 * reveals the goal picture and then waits for the growth to end. That second routine raises
 * m_entryCompleted, and until then both the video button and a tap on the panel are ignored. The
 * outcome is left in flags that the caller polls: a tap sets m_skipClick, a rewarded video sets
 * m_isVideoWatch.
 */
#include "view/TargetInfoPanel.h"

#include "board/BubbleDef.h"
#include "board/BubbleGemType.h"
#include "board/GameModeContext.h"
#include "core/LevelItemData.h"
#include "core/PopupTemplate.h"
#include "data/AdjustTracker.h"
#include "data/LanguageManager.h"
#include "data/MorvuAnalytics.h"
#include "data/Player.h"
#include "data/RewardVideoController.h"
#include "data/RewardVideoHelper.h"
#include "data/WatchVideoSource.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "view/PanelArt.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"

namespace Morvu::BubbleGameNS {

namespace {
using Engine::Color;
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

// Positions are relative to the box centre. The description spans y 105 to 215, the goal row -55
// to 95 and the button -215 to -95, all within the box's 235 either way. Goal pictures are 150
// wide at steps of 170, which leaves 20 between them.
constexpr Vector2 kBoxSize{860.0f, 470.0f};
constexpr Vector2 kDescPosition{0.0f, 160.0f};
constexpr Vector2 kDescSize{780.0f, 110.0f};
constexpr int kDescFontSize = 64;
constexpr Vector2 kGoalPosition{0.0f, 20.0f};
constexpr float kGoalIconSize = 150.0f;
constexpr float kGemGap = 170.0f;
constexpr Vector2 kVideoPosition{0.0f, -155.0f};
constexpr Vector2 kVideoSize{420.0f, 120.0f};
constexpr float kVideoIconSize = 70.0f;
constexpr int kVideoFontSize = 52;
constexpr Color kHardSkinColor{0.98f, 0.78f, 0.74f, 1.0f};

}  // namespace

// Returns a lookup key that Show passes to the language manager, not display text. A missing
// target counts as clearing all bubbles; a target with no bubble definition, or with a gem type
// other than Power, falls through to the gem term.
std::string TargetInfoPanel::GoalTerm(const BubbleGame& bubbleGame) {
    const BubbleGame::BubbleGameTarget* target = bubbleGame.m_gameTarget.get();
    if (target == nullptr || target->m_targetType == BubbleGameTargetType::ClearAllColorBubble) return "Pop All Bubbles";
    const bool power = target->m_targetBubbleDef.has_value() && target->m_targetBubbleDef->gemType == BubbleGemType::Power;
    return power ? "SaveAlice_Target" : "Collect Gems";
}

// All three conditions must hold: with a video ready and limited ammo, level 14 gets no offer and
// level 15 does.
bool TargetInfoPanel::ShouldOfferVideo(bool hasVideo, bool infinityAmmo, int playerLevel) {
    return hasVideo && !infinityAmmo && playerLevel >= kVideoFromPlayerLevel;
}

// With a null game the description keeps its text and the ordinary skin is used. A non-null game
// must already have its m_gameContext, which is read without a check.
void TargetInfoPanel::Show(BubbleGame* bubbleGame) {
    m_bubbleGame = bubbleGame;
    if (m_descLabel != nullptr && bubbleGame != nullptr)
        m_descLabel->setText(LanguageManager2::Instance().GetTr(GoalTerm(*bubbleGame)));
    const LevelItemData* item = bubbleGame != nullptr ? bubbleGame->m_gameContext->levelItem.get() : nullptr;
    m_panelSkin = item != nullptr && item->isHardLevel ? 1 : 0;
    // The colour is written for the ordinary skin too, so a panel shown again after a hard level
    // loses the hard tint.
    for (Engine::Image* image : m_skinImages)
        if (image != nullptr) image->setColor(m_panelSkin == 1 ? kHardSkinColor : PopupTemplate::kBoxColor);
    OpenPanel();
    if (m_inAnimator != nullptr) {
        // The start scale goes in before the tween, which then grows the box from 0.6 to 1 in 0.35
        // seconds. GoalAnimationCo watches for tweens on this same transform to learn when the
        // entry is over.
        m_inAnimator->setLocalScale({kEntryStartScale, kEntryStartScale, 1.0f});
        Engine::Tweens::Scale(*m_inAnimator, {1.0f, 1.0f, 1.0f}, kEntrySeconds).SetEase(Engine::Ease::OutBack);
    }
}

void TargetInfoPanel::Start() {
    UIPanel::Start();
    // Both goal pictures stay hidden until GoalAnimationCo has picked one of them.
    if (m_gemAnimation != nullptr) m_gemAnimation->SetActive(false);
    if (m_bubbleAnimation != nullptr) m_bubbleAnimation->SetActive(false);
    StartRoutine(OfferCo());
    StartRoutine(GoalAnimationCo());
}

// The button is hidden first and comes back only if the offer stands, so it cannot be pressed
// while that is undecided. A missing player counts as level 0, which rules the offer out.
Engine::Routine TargetInfoPanel::OfferCo() {
    if (m_videoButton != nullptr) m_videoButton->gameObject()->SetActive(false);
    // The game is read a frame later, which gives Show time to set m_bubbleGame if Start happens
    // to run first.
    co_await Engine::NextFrame();
    const bool hasVideo = RewardVideoHelper::HasRewardVideo(m_videoPage);
    const bool infinityAmmo = m_bubbleGame != nullptr && m_bubbleGame->m_gameModeContext->infinityAmmo;
    const Player* player = Player::Instance();
    const int playerLevel = player != nullptr ? player->GetPlayerLevel() : 0;
    if (!ShouldOfferVideo(hasVideo, infinityAmmo, playerLevel) || m_videoButton == nullptr) co_return;
    m_videoButton->gameObject()->SetActive(true);
    // The flag keeps the click handler bound once, even if this routine runs again on the same
    // panel.
    if (!m_videoBound) {
        m_videoBound = true;
        BindButton(m_videoButton, &TargetInfoPanel::OnVideoClick);
    }
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().DisplayAdd5BubbleVideoOnStart();
}

// Reveals the picture that fits the goal, then opens the panel to input. If the routine and the
// entry start together, the picture appears at 0.2 seconds and about 0.15 seconds of growth remain
// to wait for.
Engine::Routine TargetInfoPanel::GoalAnimationCo() {
    co_await Engine::WaitForSeconds(kGoalAnimationDelay);
    const BubbleGame::BubbleGameTarget* target = m_bubbleGame != nullptr ? m_bubbleGame->m_gameTarget.get() : nullptr;
    const bool clearAll = target == nullptr || target->m_targetType == BubbleGameTargetType::ClearAllColorBubble;
    Engine::GameObject* shown = clearAll ? m_bubbleAnimation : m_gemAnimation;
    // Only a Power goal with an icon of its own replaces the gem pictures; other gem goals keep
    // the sprites set in BuildTemplate.
    if (!clearAll && target != nullptr && target->m_targetBubbleDef.has_value() &&
        target->m_targetBubbleDef->gemType == BubbleGemType::Power && target->m_targetDef != nullptr &&
        target->m_targetDef->icon != nullptr)
        for (Engine::Image* image : m_gemImages)
            if (image != nullptr) image->setSprite(target->m_targetDef->icon);
    if (shown != nullptr) {
        shown->SetActive(true);
        Engine::Tweens::PunchScale(shown->transform(), {kGoalPunch, kGoalPunch, 0.0f}, kGoalPunchSeconds, 4, 0.5f);
    }
    co_await Engine::NextFrame();
    // Input is accepted only once the box has stopped moving. Without a box to watch, the entry
    // counts as complete after the single frame above.
    if (m_inAnimator != nullptr) co_await Engine::WaitWhile([this] { return Engine::Tweens::IsTweening(m_inAnimator); });
    m_entryCompleted = true;
}

// The button is not shown again after a click, so the offer is good for one try, whether or not
// the video starts or earns its reward.
void TargetInfoPanel::OnVideoClick() {
    if (m_state != State::Opened || !m_entryCompleted || m_isPlayingVideo || m_isVideoWatch) return;
    if (m_videoButton != nullptr) m_videoButton->gameObject()->SetActive(false);
    // Set here and not in WatchCo, which first waits a frame: a tap during that frame would
    // otherwise count as a skip.
    m_isPlayingVideo = true;
    StartRoutine(WatchCo());
}

Engine::Routine TargetInfoPanel::WatchCo() {
    co_await Engine::NextFrame();
    AdjustTracker::Instance().ClickAdd5BubbleVideoOnStart();
    RewardVideoController* video = RewardVideoController::Instance();
    // If there is no controller or the video does not start, the wait is skipped and the panel
    // ends up as not watched.
    const bool started = video != nullptr && video->PlayVideo(m_videoPage, WatchVideoSource::InGame_GameStart);
    if (started) co_await Engine::WaitWhile([video] { return video->m_isWatchingVideo(); });
    // Both flags change with no wait between them, so a routine polling the panel cannot catch the
    // moment when the video is over but its reward is not yet recorded.
    m_isPlayingVideo = false;
    // `started` is true only when `video` is not null, so testing it first also guards the call.
    m_isVideoWatch = started && video->m_shouldReward();
}

// Applies the same conditions as OnVideoClick: a tap counts neither during the entry nor during or
// after a rewarded video. The flag stays up once set.
void TargetInfoPanel::OnPointerClick(Engine::PointerEventData&) {
    if (m_state == State::Opened && !m_isPlayingVideo && !m_isVideoWatch && m_entryCompleted) m_skipClick = true;
}

void TargetInfoPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_descLabel = map.Remap(m_descLabel);
    m_videoButton = map.Remap(m_videoButton);
    m_inAnimator = map.Remap(m_inAnimator);
    m_gemAnimation = map.Remap(m_gemAnimation);
    m_bubbleAnimation = map.Remap(m_bubbleAnimation);
    // The loop variables are references, so the remapped pointers replace the entries in the
    // vectors themselves.
    for (Engine::Image*& image : m_gemImages) image = map.Remap(image);
    for (Engine::Image*& image : m_skinImages) image = map.Remap(image);
}

// Builds the whole popup in code and fills in the pointers the other methods use. The box serves
// twice, as the image that takes the skin colour and as the transform that grows on entry.
TargetInfoPanel* TargetInfoPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("TargetInfoPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<TargetInfoPanel>();
    frame.Attach(panel);
    auto* box = frame.box->gameObject()->GetComponent<Engine::Image>();
    box->setSprite(Engine::ArtCatalogue::Shared().Get("ui/panel"));
    panel->m_skinImages.push_back(box);
    panel->m_inAnimator = frame.box;
    panel->m_descLabel = UIBuilder::CreateText("Desc", frame.box, RectPlacement::Centered(kDescPosition, kDescSize), "",
                                               kDescFontSize, PopupTemplate::kTextColor);
    // The label takes no raycasts, so it does not catch taps meant for the panel.
    panel->m_descLabel->setRaycastTarget(false);

    Engine::RectTransform* bubbles = UIBuilder::CreateRect("BubbleAnimation", frame.box, RectPlacement::Centered(kGoalPosition, {kGoalIconSize, kGoalIconSize}));
    // i runs -1, 0, 1, which gives the art of skins 2, 3 and 4 at x = -170, 0 and 170.
    for (int i = -1; i <= 1; ++i) {
        const std::string art = "skin/" + std::to_string(i + 3) + "/base";
        PanelArt::Image("Bubble", &bubbles->transform(), {kGemGap * static_cast<float>(i), 0.0f}, {kGoalIconSize, kGoalIconSize}, art.c_str());
    }
    panel->m_bubbleAnimation = bubbles->gameObject();
    Engine::RectTransform* gems = UIBuilder::CreateRect("GemAnimation", frame.box, RectPlacement::Centered(kGoalPosition, {kGoalIconSize, kGoalIconSize}));
    for (int i = -1; i <= 1; ++i) {
        const std::string art = "skin/" + std::to_string(i + 3) + "/gem";
        // Unlike the bubbles, the gem images are remembered, because GoalAnimationCo may swap
        // their sprites.
        panel->m_gemImages.push_back(
            PanelArt::Image("Gem", &gems->transform(), {kGemGap * static_cast<float>(i), 0.0f}, {kGoalIconSize, kGoalIconSize}, art.c_str()));
    }
    panel->m_gemAnimation = gems->gameObject();

    Engine::Image* video = UIBuilder::CreateImage("Video", frame.box, RectPlacement::Centered(kVideoPosition, kVideoSize), {1, 1, 1, 1});
    video->setSprite(Engine::ArtCatalogue::Shared().Get("ui/button_green"));
    panel->m_videoButton = video->gameObject()->AddComponent<Engine::Button>();
    // The icon sits at x = -210 + 70 = -140 and reaches to -105. The label is 420 - 140 = 280 wide
    // around x = 35, so its left edge meets the icon there.
    PanelArt::Image("Play", &video->transform(), {-kVideoSize.x * 0.5f + kVideoIconSize, 0.0f}, {kVideoIconSize, kVideoIconSize}, "icon/play");
    UIBuilder::CreateText("Label", &video->transform(),
                          RectPlacement::Centered({kVideoIconSize * 0.5f, 0.0f}, {kVideoSize.x - kVideoIconSize * 2.0f, kVideoSize.y}),
                          "+5", kVideoFontSize, PopupTemplate::kButtonTextColor)
        ->setRaycastTarget(false);
    return panel;
}

}  // namespace Morvu::BubbleGameNS
