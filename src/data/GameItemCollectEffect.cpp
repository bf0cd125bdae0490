/*
 * Plays the whole reward sequence, from the background fade to the destruction of its own object.
 * Collect starts CollectCo, which brings the icon to the centre, may wait for ShowDoubleCo to
 * settle the double offer, then starts one CollectGameItemCo for each entry with an item.
 * `m_doubleReward` links these steps and must be settled before the first entry starts, because it
 * multiplies the counts. The game data is saved once the running entries have ended, and only then
 * does the effect close.
 */
#include "data/GameItemCollectEffect.h"

#include <algorithm>

#include "core/GameUtility.h"
#include "data/GameItem.h"
#include "data/GameItemCollectAmountHint.h"
#include "data/GameItemFly.h"
#include "data/GameItemIconManager.h"
#include "data/GameSystemManager.h"
#include "data/RewardVideoController.h"
#include "data/RewardVideoHelper.h"
#include "data/WatchVideoSource.h"
#include "engine/anim/IClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Morvu {
namespace {
constexpr float kIconSettleSeconds = 0.5f;
constexpr float kIconMoveSeconds = 0.5f;
constexpr float kBeforeLightSeconds = 0.2f;
constexpr float kLightStartShare = 0.3f;
constexpr float kLightGrowSeconds = 0.5f;
constexpr float kLightTurnSeconds = 5.0f;
constexpr float kEffectStartSeconds = 1.0f;
constexpr float kContentFadeSeconds = 0.5f;
constexpr float kIconShrinkScale = 0.5f;
constexpr float kIconShrinkSeconds = 0.25f;
constexpr float kEntryInterval = 0.25f;
constexpr float kLightShrinkSeconds = 0.25f;
constexpr float kBackgroundDimAlpha = 0.8f;
constexpr float kCloseFadeSeconds = 0.15f;
constexpr float kOfferFadeSeconds = 0.25f;
constexpr float kSkipDelaySeconds = 1.0f;

Engine::IClipPlayer* ClipPlayerOf(Engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<Engine::IClipPlayer>() : nullptr;
}
}  // namespace

void GameItemCollectEffect::OnCloned(const Engine::CloneMap& map) {
    // The base class remaps its own references first. A reference left out here would keep naming
    // the template's object instead of the clone's.
    GameItemCollectEffectBase::OnCloned(map);
    m_gameItemFlyTemplate = map.Remap(m_gameItemFlyTemplate);
    m_lightTransform = map.Remap(m_lightTransform);
    m_effectTransform = map.Remap(m_effectTransform);
    m_effectParticleSystem = map.Remap(m_effectParticleSystem);
    m_iconContainerTransform = map.Remap(m_iconContainerTransform);
    m_contentCanvasGroup = map.Remap(m_contentCanvasGroup);
    m_doubleTransform = map.Remap(m_doubleTransform);
    m_doubleButton = map.Remap(m_doubleButton);
    m_skipDoubleButton = map.Remap(m_skipDoubleButton);
}

void GameItemCollectEffect::Setup(Engine::Camera* camera, int sortingOrder, std::string videoPage) {
    // The page is used both to ask whether a video is available and to play it, so it has to be
    // set before the offer is considered.
    m_videoPage = std::move(videoPage);
    SetupCanvas(camera, sortingOrder);
}

void GameItemCollectEffect::SetItemInfos(const GameItemIconManager& icons) {
    // Cleared first, so a second call replaces the icons instead of adding to them.
    m_gameItemInfos.clear();
    for (const auto& pair : icons.m_itemData) m_gameItemInfos.push_back({pair.itemName, pair.icon});
}

std::shared_ptr<Engine::Sprite> GameItemCollectEffect::IconOf(GameItemName::Name name) const {
    // The first match wins when a name is listed twice; a name without an entry gives a null
    // sprite.
    for (const GameItemInfo& info : m_gameItemInfos)
        if (info.name == name) return info.icon;
    return nullptr;
}

