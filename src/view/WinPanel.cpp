/*
 * Runs the panel shown after a won level, mostly as routines that overlap. Show stores the game
 * and starts LogicCo, which fills the chest bar, reveals the canvas, waits for the panel to open
 * and then starts the stars, the counters and, for main levels, the video offer and the chest
 * progress. The chest routine waits for the stars through a shared flag. Work that must finish
 * first takes a lock and gives it back on each way out. The buttons leave their answer in
 * m_completionCode.
 */
#include "view/WinPanel.h"

#include <algorithm>

#include "board/BubbleGameContext.h"
#include "core/GameUtility.h"
#include "core/LevelItemData.h"
#include "core/PanelFactory.h"
#include "core/PlatformSupport.h"
#include "data/GameItem.h"
#include "data/GameItemCollectEffect2.h"
#include "data/GameSystemManager.h"
#include "data/Inventory.h"
#include "data/LanguageManager.h"
#include "data/LocalizedText.h"
#include "data/LevelChestSystem.h"
#include "data/MorvuAnalytics.h"
#include "data/Player.h"
#include "data/WorldLayerOverlay.h"
#include "data/RewardVideoController.h"
#include "data/RewardVideoHelper.h"
#include "core/UIPanelRewardBottomBar.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/ILevelEndParts.h"
#include "play/ILevelScene.h"
#include "view/UINumberAnimation.h"
#include "view/WinRewardEffect.h"

namespace Morvu::BubbleGameNS {

namespace {
// Level text "Level {0}" with "12" gives "Level 12"; a translation that lacks the placeholder gets
// the value added after a space, so the number is not lost.
std::string FormatOne(std::string format, const std::string& value) {
    const size_t at = format.find("{0}");
    if (at == std::string::npos) return format + " " + value;
    return format.replace(at, 3, value);
}

// Without a player or an inventory there is nothing to save, which counts as not dirty.
bool InventoryIsDirty() {
    const Player* player = Player::Instance();
    return player != nullptr && player->m_inventory != nullptr && player->m_inventory->m_isDirty;
}

/// The screen point, where canvas elements lie, that the canvas camera shows `world` at.
Engine::Vector3 WorldToCanvas(const Engine::Transform& onCanvas, Engine::Vector3 world) {
    const Engine::Canvas* canvas = GameUtility::GetCanvas(onCanvas, true);
    // A canvas without a camera of its own, or no canvas at all, falls back to the main camera;
    // with no camera either, the point is returned unconverted.
    const Engine::Camera* camera = canvas != nullptr && canvas->worldCamera() != nullptr ? canvas->worldCamera() : Engine::Camera::main();
    if (camera == nullptr) return world;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y, 0.0f};
}

GameItem* InventoryItem(GameItemName::Name name) {
    const Player* player = Player::Instance();
    return player != nullptr && player->m_inventory != nullptr ? player->m_inventory->GetItem(name) : nullptr;
}
}  // namespace

