#pragma once
// The aim preview: the shot's path, its ghost bubble and the cells it will reach, while the player aims.
#include <memory>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "play/BubblePathUtil.h"
#include "play/IndicatorContext.h"

namespace Morvu::BubbleGameNS {

class BubbleEffectRangeIndicatorController;
class IBubbleLevel;
class ShooterIndicatorDrawer;
struct BubbleDef;

/// Recomputes the shot's trajectory on every aim update while the preview shows, copies it into the shared
/// context and hands it to its drawer and its effect-range preview; hides both when the aim ends.
class PhysicsIndicatorController : public Engine::Component {
public:
    /// Side-wall reflections the preview follows; a fireball's path never reflects.
    static constexpr int kMaxReflectionCount = 2;
    static constexpr int kFireBallReflectionCount = 0;

    PhysicsIndicatorController();
    ~PhysicsIndicatorController() override;

    /// Hands the shared context to the drawer and the range preview (either may be null).
    void Setup(ShooterIndicatorDrawer* drawer, BubbleEffectRangeIndicatorController* collisionIndicator);
    /// Where trajectories start: the world position of the turret's front slot, once per level.
    void SetStartPosition(Engine::Vector2 position) { m_context->startPosition = position; }
    /// One aim update: `show` when the pointer is held, the shot ready and the aim held long enough;
    /// `bubbleToShoot` the ready bubble or null.
    void OnInput(Engine::Vector2 dir, bool show, const BubbleDef* bubbleToShoot);
    /// The reflection limit of a shot.
    static int ReflectionLimit(const BubbleDef& bubbleToShoot);

    const IndicatorContext& context() const { return *m_context; }
    const BubblePathResult& pathResult() const { return *m_pathResult; }

    BubbleEffectRangeIndicatorController* m_collisionIndicator = nullptr;
    ShooterIndicatorDrawer* m_drawer = nullptr;
    int m_maxReflectionCount = kMaxReflectionCount;
    /// The level whose board the paths are cast on; the current level when unset.
    IBubbleLevel* m_bubbleGame = nullptr;

protected:
    void Start() override;

private:
    void Hide();
    /// The trajectory along `dir` with `maxBounceCount` into the context.
    void UpdateKeyPoints(Engine::Vector2 dir, int maxBounceCount);

    std::unique_ptr<IndicatorContext> m_context;
    std::unique_ptr<BubblePathResult> m_pathResult;
};

}  // namespace Morvu::BubbleGameNS
