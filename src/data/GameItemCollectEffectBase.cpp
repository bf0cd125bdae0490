/*
 * Supplies the shared machinery of the reward shows: canvas and top bar handling, the flight of
 * single icons, and the granting of items. A derived effect starts CollectEntryCo for an entry and
 * passes a function that makes its kind of fly. That routine launches one FlyCo per icon, and the
 * two talk only through the fly's m_isDrop flag. When no icon is left in the air the item is
 * granted and m_runningEffectCount falls, which tells the derived sequence when it may save.
 * Positions and sizes of the flight are local to m_flyObjectContainer.
 */
#include "data/GameItemCollectEffectBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ListExtension.h"
#include "core/SafeArea.h"
#include "core/GameUtility.h"
#include "data/AudioManager.h"
#include "data/GameItem.h"
#include "data/GameItemCollectAmountHint.h"
#include "data/GameItemFly.h"
#include "data/LivesSystem.h"
#include "data/UIBoosterStockView.h"
#include "data/UICoinView.h"
#include "data/UILivesCountView.h"
#include "data/UILivesTimeView.h"
#include "data/WorldLayerOverlay.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Morvu {
namespace {
using Name = GameItemName::Name;

/// Kinds whose target rectangle is cached once computed.
bool CachesDropBounds(Name name) {
    // The four boosters share one drop target and one cache slot. A kind under default still reads
    // that slot once a booster has filled it, which is harmless as its target is the same.
    switch (name) {
        case Name::Coin:
        case Name::Lives:
        case Name::UnlimitedLivesTime:
        case Name::Bomb:
        case Name::Rainbow:
        case Name::Fireball:
        case Name::Lightning:
            return true;
        default:
            return false;
    }
}
}  // namespace

// Points the copy's references at its own parts, so a new reference field that refers to a part of
// the effect needs a line here too.
void GameItemCollectEffectBase::OnCloned(const Engine::CloneMap& map) {
    m_canvas = map.Remap(m_canvas);
    m_topBarTransform = map.Remap(m_topBarTransform);
    m_objectTransform = map.Remap(m_objectTransform);
    m_boosterStockView = map.Remap(m_boosterStockView);
    m_coinView = map.Remap(m_coinView);
    m_livesCountView = map.Remap(m_livesCountView);
    m_livesTimeView = map.Remap(m_livesTimeView);
    m_collectStartAudio = map.Remap(m_collectStartAudio);
    m_backgroundCanvasGroup = map.Remap(m_backgroundCanvasGroup);
    m_coinItemCollectAmountHint = map.Remap(m_coinItemCollectAmountHint);
    m_flyObjectContainer = map.Remap(m_flyObjectContainer);
}

void GameItemCollectEffectBase::SetupCanvas(Engine::Camera* camera, int sortingOrder) {
    if (Engine::Canvas* canvas = m_canvas.get()) {
        canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        canvas->setWorldCamera(camera);
        canvas->setSortingOrder(sortingOrder);
    }
    if (m_objectTransform) {
        Engine::GameObject* layer = m_objectTransform->gameObject();
        if (auto* group = layer->GetComponent<Engine::SortingGroup>())
            group->setSortingOrder(sortingOrder + kItemLayerSortingOffset);
        if (auto* overlay = layer->GetComponent<WorldLayerOverlay>()) overlay->SetCamera(camera);
    }
    SetupBoardSize();
}

// Scales the item layer so that kBoardSizeUnit local units span the height of the camera's view,
// which is twice the orthographic size. With size 5 the scale is 10 / kBoardSizeUnit. It reads the
// camera from the canvas, so SetupCanvas assigns that first.
void GameItemCollectEffectBase::SetupBoardSize() {
    Engine::Canvas* canvas = m_canvas.get();
    if (!canvas) return;
    canvas->setReferenceResolution({kReferenceWidth, kReferenceHeight});
    const Engine::Camera* camera = canvas->worldCamera();
    if (camera && m_objectTransform) {
        const float scale = 2.0f * camera->orthographicSize() / kBoardSizeUnit;
        m_objectTransform->setLocalScale({scale, scale, scale});
    }
}