void WinPanel::RegisterTemplate() {
    PanelFactory::Register<WinPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

std::string WinPanel::ProgressText(int done, int span) { return std::to_string(done) + "/" + std::to_string(span); }

void WinPanel::OnInstantiateFromTemplate() {
    UIPanel::OnInstantiateFromTemplate();
    // The canvas stays off until LogicCo has set the chest bar and the skin, so the panel is not
    // seen with the template's values.
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(false);
}

void WinPanel::Start() {
    UIPanel::Start();
    BindButton(m_shareButton.get(), &WinPanel::OnShareClick);
    BindButton(m_nextButton.get(), &WinPanel::OnNextClick);
    BindButton(m_retryButton.get(), &WinPanel::OnRetryClick);
    BindButton(m_rateButton.get(), &WinPanel::OnRateClick);
    if (UIPanelRewardBottomBar* bar = m_rewardBottomBar.get()) {
        // The bar's event holds a checked reference instead of `this`, so a click reported after
        // the panel is gone is dropped.
        Engine::Ref<WinPanel> self(this);
        bar->m_onVideoButtonClickEvent.Add([self](bool fromButton) {
            if (WinPanel* panel = self.get()) panel->OnVideoClick(fromButton);
        });
    }
    // Hidden until PlayScoreAnimationCo finds a new best score.
    if (Engine::RectTransform* stamp = m_bestScoreStampTr.get()) stamp->gameObject()->SetActive(false);
}

void WinPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_shareButton = map.Remap(m_shareButton);
    m_nextButton = map.Remap(m_nextButton);
    m_rateButton = map.Remap(m_rateButton);
    m_retryButton = map.Remap(m_retryButton);
    m_rewardBottomBar = map.Remap(m_rewardBottomBar);
    m_levelNameValueLabel = map.Remap(m_levelNameValueLabel);
    m_nextLabel = map.Remap(m_nextLabel);
    m_bestScoreStampTr = map.Remap(m_bestScoreStampTr);
    m_scoreAnimation = map.Remap(m_scoreAnimation);
    m_coinAnimation = map.Remap(m_coinAnimation);
    // Each star entry carries three references of its own; one left out would have the copy
    // animate the template's part.
    for (StarInfo& star : m_stars) {
        star.targetTransform = map.Remap(star.targetTransform);
        star.transform = map.Remap(star.transform);
        star.particle = map.Remap(star.particle);
    }
    m_levelChestProgressBarFillImage = map.Remap(m_levelChestProgressBarFillImage);
    m_levelChestLabel = map.Remap(m_levelChestLabel);
    m_gameItemCollectEffect = map.Remap(m_gameItemCollectEffect);
    m_rewardEffect = map.Remap(m_rewardEffect);
    m_effectLayer = map.Remap(m_effectLayer);
}

// Hard mode has to be read before the routine starts, because the skin and the star pictures
// depend on it. A null game is accepted: the panel still opens, with a normal skin, no stars and
// no counting.
void WinPanel::Show(BubbleGame* bubbleGame) {
    m_bubbleGame = bubbleGame;
    const BubbleGameContext* context = bubbleGame != nullptr ? bubbleGame->m_gameContext.get() : nullptr;
    m_isHardMode = context != nullptr && context->levelItem != nullptr && context->levelItem->isHardLevel;
    SetupUI();
    if (Engine::Transform* layer = m_effectLayer)
        if (auto* overlay = layer->gameObject()->GetComponent<WorldLayerOverlay>())
            overlay->SetCamera(m_canvas.get() != nullptr ? m_canvas->worldCamera() : nullptr);
    OpenPanel();
    StartRoutine(LogicCo());
}

void WinPanel::SetupUI() {
    const BubbleGameContext* context = m_bubbleGame != nullptr ? m_bubbleGame->m_gameContext.get() : nullptr;
    // The stored index starts at 0, so index 0 is shown as level 1.
    if (Engine::Text* label = m_levelNameValueLabel.get(); label != nullptr && context != nullptr)
        label->setText(FormatOne(LanguageManager2::Instance().GetTr("Level {0}"), std::to_string(context->levelName.index() + 1)));
}

void WinPanel::SetNextLevelIsMiniGame() {
    Engine::Text* label = m_nextLabel.get();
    if (m_nextButton.get() == nullptr || label == nullptr) return;
    // The localized text is switched off first so that it cannot put its own wording back over the
    // one set here.
    if (auto* localized = label->GetComponent<LocalizedText>()) localized->setEnabled(false);
    label->setText(kMiniGameText);
}

void WinPanel::UpdateSkin() {
    m_skinIndex = m_isHardMode ? 1 : 0;
    for (StarInfo& star : m_stars)
        if (Engine::RectTransform* image = star.transform.get())
            if (auto* picture = image->GetComponent<Engine::Image>())
                picture->setSprite(m_isHardMode ? m_starOnSprite_hard : m_starOnSprite_normal);
}