void GameItemCollectEffect::Start() {
    if (Engine::CanvasGroup* background = m_backgroundCanvasGroup.get()) {
        // Set to zero before the fade, so the background comes up from invisible whatever alpha it
        // was built with.
        background->setAlpha(0.0f);
        Engine::Tweens::Fade(*background, 1.0f, kBackgroundFadeSeconds);
    }
    if (Engine::CanvasGroup* content = m_contentCanvasGroup.get()) content->setAlpha(0.0f);
    // The light and the offer stay hidden until CollectCo and ShowDoubleCo switch them on.
    if (m_lightTransform) m_lightTransform->gameObject()->SetActive(false);
    if (m_doubleTransform) m_doubleTransform->gameObject()->SetActive(false);
    HideTopBar();
    if (Engine::Button* button = m_doubleButton.get())
        m_doubleClick = Engine::Subscription(button->onClick, [this] { OnDoubleClick(); });
    if (Engine::Button* button = m_skipDoubleButton.get())
        m_skipDoubleClick = Engine::Subscription(button->onClick, [this] { OnSkipDoubleClick(); });
}

void GameItemCollectEffect::Collect(std::vector<GameItemValue> gameItems, Engine::Transform* iconTransform,
                                    float iconTargetScale, bool showDoubleChoise, bool delayShowThanks) {
    StartRoutine(CollectCo(std::move(gameItems), iconTransform, iconTargetScale, showDoubleChoise, delayShowThanks));
}

