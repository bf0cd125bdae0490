#pragma once
// The effect-range preview: while the player aims, pooled spinning markers on what the shot will reach.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleEffectIndicator;
class BubbleGame;
class IndicatorContext;
struct BubbleDef;

/// Chooses the preview kind from the bubble to shoot when the preview starts, lets it recompute its marks
/// after every aim update and spin them every frame, and keeps the pool of markers. Reads the board only.
class BubbleEffectRangeIndicatorController : public Engine::Component {
public:
    /// Markers made up front.
    static constexpr int kInitialMarkerCount = 10;

    BubbleEffectRangeIndicatorController();
    ~BubbleEffectRangeIndicatorController() override;

    void SetContext(IndicatorContext* context) { m_indicatorContext = context; }
    /// Starts the preview for the context's bubble to shoot; a bubble of no kind shows nothing.
    void StartShow();
    void StopShow();
    /// Recomputes the current kind's marks.
    void RefreshData();
    bool m_isShow() const { return m_isShowing; }

    /// A marker from the pool, or a new one from the template; active, tinted with the marker colour.
    Engine::Transform* GetIndicator();
    void Recycle(Engine::Transform* indicator);
    void RecycleAll(std::vector<Engine::Transform*>& list);

    /// The kind a bubble to shoot previews with, or null.
    BubbleEffectIndicator* ChooseIndicator(const BubbleDef* bubbleToShoot) const;
    BubbleEffectIndicator* currentIndicator() const { return m_currentCollisionIndicator; }
    const IndicatorContext* indicatorContext() const { return m_indicatorContext; }
    BubbleGame* bubbleGame() const { return m_bubbleGame; }

    /// The template of one marker; a marker without one is a bare object.
    Engine::GameObject* m_indicatorTransformTemplate = nullptr;
    /// The level whose board is read; the current level when unset.
    BubbleGame* m_bubbleGame = nullptr;
    /// The markers' tint, made white whenever a kind begins.
    Engine::Color m_indicatorColor = Engine::Color::White();

protected:
    void Start() override;
    void Update() override;

private:
    /// Makes the kinds and the first markers; once.
    void Prepare();
    Engine::Transform* CreateIndicator();
    void ApplyColor(Engine::Transform& indicator) const;

    std::vector<Engine::Transform*> m_indicatorPool;
    IndicatorContext* m_indicatorContext = nullptr;
    bool m_isShowing = false;
    std::unique_ptr<BubbleEffectIndicator> m_colorBubbleEffectIndicator;
    std::unique_ptr<BubbleEffectIndicator> m_rainbowBubbleEffectIndicator;
    std::unique_ptr<BubbleEffectIndicator> m_bigBombBubbleEffectIndicator;
    std::unique_ptr<BubbleEffectIndicator> m_lightningBubbleEffectIndicator;
    std::unique_ptr<BubbleEffectIndicator> m_fireBallBubbleEffectIndicator;
    BubbleEffectIndicator* m_currentCollisionIndicator = nullptr;
};

}  // namespace Morvu::BubbleGameNS