void WinPanel::SetProgress(float fill, const std::string& text) {
    if (Engine::Image* image = m_levelChestProgressBarFillImage.get()) image->setFillAmount(fill);
    if (Engine::Text* label = m_levelChestLabel.get()) label->setText(text);
}

// Draws the chest bar as it stood before this win and returns the done and total steps shown. A
// span of 0 means there is no further chest, so the bar is full and reads as completed; a missing
// chest system looks the same.
std::pair<int, int> WinPanel::ShowCurrentChestLevelProgress() {
    const LevelChestSystem* chests = LevelChestSystem::Instance();
    if (chests == nullptr) {
        Engine::Log::Error("The win panel has no level chest system: the chest bar shows Completed");
        SetProgress(1.0f, kCompletedText);
        return {0, 0};
    }
    const int marker = chests->GetLevel();
    LevelChestSystem::Progress progress = chests->GetProgress(marker);
    // At the chest itself the bar starts on the way to the next one.
    if (progress.span != 0 && progress.fraction >= 1.0f) {
        // With progress 5/5 at the marker and a next span of 10, the bar shows 0/10 instead of a
        // full one. Asking for the level after the marker gives the length of the next stretch; if
        // that is 0, the completed text follows below.
        progress.span = chests->GetProgress(marker + 1).span;
        progress.done = 0;
        progress.fraction = 0.0f;
    }
    if (progress.span == 0)
        SetProgress(1.0f, kCompletedText);
    else
        SetProgress(progress.fraction, ProgressText(progress.done, progress.span));
    return {progress.done, progress.span};
}

// Holds the lock from the first frame until the opening steps are done. The frames waited in
// between spread the setup work.
Engine::Routine WinPanel::LogicCo() {
    AddLock();
    co_await Engine::NextFrame();

    // Read before LevelTreasureLogicCo moves the marker, since that routine needs the span of the
    // stretch this win belongs to.
    const int span = ShowCurrentChestLevelProgress().second;
    UpdateSkin();
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(true);
    co_await Engine::NextFrame();

    // Asked once and remembered, so the offer below rests on this answer even if availability
    // changes while the panel opens.
    m_hasRewardVideoOnStartCheck = RewardVideoHelper::HasRewardVideo(kVideoPage);
    co_await Engine::NextFrame();

    // The stars and counters wait for the opening to end; otherwise they would play while the
    // panel is still coming in.
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });

    // Neither routine is awaited: stars and numbers run side by side, and the lock below can be
    // released while they still play.
    StartRoutine(StarAnimationCo());
    StartRoutine(PlayInfoAnimationCo());

    const BubbleGameContext* context = m_bubbleGame != nullptr ? m_bubbleGame->m_gameContext.get() : nullptr;
    const LevelName levelName = context != nullptr ? context->levelName : LevelName::InvalidLevelName;
    // An absent context yields the invalid name, which fails here, so it gets neither the video
    // offer nor chest progress.
    const bool mainLevel = levelName.IsValid() && levelName.IsMainGroup();
    if (mainLevel && m_hasRewardVideoOnStartCheck) {
        MorvuAnalytics::Instance().DisplayWinWithVideo();
        co_await Engine::NextFrame();
        if (UIPanelRewardBottomBar* bar = m_rewardBottomBar.get()) {
            bar->gameObject()->SetActive(true);
            if (Engine::RectTransform* rect = bar->rectTransform()) {
                // Placed at its start position at once, before the delayed slide, so the bar does
                // not show at its resting place first.
                rect->setAnchoredPosition({0.0f, kBarStartY});
                Engine::Tweens::AnchorPos(*rect, {0.0f, 0.0f}, kBarSlideSeconds).SetDelay(kBarSlideDelay);
            }
            bar->ChangeSkin(m_skinIndex);
        }
    }
    ReleaseLock();
    // Starts after the lock is released; that routine takes one of its own only if a chest is to
    // be opened.
    if (mainLevel) StartRoutine(LevelTreasureLogicCo(span));
}

