#pragma once
// The tutorial steps: panels that spotlight one thing on screen, point at it and wait for the player.
#include <any>
#include <string>
#include <vector>

#include "core/UIPanel.h"
#include "engine/core/Math.h"
#include "engine/kernel/Routine.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class SortingGroup;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;
class InventoryBooster;

/// One tutorial step, shown with the level controller and one datum, and polled by the tutorial manager
/// until it sets `m_isCompleted`. The dimmed backdrop makes way for the step's mask once the panel is open.
/// The back key does nothing on a step.
class TutorialPanel : public UIPanel {
public:
    bool m_isCompleted = false;
    BubbleGame* m_bubbleGame = nullptr;
    std::any m_data;

    /// Stores the controller and the datum, opens the panel and starts the step.
    void Show(BubbleGame* bubbleGame, std::any data);
    virtual void OnShow() {}

    /// The mask layer: a shade drawn just below the panel (a canvas of its own for the spotlight steps).
    Engine::Canvas* m_maskCanvas = nullptr;
    /// The world-space shade of the swipe steps, drawn below the aim preview and the turret.
    Engine::Ref<Engine::SortingGroup> m_maskSortingGroup;

    /// The booster slot of a booster step's datum, or null.
    InventoryBooster* BoosterSlot() const;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
    /// Waits a frame and until the panel is open, hides the backdrop and shows the mask; `hole`: the mask
    /// sits just below the panel's canvas.
    Engine::Routine CommonOpeningCo(bool hole);
    void ShowMask(bool visible);
    /// The primary pointer went down this frame.
    static bool PointerPressed();
    /// The primary pointer went down this frame inside the hole's rectangle.
    static bool PointerPressedInside(Engine::RectTransform& hole);
    /// Puts a rectangle of this panel on a world position (or a display point given as a world position).
    static void PlaceAtWorld(Engine::RectTransform& rect, Engine::Vector3 world);
    /// The anchored position (in a rectangle anchored at its parent's centre) that puts it on a world position.
    static Engine::Vector2 AnchoredPositionAt(Engine::RectTransform& rect, Engine::Vector3 world);
    /// The translation of `term`, when the term table has one.
    static bool TryTranslate(const std::string& term, std::string& text);
    /// One frame after the step starts: the booster's term with this prefix becomes the description.
    Engine::Routine BoosterDescriptionCo(const char* prefix, Engine::Text* label);
};

/// The steps that sweep the aim preview with an injected drag until the player touches the screen.
class TutorialSwipeBase : public TutorialPanel {
public:
    Engine::Vector3 m_curPos{};
    Engine::RectTransform* m_fingerTransform = nullptr;

    void OnInstantiateFromTemplate() override;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
    void OnDestroy() override;
    /// The sweep's ends, its speed in world units per second, and whether the finger fades in.
    virtual void SweepEnds(Engine::Vector3& from, Engine::Vector3& to, float& speed) const = 0;
    /// Draws the aim preview and the turret above the mask.
    void LiftPreviewAndTurret();
    void RestorePreviewAndTurret();
    /// Builds the world-space shade over the stage.
    void CreateWorldMask();
    Engine::Routine SweepCo(bool fadeFingerIn);

private:
    Engine::Tween m_sweep;
    Engine::Ref<Engine::SortingGroup> m_liftedDrawerGroup;
    std::string m_drawerLayer;
    int m_drawerOrder = 0;
    bool m_addedDrawerGroup = false;
    Engine::Ref<Engine::SortingGroup> m_turretGroup;
    bool m_lifted = false;
};

class Tutorial_Swipe : public TutorialSwipeBase {
public:
    static constexpr const char* kClassName = "Tutorial_Swipe";
    /// Half the sweep's width and its speed, world units.
    static constexpr float kHalfWidth = 1.5f;
    static constexpr float kSpeed = 2.0f;
    void OnShow() override;

protected:
    void SweepEnds(Engine::Vector3& from, Engine::Vector3& to, float& speed) const override;

private:
    Engine::Routine StepCo();
};

class Tutorial_Reflection : public TutorialSwipeBase {
public:
    static constexpr const char* kClassName = "Tutorial_Reflection";
    static constexpr float kInset = 1.0f;
    static constexpr float kLow = 2.0f;
    static constexpr float kHigh = 4.5f;
    static constexpr float kSpeed = 1.5f;
    static constexpr float kFingerFadeSeconds = 0.25f;
    void OnShow() override;

protected:
    void SweepEnds(Engine::Vector3& from, Engine::Vector3& to, float& speed) const override;

private:
    Engine::Routine StepCo();
};

/// The steps with one hole over a target and a finger or an arrow pointing at it.
class TutorialHoleStep : public TutorialPanel {
public:
    /// The hole's growth and move for the swap and booster-explain steps, and for the energy steps.
    static constexpr float kHoleStartScale = 0.2f;
    static constexpr float kMoveSeconds = 0.25f;
    static constexpr float kEnergyGrowSeconds = 0.2f;
    /// Where the finger stands off its target, world units.
    static constexpr Engine::Vector2 kFingerOffset{0.5f, 0.2f};
    static constexpr float kArrowRise = 1.0f;

    Engine::RectTransform* m_maskTransform = nullptr;
    /// The finger or the arrow the step points with; null where the step has none.
    Engine::RectTransform* m_fingerTransform = nullptr;
    Engine::RectTransform* m_arrowTransform = nullptr;
    Engine::Text* m_descLabel = nullptr;