// The entries are taken by value because the routine outlives the call to Collect; a reference
// could dangle after the first wait.
Engine::Routine GameItemCollectEffect::CollectCo(std::vector<GameItemValue> gameItems, Engine::Transform* iconTransform,
                                                 float iconTargetScale, bool showDoubleChoise, bool delayShowThanks) {
    m_isShow = true;
    PlayStartSound();
    Engine::Transform* container = m_iconContainerTransform;
    // Without an icon or a container the light, particles and start clip are skipped too, and the
    // sequence goes on after one frame.
    const bool withIcon = iconTransform && container;
    if (withIcon) {
        iconTransform->SetParent(container, true);
        Engine::Vector3 c{};
        if (const std::optional<Engine::Bounds> bounds = GameUtility::GetBounds(*iconTransform))
            c = iconTransform->InverseTransformPoint(bounds->center);
        // The icon moves back by its visual centre and the container takes that point, so scaling
        // the container grows the icon around its middle. For an unscaled, unrotated icon at (100,
        // 50) with its centre at (10, 0), the icon goes to (-10, 0) and the container to (110,
        // 50).
        const Engine::Vector3 p = iconTransform->localPosition();
        iconTransform->setLocalPosition({-c.x, -c.y, 0.0f});
        container->setLocalPosition({p.x + c.x, p.y + c.y, p.z});
        co_await Engine::WaitForSeconds(kIconSettleSeconds);

        // This local position becomes the container's target, so the effect and the container need
        // the same parent space.
        const Engine::Vector3 centre = m_effectTransform ? m_effectTransform->localPosition() : Engine::Vector3{};
        Engine::Tweens::LocalMove(*container, centre, kIconMoveSeconds).SetEase(Engine::Ease::OutQuad);
        Engine::Tweens::Scale(*container, iconTargetScale, kIconMoveSeconds).SetEase(Engine::Ease::OutQuad);
        // Shorter than the move, so the light appears while the icon is still on its way.
        co_await Engine::WaitForSeconds(kBeforeLightSeconds);

        if (Engine::Transform* light = m_lightTransform) {
            light->gameObject()->SetActive(true);
            // The full scale is remembered before the light is shrunk: a light of scale 2 starts
            // at 0.6 and grows back to 2.
            const Engine::Vector3 scale = light->localScale();
            light->setLocalScale(scale * kLightStartShare);
            Engine::Tweens::Scale(*light, scale, kLightGrowSeconds).SetEase(Engine::Ease::OutBack);
            // One full turn at even speed, repeated without end until the light's tweens are
            // killed further down.
            Engine::Tweens::LocalRotateZ(*light, light->localRotationZ() + 360.0f, kLightTurnSeconds,
                                         Engine::RotateMode::FastBeyond360)
                .SetEase(Engine::Ease::Linear)
                .SetLoops(-1);
        }
        if (Engine::IClipPlayer* clips = ClipPlayerOf(m_effectTransform)) clips->Play(kEffectStartClip);
        if (Engine::ParticleSystem* particles = m_effectParticleSystem.get()) particles->Play();
        co_await Engine::WaitForSeconds(kEffectStartSeconds);
    } else {
        co_await Engine::NextFrame();
    }

    SlideTopBar({0.0f, 0.0f});
    if (Engine::CanvasGroup* content = m_contentCanvasGroup.get()) Engine::Tweens::Fade(*content, 1.0f, kContentFadeSeconds);
    // The default holds when no offer is shown or the player skips it; only a click on the offer
    // overwrites it.
    m_doubleReward = m_defaultIsDoubleReward;
    if (showDoubleChoise && RewardVideoHelper::HasRewardVideo(m_videoPage)) co_await ShowDoubleCo(delayShowThanks);

    if (withIcon) {
        Engine::GameObject* iconHolder = container->gameObject();
        // The callback keeps a reference that can turn null, as the holder may be gone when the
        // tween completes.
        Engine::Ref<Engine::GameObject> holder(iconHolder);
        Engine::Tweens::Scale(*container, kIconShrinkScale, kIconShrinkSeconds).OnComplete([holder] {
            if (Engine::GameObject* object = holder.get()) object->SetActive(false);
        });
        co_await Engine::WaitWhile([container] { return Engine::Tweens::IsTweening(container); });
    }
    co_await Engine::WaitWhile([this] { return IsTopBarAnimating(); });

    for (const GameItemValue& entry : gameItems) {
        // Entries are started without waiting for each other, so they overlap: three of them begin
        // at 0, 0.25 and 0.5 seconds. An entry without an item still takes up its interval.
        if (entry.item) StartRoutine(CollectGameItemCo(entry));
        else Engine::Log::Error("A reward entry without an item is skipped");
        co_await Engine::WaitForSeconds(kEntryInterval);
    }

    if (Engine::Transform* light = m_lightTransform) {
        // Ends the endless turn and any growth still running, which would otherwise compete with
        // the shrinking.
        Engine::Tweens::Kill(light);
        Engine::Tweens::Scale(*light, 0.0f, kLightShrinkSeconds);
    }
    if (Engine::CanvasGroup* background = m_backgroundCanvasGroup.get())
        Engine::Tweens::Fade(*background, kBackgroundDimAlpha, kBackgroundFadeSeconds);
    // The entries run as separate routines, so the save has to wait here until none of them is
    // left.
    co_await Engine::WaitUntil([this] { return m_runningEffectCount == 0; });

    GameSystemManager::Instance().CollectAndSaveData(true);
    if (Engine::IClipPlayer* clips = ClipPlayerOf(m_effectTransform)) clips->Play(kEffectEndClip);
    if (Engine::ParticleSystem* particles = m_effectParticleSystem.get()) particles->Stop(true);
    co_await Engine::WaitForSeconds(kAfterSaveSeconds);

    // Moves the bar by its own height plus a margin, so that no edge of it stays in view.
    SlideTopBar({0.0f, m_topBarHeight + kTopBarOutMargin});
    co_await Engine::WaitForSeconds(kAfterSlideOutSeconds);

    // Cleared a frame before the closing fade, so code that polls the flag can go on while the
    // effect disappears.
    m_isShow = false;
    co_await Engine::NextFrame();

    if (Engine::CanvasGroup* background = m_backgroundCanvasGroup.get()) {
        Engine::Tweens::Fade(*background, 0.0f, kCloseFadeSeconds);
        // Taps pass through at once, without waiting for the fade or the destruction.
        background->setBlocksRaycasts(false);
    }
    if (Engine::CanvasGroup* content = m_contentCanvasGroup.get()) Engine::Tweens::Fade(*content, 0.0f, kCloseFadeSeconds);
    Engine::Destroy(gameObject(), kDestroyDelaySeconds);
}

