#pragma once
// The birds released by collected gems.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/tween/Tween.h"

namespace Morvu::BubbleGameNS {

class BirdFlyRange;
class BirdSkeleton;
struct BubbleDef;

/// Every collected gem of a level that collects default gems frees a bird in the gem's colour: it shows up
/// where the gem was, sinks a little while it grows, waits a moment and flies off on a curve towards the far
/// side of the screen. Birds are pooled and recycled at the end of their path or as soon as they have left
/// the screen. Nothing in the game waits for them.
class RescuedBirdManager : public Engine::Component {
public:
    /// The release: the bird sinks this far over kSinkDuration while it grows from kStartScale to 1 over
    /// kGrowDuration, then waits kWaitBeforeFlight before it flies at kFlightSpeed units per second.
    static constexpr float kSinkDepth = 1.0f;
    static constexpr float kSinkDuration = 0.5f;
    static constexpr float kStartScale = 0.5f;
    static constexpr float kGrowDuration = 0.25f;
    static constexpr float kWaitBeforeFlight = 0.1f;
    static constexpr float kFlightSpeed = 6.0f;
    /// A bird is not culled before it has been out this long.
    static constexpr float kCullGrace = 0.5f;

    class FlightRoutine;

    struct FlyingBird {
        BirdSkeleton* skeleton = nullptr;
        /// Where the gem was, in the container's space.
        Engine::Vector3 startPos{};
        bool isReachTarget = false;
        std::shared_ptr<FlightRoutine> iter;
        float elapsedTime = 0.0f;
    };

    /// The manager under `parent` with its bird container, and its fly range over the whole of `rangeParent`
    /// (the stage's root); birds are built from the shipped rig and rescues play "star".
    static RescuedBirdManager* Create(Engine::Transform* parent, Engine::Transform* rangeParent);

    RescuedBirdManager();
    ~RescuedBirdManager() override;

    /// At each level start: the range's path, then every bird back to the pool.
    void Setup();
    /// Frees a bird of `birdDef`'s colour at a world position.
    void RescueBird(const BubbleDef& birdDef, Engine::Vector3 startPos);
    /// Every flying bird back to the pool at once.
    void RemoveAll();

    const std::vector<FlyingBird>& flyingBirds() const { return m_flyingBirds; }
    size_t pooledBirdCount() const { return m_birdPool.size(); }

    /// The template birds are made from; without one they are built from the shipped rig.
    BirdSkeleton* m_birdSkeletonTemplate = nullptr;
    std::deque<BirdSkeleton*> m_birdPool;
    /// Parent of every bird; the manager's own transform when null.
    Engine::Transform* m_birdContainer = nullptr;
    BirdFlyRange* m_path = nullptr;
    std::vector<FlyingBird> m_flyingBirds;
    /// The sound group played for each rescue; empty for none.
    std::string m_saveSoundGroupName;

protected:
    void Update() override;

private:
    Engine::Transform& Container();
    BirdSkeleton* CreateBird();
    void RecycleBird(BirdSkeleton* bird);
    std::shared_ptr<FlightRoutine> FlyCo(FlyingBird& flyingBird);
    /// Recycles the bird at `index` and takes it off the list.
    void FinishBird(size_t index);
};

/// One bird's flight, stepped once per frame by the manager: release (sink and grow), the short wait, then
/// the path. MoveNext returns false once the flight has ended.
class RescuedBirdManager::FlightRoutine {
public:
    FlightRoutine(RescuedBirdManager& manager, Engine::Vector3 startPos, BirdSkeleton& bird);
    bool MoveNext(float deltaTime, bool& isReachTarget);

private:
    enum class Step { Release, ShowSparkles, Sinking, Waiting, Flying, Done };

    RescuedBirdManager& m_manager;
    BirdSkeleton& m_bird;
    Engine::Vector3 m_startPos;
    std::vector<Engine::Vector3> m_points;
    Engine::Tween m_pathTween;
    float m_waitLeft = 0.0f;
    Step m_step = Step::Release;
};

}  // namespace Morvu::BubbleGameNS
