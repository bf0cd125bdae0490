#pragma once
// Runs the swarms of coins that spill out of a source, hang for a moment and stream one by one into a
// coin counter, which counts up as each coin lands. The coins reach the inventory when the last one has
// landed (or when the swarm is stopped early).
#include <memory>
#include <optional>
#include <vector>

#include "data/CoinFlyerSetupParam.h"
#include "data/ICoinFlyerController.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"

namespace Morvu {

class CoinFlyer;
class ICoinFlyerReceiver;
class UICoinView;

class CoinFlyerController : public Engine::Component, public ICoinFlyerController {
public:
    /// One swarm in flight.
    struct FlyContext {
        std::vector<Engine::Ref<CoinFlyer>> flyers;
        int coin = 0;
        Engine::Vector3 targetPosition{};
        Engine::Vector3 startPosition{};
        ICoinFlyerReceiver* receiver = nullptr;
        bool isStopped = false;
    };

    static constexpr int kSafeboxFlyerCount = 10;
    /// The spill lies this much flatter than it is wide.
    static constexpr float kSpillHeightShare = 0.8f;
    static constexpr float kFadeInSeconds = 0.25f;
    static constexpr float kSpillSeconds = 0.5f;
    /// Spill drop and side distances, in units of the flyer scale.
    static constexpr float kSpillMin = 0.3f;
    static constexpr float kSpillMax = 0.6f;
    /// Real-time pause after each spill, in frames of 1/60 s.
    static constexpr float kSpillPauseMinFrames = 1.0f;
    static constexpr float kSpillPauseMaxFrames = 3.0f;
    /// Real-time pause between two launches.
    static constexpr float kLaunchPauseSeconds = 0.1f;
    /// Share of the way to the target at which the flight's middle point lies.
    static constexpr float kFlightMiddleShare = 0.6f;
    /// Flight speed in flyer scales per second.
    static constexpr float kFlightSpeed = 15.0f;

    void AddCoinFlyers(Engine::Vector3 startPosition, int coinCount,
                       std::optional<CoinFlyerSetupParam> param = std::nullopt) override;
    void AddCoinFlyers(ICoinFlyerReceiver* receiver, Engine::Vector3 startPosition, int coinCount,
                       std::optional<CoinFlyerSetupParam> param = std::nullopt) override;
    void StopFlyers() override;
    bool IsFlying() const { return !m_contexts.empty(); }
    int CalculateFlyerCount(int coinCount, std::optional<CoinFlyerSetupParam> param) const;

    Engine::Ref<CoinFlyer> m_flyerTemplate;
    Engine::Ref<UICoinView> m_defaultCoinReceiver;
    /// Uniform scale of each flyer and the unit of every spill distance.
    float m_flyerScale = 1.0f;
    CoinFlyerSetupParam m_defaultParam{CoinFlyerPreset::None, 5};
    std::vector<std::shared_ptr<FlyContext>> m_contexts;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine FlyCo(std::shared_ptr<FlyContext> context);
    void StartFinalFlight(const std::shared_ptr<FlyContext>& context, CoinFlyer& flyer);
    static void GrantCoins(int coins);
};

}  // namespace Morvu