// Makes the bar taller by the top safe-area share of the canvas, then lifts it by its whole new
// height. A bar of 200 on a canvas 1920 high with a share of 0.05 becomes 296 and moves up by 296.
// Run it once per effect, since each call grows and lifts the bar again; the height is kept for
// the slide out.
void GameItemCollectEffectBase::HideTopBar() {
    if (GameItemCollectAmountHint* hint = m_coinItemCollectAmountHint.get()) hint->gameObject()->SetActive(false);
    Engine::RectTransform* bar = m_topBarTransform.get();
    if (!bar) return;
    auto* canvasRect = m_canvas ? m_canvas->GetComponent<Engine::RectTransform>() : nullptr;
    const float canvasHeight = canvasRect ? canvasRect->rect().height : 0.0f;
    const Engine::Rect rect = bar->rect();
    bar->SetSize({rect.width, rect.height + SafeArea::GetTopPaddingRadio() * canvasHeight});
    m_topBarHeight = bar->rect().height;
    bar->setAnchoredPosition(bar->anchoredPosition() + Engine::Vector2{0.0f, m_topBarHeight});
}

void GameItemCollectEffectBase::SlideTopBar(Engine::Vector2 anchoredPosition) {
    if (Engine::RectTransform* bar = m_topBarTransform.get())
        Engine::Tweens::AnchorPos(*bar, anchoredPosition, kTopBarSlideSeconds);
}

// Without a bar this is false, so a wait on it ends at once instead of hanging the sequence.
bool GameItemCollectEffectBase::IsTopBarAnimating() const {
    Engine::RectTransform* bar = m_topBarTransform.get();
    return bar && Engine::Tweens::IsTweening(bar);
}

void GameItemCollectEffectBase::PlayStartSound() {
    if (Engine::AudioSource* audio = m_collectStartAudio.get()) audio->Play();
}

Engine::RectTransform* GameItemCollectEffectBase::DropTargetOf(Name itemName) const {
    switch (itemName) {
        case Name::UnlimitedLivesTime:
            return m_livesTimeView ? m_livesTimeView->m_dropTargetTransform.get() : nullptr;
        case Name::Lives:
            return m_livesCountView ? m_livesCountView->m_dropTargetTransform.get() : nullptr;
        case Name::Coin:
            return m_coinView ? m_coinView->m_dropTargetTransform.get() : nullptr;
        default:
            return m_boosterStockView ? m_boosterStockView->m_dropTargetTransform.get() : nullptr;
    }
}

// Measures the target in the world and converts it to the fly container's space, flattened to z =
// 0. A cached result isn't measured again, so the first call must come after the top bar has come
// to rest. A failed lookup is not cached, and the next call tries again.
Engine::Bounds GameItemCollectEffectBase::GetLocalDropTargetBounds(Name itemName) {
    std::optional<Engine::Bounds>& cache = itemName == Name::UnlimitedLivesTime ? m_unlimitedLivesDropBounds
                                           : itemName == Name::Lives            ? m_livesDropBounds
                                           : itemName == Name::Coin             ? m_coinDropBounds
                                                                                : m_boosterDropBounds;
    if (cache) return *cache;
    Engine::RectTransform* target = DropTargetOf(itemName);
    if (!target || !m_flyObjectContainer) {
        Engine::Log::Error("No drop target for " + std::string(GameItemName::ToString(itemName)) +
                           "; its icons land at the effect's centre");
        return {};
    }
    const Engine::Bounds world = GameUtility::GetBoundsInWorld(*target);
    Engine::Vector3 center = m_flyObjectContainer->InverseTransformPoint(world.center);
    center.z = 0.0f;
    const Engine::Vector2 size = m_flyObjectContainer->InverseTransformVector(world.size().xy());
    // A mirrored or turned container can give negative components, and SetupFly needs plain
    // lengths.
    const Engine::Bounds local(center, {std::abs(size.x), std::abs(size.y), 0.0f});
    if (CachesDropBounds(itemName)) cache = local;
    return local;
}

