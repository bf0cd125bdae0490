#pragma once
// What the two reward collection effects share: the top bar with its counters, the target rectangle of
// each kind of item, the flight of one icon into its counter, the entry routine that flies an entry's
// icons and grants the entry when they have all landed, and the grant itself.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "data/GameItemName.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class AudioSource;
class Camera;
class Canvas;
class CanvasGroup;
class RectTransform;
class Sprite;
class Transform;
}  // namespace Engine

namespace Morvu {

class GameItem;
class GameItemCollectAmountHint;
class GameItemFlyBase;
class UIBoosterStockView;
class UICoinView;
class UILivesCountView;
class UILivesTimeView;

class GameItemCollectEffectBase : public Engine::Component {
public:
    /// Icons flown for one entry, at most.
    static constexpr int kMaxIcons = 7;
    static constexpr float kIconInterval = 0.1f;
    static constexpr float kRiseDistance = 0.5f;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kFlightMiddleShare = 0.6f;
    static constexpr float kFlightSide = 0.5f;
    static constexpr float kFlightLift = 0.2f;
    static constexpr float kTopBarSlideSeconds = 0.35f;
    /// How far beyond its own height the top bar slides out at the end.
    static constexpr float kTopBarOutMargin = 50.0f;
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    /// The orthographic size at which the item layer has scale 1, times 2.
    static constexpr float kBoardSizeUnit = 10.24f;
    static constexpr int kItemLayerSortingOffset = 50;
    static constexpr float kBackgroundFadeSeconds = 0.25f;
    /// Pause after the save, and after the top bar has started to slide out.
    static constexpr float kAfterSaveSeconds = 0.2f;
    static constexpr float kAfterSlideOutSeconds = 0.3f;
    /// The effect's object goes this long after it stopped showing.
    static constexpr float kDestroyDelaySeconds = 0.5f;

    /// The canvas takes the reference resolution and the item layer the scale of the canvas camera.
    void SetupBoardSize();
    /// The landing rectangle of an item kind in the flight container's space, cached for the kinds with
    /// a counter of their own.
    Engine::Bounds GetLocalDropTargetBounds(GameItemName::Name itemName);
    /// Start, middle and end of an icon's flight, in the flight container's space.
    std::array<Engine::Vector3, 3> CalculateMovePath(const GameItemFlyBase& fly);

    Engine::Ref<Engine::Canvas> m_canvas;
    Engine::Ref<Engine::RectTransform> m_topBarTransform;
    Engine::Transform* m_objectTransform = nullptr;
    Engine::Ref<UIBoosterStockView> m_boosterStockView;
    Engine::Ref<UICoinView> m_coinView;
    Engine::Ref<UILivesCountView> m_livesCountView;
    Engine::Ref<UILivesTimeView> m_livesTimeView;
    Engine::Ref<Engine::AudioSource> m_collectStartAudio;
    std::optional<Engine::Bounds> m_boosterDropBounds;
    std::optional<Engine::Bounds> m_coinDropBounds;
    std::optional<Engine::Bounds> m_livesDropBounds;
    std::optional<Engine::Bounds> m_unlimitedLivesDropBounds;
    Engine::Ref<Engine::CanvasGroup> m_backgroundCanvasGroup;
    /// Reward entries whose icons are still flying.
    int m_runningEffectCount = 0;
    /// True from Collect until the effect is about to go; openers poll it.
    bool m_isShow = false;
    /// The items were granted before the show (a purchase grants and saves its own): the icons fly and
    /// nothing is granted again.
    bool m_displayOnly = false;
    Engine::Ref<GameItemCollectAmountHint> m_coinItemCollectAmountHint;
    float m_topBarHeight = 0.0f;
    /// Parent of the flying icons; flight coordinates are its local space.
    Engine::Transform* m_flyObjectContainer = nullptr;

protected:
    /// The canvas on `camera` at `sortingOrder`, the item layer just above it.
    void SetupCanvas(Engine::Camera* camera, int sortingOrder);
    /// First frame: the coin hint hidden, the top bar grown by the unsafe band and moved out of view.
    void HideTopBar();
    void SlideTopBar(Engine::Vector2 anchoredPosition);
    bool IsTopBarAnimating() const;
    void PlayStartSound();

    /// Flies `icons` icons made by `createFly` from `start` (flight space), then grants the entry.
    Engine::Routine CollectEntryCo(GameItem* item, int count, int minutes, int entryValue, Engine::Vector3 start,
                                   std::function<GameItemFlyBase*()> createFly);
    /// The number of icons an entry of `count` flies.
    static int IconCount(const GameItem& item, int count);
    /// Grants one entry: unlimited lives for ever for the for-ever amount, time for a timed entry, else
    /// the count.
    static void GrantItem(GameItem& item, int count, long long seconds, int entryValue);
    /// A new icon's sprite, scale 1, the time sign and label of a timed entry, and its final scale: the
    /// target's smaller side over the width of the sprite's own bounds.
    void SetupFly(GameItemFlyBase& fly, std::shared_ptr<Engine::Sprite> icon, int minutes);
    /// The count the coin hint shows when the first icon of a coin entry lands.
    virtual int CoinHintCount(const GameItemFlyBase& fly) const = 0;

    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine FlyCo(GameItemFlyBase* fly);
    Engine::RectTransform* DropTargetOf(GameItemName::Name itemName) const;
};

}  // namespace Morvu