// Launches the earned stars one interval apart without waiting for each flight to end. The count
// is clamped because it indexes both the star entries and the start offsets.
Engine::Routine WinPanel::StarAnimationCo() {
    const BubbleGameContext* context = m_bubbleGame != nullptr ? m_bubbleGame->m_gameContext.get() : nullptr;
    const int stars = std::clamp(context != nullptr ? context->stars : 0, 0, kStarCount);
    for (int i = 0; i < stars; ++i) {
        const Engine::RectTransform* target = m_stars[static_cast<size_t>(i)].targetTransform.get();
        const Engine::Vector3 rest = target != nullptr ? GameUtility::GetUIWorldPosition(target->transform()) : Engine::Vector3{};
        StartRoutine(StarFlightCo(i - 1, i, rest + kStarStartOffsets[static_cast<size_t>(i)]));
        co_await Engine::WaitForSeconds(kStarInterval);
    }
    // Set with no stars too, and one interval after the last launch otherwise.
    // LevelTreasureLogicCo waits for it, so a path that skipped it would leave the chest bar
    // standing still.
    m_isStarAnimationCompleted = true;
}

// Flies one star from `fromPos` to its place while it turns and changes to its normal size, then
// plays its particles there. `previous` is the star launched before it, or -1 for the first.
Engine::Routine WinPanel::StarFlightCo(int previous, int index, Engine::Vector3 fromPos) {
    // Once the player has answered, stars not yet launched are left out.
    if (m_completionCode != CompletionCode::None) co_return;
    StarInfo& star = m_stars[static_cast<size_t>(index)];
    Engine::RectTransform* image = star.transform.get();
    const Engine::RectTransform* target = star.targetTransform.get();
    if (image == nullptr || target == nullptr) co_return;
    Engine::Transform& t = image->transform();
    // The start is a world point, while the star lies on the canvas, so it is converted before the
    // move begins.
    t.setPosition(WorldToCanvas(t, fromPos));
    t.setLocalScale({kStarStartScale, kStarStartScale, kStarStartScale});
    image->gameObject()->SetActive(true);
    if (auto* picture = image->GetComponent<Engine::Image>())
        picture->setSprite(m_isHardMode ? m_starOnSprite_hard : m_starOnSprite_normal);
    Engine::Tweens::Move(t, target->transform().position(), kStarFlightSeconds);
    t.setLocalRotationZ(0.0f);
    // The end angle looks the same as the start, so the mode is what asks for the whole turn.
    Engine::Tweens::LocalRotateZ(t, 360.0f, kStarFlightSeconds, Engine::RotateMode::FastBeyond360);
    Engine::Tweens::Scale(t, 1.0f, kStarFlightSeconds);
    co_await Engine::NextFrame();
    if (auto* audio = image->GetComponent<Engine::AudioSource>()) audio->Play();
    // The earlier star's sound fades out over this flight, so the two do not play on top of each
    // other at full volume.
    if (previous >= 0)
        if (Engine::RectTransform* before = m_stars[static_cast<size_t>(previous)].transform.get())
            if (auto* audio = before->GetComponent<Engine::AudioSource>())
                Engine::Tweens::Value(audio->volume(), 0.0f, kStarFlightSeconds, [audio](float v) { audio->setVolume(v); })
                    .SetLink(*audio);
    // The wait ends when the tweens finish or when the star is destroyed; checking only the tweens
    // would use a star that is gone.
    Engine::Ref<Engine::RectTransform> alive(image);
    co_await Engine::WaitWhile([&alive] { return alive.get() != nullptr && Engine::Tweens::IsTweening(&alive->transform()); });
    if (Engine::ParticleSystem* particle = star.particle.get()) {
        particle->transform().setPosition(GameUtility::GetUIWorldPosition(target->transform()));
        particle->Play();
    }
}

