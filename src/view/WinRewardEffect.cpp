/*
 * Runs two timed reward displays as engine routines: opening a chest, and crediting stars to a
 * bank with flying coins. The chest sequence fills m_itemValues from the star chest system, binds
 * it to the rows through SetupItems and may double it after a video. GenerateCollectParam reads
 * the same list, so call it once the sequence has ended. The bank is credited up front and its
 * label then catches up coin by coin. Objects may be destroyed while a routine is suspended, so
 * many waits go through an Engine::Ref that is tested again on resuming.
 */
#include "view/WinRewardEffect.h"

#include <algorithm>

#include "board/BubbleGameContext.h"
#include "core/GameUtility.h"
#include "data/GameItem.h"
#include "data/GameItemView.h"
#include "data/GameStorage.h"
#include "data/MorvuAnalytics.h"
#include "data/PiggyBankSystem.h"
#include "data/RewardVideoController.h"
#include "data/RewardVideoHelper.h"
#include "data/StarChestSystem.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "view/UI_DoubleReward.h"
#include "view/WinPanel.h"

namespace Morvu::BubbleGameNS::WinPanelNS {

namespace {
/// The nearest win panel among the parents of `t`, or null.
WinPanel* FindWinPanel(const Engine::Transform& t) {
    // The walk starts at `t` itself, so a panel on the same object is found before one on a
    // parent.
    for (const Engine::Transform* at = &t; at != nullptr; at = at->parent())
        if (auto* panel = at->gameObject()->GetComponent<WinPanel>()) return panel;
    return nullptr;
}

std::string CountText(int value) { return "x" + std::to_string(value); }
}  // namespace

// Any item not listed falls to the booster folder, so a new item that is not a booster needs its
// own case here.
std::string WinRewardEffect::IconArtOf(GameItemName::Name item) {
    switch (item) {
        case GameItemName::Name::Coin:
        case GameItemName::Name::Gem:
        case GameItemName::Name::Lives:
        case GameItemName::Name::UnlimitedLivesTime:
            return "item/" + std::string(GameItemName::ToString(item));
        default:
            return "booster/" + std::string(GameItemName::ToString(item));
    }
}

// Points the references at the clone's own objects. A Ref member added to the class needs its own
// line here.
void WinRewardEffect::OnCloned(const Engine::CloneMap& map) {
    for (auto& view : m_itemViews) view = map.Remap(view);
    m_normalStateObject = map.Remap(m_normalStateObject);
    m_collectStateObject = map.Remap(m_collectStateObject);
    m_chestSkeketon = map.Remap(m_chestSkeketon);
    m_animation = map.Remap(m_animation);
    m_collectPS = map.Remap(m_collectPS);
    m_openPS = map.Remap(m_openPS);
    m_doubleRewardTemplate = map.Remap(m_doubleRewardTemplate);
    m_openAudio = map.Remap(m_openAudio);
}

void WinRewardEffect::Start() {
    if (Engine::GameObject* normal = m_normalStateObject.get()) normal->SetActive(true);
    if (Engine::GameObject* collect = m_collectStateObject.get()) collect->SetActive(false);
    // Kept disabled until CollectCo enables it just before the focus clip.
    if (Engine::Animation* animation = m_animation.get()) animation->setEnabled(false);
    if (Engine::ParticleSystem* particles = m_collectPS.get()) particles->gameObject()->SetActive(false);
}

void WinRewardEffect::Collect() {
    if (m_collecting) return;
    // Set before the routine starts, so a second call is turned away even while CollectCo still
    // waits for its first frame. CollectCo clears it as its last step.
    m_collecting = true;
    StartRoutine(CollectCo());
}

// Plays the opening in strict order: particles, focus clip with the normal state fading out, chest
// clip, reward draw, rows, burst, then the optional doubling. A missing visual part skips its own
// step and the sequence goes on, so the list is filled even with no animation or particles set.
Engine::Routine WinRewardEffect::CollectCo() {
    co_await Engine::NextFrame();
    if (Engine::ParticleSystem* particles = m_collectPS.get()) {
        // Placed before it is activated, so the effect does not start at its old position.
        if (const Engine::Animation* chest = m_chestSkeketon.get()) particles->transform().setPosition(GameUtility::GetUIWorldPosition(chest->transform()));
        particles->gameObject()->SetActive(true);
        particles->Play();
    }
    co_await Engine::WaitForSeconds(kCollectParticleLead);

    Engine::Animation* animation = m_animation.get();
    if (animation != nullptr) {
        animation->setEnabled(true);
        animation->Play(kFocusClip);
    }
    co_await Engine::NextFrame();

    if (Engine::GameObject* collect = m_collectStateObject.get()) collect->SetActive(true);
    Engine::CanvasGroup* fade = nullptr;
    if (Engine::GameObject* normal = m_normalStateObject.get()) {
        // This group exists for the fade alone and is destroyed below, once the normal state is
        // hidden.
        fade = normal->AddComponent<Engine::CanvasGroup>();
        Engine::Tweens::Fade(*fade, 0.0f, kNormalFadeSeconds);
    }
    // The wait ends when the clip stops or the animation is destroyed; with no animation it ends
    // at once.
    Engine::Ref<Engine::Animation> clips(animation);
    co_await Engine::WaitWhile([&clips] { return clips.get() != nullptr && clips->IsPlaying(); });

    if (Engine::Animation* chest = m_chestSkeketon.get()) chest->Play(m_collectAnimationName);
    // A fixed wait of 0.8 seconds, not tied to the length of the chest's clip.
    co_await Engine::WaitForSeconds(kOpenWaitSeconds);

    const StarChestSystem* rewards = StarChestSystem::Instance();
    if (rewards == nullptr) Engine::Log::Error("No star chest system draws the level chest's reward: the chest is empty");
    // The one place where the reward is drawn. Without a chest system the list is empty, and
    // SetupItems then hides the rows.
    m_itemValues = rewards != nullptr ? rewards->GetReward().ToItemValue() : std::vector<GameItemValue>{};
    // Must come before the show clip, which would otherwise play over unfilled rows. It may also
    // remove entries from m_itemValues, so what is shown and what is later collected agree on
    // items without an icon.
    SetupItems(m_itemValues);
    co_await Engine::NextFrame();

    if (animation != nullptr && clips.get() != nullptr) animation->Play(kShowItemsClip);
    co_await Engine::NextFrame();

    if (Engine::GameObject* normal = m_normalStateObject.get()) {
        normal->SetActive(false);
        if (fade != nullptr) Engine::Destroy(fade);
    }
    if (Engine::AudioSource* audio = m_openAudio.get()) audio->Play();
    co_await Engine::NextFrame();

    WinPanel* panel = FindWinPanel(transform());
    const Engine::Canvas* canvas = panel != nullptr ? panel->m_canvas.get() : nullptr;
    if (Engine::ParticleSystem* burst = m_openPS.get()) {
        burst->gameObject()->SetActive(true);
        if (const Engine::Animation* chest = m_chestSkeketon.get()) burst->transform().setPosition(GameUtility::GetUIWorldPosition(chest->transform()));
        // Sorting is relative to the panel's canvas: with the canvas at 10 the burst gets 11 and
        // the popup below 60, so the popup lies over both.
        if (auto* group = burst->GetComponent<Engine::SortingGroup>(); group != nullptr && canvas != nullptr)
            group->setSortingOrder(canvas->sortingOrder() + kOpenParticleSortingOffset);
        burst->Play();
    }
    co_await Engine::WaitWhile([&clips] { return clips.get() != nullptr && clips->IsPlaying(); });
    co_await Engine::WaitForSeconds(kAfterItemsSeconds);

    UI_DoubleReward* popupTemplate = m_doubleRewardTemplate.get();
    // Without a template or a ready video no offer is made and the reward stays as drawn.
    if (popupTemplate != nullptr && RewardVideoHelper::HasRewardVideo(kVideoPage)) {
        // The popup becomes a sibling of the panel, or of this effect when no panel is found above
        // it.
        Engine::Transform* parent = panel != nullptr ? panel->transform().parent() : transform().parent();
        UI_DoubleReward* popup = Engine::GameObject::Instantiate(*popupTemplate, parent);
        if (Engine::Canvas* own = popup->m_canvas.get(); own != nullptr && canvas != nullptr) {
            own->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
            own->setWorldCamera(canvas->worldCamera());
            own->setSortingLayerName(canvas->sortingLayerName());
            own->setSortingOrder(canvas->sortingOrder() + kDoubleRewardSortingOffset);
        }
        popup->gameObject()->SetActive(true);
        popup->Show(m_itemValues);
        // The popup may be destroyed while it waits for an answer; the reference turns null then
        // and ends the wait.
        Engine::Ref<UI_DoubleReward> alive(popup);
        co_await Engine::WaitUntil(
            [&alive] { return alive.get() == nullptr || alive->m_completionCode != UI_DoubleReward::CompletionCode::None; });
        // A popup gone without an answer takes the reward as drawn.
        const bool doubled = alive.get() != nullptr && alive->m_completionCode == UI_DoubleReward::CompletionCode::Double;
        if (doubled) {
            co_await WatchVideoCo(kVideoPage);
            if (m_videoIsWatched) {
                // Pairs each item with the next active row, since SetupItems skipped null rows and
                // hid the spare ones. With rows null, A, B and two items, the first item updates A
                // and the second B. A value of 3 becomes 6 and its label "x6"; the time is doubled
                // too, but the label shows the value alone.
                size_t row = 0;
                for (GameItemValue& value : m_itemValues) {
                    value.value *= 2;
                    value.time *= 2;
                    while (row < m_itemViews.size() && !(m_itemViews[row] && m_itemViews[row]->gameObject()->activeSelf())) ++row;
                    if (row < m_itemViews.size())
                        if (Engine::Text* label = m_itemViews[row]->m_countLabel.get()) label->setText(CountText(value.value));
                    ++row;
                }
            }
        }
    }
    // Cleared last, so whoever polls m_isCollecting sees it drop only after any doubling is in the
    // list.
    m_collecting = false;
}

// The page name is taken by value because the routine outlives the call and reads it after a
// suspension.
Engine::Routine WinRewardEffect::WatchVideoCo(std::string videoPage) {
    // Reset first, so an earlier video's result cannot count for this one.
    m_videoIsWatched = false;
    co_await Engine::NextFrame();
    RewardVideoController* videos = RewardVideoController::Instance();
    const bool started = videos != nullptr && videos->PlayVideo(videoPage, WatchVideoSource::Win_Level_Double);
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().ClickWinVideo();
    Engine::Ref<RewardVideoController> controller(videos);
    co_await Engine::WaitWhile([&controller] { return controller.get() != nullptr && controller->m_isWatchingVideo(); });
    // Pays out only if the video started, the controller still exists and it reports a reward. A
    // null controller ends the wait above at once and gives false.
    m_videoIsWatched = started && controller.get() != nullptr && controller->m_shouldReward();
}

// Walks rows and items with separate indexes: a null row uses up no item, and an item without an
// icon uses up no row. For items a, b, c where b has no icon, a takes row 0, b is erased, c takes
// row 1 and row 2 is hidden. Items beyond the last row stay in the list without a row.
void WinRewardEffect::SetupItems(std::vector<GameItemValue>& items) {
    size_t i = 0;
    size_t row = 0;
    while (row < m_itemViews.size()) {
        GameItemView* view = m_itemViews[row].get();
        if (view == nullptr) {
            ++row;
            continue;
        }
        if (i >= items.size()) {
            view->gameObject()->SetActive(false);
            ++row;
            continue;
        }
        const GameItemIcon* icon = nullptr;
        for (const GameItemIcon& entry : m_itemIcons)
            if (entry.item != nullptr && entry.item == items[i].item) {
                icon = &entry;
                break;
            }
        if (icon == nullptr) {
            Engine::Log::Error("The chest reward's item has no icon: it is left out");
            // Erasing moves the next item into position i, so neither index advances and the same
            // row is tried again.
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        view->gameObject()->SetActive(true);
        view->m_itemName = items[i].item->itemName;
        if (Engine::Image* image = view->m_icon.get()) image->setSprite(Engine::ArtCatalogue::Shared().Get(icon->icon));
        view->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        if (Engine::Text* label = view->m_countLabel.get()) label->setText(CountText(items[i].value));
        ++i;
        ++row;
    }
}

// The start point falls back from the row's icon to the row, then to this effect's own transform,
// so an item without a row still gets an entry.
GameItemCollectParam WinRewardEffect::GenerateCollectParam() const {
    GameItemCollectParam param;
    for (size_t i = 0; i < m_itemValues.size(); ++i) {
        const GameItemView* view = i < m_itemViews.size() ? m_itemViews[i].get() : nullptr;
        const Engine::Image* icon = view != nullptr ? view->m_icon.get() : nullptr;
        const Engine::Vector3 at = GameUtility::GetUIWorldPosition(
            icon != nullptr ? icon->transform() : view != nullptr ? view->transform() : transform());
        param.AddItemData(m_itemValues[i], at);
    }
    return param;
}

// The piggy bank.

void PiggyBank::OnCloned(const Engine::CloneMap& map) {
    m_coinLabel = map.Remap(m_coinLabel);
    m_coinInfoRectTr = map.Remap(m_coinInfoRectTr);
    m_collectCoinTrTemplate = map.Remap(m_collectCoinTrTemplate);
    m_collectCoinDropTr = map.Remap(m_collectCoinDropTr);
    m_lockedObject = map.Remap(m_lockedObject);
    m_unlockObject = map.Remap(m_unlockObject);
}

// A missing bank system counts as locked. Show later reads the unlocked object's active flag, so
// the state chosen here decides whether it does anything.
void PiggyBank::Start() {
    if (Engine::RectTransform* info = m_coinInfoRectTr.get()) info->gameObject()->SetActive(false);
    const PiggyBankSystem* bank = PiggyBankSystem::Instance();
    const bool unlocked = bank != nullptr && bank->IsUnlock();
    if (Engine::GameObject* locked = m_lockedObject.get()) locked->SetActive(!unlocked);
    if (Engine::GameObject* open = m_unlockObject.get()) open->SetActive(unlocked);
    if (unlocked) return;
    if (Engine::GameObject* locked = m_lockedObject.get())
        if (auto* animation = locked->GetComponent<Engine::Animation>()) {
            Engine::Ref<Engine::Animation> clip(animation);
            // The reference is passed as a parameter and not captured: the routine's frame keeps
            // its parameters, while captures would die with the temporary lambda at the first
            // suspension.
            StartRoutine([](Engine::Ref<Engine::Animation> target) -> Engine::Routine {
                co_await Engine::NextFrame();
                if (target.get() != nullptr) target->Play();
            }(clip));
        }
}

void PiggyBank::Show(BubbleGame* bubbleGame) {
    const Engine::GameObject* open = m_unlockObject.get();
    if (open != nullptr && open->activeSelf()) StartRoutine(ShowCo(bubbleGame));
}

Engine::Routine PiggyBank::ShowCo(BubbleGame* bubbleGame) {
    co_await Engine::NextFrame();
    PiggyBankSystem* bank = PiggyBankSystem::Instance();
    const BubbleGameContext* context = bubbleGame != nullptr ? bubbleGame->m_gameContext.get() : nullptr;
    if (bank == nullptr || context == nullptr) co_return;
    const int stars = context->stars;
    const LevelName level = context->levelName;
    // An invalid level counts as having its full stars banked, so it normally earns nothing.
    const int inBank = level.IsValid() ? bank->GetStars(level) : WinPanel::kStarCount;
    // Taken before AddStar, as the credit changes both answers. The coin info is still shown when
    // there is nothing to credit.
    const bool skipped = inBank >= stars || bank->IsPiggyBankFull();

    if (Engine::RectTransform* info = m_coinInfoRectTr.get()) info->gameObject()->SetActive(true);
    // Shows the balance before the credit; each landing coin then adds its star's value.
    if (Engine::Text* label = m_coinLabel.get()) label->setText(std::to_string(bank->GetCoin()));
    if (skipped) co_return;

    // Credited before any coin flies, so the stored balance does not depend on the animation
    // finishing.
    bank->AddStar(level, stars);
    // The bank was not full a moment ago, or the routine would have returned, so this reports the
    // credit that filled it.
    if (bank->IsPiggyBankFull()) MorvuAnalytics::Instance().PiggyBankIsFull();
    GameStorage::Data& data = GameStorage::GetData();
    // The stored flag limits this event to a single report.
    if (!data.doNotSendPiggyBankFullEvent && bank->CanBuyPiggyBank()) {
        data.doNotSendPiggyBankFullEvent = true;
        MorvuAnalytics::Instance().CanBuyPiggyBankOnce();
    }

    if (Engine::RectTransform* info = m_coinInfoRectTr.get()) {
        Engine::Transform& t = info->transform();
        // The scale must be read before it is zeroed, as it is the tween's target. Only x is read,
        // so the scale is taken as uniform.
        const float s = t.localScale().x;
        t.setLocalScale({0.0f, 0.0f, 0.0f});
        Engine::Tweens::Scale(t, s, kPopSeconds).SetEase(Engine::Ease::OutBack);
    }
    co_await Engine::WaitForSeconds(kAfterPopSeconds);

    WinPanel* panel = FindWinPanel(transform());
    Engine::RectTransform* coinTemplate = m_collectCoinTrTemplate.get();
    if (panel == nullptr || coinTemplate == nullptr) co_return;
    // Stars count from 1 and m_stars from 0. With 1 star banked and 3 earned, coins fly for stars
    // 2 and 3; the second bound keeps the index inside the array.
    for (int k = inBank + 1; k <= stars && k <= WinPanel::kStarCount; ++k) {
        const Engine::RectTransform* star = panel->m_stars[static_cast<size_t>(k - 1)].transform.get();
        auto* coin = Engine::GameObject::Instantiate(*coinTemplate, coinTemplate->transform().parent());
        if (star != nullptr) coin->transform().setPosition(star->transform().position());
        coin->gameObject()->SetActive(true);
        // Not awaited: flights last 0.6 seconds and start 0.2 apart, so they overlap.
        StartRoutine(CollectCoinMoveCo(k, coin));
        co_await Engine::WaitForSeconds(kCoinInterval);
    }
}

Engine::Routine PiggyBank::CollectCoinMoveCo(int star, Engine::RectTransform* coin) {
    const Engine::RectTransform* drop = m_collectCoinDropTr.get();
    if (coin == nullptr || drop == nullptr) co_return;
    Engine::Transform& t = coin->transform();
    const Engine::Vector3 p0 = t.localPosition();
    const Engine::Vector3 d = drop->transform().localPosition();
    // The middle point lies straight above or below the drop at half the height difference: from
    // (0, 100) to (40, 20) the path passes (40, 60).
    Engine::Tweens::LocalPath(t, {p0, {d.x, d.y + (p0.y - d.y) * 0.5f, d.z}, d}, kCoinFlightSeconds);
    Engine::Ref<Engine::RectTransform> alive(coin);
    co_await Engine::WaitWhile([&alive] { return alive.get() != nullptr && Engine::Tweens::IsTweening(&alive->transform()); });
    if (alive.get() != nullptr) alive->gameObject()->SetActive(false);
    if (Engine::Text* label = m_coinLabel.get()) {
        // Reads the label on landing instead of a remembered balance, so overlapping coins add up.
        // Text that is not a number makes stoi throw and counts as 0. If the label says 120 and
        // the star is worth 10, it becomes 130.
        int shown = 0;
        try {
            shown = std::stoi(label->text());
        } catch (...) {
            shown = 0;
        }
        label->setText(std::to_string(shown + PiggyBankSystem::GetStarValue(star)));
    }
}

}  // namespace Morvu::BubbleGameNS::WinPanelNS
