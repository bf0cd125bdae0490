/*
 * Runs the offer to play on after a lost level, from opening to the answer. Show stores the revive
 * level, prices the coin revive and chooses between video and purchase; StartCo then fills in the
 * goal, makes the canvas visible and, once the panel has opened, brings in the chosen block. Each
 * click handler first asks IsAnswering, and an accepted answer ends in m_completionCode, with the
 * reward fields filled beforehand. The handle from MakeHandle lets the lose sequence read these
 * results without owning the panel. BuildTemplate builds the object tree the panel works on, and
 * OnCloned moves a copy's references onto its own parts.
 */
#include "play/RevivePanel.h"

#include <algorithm>

#include "core/LevelItemData.h"
#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/CoinSystem.h"
#include "data/GameStorage.h"
#include "data/LocalizedText.h"
#include "data/MorvuAnalytics.h"
#include "data/MorvuIAP.h"
#include "data/OnlineParamManager.h"
#include "data/Player.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/CollectAttachedBubbleController.h"
#include "play/ILevelServices.h"
#include "play/InGameCollectionStatistic.h"
#include "play/LevelStatistic.h"

namespace Morvu::BubbleGameNS {
namespace {

void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// Overload for component references: it switches the whole game object that carries the component,
// and an empty reference is skipped.
template <typename T>
void SetActive(const Engine::Ref<T>& part, bool active) {
    if (T* p = part.get()) p->gameObject()->SetActive(active);
}

void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* t = label.get()) t->setText(text);
}

// Start hides the lose entries, so only those given a count through here appear on the page. The
// number is written before the entry becomes visible.
void ShowLoseTarget(const Engine::Ref<LoseTargetItem>& item, int count) {
    LoseTargetItem* entry = item.get();
    if (entry == nullptr) return;
    SetText(entry->m_label, std::to_string(count));
    entry->gameObject()->SetActive(true);
}

/// Reads the panel's answer while it lives; a closed panel has destroyed itself.
class RevivePanelHandle : public IRevivePanel {
public:
    explicit RevivePanelHandle(RevivePanel* panel) : m_panel(panel) {}
    int completionCode() const override {
        const RevivePanel* panel = m_panel.get();
        // A panel that is gone reads as code 0, so a caller that must tell this from an answer has
        // to ask Exists as well.
        return panel != nullptr ? static_cast<int>(panel->m_completionCode) : 0;
    }
    void Close(bool instant) override {
        if (RevivePanel* panel = m_panel.get()) panel->ClosePanel(instant);
    }
    bool Exists() const override {
        const RevivePanel* panel = m_panel.get();
        // A panel marked for destruction already counts as gone here, while the other getters go
        // on reading its fields until the reference empties.
        return panel != nullptr && !panel->gameObject()->isDestroyPending();
    }
    int coinCount() const override { return m_panel.get() != nullptr ? m_panel.get()->m_coinCount : 0; }
    int rewardedColorBubbleCount() const override {
        return m_panel.get() != nullptr ? m_panel.get()->m_rewardedColorBubbleCount : 0;
    }
    std::vector<BubbleDef> rewardedBubbleDefList() const override {
        // The list is returned by value, so the caller's copy outlives the panel.
        return m_panel.get() != nullptr ? m_panel.get()->m_rewardedBubbleDefList : std::vector<BubbleDef>{};
    }
    ReviveSourceType reviveSourceType() const override {
        return m_panel.get() != nullptr ? m_panel.get()->m_reviveSourceType : ReviveSourceType::None;
    }

private:
    Engine::Ref<RevivePanel> m_panel;
};

}  // namespace

// A null panel gives a null handle, not a handle whose Exists is false, so the caller has to check
// the pointer first.
std::shared_ptr<IRevivePanel> RevivePanel::MakeHandle(RevivePanel* panel) {
    if (panel == nullptr) return nullptr;
    return std::make_shared<RevivePanelHandle>(panel);
}

