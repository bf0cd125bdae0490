#pragma once
// The shooter at the bottom of the level scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleSystem.h"
#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;
class BubbleView;
class InventoryBooster;
class ShootBubbleQueue;
class TurretRingEffect;

/// Shows the next shots in slots around its ring (slot 0 is fired next, slot 1 after it, slot 2 only with the
/// super shooter), loads them from the shot queue with short animations, swaps them, hands the front one to
/// the level controller when the player fires, loads and cancels boosters, gives and takes shots when the
/// board rewards or punishes the player, recolours shots whose colour left the board and shows the shots left.
/// Its slot routines run on game time; while one runs the turret is busy.
class BubbleTurret : public Engine::Component {
public:
    static constexpr int kSlotCount = 3;
    /// From this many shots on the label shows the infinity sign.
    static constexpr int kInfinityCount = 100;
    /// Below this many shots the label's warning plays.
    static constexpr int kHintCount = 6;
    static constexpr float kLoadStartScale = 0.2f;
    static constexpr float kLoadDuration = 0.15f;
    static constexpr float kMoveDuration = 0.25f;
    static constexpr float kMoveScaleDuration = 0.15f;
    static constexpr float kSlotDelay = 0.05f;
    static constexpr float kSwapShrinkDuration = 0.1f;
    static constexpr float kSwapGrowDuration = 0.1f;
    static constexpr float kBoosterShrinkDuration = 0.15f;
    static constexpr float kBoosterFlightDuration = 0.2f;
    /// Toasts stand this far above the count label.
    static constexpr float kToastRaise = 0.1f;
    /// The cancel-booster button stands this far below the turret's area.
    static constexpr float kCancelButtonDrop = 0.5f;

    /// A bubble loaded into a slot.
    struct ShootableBubble {
        BubbleView* bubbleView = nullptr;
        /// A booster loaded with full energy: it costs no shot.
        bool isEnergyBooster = false;
    };

    /// One slot: the carrier that holds its bubble and that the animations move, and its rest pose.
    struct TurretSlot {
        int slotIndex = 0;
        Engine::Transform* ctrlTransform = nullptr;
        Engine::Vector3 scale{1.0f, 1.0f, 1.0f};
        Engine::Vector3 localPosition{};
        Engine::Vector3 worldPosition{};
        std::optional<ShootableBubble> bubble;
        BubbleView* attachedBubble() const { return bubble ? bubble->bubbleView : nullptr; }
    };

    /// Runs the slot routines on the turret; animating while one runs.
    class TurretAnimation {
    public:
        explicit TurretAnimation(BubbleTurret* turret) : m_turret(turret) {}
        bool m_isAnimating = false;
        BubbleTurret* m_turret;
    };

    /// A booster as the turret loads it: the bubble it shoots, whether its energy is full (then it costs no
    /// shot) and where its button stands, from where it flies in.
    struct BoosterLoad {
        BubbleDef bubbleDef;
        bool isEnergyFull = false;
        Engine::Vector3 buttonWorldPosition{};
    };

    BubbleTurret();
    ~BubbleTurret() override;

    /// Builds a turret under `parent` with its three carriers, its ring (placeholders, base, centre and label
    /// place), its count label with the infinity sign and its shot queue.
    static BubbleTurret* Create(Engine::Transform* parent);
    /// Builds those parts under this turret's own object.
    void BuildParts();

    // Life and layout.
    void SetupLayout();
    void ResetState();
    virtual void SetSuperShooterUnlockState(bool unlock);
    bool m_slot3IsUnlocked() const { return m_slot3IsUnlock; }
    /// Negative: hidden; below 100 the number; from 100 the infinity sign.
    void SetPlayerBubbleCountLabel(int count);
    virtual void ShowPlayerCount();
    virtual void ShowPlayerBubbleCount();
    virtual void HidePlayerCount();
    void HideAll();

    // Queries.
    /// Shots left: the queue's and the loaded slots'.
    int GetBubbleCount() const;
    int GetSlotBubbleCount() const;
    bool IsAllSlotsEmpty() const;
    bool IsSlotHasBubble(int index) const;
    /// A slot routine runs.
    bool IsBusy() const { return m_turretAnimation->m_isAnimating; }
    /// The front bubble's definition, or null.
    const BubbleDef* GetReadyShootBubbleDef() const;
    BubbleView* GetFrontBubbleView() const;
    /// Slot `index`'s rest world position (0 is the front slot).
    Engine::Vector3 GetSlotPosition(int index) const;
    Engine::Vector3 GetSlotStaticPosition(int index) const;
    /// Where reward bubbles fly: the count label.
    Engine::Vector3 GetBubbleDropTarget() const;
    Engine::Bounds GetBoundsInWorld() const;
    /// From the last slot to the first, hands every loaded view over and empties the slots.
    void DetachAllSlots(std::vector<BubbleView*>& views);
    const TurretSlot& slot(int index) const { return m_slots[static_cast<size_t>(index)]; }
    int switchSlotCount() const { return m_switchSlotCount; }

