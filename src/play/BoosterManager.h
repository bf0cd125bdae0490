#pragma once
// The booster bar under the turret: its buttons with their locks, stock and energy, the two boosters that
// charge during play (the fireball by combos, the bomb by dropped bubbles) and the combo number.
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "board/BoosterInfo.h"
#include "board/BubbleKind.h"
#include "data/GameItemName.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {
class GameItem;
}

namespace Morvu::BubbleGameNS {

class BoosterManager;
class BubbleGame;
class OnBoardBubble;

/// A dropped bubble flying from the floor to the drop-collect booster's button at a constant speed, shown by
/// particles that live as long as the flight; raises its completion once it has arrived and its particles are
/// over. Pooled by the booster bar.
class CollectDropBubbleEffect : public Engine::Component {
public:
    /// World units per second of the flight, times the board's scale.
    static constexpr float kSpeed = 11.0f;
    /// The plain effect's spark: its size (world units) and how long its one burst takes.
    static constexpr float kSparkSize = 0.5f;
    static constexpr float kSparkEmitTime = 0.05f;

    /// Starts the flight to a world position (the effect keeps its own depth).
    void MoveTo(Engine::Vector3 targetPos);
    bool m_isMoving() const { return m_moving; }

    /// The effect's node in the bar's list of moving effects, made once by the bar.
    std::list<CollectDropBubbleEffect*>::iterator m_node;
    bool m_hasNode = false;
    /// The flying particles, or none.
    Engine::ParticleSystem* m_particleSystem = nullptr;
    /// The moving object; the effect's own transform when unset.
    Engine::Transform* m_transform = nullptr;
    /// Raised with the effect when the flight is over; every handler is dropped when the effect is deactivated.
    Engine::Event<CollectDropBubbleEffect*> m_onMoveCompletedEvent;

protected:
    void OnDisable() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine MoveCo(Engine::Vector3 targetPos);
    bool m_moving = false;
};

/// The look of one booster button: icon, charge, lock, stock badge, unlimited sign and the full-energy glow.
class BoosterButtonView : public Engine::Component {
public:
    static constexpr float kEnergyAnimationDuration = 0.5f;
    /// The full-energy glow is this many button heights wide and high.
    static constexpr float kGlowShare = 1.8f;

    /// The stock label reads the count; the in-stock badge shows above 0, the out-of-stock one at 0.
    void SetCount(int count);
    void SetLockState(bool unlock) { m_isUnLocked = unlock; }
    void SetUnlimitedMode(bool on) { m_unlimitedMode = on; }
    /// The charge shown, 0 to 1; animated over half a second or set at once.
    void SetEnergyLevel(float level, bool withAnimation);
    void ShowEnergyFullEffect(bool show);
    void UpdateView();
    /// The button is disabled.
    bool IsLocked() const;

    Engine::Image* m_progressImage = nullptr;
    Engine::Image* m_itemImage = nullptr;
    Engine::Image* m_lockedImage = nullptr;
    Engine::Text* m_invetoryCountLabel = nullptr;
    Engine::Button* m_button = nullptr;
    /// Where collected bubbles and rewarded boosters fly to.
    Engine::Transform* m_dropTargetTransform = nullptr;
    Engine::GameObject* m_energyFullParticleSystem = nullptr;
    Engine::GameObject* m_energyFullEffectObject = nullptr;
    bool m_unlimitedMode = false;
    bool m_isUnLocked = false;
    Engine::GameObject* m_unlimitedObject = nullptr;
    Engine::GameObject* m_inventoryInfoObject = nullptr;
    Engine::GameObject* m_normalStockObject = nullptr;
    Engine::GameObject* m_emptyStockObject = nullptr;
    Engine::RectTransform* m_transform = nullptr;
    float m_energyLevel = 0.0f;
    bool m_effectBoundsIsUpdate = false;

protected:
    void Start() override;
};

/// One button of the bar: one booster item of the inventory, its description, its charge and its locks.
class InventoryBooster : public Engine::Component {
public:
    /// Locked, unlocked and refreshed at each level start from the level's number and the unlock level.
    void UpdateView();
    bool IsLocked() const;
    /// Energy full: the booster has energy and its charge has reached it.
    bool IsEnergyFull() const;
    void IncreaseEnergyLevel();
    void SetEnergyLevelFull();
    void ConsumeEnergy();
    /// Used without cost until the next level.
    void SetUnlimitedMode();
    bool IsUnlimitedMode() const;
    /// Unlocked in the current level whatever its unlock level.
    void UnLockCurrentLevel();
    void ResetState();
    /// World position of the view's drop target, where collected bubbles fly.
    Engine::Vector3 GetCollectTargetPoint() const;
    /// World position of the button, from where its booster flies into the turret.
    Engine::Vector3 GetButtonWorldPosition() const;
    int m_currentEnergyLevel() const { return m_energyLevel; }
    /// The stock: the item's count (0 without an item).
    int GetStock() const;

