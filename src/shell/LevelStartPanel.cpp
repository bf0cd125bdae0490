/*
 * Shows a level's goal, stars, cost and pre-level boosters, and collects the player's answer.
 * `Show` stores the level and starts `OpeningCo`, which fills the labels, waits for the panel to
 * open, then runs the booster tutorial and offers the rewarded video when they apply. Clicks
 * answer by setting `m_completionCode`; they are dropped while `m_isBusy` is set or an answer
 * exists, so a routine that must not be disturbed raises that flag and lowers it at its end.
 * `BuildTemplate` creates the object tree, and `OnCloned` points a copy's references at its own
 * objects.
 */
#include "shell/LevelStartPanel.h"

#include "board/BubbleLevelDef.h"
#include "core/GameUtility.h"
#include "core/LevelManager.h"
#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/AudioManager.h"
#include "data/GameItem.h"
#include "data/GameStorage.h"
#include "data/LanguageManager.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoController.h"
#include "data/RewardVideoHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/App.h"
#include "shell/PreWarBoosterIntro.h"
#include "shell/PreWarBoosterItemView.h"
#include "shell/RewardBoosterToPlayerEffect.h"

namespace Morvu {

namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

constexpr const char* kVideoPage = "main";
// Positions below are offsets from the parent's centre. Half of 1240 is 620, so the play button,
// centred at -430 and 150 high, ends at -505 and leaves 115 above the box's bottom edge.
constexpr Vector2 kBoxSize{900.0f, 1240.0f};
constexpr Engine::Color kHardBoxColor{0.93f, 0.84f, 0.95f, 1.0f};
constexpr Vector2 kTitlePosition{0.0f, 540.0f};
constexpr int kTitleFontSize = 72;
constexpr Vector2 kTargetIconPosition{-250.0f, 390.0f};
constexpr float kTargetIconSize = 100.0f;
constexpr Vector2 kTargetLabelPosition{60.0f, 390.0f};
constexpr int kTargetFontSize = 50;
constexpr float kStarY = 240.0f;
constexpr float kStarSpacing = 150.0f;
constexpr float kStarSize = 120.0f;
constexpr float kBarY = -60.0f;
constexpr Vector2 kPlayPosition{0.0f, -430.0f};
constexpr Vector2 kPlaySize{460.0f, 150.0f};
constexpr int kPlayFontSize = 64;
constexpr Vector2 kCoinLabelPosition{0.0f, -330.0f};
constexpr int kCoinFontSize = 40;
// With a size of 100 the close icon reaches 460 across and 630 up, so it overhangs the box corner
// at 450 and 620 by 10 each way.
constexpr Vector2 kClosePosition{410.0f, 580.0f};
constexpr float kCloseSize = 100.0f;
constexpr Vector2 kRewardBarPosition{0.0f, -760.0f};
constexpr Vector2 kRewardBarSize{820.0f, 150.0f};
constexpr int kRewardFontSize = 42;
constexpr Vector2 kTellSize{760.0f, 260.0f};
constexpr float kTellTipHeight = 30.0f;
constexpr int kTellFontSize = 42;

using PreWarBoosterBar::Art;
}  // namespace

void LevelStartPanel::RegisterTemplate() { PanelFactory::Register<LevelStartPanel>(&BuildTemplate); }

// `levelIndex` counts from zero and the title from one: index 11 on a hard level gives the
// translated "HardLevel" followed by 12.
std::string LevelStartPanel::TitleText(int levelIndex, bool isHardLevel) {
    return LanguageManager2::Instance().GetTr(isHardLevel ? "HardLevel" : "Level") + " " + std::to_string(levelIndex + 1);
}

// Returns the key of the text, which the caller still has to translate. A missing definition
// counts as a level without gems.
const char* LevelStartPanel::TargetTerm(const BubbleGameNS::BubbleLevelDef* levelDef) {
    return levelDef && levelDef->gemCount > 0 ? "Collect Gems" : "Pop All Bubbles";
}

// The index is turned into a level number before the comparison. Either flag ends the matter: the
// stored one lasts with the saved game, and `TutorialCo` sets both as it begins.
bool LevelStartPanel::IsTutorialDue(int levelIndex) {
    return levelIndex + 1 >= kTutorialLevel && !GameStorage::GetData().preWarBoosterBarIsUnlock &&
           !m_preWarBoosterTutorialIsShow;
}

