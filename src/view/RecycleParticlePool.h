#pragma once
// Particle effects played from pools: one pool per effect kind, finished particles recycled by the pool.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/LinkedList.h"
#include "engine/kernel/Component.h"
#include "view/EffectQueue.h"
#include "view/TreeSpan.h"

#include "engine/core/Math.h"

namespace Engine {
class ParticleSystem;
class Sprite;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class ColorMatchParticle;
class RecycleParticlePool;

/// The root of one particle template and of every copy made from it: the root particle system (played,
/// tested and stopped with its children) and the node that links the particle into its pool's running list.
class RecycleParticle : public Engine::Component {
public:
    RecycleParticle() : m_node(this) {}
    RecycleParticle(const RecycleParticle& other);

    /// Remembers the owning pool; called once when the particle is made.
    void Init(RecycleParticlePool* pool) { m_pool = pool; }
    /// Plays the root particle system with its children.
    void Play();
    /// Whether the root particle system or any of its children still emits or shows particles.
    bool IsAlive() const;
    /// Stops the systems at once and clears what they show.
    void Stop();
    /// This particle as a colour-match particle, or null.
    ColorMatchParticle* AsColorMatch();

    Engine::ParticleSystem* m_particleSystem = nullptr;
    Engine::LinkedListNode<RecycleParticle*> m_node;
    Engine::Transform* m_transform = nullptr;
    RecycleParticlePool* m_pool = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
    /// Set by the colour-match particle: told apart without a virtual call, next to what a play touches.
    bool m_isColorMatch = false;
};

/// The colour-match particle: three child systems take the colour of the popped bubble.
class ColorMatchParticle : public RecycleParticle {
public:
    ColorMatchParticle() { m_isColorMatch = true; }
    ColorMatchParticle(const ColorMatchParticle& other) = default;

    /// Gives the sparks `color` (through their colour over lifetime and their start colour) and the shards
    /// the picture `sprite`. A particle back from its pool that already shows them is left as it is.
    void Tint(Engine::Color color, const std::shared_ptr<Engine::Sprite>& sprite);

private:
    // What Tint last gave the systems (a copy's systems carry its source's). First, next to the running list's
    // node: a play from the pool reads them with it.
    bool m_tinted = false;
    const Engine::Sprite* m_tintSprite = nullptr;
    Engine::Color m_tintColor;

public:
    /// Draws sprite-sheet particles; its first sprite becomes the bubble's picture.
    Engine::ParticleSystem* m_spriteShapeParticleSystem = nullptr;
    /// Tinted through its colour over lifetime.
    Engine::ParticleSystem* m_particleSystem1 = nullptr;
    /// Tinted through its start colour.
    Engine::ParticleSystem* m_particleSystem2 = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

inline ColorMatchParticle* RecycleParticle::AsColorMatch() {
    return m_isColorMatch ? static_cast<ColorMatchParticle*>(this) : nullptr;
}

/// The pops of one chain reaction: each frame in which a pop sounds plays the next step up ("pop_1" to
/// "pop_8", staying on the top step); a pause longer than kChainGap starts again from "pop_1". Pools that
/// share a chain advance it once per frame, so pops of one frame sound the same step.
class PopSoundChain {
public:
    static constexpr int kSteps = 8;
    /// Seconds of game time without a pop after which the next pop starts a new chain.
    static constexpr float kChainGap = 0.35f;

    PopSoundChain();
    /// The sound group of the pop played now.
    const std::string& NextSound();
    int step() const { return m_step; }
    void Reset() { m_step = 0; }

private:
    std::array<std::string, kSteps> m_names;
    int m_step = 0;
    int m_lastFrame = -1;
    float m_lastTime = 0.0f;
};

/// Pool of one particle template. Idle particles wait inactive under the container; running ones sit under
/// the parent their play gave them, in the running list, until the pool sees they have finished.
class RecycleParticlePool : public Engine::Component {
public:
    /// Raised once per frame by the game scene's manager; every pool recycles its finished particles then.
    static inline Engine::Event<> s_updateEvent;

    /// An active particle under `parent` (the container when null): the oldest idle one, or a new copy of the
    /// template. The number of running particles is not limited.
    RecycleParticle* Get(Engine::Transform* parent = nullptr);
    /// Starts the particle and offers the pool's sound: at most one sound per pool and frame, and only
    /// for a play that asks for it.
    void Play(RecycleParticle& particle, bool withAudio);
    void AddToPlay(RecycleParticle& particle);
    /// Deactivates the particle and queues it under the container.
    void Put(RecycleParticle& particle);
    /// On odd frames, takes the finished particles off the running list: back to the idle queue while it
    /// holds fewer than m_maxCountInPool, destroyed beyond that.
    void OnUpdate();
    /// Stops every running particle at once and recycles it as OnUpdate does.
    void ResetState();
    /// Keeps up to `count` idle particles where that is more than m_maxCountInPool: a pool whose effect plays
    /// once per bubble keeps a board's worth, so a large chain takes them instead of copying the template. A
    /// smaller board later does not lower it.
    void SetReserve(int count) { m_reserveCount = std::max(count, m_reserveCount); }
    int reserveCount() const { return m_reserveCount; }
    /// Makes idle copies of the template towards the reserve, at most `budget` of them; returns how many it made.
    int FillReserve(int budget);

    int runningCount() const { return m_runningObjects.Count(); }
    int idleCount() const { return m_pool.Count(); }

    RecycleParticle* m_objectTemplate = nullptr;
    EffectQueue<RecycleParticle*> m_pool;
    Engine::Transform* m_containerTransform = nullptr;
    Engine::LinkedList<RecycleParticle*> m_runningObjects;
    /// The sound group played with the effect; empty means silent.
    std::string m_soundGroupName;
    /// When set, the sound is the chain's next pop instead of m_soundGroupName.
    PopSoundChain* m_soundChain = nullptr;
    int m_maxCountInPool = 10;
    int m_lastPlayFrameCount = -1;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Recycle(RecycleParticle& particle);
    /// The most idle particles kept: the cap, or the reserve where that is larger.
    int IdleLimit() const { return std::max(m_maxCountInPool, m_reserveCount); }

    int m_reserveCount = 0;
    /// Where a particle's objects and components lie around it, learnt from the first one handed out: handing
    /// out a particle fetches the next idle one's ahead of its turn.
    TreeSpan m_span;

    Engine::ListenerId m_updateListener = 0;
};

}  // namespace Morvu::BubbleGameNS