// The path bends through a point kFlightMiddleShare of the way along the straight line, pushed
// left or right at random and shifted vertically. With a share of 0.5, a flight from (0, 0) to (0,
// 10) would pass (±kFlightSide, 5 + lift).
std::array<Engine::Vector3, 3> GameItemCollectEffectBase::CalculateMovePath(const GameItemFlyBase& fly) {
    const Engine::Vector3 start = fly.transform().localPosition();
    const Engine::Vector3 end = GetLocalDropTargetBounds(fly.itemName()).center;
    const float side = Engine::Random::Value() > 0.5f ? -kFlightSide : kFlightSide;
    const float lift = Engine::Random::Range(-kFlightLift, kFlightLift);
    const Engine::Vector3 offset{side, lift, 0.0f};
    const Engine::Vector3 toEnd = end - start;
    const float distance = toEnd.Magnitude();
    // Start and end can coincide; dividing by a distance of zero would put NaN into the path.
    const Engine::Vector3 middle =
        distance < 0.00001f ? start + offset : start + toEnd / distance * (distance * kFlightMiddleShare) + offset;
    return {start, middle, end};
}

void GameItemCollectEffectBase::SetupFly(GameItemFlyBase& fly, std::shared_ptr<Engine::Sprite> icon, int minutes) {
    // Taken before the move below empties icon, because the width is still needed for the scale.
    const Engine::Sprite* sprite = icon.get();
    if (!sprite)
        Engine::Log::Error("No icon for " + std::string(GameItemName::ToString(fly.itemName())) + " in the effect");
    if (Engine::SpriteRenderer* renderer = fly.m_renderer.get()) renderer->setSprite(std::move(icon));
    fly.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    const bool timed = minutes > 0;
    if (Engine::GameObject* sign = fly.m_infitySignGameObject.get()) sign->SetActive(timed);
    if (Engine::Text* label = fly.m_timeLabel.get()) {
        label->gameObject()->SetActive(timed);
        if (timed) label->setText(std::to_string(minutes) + "Min");
    }
    const Engine::Bounds target = GetLocalDropTargetBounds(fly.itemName());
    const float iconWidth = sprite ? sprite->size().x : 0.0f;
    // Fits the icon's width to the shorter side of the target: a target of 0.8 by 0.6 and an icon
    // 1.2 wide give 0.5. A missing or zero-width sprite keeps scale 1 and avoids a division by
    // zero.
    fly.m_scale = iconWidth > 0.0f ? std::min(target.size().x, target.size().y) / iconWidth : 1.0f;
}

// Limits only what is drawn: a count of 0 still shows one icon and a large one stops at kMaxIcons,
// while the grant uses the real count.
int GameItemCollectEffectBase::IconCount(const GameItem& item, int count) {
    if (item.itemName == Name::UnlimitedLivesTime) return 1;
    return std::clamp(count, 1, kMaxIcons);
}

// The for-ever marker is tested first, on the raw entry value, so it is never turned into a length
// of time. After that, any positive time wins over the count, which is already multiplied into the
// seconds.
void GameItemCollectEffectBase::GrantItem(GameItem& item, int count, long long seconds, int entryValue) {
    if (item.itemName == Name::UnlimitedLivesTime && entryValue == LivesSystem::kUmlimitedLivesNumber) {
        if (LivesSystem* lives = LivesSystem::Instance()) {
            lives->SetUnlimitedLivesForever();
            return;
        }
        // Without a running lives system the for-ever amount waits in the item as unlimited seconds.
        Engine::Log::Error("No lives system to turn unlimited lives on for ever");
        item.ChangeGameItemValue(entryValue);
        return;
    }
    // Timed unlimited lives land in the item's time, which the lives system takes over as unlimited time.
    if (seconds > 0) item.ChangeGameItemTime(static_cast<float>(seconds));
    else item.ChangeGameItemValue(count);
}

