/*
 * Builds and runs a popup that offers a booster for watching a video. BuildTemplate lays out the
 * objects and stores pointers to them, OnCloned redirects those pointers in a copy, and Start
 * binds the buttons and launches the entrance routine. The two routines and the click handlers
 * share m_isBusy, which shuts clicks out while the box opens or a video runs. The outcome is left
 * in m_completionCode for the owner to read; once it is set, further clicks change nothing until
 * it is reset.
 */
#include "view/RandomBoosterPanel.h"

#include "core/PopupTemplate.h"
#include "data/AdjustTracker.h"
#include "data/LanguageManager.h"
#include "data/LocalizedText.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoController.h"
#include "data/WatchVideoSource.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "view/PanelArt.h"

namespace Morvu::BubbleGameNS {

namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

// Positions are offsets from the centre of the parent, with y upwards. The box reaches from -410
// to 410, so the title, 90 high at 320, ends 45 below the top edge. The watch button covers -295
// to -165 and the skip button -390 to -310, which leaves 15 between them.
constexpr Vector2 kBoxSize{860.0f, 820.0f};
constexpr Vector2 kTitlePosition{0.0f, 320.0f};
constexpr Vector2 kTitleSize{760.0f, 90.0f};
constexpr int kTitleFontSize = 62;
constexpr Vector2 kIconPosition{0.0f, 110.0f};
constexpr float kIconSize = 260.0f;
constexpr Vector2 kDescPosition{0.0f, -80.0f};
constexpr Vector2 kDescSize{760.0f, 120.0f};
constexpr int kDescFontSize = 42;
constexpr Vector2 kWatchPosition{0.0f, -230.0f};
constexpr Vector2 kWatchSize{460.0f, 130.0f};
constexpr float kPlayIconSize = 76.0f;
constexpr Vector2 kSkipPosition{0.0f, -350.0f};
constexpr Vector2 kSkipSize{320.0f, 80.0f};
constexpr int kButtonFontSize = 50;
constexpr int kSkipFontSize = 40;


Engine::Text* Label(const char* name, Engine::Transform* parent, Vector2 place, Vector2 size, const std::string& term,
                    int fontSize, Engine::Color color) {
    Engine::Text* text = UIBuilder::CreateText(name, parent, RectPlacement::Centered(place, size),
                                               LanguageManager2::Instance().GetTr(term), fontSize, color);
    // Captions take no part in hit testing, so the pointer meets the image behind them.
    text->setRaycastTarget(false);
    Localize(text, term);
    return text;
}
}  // namespace

Engine::CanvasGroup* RandomBoosterPanel::ContainerGroup() const {
    return m_buttonContainer != nullptr ? m_buttonContainer->GetComponent<Engine::CanvasGroup>() : nullptr;
}

// This group sits on the skip button itself, inside the container's group, so the button can stay
// hidden while its neighbours fade in.
Engine::CanvasGroup* RandomBoosterPanel::SkipGroup() const {
    return m_skipWatchButton != nullptr ? m_skipWatchButton->gameObject()->GetComponent<Engine::CanvasGroup>() : nullptr;
}

void RandomBoosterPanel::Start() {
    UIPanel::Start();
    BindButton(m_watchButton, &RandomBoosterPanel::OnWatchClick);
    BindButton(m_skipWatchButton, &RandomBoosterPanel::OnNoThanksClick);
    // Hidden until EntranceCo shows it, so no button is on screen while the box opens.
    if (m_buttonContainer != nullptr) m_buttonContainer->SetActive(false);
    StartRoutine(EntranceCo());
}

Engine::Routine RandomBoosterPanel::EntranceCo() {
    m_isBusy = true;
    co_await Engine::NextFrame();
    // Clicks stay ignored for as long as the base panel has not reached Opened.
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    if (m_animation != nullptr) {
        m_animation->setLocalScale({kEntranceStartScale, kEntranceStartScale, 1.0f});
        Engine::Tweens::Scale(*m_animation, {1.0f, 1.0f, 1.0f}, kEntranceGrowSeconds).SetEase(Engine::Ease::OutBack);
    }
    // Shorter than the 0.3 s growth, so the buttons appear while the box is still growing.
    co_await Engine::WaitForSeconds(kEntranceSeconds);
    // The watch button answers from here on, though the routine runs on for the skip button. A
    // video started meanwhile does not hold up that fade; the busy check in OnNoThanksClick
    // refuses a skip until the video is over.
    m_isBusy = false;
    Engine::CanvasGroup* container = ContainerGroup();
    if (m_buttonContainer != nullptr) m_buttonContainer->SetActive(true);
    if (container != nullptr) {
        container->setAlpha(0.0f);
        Engine::Tweens::Fade(*container, 1.0f, kButtonsFadeSeconds);
    }
    Engine::CanvasGroup* skip = SkipGroup();
    if (skip != nullptr) {
        skip->setAlpha(0.0f);
        // Alpha 0 only hides the button; without this it could be clicked while invisible.
        skip->setBlocksRaycasts(false);
    }
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().DisplayRandomBoosterWithVideo();
    if (container != nullptr) co_await Engine::WaitWhile([container] { return Engine::Tweens::IsTweening(container); });
    co_await Engine::WaitForSeconds(kSkipDelaySeconds);
    if (skip != nullptr) {
        Engine::Tweens::Fade(*skip, 1.0f, kSkipFadeSeconds);
        // Clicks count from the start of the fade, not from its end.
        skip->setBlocksRaycasts(true);
    }
}