    // Loading and shooting.
    virtual void FillSlots();
    void SwapSlots();
    /// Fires the front bubble along `dir`; logs "Cannot Shoot" and changes nothing when it cannot.
    void ShootBubble(Engine::Vector2 dir);
    virtual void SetupShootQueue(int32_t levelSeed, std::span<const uint8_t> bubbleColors, std::span<const uint8_t> shootQueue,
                                 int32_t moves);
    void CreateBubbleAtSlot(BubbleDef def, TurretSlot& slot);

    // Boosters.
    /// Loads a button's booster into the front slot, recording whether its energy is full; false when refused.
    bool UseBooster(InventoryBooster& booster);
    /// Loads a booster into the front slot; false when refused.
    bool UseBooster(const BoosterLoad& booster);
    void CancelBooster();
    void OnStartFillPlayerBoosterAtFrontSlot();
    /// The shot a loaded paid booster displaced, or null.
    const BubbleDef* displacedShot() const {
        return m_bubbleDefWillBeReplaceByPlayerBooster ? &*m_bubbleDefWillBeReplaceByPlayerBooster : nullptr;
    }

    // Board and rewards.
    void OnBoardColorChanged();
    void RewardPlayerWithBubble(int count);
    void PunishPlayerWithBubble(int count);
    /// Empties the highest occupied slot, destroying its view; true if one was emptied.
    bool RemoveLastSlot();
    /// Each frame once the game is set up.
    void Tick();
    /// The front slot has been loaded with `loaded`: the switch bubbles follow it (switched on for a colour
    /// shot, off for a colourless one, recoloured when the colour differs or `forceSetColor` is set).
    void UpdateSwitchBubbleState(const BubbleDef& loaded, bool forceSetColor, bool instant);

    std::vector<TurretSlot> m_slots;
    TurretRingEffect* m_ringEffect = nullptr;
    std::unique_ptr<TurretAnimation> m_turretAnimation;
    Engine::Text* m_playerBubbleCountLabel = nullptr;
    Engine::GameObject* m_infinityAmmoSignObject = nullptr;
    BubbleGame* m_bubbleGame = nullptr;
    ShootBubbleQueue* m_shootBubbleQueue = nullptr;
    Engine::RectTransform* m_transform = nullptr;
    /// Height in world units that the stage reserves for the turret.
    float m_designHeight = 1.15f;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    BubbleGame* game() const;
    ShootBubbleQueue* queue() const { return m_shootBubbleQueue; }
    bool HasQueuedShots() const;
    void RecycleView(BubbleView* view);
    void LoadSlot(TurretSlot& slot);
    void MoveSlot(TurretSlot& from, TurretSlot& to);
    bool AnyCarrierAnimated() const;
    void OnFrontSlotLoaded();
    bool IsHintPlaying() const;
    void PlayHint();
    void StopHint();
    void ShowCancelBoosterButton(bool visible);
    void BindButtons();
    void PlaceLabelOnScreen();

    Engine::Routine FillCo();
    Engine::Routine LoadBackSlotsCo();
    Engine::Routine SwapCo();
    Engine::Routine BoosterFillCo(BoosterLoad booster);

    bool m_slot3IsUnlock = false;
    int m_oldBubbleCount = -1;
    std::optional<BubbleDef> m_bubbleDefWillBeReplaceByPlayerBooster;
    int m_switchSlotCount = 0;
    /// Colour shots fired in this level; none yet recolours the switch bubbles at once.
    int m_firedColorShotCount = 0;
    Engine::Vector3 m_swapButtonWorldPosition{};
    Engine::Vector3 m_cancelButtonWorldPosition{};
    Engine::Canvas* m_labelCanvas = nullptr;
    Engine::Button* m_swapButton = nullptr;
    Engine::Button* m_cancelBoosterButton = nullptr;
    Engine::ListenerId m_swapListener = 0;
    Engine::ListenerId m_cancelListener = 0;
    Engine::ListenerId m_sceneStartListener = 0;
    Engine::ListenerId m_sceneStopListener = 0;
    BubbleSystem::SwitchBubbleController* m_switchBubbleController = nullptr;
    bool m_switchBubbleControllerLookedUp = false;
};

/// Draws the turret's ring and slot placeholders and tells the turret where the slots and the label belong.
class TurretRingEffect : public Engine::Component {
public:
    static constexpr float kShowDuration = 0.5f;
    /// The ring slides in from this far below.
    static constexpr float kShowDrop = -3.0f;

    virtual void Show();
    void Hide();
    void SetSlot3Visible(bool visible);
    Engine::Vector3 GetCenterPosition() const;

    Engine::RectTransform* m_ringTransform = nullptr;
    std::vector<Engine::Transform*> m_slotTransforms;
    Engine::RectTransform* m_ctrlTransform = nullptr;
    Engine::RectTransform* m_bubbleCountLabelTr = nullptr;
    Engine::GameObject* m_fistSlotBase = nullptr;
    BubbleTurret* m_turret = nullptr;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace Morvu::BubbleGameNS