// Without the remapping, a copied entry would still write its count into the label of the entry it
// was copied from.
void LoseTargetItem::OnCloned(const Engine::CloneMap& map) {
    Engine::Component::OnCloned(map);
    m_icon = map.Remap(m_icon);
    m_label = map.Remap(m_label);
}

// With no coin system the price falls back to 0 and an error is logged, so the panel can still
// open.
int RevivePanel::CoinForRevive(int levelIndex, int rewardLevel) {
    const CoinSystem* coins = CoinSystem::Instance();
    if (coins == nullptr) {
        Engine::Log::Error("No coin system: the revive is priced at 0 coins");
        return 0;
    }
    return coins->GetCoinForRevive(levelIndex, rewardLevel);
}

void RevivePanel::Show(BubbleGame* bubbleGame, int rewardLevel) {
    // Everything below uses the clamped level: a request for revive level 5 is priced, displayed
    // and rewarded as level 3.
    m_rewardLevel = std::clamp(rewardLevel, BubbleGame::kMinReviveLevel, BubbleGame::kMaxReviveLevel);
    m_bubbleGame = bubbleGame;
    OpenPanel();
    const LevelName name = bubbleGame != nullptr ? bubbleGame->m_gameContext->levelName : LevelName::InvalidLevelName;
    // The price follows main-group progress. A main-group level uses its own index; any other
    // level, or no game at all, uses the player's level less one, so player level 12 is priced as
    // index 11. Without a player the index stays 0.
    int levelIndex = 0;
    if (name.IsValid() && name.IsMainGroup())
        levelIndex = name.index();
    else if (const Player* player = Player::Instance())
        levelIndex = player->GetPlayerLevel() - 1;
    // The price is kept in m_coinCount as well as shown, because the handle reports it to the lose
    // sequence.
    m_coinCount = CoinForRevive(levelIndex, m_rewardLevel);
    SetText(m_coinLabel, std::to_string(m_coinCount));
    // Row i belongs to revive level i + 1, so at level 2 only the row at index 1 stays visible.
    for (size_t i = 0; i < m_rewardLevels.size(); ++i)
        SetActive(m_rewardLevels[i].displayObject.get(), static_cast<int>(i) == m_rewardLevel - 1);
    ChooseVideoOrIap(m_rewardLevel);
    // Both blocks start hidden whatever was chosen; StartCo reveals at most one of them after the
    // panel has opened.
    SetActive(m_videoAdTransform, false);
    SetActive(m_iapReviveTransform, false);
}

// Works through persistent counters, so each call at level 1 uses up a turn and Show must call it
// once per offer. From 0/0, calls 1 to 5 raise unpayOnReviveCount to 5 and choose the purchase.
// Calls 6 to 8 raise notWatchVideoOnReviveCount to 3 and keep the video. Call 9 resets both and is
// again a purchase turn.
void RevivePanel::ChooseVideoOrIap(int rewardLevel) {
    m_canShowVideoAd = rewardLevel == 1;
    // Above revive level 1 there is no video, and with purchases switched off level 1 keeps its
    // video; in both cases the counters stay as they are.
    if (rewardLevel != 1 || !OnlineParamManager::Instance().m_canReviveWithIap) return;
    GameStorage::Data& data = GameStorage::GetData();
    if (data.unpayOnReviveCount >= kIapTurns) {
        if (data.notWatchVideoOnReviveCount < kVideoTurns) {
            ++data.notWatchVideoOnReviveCount;
            return;
        }
        // Both turns are used up. After the reset the code falls through to the increment below,
        // so this same call counts as the first purchase turn of the new round and leaves the
        // counters at 1/0.
        data.unpayOnReviveCount = 0;
        data.notWatchVideoOnReviveCount = 0;
    }
    ++data.unpayOnReviveCount;
    m_canShowVideoAd = false;
}