Engine::Routine GameItemCollectEffect::ShowDoubleCo(bool delayShowThanks) {
    co_await Engine::NextFrame();
    Engine::CanvasGroup* offer = m_doubleTransform ? m_doubleTransform->gameObject()->GetComponent<Engine::CanvasGroup>() : nullptr;
    Engine::Button* skip = m_skipDoubleButton.get();
    // The skip button stays hidden until the offer has faded in.
    if (skip) skip->gameObject()->SetActive(false);
    if (m_doubleTransform) m_doubleTransform->gameObject()->SetActive(true);
    if (offer) {
        offer->setAlpha(0.0f);
        Engine::Tweens::Fade(*offer, 1.0f, kOfferFadeSeconds);
    }
    co_await Engine::NextFrame();

    m_onShowDoubleVideoEvent.Invoke();
    // With no canvas group on the offer the condition is false and the wait ends at once.
    co_await Engine::WaitWhile([offer] { return offer && Engine::Tweens::IsTweening(offer); });

    // Taps before this point are forgotten.
    m_isDoubleClicked = false;
    m_isSkipDoubleClicked = false;
    if (skip) {
        skip->gameObject()->SetActive(true);
        if (Engine::CanvasGroup* skipGroup = skip->GetComponent<Engine::CanvasGroup>()) {
            // The delayed button is active but invisible and deaf to taps. It waits 1 second,
            // fades in for 0.25 and accepts taps only then, 1.25 seconds after this point.
            if (delayShowThanks) {
                skipGroup->setAlpha(0.0f);
                skipGroup->setBlocksRaycasts(false);
                skipGroup->setInteractable(false);
                // The button may be destroyed before the delayed fade completes, so the callback
                // checks the reference first.
                Engine::Ref<Engine::CanvasGroup> group(skipGroup);
                Engine::Tweens::Fade(*skipGroup, 1.0f, kOfferFadeSeconds).SetDelay(kSkipDelaySeconds).OnComplete([group] {
                    if (Engine::CanvasGroup* g = group.get()) {
                        g->setBlocksRaycasts(true);
                        g->setInteractable(true);
                    }
                });
            } else {
                skipGroup->setAlpha(1.0f);
                skipGroup->setBlocksRaycasts(true);
                skipGroup->setInteractable(true);
            }
        }
    }

    while (true) {
        // Skip is tested first, so it wins when both buttons were clicked within the same frame,
        // and no video starts.
        if (m_isSkipDoubleClicked) break;
        if (m_isDoubleClicked) {
            m_onClickDoubleVideoEvent.Invoke();
            RewardVideoController* video = RewardVideoController::Instance();
            const bool started = video && video->PlayVideo(m_videoPage, WatchVideoSource::CollectItem);
            if (!started) Engine::Log::Error("The double offer's video did not start; the reward stays single");
            if (started) co_await Engine::WaitWhile([video] { return video->m_isWatchingVideo(); });
            // The controller is asked only after a video has started, since it may be null
            // otherwise. A video that does not start or earns no reward gives the single amount,
            // even if the default was double.
            m_doubleReward = started && video->m_shouldReward();
            break;
        }
        co_await Engine::NextFrame();
    }
    if (offer) Engine::Tweens::Fade(*offer, 0.0f, kOfferFadeSeconds);
}

Engine::Routine GameItemCollectEffect::CollectGameItemCo(GameItemValue entry) {
    // Only the count is doubled: an entry of 5 gives 10, while its time is passed on unchanged.
    const int count = entry.value * (m_doubleReward ? 2 : 1);
    // The factory holds its own copy of the entry, as it may be called after this function has
    // returned.
    return CollectEntryCo(entry.item, count, entry.time, entry.value, GetRandomStartPosition(),
                          [this, entry]() -> GameItemFlyBase* { return CreateFly(entry); });
}