// All fields are set before `OpeningCo` starts, because it reads them. An unregistered level is
// logged but the panel still opens, with no stars lit and the bubble goal. `m_levelDef` is also
// null when the level's definition is of another type.
void LevelStartPanel::Show(const LevelName& levelName, int coinToPlay) {
    m_levelName = levelName;
    const LevelManager* levels = LevelManager::Instance();
    m_levelItem = levels ? levels->GetLevel(levelName) : nullptr;
    m_levelDef = m_levelItem ? std::dynamic_pointer_cast<BubbleGameNS::BubbleLevelDef>(m_levelItem->levelDef) : nullptr;
    if (!m_levelItem) Engine::Log::Error("LevelStartPanel: the level " + levelName.ToString() + " is not registered");
    m_coinToPlay = coinToPlay;
    m_isHardMode = m_levelItem && m_levelItem->isHardLevel;
    OpenPanel();
    StartRoutine(OpeningCo());
}

// The canvas stays off until `OpeningCo` has written the title, so the unfilled template is not
// seen. The cost label is switched on again only for a cost above zero.
void LevelStartPanel::OnInstantiateFromTemplate() {
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(false);
    if (Engine::Text* coin = m_coinPlayLabel.get()) coin->gameObject()->SetActive(false);
}

// Blanks the labels and hides the parts that `OpeningCo` brings in later. Anything written to them
// before this runs would be wiped.
void LevelStartPanel::Start() {
    UIPanel::Start();
    BindButton(m_playButton.get(), &LevelStartPanel::OnPlayClick);
    BindButton(m_boosterIntroButton.get(), &LevelStartPanel::OnBoosterIntroClick);
    if (Engine::Text* title = m_titleLabel.get()) title->setText("");
    if (Engine::Text* target = m_targetLabel.get()) target->setText("");
    if (m_preWarBoosterBarTransform) m_preWarBoosterBarTransform->gameObject()->SetActive(false);
    if (Engine::RectTransform* tutorial = m_preWarBoosterTutorial.contentTransform.get()) tutorial->gameObject()->SetActive(false);
    if (Engine::Text* caption = m_selectBoostersLabel.get()) caption->setEnabled(false);
    if (Engine::Button* help = m_boosterIntroButton.get()) help->gameObject()->SetActive(false);
    if (Engine::RectTransform* bar = m_rewardBottomBar.get()) bar->gameObject()->SetActive(false);
    PreWarBoosterBar::BindSlots(m_boosterItems, *this, [this](int slot) { OnBoosterItemClick(slot); });
    Engine::Ref<LevelStartPanel> self(this);
    // The listener looks the panel up through a `Ref` at each click. `m_videoBarSubscribed` is
    // true only from the bar's appearance until a grant starts to hide it, so a tap on the
    // departing bar does nothing.
    if (Engine::Button* video = m_rewardVideoButton.get())
        video->onClick.Add([self] {
            if (LevelStartPanel* panel = self.get(); panel && panel->m_videoBarSubscribed) panel->OnVideoClick(true);
        });
}

void LevelStartPanel::ApplySkin(int skin) {
    m_panelSkin = skin;
    if (Engine::Image* box = m_box.get()) box->setColor(skin == 1 ? kHardBoxColor : PopupTemplate::kBoxColor);
}

