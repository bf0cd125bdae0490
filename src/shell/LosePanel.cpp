/*
 * Runs the popup for a failed level: it shows the title, cost, booster slots and retry buttons,
 * then records one answer in m_completionCode. BuildTemplate assembles the widgets once, OnCloned
 * points a copy at its own widgets, Show stores the level's data, and Start hides the variable
 * parts that OpeningCo brings in over several frames. The click handlers share two gates, m_isBusy
 * while a routine runs and IsAnswered once a code is set, so the first answer stands. CreateSave
 * carries the slot state out for the opener.
 */
#include "shell/LosePanel.h"

#include "core/LevelItemData.h"
#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/GameStorage.h"
#include "data/LanguageManager.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoController.h"
#include "data/RewardVideoHelper.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/LevelStartPanel.h"
#include "shell/PreWarBoosterIntro.h"
#include "shell/PreWarBoosterItemView.h"

namespace Morvu {

namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

// Passed to HasRewardVideo when OpeningCo decides whether the video button appears.
constexpr const char* kVideoPage = "main";
constexpr Vector2 kBoxSize{900.0f, 1060.0f};
constexpr Engine::Color kHardBoxColor{0.93f, 0.84f, 0.95f, 1.0f};
constexpr Vector2 kTitlePosition{0.0f, 450.0f};
constexpr int kTitleFontSize = 72;
constexpr Vector2 kFailedPosition{0.0f, 350.0f};
constexpr int kFailedFontSize = 50;
constexpr Engine::Color kFailedColor{0.75f, 0.2f, 0.2f, 1.0f};
constexpr float kBarY = 60.0f;
constexpr Vector2 kCoinLabelPosition{0.0f, -230.0f};
constexpr int kCoinFontSize = 40;
constexpr Vector2 kPlayPosition{0.0f, -340.0f};
constexpr Vector2 kPlaySize{460.0f, 150.0f};
constexpr int kPlayFontSize = 64;
constexpr Vector2 kClosePosition{410.0f, 490.0f};
constexpr float kCloseSize = 100.0f;
// Relative to the popup's root, not the box: BuildTemplate parents the video button outside
// frame.box.
constexpr Vector2 kVideoPosition{0.0f, -680.0f};
constexpr Vector2 kVideoSize{600.0f, 140.0f};
constexpr int kVideoFontSize = 48;

using PreWarBoosterBar::Art;
}  // namespace

void LosePanel::RegisterTemplate() { PanelFactory::Register<LosePanel>(&BuildTemplate); }

// Worked out afresh on each call instead of being cached, so it follows m_levelItemData; a null
// item counts as a normal level.
bool LosePanel::m_isHardMode() const { return m_levelItemData && m_levelItemData->isHardLevel; }

// Stores the data before OpenPanel because the opening code reads it. The level item is read again
// as late as BoosterIntroCo, so it must stay valid while the panel is in use.
void LosePanel::Show(const LevelName& levelName, LevelItemData* levelItemData, int coinToPlay, bool canPlayWithVideo) {
    m_levelName = levelName;
    m_levelItemData = levelItemData;
    m_coinToPlay = coinToPlay;
    m_canPlayWithVideo = canPlayWithVideo;
    OpenPanel();
}

void LosePanel::OnInstantiateFromTemplate() {
    // Keeps a new copy undrawn until OpeningCo has filled the cost label and enables the canvas.
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(false);
}

// Binds the buttons and blanks whatever depends on the level or the save. OpeningCo must switch
// each part back on; one it skips, such as the cost label when the cost is 0, stays hidden.
void LosePanel::Start() {
    UIPanel::Start();
    BindButton(m_playButton.get(), &LosePanel::OnPlayClick);
    BindButton(m_boosterIntroButton.get(), &LosePanel::OnBoosterIntroClick);
    BindButton(m_retryWithVideoButton.get(), &LosePanel::OnPlayWithVideoClick);
    if (Engine::Button* video = m_retryWithVideoButton.get()) video->gameObject()->SetActive(false);
    if (Engine::Text* coin = m_coinPlayLabel.get()) coin->gameObject()->SetActive(false);
    if (Engine::Text* title = m_titleLabel.get()) title->setText("");
    if (m_preWarBoosterBarTransform) m_preWarBoosterBarTransform->gameObject()->SetActive(false);
    if (Engine::Text* caption = m_selectBoostersLabel.get()) caption->setEnabled(false);
    if (Engine::Button* help = m_boosterIntroButton.get()) help->gameObject()->SetActive(false);
    // Without a level item the box keeps the colour it got in the template.
    if (m_levelItemData)
        if (Engine::Image* box = m_box.get()) {
            m_panelSkin = m_isHardMode() ? 1 : 0;
            box->setColor(m_panelSkin == 1 ? kHardBoxColor : PopupTemplate::kBoxColor);
        }
    StartRoutine(OpeningCo());
    PreWarBoosterBar::BindSlots(m_boosterItems, *this, [this](int slot) { OnBoosterItemClick(slot); });
}