// Keeps the fresh copy undrawn until StartCo has filled in the goal, so the template's placeholder
// texts are not seen.
void RevivePanel::OnInstantiateFromTemplate() {
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(false);
}

void RevivePanel::Start() {
    UIPanel::Start();
    BindButton(m_playOnWithCoinButton.get(), &RevivePanel::OnPlayOnWithCoinClick);
    BindButton(m_playOnWithVideoAdButton.get(), &RevivePanel::OnPlayOnWithVideoAdClick);
    BindButton(m_playOnWithIapButton.get(), &RevivePanel::OnPlayOnWithIapClick);
    BindButton(m_addCoinButton.get(), &RevivePanel::OnAddCoinClick);
    SetActive(m_targetCollectGemGo.get(), false);
    SetActive(m_targetCollectBubbleGo.get(), false);
    SetActive(m_goalTransform, true);
    SetActive(m_loseTransform, false);
    // The entries are hidden one by one besides their page, because ShowCollectInfoCo later shows
    // the page and then only the entries with something to lose.
    for (const auto& item : m_loseTargets) SetActive(item, false);
    StartRoutine(StartCo());
}

// Without a game or a target the bubble caption is shown with a count of 0, since anything that is
// not a Collect target counts as a bubble goal.
void RevivePanel::SetupTarget() {
    const BubbleGame::BubbleGameTarget* target =
        m_bubbleGame != nullptr ? m_bubbleGame->m_gameTarget.get() : nullptr;
    const bool collect = target != nullptr && target->m_targetType == BubbleGameTargetType::Collect;
    SetActive(m_targetCollectGemGo.get(), collect);
    SetActive(m_targetCollectBubbleGo.get(), !collect);
    SetText(m_targetCountLabel, std::to_string(target != nullptr ? target->GetTargetCurrentCount() : 0));
}

Engine::Routine RevivePanel::StartCo() {
    // SetupTarget needs m_bubbleGame, which Show sets, so the goal is read a frame later and not
    // directly in Start.
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().DisplayRevive();
    SetupTarget();
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(true);
    // m_canShowVideoAd is read only after this wait, when the choice made in Show is in place and
    // the opening no longer overlaps the block's own animation.
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    if (m_canShowVideoAd) {
        // The purchase branch belongs to the outer condition, so a video turn with no video ready
        // shows neither block and leaves coins as the way to play on.
        if (services().HasRewardVideo("main")) {
            MorvuAnalytics::Instance().DisplayReviveWithVideo();
            if (Engine::RectTransform* block = m_videoAdTransform.get()) {
                block->gameObject()->SetActive(true);
                // The template's place is the end point of the slide. With the block at y = -200
                // it is moved to -500 and then rises the 300 units back, overshooting a little
                // through OutBack.
                const Engine::Vector2 place = block->anchoredPosition();
                block->setAnchoredPosition(place - Engine::Vector2(0.0f, kVideoSlideDistance));
                Engine::Tweens::AnchorPos(*block, place, kVideoSlideSeconds).SetEase(Engine::Ease::OutBack);
            }
        }
    } else if (OnlineParamManager::Instance().m_canReviveWithIap && MorvuIAP::Instance() != nullptr &&
               MorvuIAP::Instance()->m_isIapInitialized) {
        // Grows in place from a fifth of its size to full size, so the block's position needs no
        // handling here.
        if (Engine::RectTransform* rect = m_iapReviveTransform.get()) {
            Engine::Transform* block = &rect->transform();
            block->gameObject()->SetActive(true);
            block->setLocalScale(Engine::Vector3(kIapStartScale, kIapStartScale, kIapStartScale));
            Engine::Tweens::Scale(*block, 1.0f, kIapScaleSeconds).SetEase(Engine::Ease::OutBack);
        }
        ShowPlayOnPrice();
    }
}