// Runs the whole opening as one sequence. Input stays blocked until the panel has reached
// `Opened`, and the tutorial comes before the video bar because it unlocks the boosters which that
// bar depends on.
Engine::Routine LevelStartPanel::OpeningCo() {
    // 1.
    m_isBusy = true;
    // Filling starts a frame later, which leaves room for `Start` to do its blanking first.
    co_await Engine::NextFrame();

    // 2.
    if (m_levelDef) ApplySkin(m_isHardMode ? 1 : 0);
    // The stars are not awaited: they fill in beside this routine and hold nothing else up.
    StartRoutine(StarCo());
    LanguageManager2& language = LanguageManager2::Instance();
    // A level that costs nothing shows no cost line. The sprite tag puts the coin picture inside
    // the text.
    if (Engine::Text* coin = m_coinPlayLabel.get(); coin && m_coinToPlay > 0) {
        coin->setText(language.GetTr("Cost") + " " + std::to_string(m_coinToPlay) + " <sprite name=\"Coin\">");
        coin->gameObject()->SetActive(true);
    }
    MorvuAnalytics::Instance().DisplayLevelStart();
    if (Engine::Text* title = m_titleLabel.get()) title->setText(TitleText(m_levelName.index(), m_isHardMode));
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(true);
    if (Engine::Text* target = m_targetLabel.get()) target->setText(language.GetTr(TargetTerm(m_levelDef.get())));
    if (Engine::Image* icon = m_targetIconImage.get())
        icon->setSprite(m_levelDef && m_levelDef->gemCount > 0 ? m_targetSpriteCollection : m_targetSpriteBubble);
    // The decision is taken here, before the waits below, and used after the panel has opened.
    const bool tutorialIsDue = IsTutorialDue(m_levelName.index());
    DrawBar();
    // Saved ticks go in after `DrawBar`, so they are the last thing written to the slots. The loop
    // ends at the shorter list: with three slots and two saved ticks the third slot keeps its
    // state. A permanent tick is set before the plain one.
    if (m_saveCtxToRestore) {
        for (size_t i = 0; i < m_boosterItems.size() && i < m_saveCtxToRestore->preWarChecked.size(); ++i) {
            PreWarBoosterItemView* slot = m_boosterItems[i].get();
            if (!slot) continue;
            if (m_saveCtxToRestore->preWarPermanentChecked[i]) slot->SetPermanentChecked();
            slot->SetCheck(m_saveCtxToRestore->preWarChecked[i]);
        }
    }
    co_await PreWarBoosterBar::CaptionCo(m_selectBoostersLabel, m_boosterIntroButton);

    // 3.
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });

    // 4.
    m_isBusy = false;
    // The tutorial is awaited, and it stores the unlock flag tested next, so the video bar can
    // appear in the same opening that first unlocks the boosters.
    if (tutorialIsDue) co_await TutorialCo();

    // 5.
    if (GameStorage::GetData().preWarBoosterBarIsUnlock && RewardVideoHelper::HasRewardVideo(kVideoPage)) {
        m_videoBarSubscribed = true;
        MorvuAnalytics::Instance().DisplayLevelStartWithVideo();
        if (Engine::RectTransform* bar = m_rewardBottomBar.get()) {
            // The resting place must be read before the bar is moved to its start offset, since
            // the slide ends there.
            const Vector2 home = bar->anchoredPosition();
            bar->gameObject()->SetActive(true);
            bar->setAnchoredPosition({home.x, home.y + kVideoBarStartY});
            Engine::Tweens::AnchorPos(*bar, home, kVideoBarSlideSeconds);
        }
    }

    // 6.
    if (App::s_autoLoadLevelTestMode && !m_isBusy && !IsAnswered()) m_completionCode = CompletionCode::Play;
}

// The bar is shown even while the boosters are locked; only the way its slots are drawn differs. A
// tutorial that has begun counts as unlocked.
void LevelStartPanel::DrawBar() {
    if (m_preWarBoosterBarTransform) m_preWarBoosterBarTransform->gameObject()->SetActive(true);
    const bool unlocked = GameStorage::GetData().preWarBoosterBarIsUnlock || m_preWarBoosterTutorialIsShow;
    for (auto& item : m_boosterItems)
        if (PreWarBoosterItemView* slot = item.get()) slot->UpdateBoosterItemView(unlocked);
}

// Hides the row while the sprites are chosen, so that no half-filled rating shows. A level without
// a status rates zero.
Engine::Routine LevelStartPanel::StarCo() {
    Engine::GameObject* root = m_starBar.root.get();
    if (root) root->SetActive(false);
    co_await Engine::NextFrame();
    const int rate = m_levelItem && m_levelItem->status ? m_levelItem->status->rate : 0;
    for (size_t i = 0; i < m_starBar.starImages.size(); ++i) {
        Engine::Image* star = m_starBar.starImages[i].get();
        if (!star) continue;
        // A rating of 2 lights the stars at index 0 and 1; index 2 gets the empty sprite of the
        // normal or hard look.
        star->setSprite(static_cast<int>(i) < rate ? m_starBar.starOnSprite
                        : m_isHardMode            ? m_starBar.starOffSprite_Hard
                                                  : m_starBar.starOffSprite);
    }
    // The root is looked up again because it may have gone during the frame's wait.
    if ((root = m_starBar.root.get()) != nullptr) root->SetActive(true);
}