// Starts the score count, then counts up the coins after a delay. A win without coins ends here
// and leaves the coin number as it is.
Engine::Routine WinPanel::PlayInfoAnimationCo() {
    StartRoutine(PlayScoreAnimationCo());
    const BubbleGameContext* context = m_bubbleGame != nullptr ? m_bubbleGame->m_gameContext.get() : nullptr;
    UINumberAnimation* coins = m_coinAnimation.get();
    if (context == nullptr || context->coinWin <= 0 || coins == nullptr) co_return;
    co_await Engine::WaitForSeconds(kCoinCountDelay);
    co_await Engine::NextFrame();
    // Fetched again because the counter may have been destroyed during the waits.
    if ((coins = m_coinAnimation.get()) == nullptr) co_return;
    coins->SetValue(context->coinWin, false);
    if (auto* audio = coins->GetComponent<Engine::AudioSource>()) audio->Play();
}

// Counts up the score and, for a new best, stamps the panel once the number has arrived.
Engine::Routine WinPanel::PlayScoreAnimationCo() {
    co_await Engine::NextFrame();
    UINumberAnimation* score = m_scoreAnimation.get();
    const BubbleGameContext* context = m_bubbleGame != nullptr ? m_bubbleGame->m_gameContext.get() : nullptr;
    if (score == nullptr || context == nullptr || !score->gameObject()->activeInHierarchy()) co_return;
    if (auto* audio = score->GetComponent<Engine::AudioSource>()) audio->Play();
    score->SetValue(context->newScore, false);
    co_await Engine::NextFrame();
    Engine::RectTransform* stamp = m_bestScoreStampTr.get();
    // Only a strictly higher score earns the stamp: equalling 5000 with 5000 does not.
    if (context->lastScore >= context->newScore || stamp == nullptr) co_return;
    Engine::Ref<UINumberAnimation> counter(score);
    // Also ends if the counter is destroyed, which would otherwise keep the routine waiting for a
    // count that cannot finish.
    co_await Engine::WaitUntil([&counter] { return counter.get() == nullptr || counter->IsTargetValueReach(); });
    if ((stamp = m_bestScoreStampTr.get()) == nullptr) co_return;
    stamp->gameObject()->SetActive(true);
    Engine::Transform& t = stamp->transform();
    // The template's scale is kept as the end value: a stamp of scale 1 appears at 2 and shrinks
    // back to 1 while it fades in.
    const Engine::Vector3 scale = t.localScale();
    t.setLocalScale(scale * 2.0f);
    if (auto* image = stamp->GetComponent<Engine::Image>()) {
        image->setColor({1.0f, 1.0f, 1.0f, 0.0f});
        Engine::Tweens::Fade(*image, 1.0f, kStampFadeSeconds);
    }
    Engine::Tweens::Scale(t, scale, kStampScaleSeconds);
}