void RevivePanel::OnPlayOnWithCoinClick() {
    if (IsAnswering()) return;
    // A payment that does not go through answers with Shop, and no reward field is written.
    if (!PayToPlayOn()) {
        m_completionCode = CompletionCode::Shop;
        return;
    }
    m_reviveSourceType = ReviveSourceType::Coin;
    m_rewardedColorBubbleCount = kCoinBubbleCount;
    // Level 3 reads row 2 and so hands out a big bomb and a fireball; level 1 has an empty list.
    // The range check covers a panel whose rows were not built. The definitions are cloned, so the
    // row keeps its own.
    if (m_rewardLevel >= 1 && m_rewardLevel <= static_cast<int>(m_rewardLevels.size()))
        for (const BubbleDef& def : m_rewardLevels[static_cast<size_t>(m_rewardLevel - 1)].boosterDefList)
            m_rewardedBubbleDefList.push_back(def.Clone());
    // Set last, because the code is what marks the answer as given; the source, the bubble count
    // and the boosters must be complete by then.
    m_completionCode = CompletionCode::Continue;
}

void RevivePanel::OnPlayOnWithVideoAdClick() {
    if (IsAnswering()) return;
    StartRoutine(WatchVideoCo());
}

Engine::Routine RevivePanel::WatchVideoCo() {
    // Lives in this routine's frame across the wait, so the awaited routine can write its result
    // through the reference.
    bool rewarded = false;
    co_await WatchPlayOnVideoCo(WatchVideoSource::Revive, rewarded);
    // Without a reward the routine leaves the completion code alone, so a video broken off early
    // does not count as an answer.
    if (!rewarded) co_return;
    m_reviveSourceType = ReviveSourceType::Video;
    m_rewardedColorBubbleCount = kVideoBubbleCount;
    m_completionCode = CompletionCode::Continue;
    // Only rewarded videos reach this count, and a panel opened without a game or statistic skips
    // it.
    if (m_bubbleGame != nullptr && m_bubbleGame->m_levelStatistic != nullptr)
        ++m_bubbleGame->m_levelStatistic->m_watchVideoCount;
}

void RevivePanel::OnPlayOnWithIapClick() {
    if (IsAnswering()) return;
    StartRoutine(BuyFiveBubbleWithIapCo());
}

// Follows the same pattern as WatchVideoCo: a purchase that fails writes nothing here. A completed
// one gives the 5 bubbles at each revive level, without the boosters that belong to the coin
// revive.
Engine::Routine RevivePanel::BuyFiveBubbleWithIapCo() {
    bool bought = false;
    co_await BuyPlayOnCo(bought);
    if (!bought) co_return;
    m_rewardedColorBubbleCount = kIapBubbleCount;
    m_reviveSourceType = ReviveSourceType::IAP;
    m_completionCode = CompletionCode::Continue;
}

// Goes straight to the Shop answer without trying to pay, the same code that a failed coin payment
// gives.
void RevivePanel::OnAddCoinClick() {
    if (IsAnswering()) return;
    m_completionCode = CompletionCode::Shop;
}

// Decides whether the first Close needs the warning page. A missing controller or statistic counts
// as nothing collected, and so does a missing game.
bool RevivePanel::NothingWouldBeLost() const {
    if (m_bubbleGame == nullptr) return true;
    const CollectAttachedBubbleController* attached = m_bubbleGame->m_collectAttachedBubbleController;
    const InGameCollectionStatistic* collection = m_bubbleGame->m_inGameCollectionStatistic.get();
    const bool noAttached = attached == nullptr || attached->m_collectItemCount == 0;
    const bool noneCollected = collection == nullptr || !collection->HasAnyCollected();
    // Colour bubbles matter only in a level that collects them: with the flag off, 7 collected
    // ones still count as no loss. ShowCollectInfoCo applies the same condition to its entry, and
    // the two should stay in step.
    const bool noColours = collection == nullptr || !collection->m_collectAnyOnBoardColorBubble() ||
                           collection->GetCollectedOnboardBubbleCount(BubbleKind::Type::Color) == 0;
    return noAttached && noneCollected && noColours;
}