// Joins the slots' present ticks with the booster last asked for in `OnBoosterItemClick`.
LevelStartPanel::SaveContext LevelStartPanel::CreateSave() const {
    return PreWarBoosterBar::CreateSave(m_boosterItems, m_preWarBoosterWantToBuy);
}

void LevelStartPanel::OnBoosterItemClick(int slot) {
    if (m_isBusy || IsAnswered()) return;
    // `ClickSlot` deals with the tap itself and returns a name only when the booster has to be
    // bought. `None` therefore leaves the panel open and unanswered.
    const GameItemName::Name wanted = PreWarBoosterBar::ClickSlot(m_boosterItems, slot);
    if (wanted == GameItemName::Name::None) return;
    // The booster is recorded before the completion code, so whoever sees the purchase answer can
    // already read what is wanted.
    m_preWarBoosterWantToBuy = wanted;
    m_completionCode = CompletionCode::BuyPreWarBooster;
}

void LevelStartPanel::OnPlayClick() {
    // The first answer stands: a later tap on play or close can't replace it.
    if (!m_isBusy && !IsAnswered()) m_completionCode = CompletionCode::Play;
}

void LevelStartPanel::OnCloseClick() {
    if (!m_isBusy && !IsAnswered()) m_completionCode = CompletionCode::Close;
}

void LevelStartPanel::OnBoosterIntroClick() {
    if (!m_isBusy && !IsAnswered()) StartRoutine(BoosterIntroCo());
}

Engine::Routine LevelStartPanel::BoosterIntroCo() {
    // Busy covers the overlay's whole life, so taps on play, close, the boosters or the video are
    // ignored beneath it.
    m_isBusy = true;
    co_await PreWarBoosterBar::ShowIntroCo(m_preWarBoosterIntro, m_backgroundCanvasGroup, m_isHardMode);
    m_isBusy = false;
}

void LevelStartPanel::OnVideoClick(bool) {
    if (!m_isBusy && !IsAnswered()) StartRoutine(VideoCo());
}

// Plays the rewarded video and, if it earned a reward, ticks one booster slot chosen at random.
// Each way out leaves `m_isBusy` lowered.
Engine::Routine LevelStartPanel::VideoCo() {
    // 1.
    m_isBusy = true;
    co_await Engine::NextFrame();
    // 2 and 3.
    bool started = false;
    // `started` is filled in by the callee. It lives in this routine's frame and so stays valid
    // across the wait.
    co_await PreWarBoosterBar::WatchVideoCo(WatchVideoSource::LevelStart, started,
                                            [] { MorvuAnalytics::Instance().ClickLevelStartVideo(); });
    // Lowering the flag here lets the early return below leave a usable panel. When a reward
    // follows, the flag is raised again with no wait in between, so no click slips through.
    m_isBusy = false;
    // 4.
    const RewardVideoController* videos = started ? RewardVideoController::Instance() : nullptr;
    if (!videos || !videos->m_shouldReward()) co_return;
    m_isBusy = true;
    co_await Engine::WaitForSeconds(kGrantDelaySeconds);
    if (Engine::RectTransform* bar = m_rewardBottomBar.get()) {
        // Cleared before the slide begins, so one showing of the bar can't start a second video.
        m_videoBarSubscribed = false;
        const Vector2 at = bar->anchoredPosition();
        // The tween's callback gets a `Ref` because the bar may be gone by the time the slide
        // completes.
        Engine::Ref<Engine::RectTransform> barRef(bar);
        Engine::Tweens::AnchorPos(*bar, {at.x, at.y - kVideoBarHideDrop}, kVideoBarHideSeconds).OnComplete([barRef] {
            if (Engine::RectTransform* hidden = barRef.get()) hidden->gameObject()->SetActive(false);
        });
    }
    co_await Engine::NextFrame();
    // The index must be a valid slot, 0 to 2 for three slots. With no slots `slot` becomes null
    // and the index is never used.
    const int index = Engine::Random::Range(0, static_cast<int>(m_boosterItems.size()));
    PreWarBoosterItemView* slot = m_boosterItems.empty() ? nullptr : m_boosterItems[index].get();
    if (RewardBoosterToPlayerEffect* effect = m_rewardToPlayerEffect.get(); effect && slot) {
        // The effect receives the slot along with the background group, and the direct tick
        // further down is left to panels without an effect.
        effect->StartReward(m_backgroundCanvasGroup.get(), slot);
        Engine::Ref<RewardBoosterToPlayerEffect> playing(effect);
        // The wait also ends if the effect is destroyed, which would otherwise leave the panel
        // busy for good.
        co_await Engine::WaitWhile([&playing] { return playing.get() && playing->m_isPlaying(); });
    } else if (slot) {
        // Without an effect the slot is ticked at once, so the reward isn't lost.
        slot->SetPermanentChecked();
    }
    // The slot is fetched anew, as it may have disappeared while the effect played. Its tick is
    // then emptied and filled up again, which draws it in gradually.
    if (!m_boosterItems.empty())
        if (PreWarBoosterItemView* granted = m_boosterItems[index].get())
            if (Engine::Image* tick = granted->checkedImage.get()) {
                tick->setType(Engine::Image::Type::Filled);
                tick->setFillAmount(0.0f);
                Engine::Tweens::Fill(*tick, 1.0f, kTickFillSeconds);
            }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCollectItem();
    m_isBusy = false;
}