// Reveals the panel in steps with m_isBusy held throughout, so taps during the opening are
// ignored. An early exit added here would have to clear the flag, or the panel would stop
// answering.
Engine::Routine LosePanel::OpeningCo() {
    // 1.
    m_isBusy = true;
    co_await Engine::NextFrame();
    // 2.
    LanguageManager2& language = LanguageManager2::Instance();
    // A cost of 0 or less leaves the label hidden. With 900 it reads the translated "Cost" term,
    // then 900, then the coin sprite.
    if (Engine::Text* coin = m_coinPlayLabel.get(); coin && m_coinToPlay > 0) {
        coin->setText(language.GetTr("Cost") + " " + std::to_string(m_coinToPlay) + " <sprite name=\"Coin\">");
        coin->gameObject()->SetActive(true);
    }
    MorvuAnalytics::Instance().DisplayLevelStart();
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(true);
    co_await Engine::NextFrame();
    // 3.
    if (Engine::Text* title = m_titleLabel.get()) title->setText(LevelStartPanel::TitleText(m_levelName.index(), m_isHardMode()));
    if (m_preWarBoosterBarTransform) m_preWarBoosterBarTransform->gameObject()->SetActive(true);
    const bool unlocked = GameStorage::GetData().preWarBoosterBarIsUnlock;
    for (auto& item : m_boosterItems)
        if (PreWarBoosterItemView* slot = item.get()) slot->UpdateBoosterItemView(unlocked);
    // Restores the ticks after the slots have been refreshed. The loop stops at the shorter list:
    // with three slots and two saved flags, the third slot keeps its refreshed state.
    if (m_saveCtxToRestore)
        for (size_t i = 0; i < m_boosterItems.size() && i < m_saveCtxToRestore->preWarChecked.size(); ++i)
            if (PreWarBoosterItemView* slot = m_boosterItems[i].get()) slot->SetCheck(m_saveCtxToRestore->preWarChecked[i]);
    co_await PreWarBoosterBar::CaptionCo(m_selectBoostersLabel, m_boosterIntroButton);
    // 4.
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    if (m_canPlayWithVideo && RewardVideoHelper::HasRewardVideo(kVideoPage))
        if (Engine::Button* video = m_retryWithVideoButton.get())
            if (auto* rect = video->GetComponent<Engine::RectTransform>()) {
                // The position laid out in the template is the slide's end point. The button is
                // moved off it before being activated, so it is not drawn there first.
                const Vector2 home = rect->anchoredPosition();
                rect->setAnchoredPosition({home.x, home.y + kVideoButtonDrop});
                video->gameObject()->SetActive(true);
                Engine::Tweens::AnchorPos(*rect, home, kVideoButtonSlideSeconds);
            }
    // The slide is not awaited, so the buttons already respond while the video button is still
    // moving.
    m_isBusy = false;
}

LosePanel::SaveContext LosePanel::CreateSave() const {
    return PreWarBoosterBar::CreateSave(m_boosterItems, m_preWarBoosterWantToBuy);
}

// A result of None means the tap asked for no purchase and the panel stays open. Any other name
// ends the showing with a buy request.
void LosePanel::OnBoosterItemClick(int slot) {
    if (m_isBusy || IsAnswered()) return;
    const GameItemName::Name wanted = PreWarBoosterBar::ClickSlot(m_boosterItems, slot);
    if (wanted == GameItemName::Name::None) return;
    // Set before the completion code, so that whoever reacts to the code finds the booster in
    // CreateSave.
    m_preWarBoosterWantToBuy = wanted;
    m_completionCode = CompletionCode::BuyPreWarBooster;
}

void LosePanel::OnPlayClick() {
    if (m_isBusy || IsAnswered()) return;
    m_completionCode = CompletionCode::Play;
    MorvuAnalytics::Instance().ClickRetryInLose();
}

void LosePanel::OnCloseClick() {
    if (!m_isBusy && !IsAnswered()) m_completionCode = CompletionCode::Close;
}

void LosePanel::OnBoosterIntroClick() {
    if (!m_isBusy && !IsAnswered()) StartRoutine(BoosterIntroCo());
}

// Holds m_isBusy while the intro is up, which blocks play, close and slot taps beneath it.
Engine::Routine LosePanel::BoosterIntroCo() {
    m_isBusy = true;
    co_await PreWarBoosterBar::ShowIntroCo(m_preWarBoosterIntro, m_backgroundCanvasGroup, m_isHardMode());
    m_isBusy = false;
}

void LosePanel::OnPlayWithVideoClick() {
    if (!m_isBusy && !IsAnswered()) StartRoutine(VideoCo());
}