// Closing takes up to two clicks. The first one shows what would be lost, or answers Close at once
// if that is nothing; after the page has been shown, the next click answers Close.
void RevivePanel::OnCloseClick() {
    if (IsAnswering()) return;
    if (m_collectInfoIsShow) {
        m_completionCode = CompletionCode::Close;
        return;
    }
    m_collectInfoIsShow = true;
    if (NothingWouldBeLost()) {
        m_completionCode = CompletionCode::Close;
        return;
    }
    StartRoutine(ShowCollectInfoCo());
}

Engine::Routine RevivePanel::ShowCollectInfoCo() {
    // Makes IsAnswering true while the pages move, so a quick second click on Close cannot skip
    // the warning and the play-on buttons do not respond either.
    m_isBusy = true;
    co_await Engine::NextFrame();
    Engine::RectTransform* goal = m_goalTransform.get();
    Engine::RectTransform* lose = m_loseTransform.get();
    // The goal's width is the travel of both pages. At 700 the goal goes from x = 0 to -700 while
    // the lose page comes from 700 to 0. Without a goal the width is 0 and the lose page has no
    // sideways travel.
    const float width = goal != nullptr ? goal->rect().width : 0.0f;
    if (goal != nullptr)
        Engine::Tweens::AnchorPos(*goal, goal->anchoredPosition() - Engine::Vector2(width, 0.0f), kPageSwitchSeconds);
    if (lose != nullptr) {
        lose->gameObject()->SetActive(true);
        lose->setAnchoredPosition(Engine::Vector2(width, 0.0f));
        Engine::Tweens::AnchorPos(*lose, Engine::Vector2(0.0f, 0.0f), kPageSwitchSeconds);
    }
    const CollectAttachedBubbleController* attached =
        m_bubbleGame != nullptr ? m_bubbleGame->m_collectAttachedBubbleController : nullptr;
    // Entries with a count of 0 stay hidden, so the page lists only real losses.
    if (attached != nullptr && attached->m_collectItemCount > 0) ShowLoseTarget(m_attachedLoseTargeItem, attached->m_collectItemCount);
    const InGameCollectionStatistic* collection =
        m_bubbleGame != nullptr ? m_bubbleGame->m_inGameCollectionStatistic.get() : nullptr;
    if (collection != nullptr) {
        const int colours = collection->GetCollectedOnboardBubbleCount(BubbleKind::Type::Color);
        if (collection->m_collectAnyOnBoardColorBubble() && colours > 0) ShowLoseTarget(m_anyColorLoseTargetItem, colours);
        const int boosters = collection->GetCollectedBoosterCount();
        if (collection->m_collectAnyBooster() && boosters > 0) ShowLoseTarget(m_anyBoosterLoseTargetItem, boosters);
    }
    // A page that is missing counts as finished, so the wait ends even when only one of them
    // exists.
    co_await Engine::WaitWhile([goal, lose] {
        return (goal != nullptr && Engine::Tweens::IsTweening(goal)) || (lose != nullptr && Engine::Tweens::IsTweening(lose));
    });
    // Hidden only after the slide, as it has to stay visible while it moves out.
    if (goal != nullptr) goal->gameObject()->SetActive(false);
    m_isBusy = false;
}