// Lifts the booster bar out of the panel, explains it, waits for the continue button and puts
// everything back. Input to the rest of the panel is blocked throughout.
Engine::Routine LevelStartPanel::TutorialCo() {
    PreWarBoosterTutorial& tutorial = m_preWarBoosterTutorial;
    // 1.
    m_preWarBoosterTutorialIsShow = true;
    // The unlock is stored before anything is shown, so a tutorial cut short does not become due
    // again.
    GameStorage::GetData().preWarBoosterBarIsUnlock = true;
    m_isBusy = true;
    co_await Engine::WaitForSeconds(kTutorialStartWait);
    // 2.
    Engine::RectTransform* layer = tutorial.contentTransform.get();
    // The bar's parent is remembered before the move below; the end of the tutorial needs it to
    // put the bar back.
    Engine::Transform* barParent = m_preWarBoosterBarTransform ? m_preWarBoosterBarTransform->transform().parent() : nullptr;
    if (layer) layer->gameObject()->SetActive(true);
    // Dim and text begin fully transparent, since the fades further down start from the current
    // value.
    if (Engine::Image* dim = tutorial.backgroundImage.get()) dim->setColor({0.0f, 0.0f, 0.0f, 0.0f});
    if (Engine::CanvasGroup* text = tutorial.uiCanvasGroup.get()) text->setAlpha(0.0f);
    if (layer && m_preWarBoosterBarTransform) {
        // Under the tutorial layer the bar is drawn with that layer instead of behind its dim.
        // Passing true keeps the bar's place on screen.
        m_preWarBoosterBarTransform->transform().SetParent(&layer->transform(), true);
        if (Engine::RectTransform* tell = tutorial.tellTransform.get()) {
            const Engine::Bounds bar = GameUtility::GetBoundsInWorld(*m_preWarBoosterBarTransform);
            const Engine::RectTransform* tip = tutorial.tellPointTransform.get();
            const float tipHeight = tip ? GameUtility::GetBoundsInWorld(*const_cast<Engine::RectTransform*>(tip)).size().y : 0.0f;
            Engine::Vector3 at = tell->transform().position();
            // The explanation's pivot is its top edge, so this leaves room for just the tip under
            // the bar. With the bar's bottom at 2.0 and a tip 0.3 high, the top edge goes to 1.7.
            at.y = bar.min().y - tipHeight;
            tell->transform().setPosition(at);
            tell->transform().SetAsLastSibling();
        }
    }
    co_await Engine::NextFrame();
    // 3.
    tutorial.continueIsClick = false;
    if (Engine::Button* next = tutorial.continueButton.get()) {
        // Old listeners are removed first, so repeated runs don't pile them up.
        next->onClick.Clear();
        Engine::Ref<LevelStartPanel> self(this);
        next->onClick.Add([self] {
            if (LevelStartPanel* panel = self.get()) panel->m_preWarBoosterTutorial.continueIsClick = true;
        });
    }
    if (Engine::CanvasGroup* background = m_backgroundCanvasGroup.get()) Engine::Tweens::Fade(*background, 0.0f, kTutorialFade);
    if (Engine::Image* dim = tutorial.backgroundImage.get()) Engine::Tweens::Fade(*dim, kTutorialDimAlpha, kTutorialFade);
    co_await Engine::NextFrame();
    // 4.
    for (auto& item : m_boosterItems)
        if (PreWarBoosterItemView* slot = item.get()) {
            // Slots are shown unticked and unlocked, with the stock badge hidden until the closing
            // step has topped up the stock.
            slot->SetCheck(false);
            slot->UpdateBoosterItemView(true);
            if (Engine::GameObject* badge = slot->m_stockObject.get()) badge->SetActive(false);
        }
    co_await Engine::WaitForSeconds(kTutorialSlotsWait);
    // 5.
    if (Engine::CanvasGroup* text = tutorial.uiCanvasGroup.get()) Engine::Tweens::Fade(*text, 1.0f, kTutorialFade);
    // There is no time limit; only the continue button moves the tutorial on.
    co_await Engine::WaitUntil([this] { return m_preWarBoosterTutorial.continueIsClick; });
    // 6.
    if (Engine::Image* dim = tutorial.backgroundImage.get()) Engine::Tweens::Fade(*dim, 0.0f, kTutorialFade);
    if (Engine::CanvasGroup* text = tutorial.uiCanvasGroup.get()) Engine::Tweens::Fade(*text, 0.0f, kTutorialTextFadeOut);
    if (Engine::CanvasGroup* background = m_backgroundCanvasGroup.get()) Engine::Tweens::Fade(*background, 1.0f, kTutorialFade);
    co_await Engine::NextFrame();
    // 7.
    for (auto& item : m_boosterItems)
        if (PreWarBoosterItemView* slot = item.get()) {
            if (Engine::GameObject* badge = slot->m_stockObject.get()) badge->SetActive(true);
            // Tops the stock up to one and leaves larger stocks alone: 0 changes by 1 and 4 stays
            // 4. The count is redrawn afterwards so that the badge shows the new stock.
            if (GameItem* booster = slot->gameItem(); booster && booster->value < 1) booster->ChangeGameItemValue(1 - booster->value);
            slot->UpdateStockCount();
        }
    // The bar returns to its parent only after the dim and the background have had time to finish
    // fading.
    co_await Engine::WaitForSeconds(kTutorialFade);
    // 8.
    if (m_preWarBoosterBarTransform && barParent) m_preWarBoosterBarTransform->transform().SetParent(barParent, true);
    co_await Engine::NextFrame();
    // 9.
    if (Engine::RectTransform* hidden = tutorial.contentTransform.get()) hidden->gameObject()->SetActive(false);
    m_isBusy = false;
}

