/*
 * Plays a list of reward entries as one timed coroutine. Setup has to come before Collect, because
 * the background choice it stores is read in the first step. CollectCo sends each entry either to
 * the coin flyers or to the base class's CollectEntryCo and doesn't wait for it to land inside the
 * loop. Both paths meet again at one wait on the running count and the flyers' state, and only
 * then is the game saved.
 */
#include "data/GameItemCollectEffect2.h"

#include "data/CoinFlyerController.h"
#include "data/GameItem.h"
#include "data/GameItemFly.h"
#include "data/GameSystemManager.h"
#include "data/UICoinView.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Morvu {
namespace {
constexpr float kItemInterval = 0.25f;
}  // namespace

void GameItemCollectEffect2::OnCloned(const Engine::CloneMap& map) {
    GameItemCollectEffectBase::OnCloned(map);
    m_gameItemFlyTemplate = map.Remap(m_gameItemFlyTemplate);
    m_coinFlyerController = map.Remap(m_coinFlyerController);
}

void GameItemCollectEffect2::Setup(Engine::Camera* camera, int sortingOrder, bool showBackground) {
    m_shouldShowBackground = showBackground;
    SetupCanvas(camera, sortingOrder);
}

// The first definition with the same item pointer wins. An item without one gets null, which
// SetupFly logs and then gives a scale of 1.
std::shared_ptr<Engine::Sprite> GameItemCollectEffect2::IconOf(const GameItem* item) const {
    for (const GameItemDef& def : m_gameItemDefs)
        if (def.gameItem == item) return def.icon;
    return nullptr;
}

void GameItemCollectEffect2::Collect(GameItemCollectParam param) { StartRoutine(CollectCo(std::move(param))); }

Engine::Routine GameItemCollectEffect2::CollectCo(GameItemCollectParam param) {
    // Set before the first wait, so an opener that polls right after Collect already sees the show
    // running.
    m_isShow = true;
    PlayStartSound();
    Engine::CanvasGroup* background = m_backgroundCanvasGroup.get();
    if (background && !m_shouldShowBackground) background->gameObject()->SetActive(false);
    co_await Engine::NextFrame();

    if (background && m_shouldShowBackground) {
        background->gameObject()->SetActive(true);
        background->setAlpha(0.0f);
        Engine::Tweens::Fade(*background, 1.0f, kBackgroundFadeSeconds);
    }
    SlideTopBar({0.0f, 0.0f});
    // Bounds of drop targets are cached on first use, so no icon may be set up while the bar still
    // moves.
    co_await Engine::WaitWhile([this] { return IsTopBarAnimating(); });

    CoinFlyerController* coins = m_coinFlyerController.get();
    for (const GameItemCollectParam::ItemData& itemData : param.itemDataList) {
        if (!itemData.item) {
            Engine::Log::Error("A reward item without an item is skipped");
        } else if (itemData.item->itemName == GameItemName::Name::Coin && coins) {
            coins->AddCoinFlyers(m_coinView.get(), itemData.worldPos, itemData.value,
                                 CoinFlyerSetupParam{CoinFlyerPreset::None, kCoinFlyerCount});
        } else {
            if (itemData.item->itemName == GameItemName::Name::Coin)
                Engine::Log::Error("The collect effect has no coin flyers; its coins fly as icons");
            StartRoutine(CollectGameItemCo(itemData));
        }
        co_await Engine::WaitForSeconds(kItemInterval);
    }

    // Each icon routine raises the count before its first wait and lowers it after its grant step,
    // so the save below can't run ahead of a grant.
    co_await Engine::WaitUntil([this] {
        const CoinFlyerController* flyers = m_coinFlyerController.get();
        return m_runningEffectCount == 0 && !(flyers && flyers->IsFlying());
    });

    GameSystemManager::Instance().CollectAndSaveData(true);
    co_await Engine::WaitForSeconds(kAfterSaveSeconds);

    SlideTopBar({0.0f, m_topBarHeight + kTopBarOutMargin});
    co_await Engine::WaitForSeconds(kAfterSlideOutSeconds);

    m_isShow = false;
    co_await Engine::NextFrame();
    Engine::Destroy(gameObject(), kDestroyDelaySeconds);
}

// Not a coroutine itself: it prepares the arguments and hands back the base routine. The lambda
// copies itemData because it is called again in later frames, after this reference's scope has
// ended. Value 2 with time 30 becomes 2 * 30 * 60 = 3600 seconds.
Engine::Routine GameItemCollectEffect2::CollectGameItemCo(const GameItemCollectParam::ItemData& itemData) {
    Engine::Vector3 start =
        m_flyObjectContainer ? m_flyObjectContainer->InverseTransformPoint(itemData.worldPos) : itemData.worldPos;
    start.z = 0.0f;
    return CollectEntryCo(itemData.item, itemData.value, itemData.time, itemData.value, start,
                          [this, itemData]() -> GameItemFlyBase* { return CreateFly(itemData); });
}

// The cast holds because CreateFly makes the flies of this effect as GameItemFly2.
int GameItemCollectEffect2::CoinHintCount(const GameItemFlyBase& fly) const {
    return static_cast<const GameItemFly2&>(fly).m_itemData.value;
}

GameItemFly2* GameItemCollectEffect2::CreateFly(const GameItemCollectParam::ItemData& itemData) {
    GameItemFly2* flyTemplate = m_gameItemFlyTemplate.get();
    if (!flyTemplate || !m_flyObjectContainer) {
        Engine::Log::Error("The collect effect has no fly template or container");
        return nullptr;
    }
    GameItemFly2* fly = Engine::GameObject::Instantiate(*flyTemplate, m_flyObjectContainer);
    fly->m_itemData = itemData;
    SetupFly(*fly, IconOf(itemData.item), itemData.time);
    return fly;
}

}  // namespace Morvu
