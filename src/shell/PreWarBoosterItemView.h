#pragma once
// One slot of the pre-level booster bar: the booster's icon, its stock or a plus sign, the tick, the lock
// of a bar not yet unlocked and the time left of a booster that runs on time.
#include <memory>
#include <string>

#include "data/GameItemName.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

class GameItem;

/// The slot counts as checked while its tick shows, while it is granted by video (free for the coming
/// attempt) or while its booster runs on time. The panel that owns the bar decides what a click does.
class PreWarBoosterItemView : public Engine::Component {
public:
    /// The slot's size in canvas units.
    static constexpr float kSlotSize = 200.0f;

    /// The booster of this slot; its item is the player's.
    GameItemName::Name m_itemName = GameItemName::Name::None;
    Engine::Ref<Engine::GameObject> m_lockedStateObject;
    Engine::Ref<Engine::GameObject> m_iconStateObject;
    Engine::Ref<Engine::GameObject> m_stockObject;
    Engine::Ref<Engine::Text> stockLabel;
    Engine::Ref<Engine::Image> checkedImage;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::GameObject> m_plusSignObject;
    Engine::Ref<Engine::Image> m_icon;
    bool isPermanentChecked = false;
    std::shared_ptr<Engine::Sprite> permanentCheckedSprite;
    Engine::Ref<Engine::GameObject> m_timerObject;
    Engine::Ref<Engine::Text> m_timeLabel;

    /// The player's item of this slot's booster; null without a player.
    GameItem* gameItem() const;
    bool IsChecked() const;
    /// No effect on a slot granted by video or running on time.
    void SetCheck(bool isChecked);
    void SetPermanentChecked();
    void UpdateBoosterItemView(bool isUnlock);
    void UpdateStockCount();

    /// The time left as the slot shows it: "mm:ss" below an hour, else "hh:mm:ss".
    static std::string TimeText(float seconds);
    /// A slot for `item` at `position` (canvas units) under `parent`.
    static PreWarBoosterItemView* Build(Engine::Transform* parent, GameItemName::Name item, Engine::Vector2 position);
    static std::string IconArt(GameItemName::Name item);

protected:
    void Awake() override;
    void Update() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    static void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);
    static bool IsShown(const Engine::Ref<Engine::GameObject>& object);
    bool IsTickShown() const;
    void SetTickShown(bool shown);
};

}  // namespace Morvu