// A copy starts with references into the template, and each must be exchanged for the copy's own
// object or the copy would change the template. A new object reference set in `BuildTemplate`
// needs a line here too. Sprites are left out because copies share them.
void LevelStartPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_playButton = map.Remap(m_playButton);
    m_boosterIntroButton = map.Remap(m_boosterIntroButton);
    m_titleLabel = map.Remap(m_titleLabel);
    m_targetLabel = map.Remap(m_targetLabel);
    m_starBar.root = map.Remap(m_starBar.root);
    for (auto& star : m_starBar.starImages) star = map.Remap(star);
    m_preWarBoosterBarTransform = map.Remap(m_preWarBoosterBarTransform);
    for (auto& item : m_boosterItems) item = map.Remap(item);
    m_selectBoostersLabel = map.Remap(m_selectBoostersLabel);
    PreWarBoosterTutorial& t = m_preWarBoosterTutorial;
    t.backgroundImage = map.Remap(t.backgroundImage);
    t.tellTransform = map.Remap(t.tellTransform);
    t.tellPointTransform = map.Remap(t.tellPointTransform);
    t.contentTransform = map.Remap(t.contentTransform);
    t.continueButton = map.Remap(t.continueButton);
    t.uiCanvasGroup = map.Remap(t.uiCanvasGroup);
    m_preWarBoosterIntro = map.Remap(m_preWarBoosterIntro);
    m_rewardBottomBar = map.Remap(m_rewardBottomBar);
    m_rewardVideoButton = map.Remap(m_rewardVideoButton);
    m_coinPlayLabel = map.Remap(m_coinPlayLabel);
    m_rewardToPlayerEffect = map.Remap(m_rewardToPlayerEffect);
    m_targetIconImage = map.Remap(m_targetIconImage);
    m_box = map.Remap(m_box);
}