// Moves the chest marker on for a newly won level, animates the bar to the new progress and opens
// the chest if the level has one. `span` is the stretch length shown before the marker moved.
Engine::Routine WinPanel::LevelTreasureLogicCo(int span) {
    LevelChestSystem* chests = LevelChestSystem::Instance();
    const BubbleGameContext* context = m_bubbleGame != nullptr ? m_bubbleGame->m_gameContext.get() : nullptr;
    if (chests == nullptr || context == nullptr) co_return;
    const int index = context->levelName.index();
    // Replays add nothing: with the marker at 7, indexes 5 and 7 stop here and 8 goes on.
    if (chests->GetLevel() >= index) co_return;

    // Asked before LevelUp, so the answer comes from the state before the marker moves.
    const bool chest = chests->HasChest(index);
    // Done before the waits, so the progress counts even if the panel goes away during the
    // animation.
    chests->LevelUp(index);
    if (chest) AddLock();
    co_await Engine::WaitUntil([this] { return m_isStarAnimationCompleted; });

    float target = 1.0f;
    if (chest) {
        // A chest level completes its stretch, so the label reads, for example, 10/10 and the fill
        // goes to 1. The span has to be the one passed in, because the marker has already moved.
        if (Engine::Text* label = m_levelChestLabel.get()) label->setText(ProgressText(span, span));
    } else {
        const LevelChestSystem::Progress progress = chests->GetProgress(index);
        if (progress.span == 0) {
            if (Engine::Text* label = m_levelChestLabel.get()) label->setText(kCompletedText);
        } else {
            if (Engine::Text* label = m_levelChestLabel.get()) label->setText(ProgressText(progress.done, progress.span));
            target = progress.fraction;
        }
    }
    if (Engine::Image* fill = m_levelChestProgressBarFillImage.get()) {
        Engine::Tweens::Fill(*fill, target, kChestFillSeconds);
        Engine::Ref<Engine::Image> alive(fill);
        // The chest opens only after the bar has filled, or at once if the fill image is destroyed
        // meanwhile.
        co_await Engine::WaitWhile([&alive] { return alive.get() != nullptr && Engine::Tweens::IsTweening(alive.get()); });
    }
    if (!chest) co_return;

    WinPanelNS::WinRewardEffect* effect = m_rewardEffect.get();
    if (effect == nullptr) {
        Engine::Log::Error("The win panel has no chest: the chest of level " + std::to_string(index + 1) + " opens nothing");
        ReleaseLock();
        co_return;
    }
    effect->Collect();
    Engine::Ref<WinPanelNS::WinRewardEffect> alive(effect);
    // If the effect disappears while it collects, the wait ends and the reward step below is
    // skipped, but the lock is still released.
    co_await Engine::WaitWhile([&alive] { return alive.get() != nullptr && alive->m_isCollecting(); });
    if (alive.get() != nullptr) co_await CollectLevelRewardCo(alive->GenerateCollectParam());
    ReleaseLock();
}

// Hands the items in `param` to the player with a flying show and returns when the show is over.
// It takes its own lock, so callers may already hold one, as the chest routine does.
Engine::Routine WinPanel::CollectLevelRewardCo(GameItemCollectParam param) {
    AddLock();
    GameItemCollectEffect2* effectTemplate = m_gameItemCollectEffect.get();
    if (effectTemplate == nullptr) {
        // Without the show the items are still the player's.
        Engine::Log::Error("The win panel has no collect show: its reward is granted at once");
        for (const GameItemCollectParam::ItemData& data : param.itemDataList)
            if (data.item != nullptr) data.item->ChangeGameItemValue(data.value);
        GameSystemManager::Instance().CollectAndSaveData(true);
        ReleaseLock();
        co_return;
    }
    // The show becomes a sibling of the panel, not a child, and its sorting order is set relative
    // to the panel's canvas.
    GameItemCollectEffect2* show = Engine::GameObject::Instantiate(*effectTemplate, transform().parent());
    const Engine::Canvas* canvas = m_canvas.get();
    show->gameObject()->SetActive(true);
    show->Setup(canvas != nullptr ? canvas->worldCamera() : nullptr,
                (canvas != nullptr ? canvas->sortingOrder() : 0) + kCollectShowSortingOffset, false);
    show->Collect(std::move(param));
    // Each item is written the frame it lands, so that leaving the game during the show keeps it.
    Engine::Ref<GameItemCollectEffect2> alive(show);
    while (alive.get() != nullptr && alive->m_isShow) {
        if (InventoryIsDirty()) GameSystemManager::Instance().CollectAndSaveData(true);
        co_await Engine::NextFrame();
    }
    // Catches an item that landed in the show's last frame, after the final check in the loop.
    if (InventoryIsDirty()) GameSystemManager::Instance().CollectAndSaveData(true);
    ReleaseLock();
}