    /// The inventory item; taken from the player's inventory by `m_itemName` when it starts if unset.
    GameItem* m_boosterItem = nullptr;
    GameItemName::Name m_itemName = GameItemName::Name::None;
    BoosterButtonView* m_boosterView = nullptr;
    BubbleGame* m_bubbleGame = nullptr;
    /// The description; looked up among the authored descriptions when it starts if unset.
    const BoosterInfo* m_boosterInfo = nullptr;
    bool m_currentLevelIsUnlocked = false;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureLinks();
    void RefreshStock();
    BubbleGame* game() const;

    int m_energyLevel = 0;
    bool m_started = false;
    GameItem* m_listenedItem = nullptr;
    Engine::ListenerId m_itemListener = 0;
    Engine::ListenerId m_clickListener = 0;
};

/// The combo number over the board: shows "combo n" from 2 on, then hides.
class ComboView : public Engine::Component {
public:
    static constexpr float kShowDuration = 0.25f;
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr float kHideDuration = 0.2f;

    void ShowCombo(int combo);

    /// Entry 0 shows combo 2, entry 1 combo 3, and so on; combos past the end show nothing.
    std::vector<std::string> m_comboCountTexts;
    Engine::Text* m_comboValueLabel = nullptr;
    /// The combo last shown (0 before any).
    int m_shownCombo = 0;

private:
    Engine::Routine ComboCo(int combo);
    Engine::RoutineHandle m_comboRoutine;
};

/// The booster bar: finds its buttons, drives the combo and the drop-collect charges and shows the combo.
class BoosterManager : public Engine::Component {
public:
    /// The flying collect effects: those in flight and an idle pool.
    class CollectDropBubbleEffectController {
    public:
        BoosterManager* m_boosterManager = nullptr;
        std::list<CollectDropBubbleEffect*> m_movingEffects;
        std::deque<CollectDropBubbleEffect*> m_pool;

        /// Takes the dropped bubble's view over with a flying effect; false when the bar cannot take it.
        bool Collect(OnBoardBubble& bubble);
        /// Every effect in flight goes back to the pool without raising anything.
        void ResetState();

    private:
        CollectDropBubbleEffect* TakeEffect();
        void OnEffectCompleted(CollectDropBubbleEffect* effect);
    };

    BoosterManager();

    /// The first button of an item, or null.
    InventoryBooster* GetInventoryBooster(GameItemName::Name itemName) const;
    /// The first button whose booster shoots a bubble of that kind, or null.
    InventoryBooster* GetInventoryBooster(BubbleKind::Type kind) const;
    /// The first full button in bar order, or null.
    InventoryBooster* GetEnergyFullBooster() const;
    /// Shows the bar's boosters as the level and the player's stock have them.
    virtual void UpdateBoosterView();
    virtual void ResetState();
    void SetBarVisibility(bool visible);
    bool IsBarVisible() const;
    /// Offers a dropped bubble to the drop-collect booster; true when the bar took the bubble's view over.
    virtual bool CollectBubble(OnBoardBubble& bubble);
    /// After a round: `increase` true for a success after a non-booster shot, false for a round without one.
    virtual void UpdateComboRewardBooster(bool increase);
    /// Looks the combo and the collect boosters up once.
    void Init();

    std::vector<InventoryBooster*> m_boosters;
    /// The flying effect's template (inactive); the bar makes a plain one when unset.
    CollectDropBubbleEffect* m_dropBubbleCollectEffectTemplate = nullptr;
    CollectDropBubbleEffectController m_bubbleCollectEffectController;
    InventoryBooster* m_comboRewardBooster = nullptr;
    InventoryBooster* m_bubbleCollectRewardBooster = nullptr;
    bool m_inited = false;
    Engine::GameObject* m_boosterBarObject = nullptr;
    ComboView* m_comboView = nullptr;
    BubbleGame* m_bubbleGame = nullptr;

    /// Builds the bar under `parent`: one button per booster item in `items`, side by side, with a combo
    /// view over the board under `comboParent` (none when null).
    static BoosterManager* Create(Engine::Transform* parent, const std::vector<GameItemName::Name>& items,
                                  Engine::Transform* comboParent);

protected:
    void Start() override;

private:
    BubbleGame* game() const;
};

}  // namespace Morvu::BubbleGameNS