// Builds the panel without any level data; texts that depend on the level stay empty until
// `OpeningCo`. Creation order matters, since later siblings are drawn over earlier ones.
LevelStartPanel* LevelStartPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("LevelStartPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<LevelStartPanel>();
    frame.Attach(panel);
    panel->m_box = frame.box->gameObject()->GetComponent<Engine::Image>();
    Engine::ArtCatalogue& art = Engine::ArtCatalogue::Shared();

    panel->m_titleLabel = UIBuilder::CreateText("Title", frame.box, RectPlacement::Centered(kTitlePosition, {760.0f, 100.0f}), "",
                                                kTitleFontSize, PopupTemplate::kTextColor);
    panel->m_targetIconImage = Art("TargetIcon", frame.box, kTargetIconPosition, {kTargetIconSize, kTargetIconSize}, "icon/play");
    panel->m_targetSpriteBubble = art.Get("bubble/Color");
    // A star stands in when the catalogue has no bubble picture.
    if (!panel->m_targetSpriteBubble) panel->m_targetSpriteBubble = art.Get("icon/star");
    panel->m_targetSpriteCollection = art.Get("icon/gem");
    panel->m_targetLabel = UIBuilder::CreateText("Target", frame.box, RectPlacement::Centered(kTargetLabelPosition, {560.0f, 80.0f}),
                                                 "", kTargetFontSize, PopupTemplate::kTextColor);

    Engine::RectTransform* stars = UIBuilder::CreateRect("Stars", frame.box, RectPlacement::Centered({0.0f, kStarY}, {3 * kStarSpacing, kStarSize}));
    panel->m_starBar.root = stars->gameObject();
    panel->m_starBar.starOnSprite = art.Get("icon/star");
    panel->m_starBar.starOffSprite = art.Get("icon/star_empty");
    panel->m_starBar.starOffSprite_Hard = art.Get("icon/star_empty");
    // The stars sit at -150, 0 and 150, the middle one raised by 20. At 120 wide they leave gaps
    // of 30.
    for (int i = 0; i < 3; ++i)
        panel->m_starBar.starImages.emplace_back(
            Art("Star", &stars->transform(), {(i - 1) * kStarSpacing, i == 1 ? 20.0f : 0.0f}, {kStarSize, kStarSize}, "icon/star_empty"));

    PreWarBoosterBarParts bar = PreWarBoosterBarParts::Build(frame.box, kBarY);
    panel->m_preWarBoosterBarTransform = bar.bar;
    panel->m_boosterItems = bar.items;
    panel->m_selectBoostersLabel = bar.caption;
    panel->m_boosterIntroButton = bar.helpButton;

    panel->m_coinPlayLabel = UIBuilder::CreateText("CoinToPlay", frame.box, RectPlacement::Centered(kCoinLabelPosition, {600.0f, 60.0f}),
                                                   "", kCoinFontSize, PopupTemplate::kTextColor);
    Engine::Image* play = Art("Play", frame.box, kPlayPosition, kPlaySize, "ui/button_green");
    panel->m_playButton = play->gameObject()->AddComponent<Engine::Button>();
    // Labels on buttons take no raycasts, so a tap on the words reaches the button's image.
    UIBuilder::CreateText("Label", &play->transform(), RectPlacement::Fill(), LanguageManager2::Instance().GetTr("Play"),
                          kPlayFontSize, PopupTemplate::kButtonTextColor)
        ->setRaycastTarget(false);
    Engine::Image* close = Art("Close", frame.box, kClosePosition, {kCloseSize, kCloseSize}, "icon/close");
    panel->m_closeButton = close->gameObject()->AddComponent<Engine::Button>();

    // The rewarded-video bar below the box.
    Engine::Image* reward = Art("RewardBottomBar", &frame.root->transform(), kRewardBarPosition, kRewardBarSize, "ui/button_orange");
    panel->m_rewardBottomBar = reward->GetComponent<Engine::RectTransform>();
    panel->m_rewardVideoButton = reward->gameObject()->AddComponent<Engine::Button>();
    // The icon's centre is at -330, so it ends at -285. The label is 640 wide around 50 and starts
    // at -270, which keeps the two apart.
    Art("Video", &reward->transform(), {-kRewardBarSize.x / 2 + 80.0f, 0.0f}, {90.0f, 90.0f}, "icon/play")->setRaycastTarget(false);
    UIBuilder::CreateText("Label", &reward->transform(), RectPlacement::Centered({50.0f, 0.0f}, {kRewardBarSize.x - 180.0f, kRewardBarSize.y}),
                          LanguageManager2::Instance().GetTr("FreeBoosterVideo"), kRewardFontSize, PopupTemplate::kButtonTextColor)
        ->setRaycastTarget(false);

    // The help overlay, the video grant's flight and the tutorial layer lie over everything else.
    panel->m_preWarBoosterIntro = PreWarBoosterIntro::Build(&frame.root->transform());
    panel->m_rewardToPlayerEffect = RewardBoosterToPlayerEffect::Build(&frame.root->transform());
    Engine::RectTransform* tutorialLayer = UIBuilder::CreateRect("PreWarBoosterTutorial", &frame.root->transform(), RectPlacement::Fill());
    PreWarBoosterTutorial& t = panel->m_preWarBoosterTutorial;
    t.contentTransform = tutorialLayer;
    t.backgroundImage = UIBuilder::CreateImage("Dim", &tutorialLayer->transform(), RectPlacement::Fill(), {0, 0, 0, 0});
    Engine::RectTransform* ui = UIBuilder::CreateRect("UI", &tutorialLayer->transform(), RectPlacement::Fill());
    // One group holds the explanation, its tip and the continue button, so a single alpha fades
    // them together.
    t.uiCanvasGroup = ui->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Image* tell = UIBuilder::CreateImage("Tell", &ui->transform(), RectPlacement::Centered({0.0f, -400.0f}, kTellSize),
                                                 PopupTemplate::kBoxColor);
    // The top-edge pivot is what `TutorialCo` relies on when it hangs the box under the booster
    // bar.
    tell->rectTransform()->setPivot({0.5f, 1.0f});
    t.tellTransform = tell->rectTransform();
    // The tip's centre lies at 260 / 2 + 30 / 2 = 145, so it stands exactly on the box's top edge
    // at 130.
    Engine::Image* tip = UIBuilder::CreateImage("Tip", &tell->transform(), RectPlacement::Centered({0.0f, kTellSize.y / 2 + kTellTipHeight / 2}, {40.0f, kTellTipHeight}),
                                                PopupTemplate::kBoxColor);
    t.tellPointTransform = tip->rectTransform();
    Engine::Text* tellText = UIBuilder::CreateText("Text", &tell->transform(), RectPlacement::Centered({0.0f, 40.0f}, {700.0f, 150.0f}),
                                                   LanguageManager2::Instance().GetTr("PreWarBoosterTutorial"), kTellFontSize,
                                                   PopupTemplate::kTextColor);
    tellText->setWrap(true);
    Engine::Image* next = Art("Continue", &tell->transform(), {0.0f, -80.0f}, {320.0f, 90.0f}, "ui/button_green");
    t.continueButton = next->gameObject()->AddComponent<Engine::Button>();
    UIBuilder::CreateText("Label", &next->transform(), RectPlacement::Fill(), LanguageManager2::Instance().GetTr("Continue"), 44,
                          PopupTemplate::kButtonTextColor)
        ->setRaycastTarget(false);
    // An active full-size layer would cover the panel, so it stays off until the tutorial runs.
    tutorialLayer->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Morvu