void WinPanel::OnVideoClick(bool) {
    if (IsAnswering()) return;
    StartRoutine(WatchVideoCo());
}

// Plays a rewarded video and, if it earned its reward, grants the coins and answers for the player
// with Next. Without the reward the completion code stays as it was, so the panel remains open for
// another choice.
Engine::Routine WinPanel::WatchVideoCo() {
    AddLock();
    co_await Engine::NextFrame();
    RewardVideoController* videos = RewardVideoController::Instance();
    const UIPanelRewardBottomBar* bar = m_rewardBottomBar.get();
    const bool started = videos != nullptr && videos->PlayVideo(bar != nullptr ? bar->m_videoPage : kVideoPage, WatchVideoSource::Win);
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().ClickWinVideo();
    // The controller is watched through a reference, so neither a missing nor a destroyed one can
    // keep the wait going.
    Engine::Ref<RewardVideoController> controller(videos);
    co_await Engine::WaitWhile([&controller] { return controller.get() != nullptr && controller->m_isWatchingVideo(); });
    // Released before the result is checked, so the early return below leaves no lock behind; the
    // collect step takes its own.
    ReleaseLock();
    if (!started || controller.get() == nullptr || !controller->m_shouldReward()) co_return;

    if (m_bubbleGame != nullptr) m_bubbleGame->OnWatchRewardVideo(WatchVideoSource::Win);
    GameItemCollectParam param;
    if (GameItem* coin = InventoryItem(GameItemName::Name::Coin))
        param.AddItemData({coin, kVideoCoins, 0}, {0.0f, 0.0f, 0.0f});
    else
        Engine::Log::Error("The player has no coin item: the video's coins are not granted");
    co_await CollectLevelRewardCo(std::move(param));
    // Set only after the collect show has ended, so the panel is not left while coins are still
    // landing.
    m_completionCode = CompletionCode::Next;
}

void WinPanel::OnShareClick() {
    if (IsBusy()) return;
    MorvuAnalytics::Instance().Share(MorvuAnalytics::EventSource::Win);
    PlatformSupport::Instance().Share();
}

void WinPanel::OnRateClick() {
    if (IsBusy()) return;
    StartRoutine(RateCo());
}

// Opens the scene's rate prompt and waits for it under the lock. After a rating the retry button
// takes the place of the rate button.
Engine::Routine WinPanel::RateCo() {
    AddLock();
    co_await Engine::NextFrame();
    std::shared_ptr<ILevelPanel> prompt = m_bubbleGame != nullptr ? m_bubbleGame->levelScene().OpenRatePanel() : nullptr;
    if (prompt == nullptr) {
        Engine::Log::Error("The scene has no rate prompt");
        ReleaseLock();
        co_return;
    }
    // The prompt may vanish without an answer, so its existence is checked too; otherwise the lock
    // would never be released.
    co_await Engine::WaitUntil([&prompt] { return prompt->completionCode() != 0 || !prompt->Exists(); });
    // A prompt that is not an IRatePanel counts as not rated, and the buttons stay as they are.
    if (const auto* rate = dynamic_cast<const IRatePanel*>(prompt.get()); rate != nullptr && rate->isRateClick()) {
        if (Engine::Button* retry = m_retryButton.get()) retry->gameObject()->SetActive(true);
        if (Engine::Button* button = m_rateButton.get()) button->gameObject()->SetActive(false);
    }
    prompt->Close(false);
    ReleaseLock();
}

// Records the answer and nothing more. Setting the code also keeps StarFlightCo from launching
// further stars.
void WinPanel::OnNextClick() {
    if (!IsAnswering()) m_completionCode = CompletionCode::Next;
}

void WinPanel::OnRetryClick() {
    if (!IsAnswering()) m_completionCode = CompletionCode::Retry;
}

void WinPanel::OnCloseClick() {
    if (!IsAnswering()) m_completionCode = CompletionCode::Close;
}

}  // namespace Morvu::BubbleGameNS