// Each reference that the template sets must be remapped, or the copy would switch and write the
// template's objects. A new reference field of this class needs its line here; inherited ones are
// left to the base call.
void RevivePanel::OnCloned(const Engine::CloneMap& map) {
    PlayOnPanel::OnCloned(map);
    m_targetCollectGemGo = map.Remap(m_targetCollectGemGo);
    m_targetCollectBubbleGo = map.Remap(m_targetCollectBubbleGo);
    m_targetCountLabel = map.Remap(m_targetCountLabel);
    // The list and the three named fields below refer to the same entries, so both have to be
    // remapped.
    for (auto& item : m_loseTargets) item = map.Remap(item);
    m_attachedLoseTargeItem = map.Remap(m_attachedLoseTargeItem);
    m_anyColorLoseTargetItem = map.Remap(m_anyColorLoseTargetItem);
    m_anyBoosterLoseTargetItem = map.Remap(m_anyBoosterLoseTargetItem);
    m_goalTransform = map.Remap(m_goalTransform);
    m_loseTransform = map.Remap(m_loseTransform);
}

void RevivePanel::RegisterTemplate() {
    PanelFactory::Register<RevivePanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

// Builds the whole tree in code and returns the panel component on its root. Fields filled here
// are the ones the other methods rely on, and the positions are offsets from the centre of the
// parent.
RevivePanel* RevivePanel::BuildTemplate(Engine::Transform* parent) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    constexpr Engine::Vector2 kBox{760.0f, 980.0f};
    constexpr Engine::Vector2 kButton{480.0f, 110.0f};
    constexpr Engine::Color kCoinColour{0.95f, 0.68f, 0.15f, 1.0f};
    constexpr Engine::Color kVideoColour{0.30f, 0.65f, 0.30f, 1.0f};
    constexpr Engine::Color kIapColour{0.25f, 0.50f, 0.85f, 1.0f};
    constexpr Engine::Color kCloseColour{0.70f, 0.30f, 0.30f, 1.0f};
    PopupTemplate frame = PopupTemplate::Create("RevivePanel", parent, kBox);
    auto* panel = frame.root->AddComponent<RevivePanel>();
    frame.Attach(panel);
    // Shared maker for the panel's labels: each is a centred 600 by 70 box, and only parent,
    // place, text and size vary.
    const auto text = [&](const char* name, Engine::Transform* under, Engine::Vector2 at, const std::string& value, int size) {
        return UIBuilder::CreateText(name, under, RectPlacement::Centered(at, {600.0f, 70.0f}), value, size,
                                     PopupTemplate::kTextColor);
    };
    Localize(text("Title", frame.box, {0.0f, 420.0f}, "Out of bubbles!", 52), "Revive_Title");
    Engine::RectTransform* goal = UIBuilder::CreateRect("Goal", frame.box, RectPlacement::Centered({0.0f, 230.0f}, {700.0f, 240.0f}));
    panel->m_goalTransform = goal;
    // The gem and bubble captions share one place, because SetupTarget shows exactly one of them.
    panel->m_targetCollectGemGo = Localize(text("GoalGems", &goal->transform(), {0.0f, 60.0f}, "Gems left", 40), "Revive_GemsLeft")->gameObject();
    panel->m_targetCollectBubbleGo = Localize(text("GoalBubbles", &goal->transform(), {0.0f, 60.0f}, "Bubbles left", 40), "Revive_BubblesLeft")
                                        ->gameObject();
    panel->m_targetCountLabel = text("GoalCount", &goal->transform(), {0.0f, -20.0f}, "0", 48);
    Engine::RectTransform* lose = UIBuilder::CreateRect("Lose", frame.box, RectPlacement::Centered({0.0f, 230.0f}, {700.0f, 240.0f}));
    panel->m_loseTransform = lose;
    Localize(text("LoseTitle", &lose->transform(), {0.0f, 80.0f}, "You will lose", 40), "Revive_YouWillLose");
    // The label's own object carries the LoseTargetItem, so switching the entry switches its
    // number too. Adding it to m_loseTargets is what makes Start hide it.
    const auto loseItem = [&](const char* name, float x) {
        Engine::Text* label = text(name, &lose->transform(), {x, -20.0f}, "0", 44);
        auto* item = label->gameObject()->AddComponent<LoseTargetItem>();
        item->m_label = label;
        panel->m_loseTargets.emplace_back(item);
        return item;
    };
    panel->m_attachedLoseTargeItem = loseItem("Attached", -220.0f);
    panel->m_anyColorLoseTargetItem = loseItem("Colours", 0.0f);
    panel->m_anyBoosterLoseTargetItem = loseItem("Boosters", 220.0f);
    // A coin revive gives a big bomb from the second revive of a level on, and a fireball with it from the
    // third: the slots of those boosters decide how high the revive level may go.
    const auto booster = [](BubbleKind::Type kind) {
        BubbleDef def;
        def.kindType = kind;
        return def;
    };
    // Indexed with level - 1, so the array needs as many texts as kMaxReviveLevel; a higher
    // maximum would read past its end.
    const char* const offers[] = {"+5 bubbles", "+5 bubbles and a big bomb", "+5 bubbles, a big bomb and a fireball"};
    for (int level = 1; level <= BubbleGame::kMaxReviveLevel; ++level) {
        RewardLevelInfo info;
        if (level >= 2) info.boosterDefList.push_back(booster(BubbleKind::Type::BigBomb));
        if (level >= 3) info.boosterDefList.push_back(booster(BubbleKind::Type::FireBall));
        // The rows for all levels lie on the same spot, and Show leaves only the current one
        // active.
        info.displayObject =
            Localize(text("RewardLevel", frame.box, {0.0f, 70.0f}, offers[level - 1], 40), "Revive_Offer_" + std::to_string(level))
                ->gameObject();
        panel->m_rewardLevels.push_back(std::move(info));
    }
    panel->m_playOnWithCoinButton = UIBuilder::CreateButton("Coin", frame.box, RectPlacement::Centered({0.0f, -60.0f}, kButton),
                                                            kCoinColour, "", 40, PopupTemplate::kButtonTextColor);
    // The button gets an empty caption because this child label shows the price in its place.
    panel->m_coinLabel = text("Price", &panel->m_playOnWithCoinButton->transform(), {0.0f, 0.0f}, "0", 44);
    panel->m_addCoinButton = UIBuilder::CreateButton("AddCoin", frame.box, RectPlacement::Centered({300.0f, -60.0f}, {90.0f, 90.0f}),
                                                     kCoinColour, "+", 50, PopupTemplate::kButtonTextColor);
    Engine::Button* video = UIBuilder::CreateButton("Video", frame.box, RectPlacement::Centered({0.0f, -200.0f}, kButton),
                                                    kVideoColour, "Watch video: +3", 36, PopupTemplate::kButtonTextColor);
    Localize(video, "Revive_Video");
    panel->m_playOnWithVideoAdButton = video;
    panel->m_videoAdTransform = video->gameObject()->GetComponent<Engine::RectTransform>();
    // Shares the video button's place; this works because StartCo never reveals both.
    Engine::Button* iap = UIBuilder::CreateButton("Iap", frame.box, RectPlacement::Centered({0.0f, -200.0f}, kButton),
                                                  kIapColour, "", 36, PopupTemplate::kButtonTextColor);
    panel->m_playOnWithIapButton = iap;
    panel->m_iapReviveTransform = iap->gameObject()->GetComponent<Engine::RectTransform>();
    panel->m_iapPriceLabel = text("IapPrice", &iap->transform(), {0.0f, 0.0f}, "+5", 36);
    panel->m_closeButton = UIBuilder::CreateButton("Close", frame.box, RectPlacement::Centered({0.0f, -380.0f}, {300.0f, 90.0f}),
                                                   kCloseColour, "Give up", 36, PopupTemplate::kButtonTextColor);
    Localize(panel->m_closeButton.get(), "Revive_GiveUp");
    // These parts are inactive in the template already, so a copy does not start with them
    // visible.
    lose->gameObject()->SetActive(false);
    video->gameObject()->SetActive(false);
    iap->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Morvu::BubbleGameNS