int GameItemCollectEffect::CoinHintCount(const GameItemFlyBase& fly) const {
    // The cast relies on CreateFly, which makes each fly of this effect a GameItemFly. The
    // doubling repeats that of CollectGameItemCo, so the hint shows the same amount.
    const auto& entry = static_cast<const GameItemFly&>(fly).m_gameItemValue;
    return entry.value * (m_doubleReward ? 2 : 1);
}

Engine::Vector3 GameItemCollectEffect::GetRandomStartPosition() const {
    // The start is a fixed point, the effect's position, or the origin without an effect.
    return m_effectTransform ? m_effectTransform->localPosition() : Engine::Vector3{};
}

GameItemFly* GameItemCollectEffect::CreateFly(const GameItemValue& entry) {
    GameItemFly* flyTemplate = m_gameItemFlyTemplate.get();
    if (!flyTemplate || !m_flyObjectContainer) {
        Engine::Log::Error("The collect effect has no fly template or container");
        return nullptr;
    }
    GameItemFly* fly = Engine::GameObject::Instantiate(*flyTemplate, m_flyObjectContainer);
    // The fly keeps its entry because CoinHintCount reads the amount back from it.
    fly->m_gameItemValue = entry;
    SetupFly(*fly, IconOf(fly->itemName()), entry.time);
    return fly;
}

Engine::Transform* GameItemCollectEffect::CombineIcon(const std::vector<Engine::Transform*>& icons) {
    Engine::Bounds bounds;
    bool first = true;
    for (const Engine::Transform* icon : icons) {
        if (!icon) continue;
        // The first icon opens the box, because growing a default box would pull in the origin.
        // Icons at x 100 and 300 centre on 200; with the origin included it would be 150.
        if (first) bounds = Engine::Bounds(icon->position(), {});
        else bounds.Encapsulate(icon->position());
        first = false;
    }
    Engine::GameObject* combined = Engine::GameObject::Create("CombinedIcon");
    // The parent is placed before the icons are attached, so they keep their places in the world
    // and surround its centre. Null icons are skipped.
    combined->transform().setPosition(bounds.center);
    for (Engine::Transform* icon : icons)
        if (icon) icon->SetParent(&combined->transform(), true);
    return &combined->transform();
}

namespace {
Engine::Transform* MakeIconObject(std::shared_ptr<Engine::Sprite> sprite, Engine::Vector3 centre, float worldWidth) {
    Engine::GameObject* object = Engine::GameObject::Create("Icon");
    // The width is read here because the sprite is moved into the renderer below.
    const float spriteWidth = sprite ? sprite->size().x : 0.0f;
    // Scales the sprite to the wanted world width: one 2 units wide shown at 1 gets 0.5. A null
    // sprite or one of zero width keeps scale 1, which avoids a division by zero.
    const float scale = spriteWidth > 0.0f ? worldWidth / spriteWidth : 1.0f;
    object->AddComponent<Engine::SpriteRenderer>()->setSprite(std::move(sprite));
    object->transform().setPosition(centre);
    object->transform().setLocalScale({scale, scale, scale});
    return &object->transform();
}
}  // namespace

Engine::Transform* GameItemCollectEffect::CreateIconObject(Engine::Image& image) {
    Engine::RectTransform* rect = image.rectTransform();
    // The world bounds carry the picture's size on the canvas over to the new object, which has no
    // layout of its own.
    const Engine::Bounds world = rect ? GameUtility::GetBoundsInWorld(*rect) : Engine::Bounds(image.transform().position(), {});
    return MakeIconObject(image.sprite(), world.center, world.size().x);
}

Engine::Transform* GameItemCollectEffect::CreateIconObject(Engine::SpriteRenderer& renderer) {
    const Engine::Rect world = renderer.bounds();
    // The rectangle starts at a corner, so half its size is added to reach the centre: x 10 with
    // width 4 gives 12. Depth is set to zero.
    const Engine::Vector3 centre{world.x + world.width * 0.5f, world.y + world.height * 0.5f, 0.0f};
    return MakeIconObject(renderer.sprite(), centre, world.width);
}

}  // namespace Morvu