void RandomBoosterPanel::OnWatchClick() {
    if (m_isBusy || m_completionCode != CompletionCode::None) return;
    StartRoutine(VideoCo());
}

Engine::Routine RandomBoosterPanel::VideoCo() {
    m_isBusy = true;
    RewardVideoController* video = RewardVideoController::Instance();
    // With no controller, or when the video does not start, the routine still reports the click,
    // then clears the busy flag and leaves the offer open for another try.
    const bool started = video != nullptr && video->PlayVideo(kVideoPage, WatchVideoSource::RandomBooster);
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().ClickRandomBoosterWithVideo();
    if (started) co_await Engine::WaitWhile([video] { return video->m_isWatchingVideo(); });
    // Nothing is awaited between this line and the result, so no click can slip in between and set
    // Close first.
    m_isBusy = false;
    if (started && video->m_shouldReward()) m_completionCode = CompletionCode::Video;
}

void RandomBoosterPanel::OnNoThanksClick() {
    if (m_isBusy || m_completionCode != CompletionCode::None) return;
    m_completionCode = CompletionCode::Close;
}

// A close request passes the same checks as the skip button and gives the same result.
void RandomBoosterPanel::OnCloseClick() { OnNoThanksClick(); }

void RandomBoosterPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_watchButton = map.Remap(m_watchButton);
    m_skipWatchButton = map.Remap(m_skipWatchButton);
    m_buttonContainer = map.Remap(m_buttonContainer);
    m_animation = map.Remap(m_animation);
}

RandomBoosterPanel* RandomBoosterPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("RandomBoosterPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<RandomBoosterPanel>();
    frame.Attach(panel);
    frame.box->gameObject()->GetComponent<Engine::Image>()->setSprite(Engine::ArtCatalogue::Shared().Get("ui/panel"));
    panel->m_animation = frame.box;
    Label("Title", frame.box, kTitlePosition, kTitleSize, "RandomBooster_Title", kTitleFontSize, PopupTemplate::kTextColor);
    PanelArt::Image("Icon", frame.box, kIconPosition, {kIconSize, kIconSize}, "bubble/RandomBooster");
    Label("Desc", frame.box, kDescPosition, kDescSize, "RandomBooster_Desc", kDescFontSize, PopupTemplate::kTextColor);

    // The container fills the box, so offsets inside it are measured from the same centre as the
    // title and the icon.
    Engine::RectTransform* container = UIBuilder::CreateRect("Buttons", frame.box, RectPlacement::Fill());
    container->gameObject()->AddComponent<Engine::CanvasGroup>();
    panel->m_buttonContainer = container->gameObject();
    Engine::Image* watch = PanelArt::Image("Watch", &container->transform(), kWatchPosition, kWatchSize, "ui/button_green", true);
    panel->m_watchButton = watch->gameObject()->AddComponent<Engine::Button>();
    // The icon is centred at -230 + 76 = -154 and covers -192 to -116. The caption, 460 - 152 =
    // 308 wide and centred at 38, covers -116 to 192: it starts where the icon ends, with 38 left
    // free at both ends of the button.
    PanelArt::Image("Play", &watch->transform(), {-kWatchSize.x * 0.5f + kPlayIconSize, 0.0f}, {kPlayIconSize, kPlayIconSize}, "icon/play");
    Label("Label", &watch->transform(), {kPlayIconSize * 0.5f, 0.0f}, {kWatchSize.x - kPlayIconSize * 2.0f, kWatchSize.y},
          "RandomBooster_Watch", kButtonFontSize, PopupTemplate::kButtonTextColor);
    Engine::Image* skip = PanelArt::Image("Skip", &container->transform(), kSkipPosition, kSkipSize, "ui/button_grey", true);
    // SkipGroup looks for this component; without it the skip button would appear together with
    // the watch button.
    skip->gameObject()->AddComponent<Engine::CanvasGroup>();
    panel->m_skipWatchButton = skip->gameObject()->AddComponent<Engine::Button>();
    Label("Label", &skip->transform(), {}, kSkipSize, "RandomBooster_Skip", kSkipFontSize, PopupTemplate::kButtonTextColor);
    return panel;
}

}  // namespace Morvu::BubbleGameNS