// The item must not be null. A fly that can't be made is left out but its interval still passes,
// and the item is granted even if no icon ever flew.
Engine::Routine GameItemCollectEffectBase::CollectEntryCo(GameItem* item, int count, int minutes, int entryValue,
                                                          Engine::Vector3 start,
                                                          std::function<GameItemFlyBase*()> createFly) {
    // Widened before multiplying, so that large counts don't overflow int.
    const long long seconds = static_cast<long long>(count) * minutes * 60;
    const int icons = IconCount(*item, count);
    m_runningEffectCount += 1;
    std::vector<Engine::Ref<GameItemFlyBase>> flying;
    flying.reserve(static_cast<size_t>(icons));
    for (int i = 0; i < icons; ++i) {
        GameItemFlyBase* fly = createFly();
        if (fly) {
            fly->m_index = i;
            const float half = fly->m_scale * 0.5f;
            fly->transform().setLocalScale({half, half, half});
            fly->transform().setLocalPosition(start);
            fly->m_isDrop = false;
            fly->gameObject()->SetActive(true);
            flying.emplace_back(fly);
            StartRoutine(FlyCo(fly));
        }
        co_await Engine::WaitForSeconds(kIconInterval);
    }
    while (!flying.empty()) {
        // Walks downwards because a removal swaps the last element into slot i, and that element
        // has already been tested in this pass. A destroyed fly counts as landed, so it can't
        // block the grant.
        for (int i = static_cast<int>(flying.size()) - 1; i >= 0; --i) {
            const GameItemFlyBase* fly = flying[static_cast<size_t>(i)].get();
            if (!fly || fly->m_isDrop) ListExtension::RemoveBySwap(flying, i);
        }
        if (!flying.empty()) co_await Engine::NextFrame();
    }
    if (!m_displayOnly) GrantItem(*item, count, seconds, entryValue);
    // Lowered last and also for display-only shows, since the derived sequence waits for zero.
    m_runningEffectCount -= 1;
}

// Raises the icon while it grows from half to full scale, flies it along the path, then plays the
// burst and destroys it. The fly may be destroyed during a wait, so the reference is checked
// before the fly is touched again.
Engine::Routine GameItemCollectEffectBase::FlyCo(GameItemFlyBase* fly) {
    Engine::Ref<GameItemFlyBase> alive(fly);
    Engine::Transform* t = &fly->transform();
    Engine::Tweens::LocalMove(*t, t->localPosition() + Engine::Vector3{0.0f, kRiseDistance, 0.0f}, kRiseSeconds);
    Engine::Tweens::Scale(*t, fly->m_scale, kRiseSeconds);
    co_await Engine::WaitWhile([t] { return Engine::Tweens::IsTweening(t); });
    if (!alive) co_return;

    // Computed only now because the path starts from where the rise has left the icon.
    const std::array<Engine::Vector3, 3> path = CalculateMovePath(*fly);
    const Engine::Tween flight = Engine::Tweens::LocalPath(*t, {path.begin(), path.end()}, kFlightSeconds);
    co_await flight.WaitForCompletion();
    if (!alive) co_return;

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCollectItem();
    GameItemCollectAmountHint* hint = m_coinItemCollectAmountHint.get();
    // Only the first icon of a coin entry may open the hint, and not while one is already active,
    // so the total isn't shown again for each icon.
    if (fly->m_index == 0 && fly->itemName() == Name::Coin && hint && !hint->gameObject()->activeSelf()) {
        hint->gameObject()->SetActive(true);
        hint->Show(CoinHintCount(*fly), false);
    }
    // Set before the wait for the particles, so the grant doesn't depend on how long the burst
    // lasts.
    fly->m_isDrop = true;
    Engine::ParticleSystem* burst = fly->m_burstParticleSystem.get();
    if (burst) burst->Play();
    if (Engine::SpriteRenderer* renderer = fly->m_renderer.get()) renderer->setEnabled(false);
    if (burst) {
        Engine::Ref<Engine::ParticleSystem> bursting(burst);
        co_await Engine::WaitWhile([&bursting] { return bursting && bursting->IsAlive(true); });
    }
    if (alive) Engine::Destroy(alive->gameObject());
}

}  // namespace Morvu