// Plays the video and answers Video only if it started and the controller says a reward is due.
// Otherwise the panel stays open, unanswered, and the player can choose again.
Engine::Routine LosePanel::VideoCo() {
    m_isBusy = true;
    co_await Engine::NextFrame();
    // Filled in by WatchVideoCo through the reference; while it is false the controller is not
    // consulted, so an earlier reward flag cannot count for this attempt.
    bool started = false;
    co_await PreWarBoosterBar::WatchVideoCo(WatchVideoSource::Lose, started);
    m_isBusy = false;
    const RewardVideoController* videos = started ? RewardVideoController::Instance() : nullptr;
    if (videos && videos->m_shouldReward() && !IsAnswered()) m_completionCode = CompletionCode::Video;
}

// A copied member still refers to the template's widget, so each reference is swapped for its
// counterpart in the copy. A widget field added to BuildTemplate needs a line here too, or the
// copy would act on the template.
void LosePanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_playButton = map.Remap(m_playButton);
    m_boosterIntroButton = map.Remap(m_boosterIntroButton);
    m_retryWithVideoButton = map.Remap(m_retryWithVideoButton);
    m_titleLabel = map.Remap(m_titleLabel);
    m_coinPlayLabel = map.Remap(m_coinPlayLabel);
    m_preWarBoosterBarTransform = map.Remap(m_preWarBoosterBarTransform);
    for (auto& item : m_boosterItems) item = map.Remap(item);
    m_selectBoostersLabel = map.Remap(m_selectBoostersLabel);
    m_preWarBoosterIntro = map.Remap(m_preWarBoosterIntro);
    m_box = map.Remap(m_box);
}

// Builds the widget tree and fills the references only. Click handlers are bound in Start, on the
// instance that is shown, and texts that depend on the level are left empty.
LosePanel* LosePanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("LosePanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<LosePanel>();
    frame.Attach(panel);
    panel->m_box = frame.box->gameObject()->GetComponent<Engine::Image>();
    LanguageManager2& language = LanguageManager2::Instance();
    panel->m_titleLabel = UIBuilder::CreateText("Title", frame.box, RectPlacement::Centered(kTitlePosition, {760.0f, 100.0f}), "",
                                                kTitleFontSize, PopupTemplate::kTextColor);
    UIBuilder::CreateText("Failed", frame.box, RectPlacement::Centered(kFailedPosition, {760.0f, 70.0f}), language.GetTr("LevelFailed"),
                          kFailedFontSize, kFailedColor);
    PreWarBoosterBarParts bar = PreWarBoosterBarParts::Build(frame.box, kBarY);
    panel->m_preWarBoosterBarTransform = bar.bar;
    panel->m_boosterItems = bar.items;
    panel->m_selectBoostersLabel = bar.caption;
    panel->m_boosterIntroButton = bar.helpButton;
    panel->m_coinPlayLabel = UIBuilder::CreateText("CoinToPlay", frame.box, RectPlacement::Centered(kCoinLabelPosition, {600.0f, 60.0f}),
                                                   "", kCoinFontSize, PopupTemplate::kTextColor);
    Engine::Image* play = Art("Play", frame.box, kPlayPosition, kPlaySize, "ui/button_green");
    panel->m_playButton = play->gameObject()->AddComponent<Engine::Button>();
    UIBuilder::CreateText("Label", &play->transform(), RectPlacement::Fill(), language.GetTr("Retry"), kPlayFontSize,
                          PopupTemplate::kButtonTextColor)
        ->setRaycastTarget(false);
    Engine::Image* close = Art("Close", frame.box, kClosePosition, {kCloseSize, kCloseSize}, "icon/close");
    panel->m_closeButton = close->gameObject()->AddComponent<Engine::Button>();
    Engine::Image* video = Art("RetryWithVideo", &frame.root->transform(), kVideoPosition, kVideoSize, "ui/button_orange");
    panel->m_retryWithVideoButton = video->gameObject()->AddComponent<Engine::Button>();
    // The icon is centred at -300 + 75 = -225 and spans -265 to -185. The label below is 440 wide
    // around 40, so it starts at -180 and clears the icon by 5. Neither is a raycast target,
    // leaving taps to the button.
    Art("Video", &video->transform(), {-kVideoSize.x / 2 + 75.0f, 0.0f}, {80.0f, 80.0f}, "icon/play")->setRaycastTarget(false);
    UIBuilder::CreateText("Label", &video->transform(), RectPlacement::Centered({40.0f, 0.0f}, {kVideoSize.x - 160.0f, kVideoSize.y}),
                          language.GetTr("RetryWithVideo"), kVideoFontSize, PopupTemplate::kButtonTextColor)
        ->setRaycastTarget(false);
    panel->m_preWarBoosterIntro = PreWarBoosterIntro::Build(&frame.root->transform());
    return panel;
}

}  // namespace Morvu