    void OnInstantiateFromTemplate() override;
    void OnShow() override;

protected:
    enum class EndCondition { InsideHole, Anywhere };
    void OnCloned(const Engine::CloneMap& map) override;
    /// The world position the hole goes to.
    virtual Engine::Vector3 Target() const = 0;
    /// The hole moves there from the middle (true) or appears on it (false).
    virtual bool MovesToTarget() const { return false; }
    /// Places and shows the pointer once the hole has settled; the default hides it.
    virtual void PlacePointer(Engine::Vector3 target) {}
    virtual bool UnlocksBooster() const { return true; }
    virtual EndCondition Ends() const { return EndCondition::InsideHole; }
    /// The step's description prefix, or null.
    virtual const char* DescriptionPrefix() const { return nullptr; }
    /// Polls from 0.1 s of real time after the hole settled.
    virtual bool WaitsRealTimeBeforePolling() const { return false; }
    virtual void Act() {}
    void PlaceArrow(Engine::Vector3 target);

private:
    Engine::Routine StepCo();
};

class Tutorial_SwapBubble : public TutorialHoleStep {
public:
    static constexpr const char* kClassName = "Tutorial_SwapBubble";

protected:
    Engine::Vector3 Target() const override;
    bool MovesToTarget() const override { return true; }
    void PlacePointer(Engine::Vector3 target) override;
    bool UnlocksBooster() const override { return false; }
    void Act() override;
};

class Tutorial_BoosterExplain : public TutorialHoleStep {
public:
    static constexpr const char* kClassName = "Tutorial_BoosterExplain";
    /// Booster buttons right of this world x get the finger mirrored on their left.
    static constexpr float kMirrorFromX = 1.0f;

protected:
    Engine::Vector3 Target() const override;
    bool MovesToTarget() const override { return true; }
    void PlacePointer(Engine::Vector3 target) override;
    const char* DescriptionPrefix() const override { return "Tutorial_ExplainBooster_"; }
    void Act() override;
};

class Tutorial_EnergyBooster_Unlock : public TutorialHoleStep {
public:
    static constexpr const char* kClassName = "Tutorial_EnergyBooster_Unlock";
    static constexpr float kPollDelaySeconds = 0.1f;

protected:
    Engine::Vector3 Target() const override;
    void PlacePointer(Engine::Vector3 target) override { PlaceArrow(target); }
    EndCondition Ends() const override { return EndCondition::Anywhere; }
    const char* DescriptionPrefix() const override { return "Tutorial_ExplainBooster_"; }
    bool WaitsRealTimeBeforePolling() const override { return true; }
};

class Tutorial_EnergyBooster_Full : public TutorialHoleStep {
public:
    static constexpr const char* kClassName = "Tutorial_EnergyBooster_Full";

protected:
    Engine::Vector3 Target() const override;
    void PlacePointer(Engine::Vector3 target) override { PlaceArrow(target); }
    const char* DescriptionPrefix() const override { return "Tutorial_ExplainBooster_Full_"; }
    void Act() override;
};

class Tutorial_EnergyBooster_Shoot : public TutorialHoleStep {
public:
    static constexpr const char* kClassName = "Tutorial_EnergyBooster_Shoot";

protected:
    Engine::Vector3 Target() const override;
    EndCondition Ends() const override { return EndCondition::Anywhere; }
    const char* DescriptionPrefix() const override { return "Tutorial_ExplainBooster_Shoot_"; }
};

/// Spotlights every gem under the top bar and explains them in a speech bubble with a Continue button.
class Tutorial_CollectableBubble : public TutorialPanel {
public:
    static constexpr const char* kClassName = "Tutorial_CollectableBubble";
    static constexpr float kHoleStartScale = 0.2f;
    static constexpr float kGrowSeconds = 0.25f;
    static constexpr float kDialogStartScale = 0.5f;
    /// The dialog stands this many canvas units above the turret ring's centre.
    static constexpr float kDialogRise = 100.0f;

    Engine::RectTransform* m_maskTransform = nullptr;
    Engine::RectTransform* m_dialogTransform = nullptr;
    Engine::Button* m_continueButton = nullptr;
    bool m_continueIsClick = false;
    /// Every hole, the template's first.
    std::vector<Engine::RectTransform*> m_holes;

    void OnInstantiateFromTemplate() override;
    void OnShow() override;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine StepCo();
};

/// A plain popup that explains a new bubble with its icon from the streaming folder.
class Tutorial_BubbleExplain : public TutorialPanel {
public:
    static constexpr const char* kClassName = "Tutorial_BubbleExplain";
    static constexpr float kIconFadeSeconds = 0.25f;
    /// Where the icons lie under the streaming folder.
    static constexpr const char* kIconFolder = "/BubbleTutorials/";

    Engine::Image* m_iconImage = nullptr;
    Engine::Button* m_playButton = nullptr;
    Engine::Text* m_descLabel = nullptr;
    bool m_requestClose = false;

    void OnShow() override;
    void OnCloseClick() override { m_requestClose = true; }
    /// The icon file's address: a "file://" address for a plain path.
    static std::string IconAddress(const std::string& streamingPath, const std::string& iconName);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine StepCo();
    Engine::Routine LoadIconCo(std::string iconName);
};

}  // namespace Morvu::BubbleGameNS
