#pragma once
// A small 2D particle emitter: bursts and a steady rate, each particle with a lifetime, speed, size and colour.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

/// A value drawn between two ends (both included) each time a particle is made.
struct MinMaxValue {
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMaxValue() = default;
    constexpr MinMaxValue(float v) : min(v), max(v) {}  // NOLINT: a constant reads like a number
    constexpr MinMaxValue(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Renderer {
public:
    /// A setting that the frame's step of an emitting system reads (the cycle and the emission): read and set as
    /// a T, and every change counted in one count all systems share. While that count stands still, a step can
    /// work out ahead when an emitting system next has something to do, and pass it over until then.
    template <typename T>
    class StepSetting {
    public:
        constexpr StepSetting(T value = T{}) : m_value(value) {}  // NOLINT: set like the T it holds
        // A copy starts a new module; only a change to one counts.
        constexpr StepSetting(const StepSetting&) = default;
        StepSetting& operator=(const StepSetting& other) { return *this = other.m_value; }
        StepSetting& operator=(T value) {
            m_value = value;
            NoteStepSettingChange();
            return *this;
        }
        operator T() const { return m_value; }  // NOLINT: reads like the T it holds

    private:
        T m_value;
    };
    struct MainModule {
        // The switches and the cycle first: a frame's step of an emitting system reads them with the emission.
        StepSetting<bool> loop = true;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        /// Seconds of one emission cycle.
        StepSetting<float> duration = 5.0f;
        MinMaxValue startLifetime{5.0f};
        MinMaxValue startSpeed{5.0f};
        MinMaxValue startSize{1.0f};
        Color startColor = Color::White();
        /// Share of the world's gravity (9.81 units/s² downwards) the particles fall with.
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    };
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };
    /// The bursts of a cycle. The first two live in the list itself, so that a play reads them from the system
    /// it starts rather than from a block of their own; more go to the heap.
    class BurstList {
    public:
        // What may change the list counts as a change of a step setting; making one does not.
        BurstList() = default;
        BurstList(std::initializer_list<Burst> bursts) { Assign(bursts.begin(), bursts.size()); }
        BurstList(const BurstList& other) { Assign(other.begin(), other.size()); }
        BurstList& operator=(const BurstList& other) {
            if (this != &other) Assign(other.begin(), other.size());
            NoteStepSettingChange();
            return *this;
        }
        BurstList& operator=(std::initializer_list<Burst> bursts) {
            Assign(bursts.begin(), bursts.size());
            NoteStepSettingChange();
            return *this;
        }
        ~BurstList() { delete[] m_heap; }

        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        const Burst* begin() const { return data(); }
        const Burst* end() const { return data() + m_size; }
        Burst* begin() {
            NoteStepSettingChange();
            return data();
        }
        Burst* end() {
            NoteStepSettingChange();
            return data() + m_size;
        }
        Burst& operator[](size_t i) {
            NoteStepSettingChange();
            return data()[i];
        }
        const Burst& operator[](size_t i) const { return data()[i]; }
        void clear() {
            m_size = 0;
            NoteStepSettingChange();
        }
        void push_back(Burst burst);

    private:
        static constexpr uint32_t kInline = 2;
        Burst* data() { return m_heap != nullptr ? m_heap : m_inline; }
        const Burst* data() const { return m_heap != nullptr ? m_heap : m_inline; }
        void Assign(const Burst* from, size_t count);
        void Grow(size_t atLeast);

        uint32_t m_size = 0;
        uint32_t m_capacity = kInline;
        Burst m_inline[kInline];
        Burst* m_heap = nullptr;  // all of them, once more than kInline were wanted
    };
    struct EmissionModule {
        StepSetting<bool> enabled = true;
        /// Particles per second while emitting.
        StepSetting<float> rateOverTime = 10.0f;
        BurstList bursts;
    };
    /// Particles start on a circle of `radius` (0: at the centre), heading outwards, within `arc` degrees
    /// counterclockwise from the local x axis.
    struct ShapeModule {
        bool enabled = true;
        float radius = 1.0f;
        float arc = 360.0f;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        /// The tint at a share of the particle's life (0 at birth, 1 at death), times the start colour.
        std::function<Color(float)> color;
    };

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    /// A playing system's entry on the frame's list (the frame's own; known only where the frame steps).
    struct Stepped;

    // The members are laid out for what the frame and a pooled effect's play touch: the state a step reads and
    // writes, the emission settings it reads, then the settings an emission copies and the emission records.
    // What only drawing or tinting reads comes last, so that starting hundreds of effects in one frame, and
    // stepping them in the frames after, reads as few lines as it can.
private:
    bool m_playing = false;
    bool m_emitting = false;
    bool m_enabled = false;  // between OnEnable and OnDisable
    bool m_registered = false;
    bool m_unscaled = false;   // on the frame's list of systems that follow real time
    int m_registryIndex = -1;  // place in the list of systems the frame steps
    double m_clock = 0.0;  // seconds simulated while playing, while off the frame's list
    /// The clock times at which the next and the last particle die (infinite and minus infinite with none: the
    /// last is minus infinite exactly while the system holds no emission).
    /// The count of the living holds until the next death; a system that no longer emits is stepped again
    /// only at the last.
    double m_nextDeath = 0.0;
    double m_lastDeath = 0.0;
    float m_time = 0.0f;  // seconds into the cycle, while off the frame's list
    float m_emitDebt = 0.0f;
    int m_living = 0;
    uint32_t m_seed = 0;
    uint32_t m_emitted = 0;  // emissions made so far, each drawing from its own seed

public:
    EmissionModule emission;
    MainModule main;
    ShapeModule shape;

    /// The sprite each particle shows (a disc unless set).
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void setSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    /// Makes room for as many particles as the system shows at most, so that its first play allocates nothing.
    void Reserve(bool withChildren = true);
    /// Whether the system (and its children) still emits or has particles alive.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const;
    bool isStopped() const { return !m_playing && m_emissions.empty(); }
    /// The particles alive now.
    int particleCount() const;
    /// Seconds into the current cycle.
    float time() const { return CycleTime(); }
    /// Moves the system on by `dt` seconds (the frame loop does this every frame).
    void Simulate(float dt);

    void Draw(const RenderContext& ctx) override;

protected:
    Rect ComputeBounds() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The particles made at one moment (a burst, or a frame's due share of the rate): their start values come
    /// from a hash of the seed and each particle's index, and their state at any age is worked out from those, so
    /// that making and stepping them costs the same for one particle as for a hundred. The settings they were
    /// made with are kept, as later changes to the system do not reach particles already flying.
    struct Emission {
        uint32_t seed = 0;
        int count = 0;
        /// The first particle alive when last looked at, and the clock time at which it dies: until then
        /// nothing of the emission changes.
        int first = 0;
        /// Lifetimes spread over [lifeLo, lifeLo + lifeSpan]: particle i's lies in the i-th of `count` equal
        /// shares of the range, so that they die in index order and the living ones are the last indices.
        float lifeLo = 0.0f;
        double birth = 0.0;  // on the system's own clock
        double nextDeath = 0.0;
        float lifeSpan = 0.0f;
        float radius = 0.0f;
        float turns = 1.0f;  // the shape's arc as a share of a full turn
        float fall = 0.0f;   // downward pull in units/s²
        MinMaxValue speed;
        MinMaxValue size;
        Color color;
        bool heads = false;  // whether particles have a heading at all
        bool inWorld = false;
        /// The system's placement at emission, set (and read) only for particles simulated in the world: last,
        /// so that an emission in the system's own space does not touch it.
        Affine2D placement;
    };
    /// A system's emissions, in the order made. The first lives in the system itself, next to what a play
    /// touches anyway, so that a pooled burst's record lands in memory already at hand; more go to the heap.
    class EmissionList {
    public:
        EmissionList() = default;
        EmissionList(const EmissionList&) = delete;
        EmissionList& operator=(const EmissionList&) = delete;

        bool empty() const { return m_size == 0; }
        size_t size() const { return m_size; }
        Emission& operator[](size_t i) { return data()[i]; }
        const Emission* begin() const { return data(); }
        const Emission* end() const { return data() + m_size; }
        /// A slot at the end, as a former emission left it: the caller sets every field.
        Emission& emplace_back() {
            if (m_size == 0 && !m_heap) {
                m_size = 1;
                return m_inline;
            }
            return Grow();
        }
        /// Keeps the first `n` (at most as many as there are).
        void resize(size_t n) { m_size = static_cast<uint32_t>(std::min<size_t>(n, m_size)); }
        void clear() { m_size = 0; }
        void reserve(size_t n);

    private:
        Emission& Grow();
        Emission* data() { return m_heap ? m_heap.get() : &m_inline; }
        const Emission* data() const { return m_heap ? m_heap.get() : &m_inline; }
        uint32_t m_size = 0;
        uint32_t m_capacity = 1;
        std::unique_ptr<Emission[]> m_heap;  // all of them, once more than one was wanted
        Emission m_inline;
    };
    /// A particle as drawn: where it is in the world, its size and the share of its life gone.
    struct ParticleState {
        Vector2 position;
        float size;
        float lifeShare;
    };
    float Lifetime(const Emission& e, int index) const;
    /// The index of the first particle of `e` still alive on the clock (`count` when all are dead).
    int FirstAlive(const Emission& e, double now) const;
    /// Calls `f(const Emission&, const ParticleState&)` for every living particle, oldest emission first.
    template <typename F>
    void ForLiving(F&& f) const;
    template <typename F>
    void ForSystems(bool withChildren, F&& f);
    /// The systems on this object and below it, active or not, in hierarchy order: found once and again only
    /// when something below changes, so that playing a pooled effect does not search its children.
    const std::vector<ParticleSystem*>& SystemsBelow() const;
    /// Makes `count` particles (as many as there is room for) at `now` on the system's clock.
    void Emit(int count, double now);
    /// Drops the emissions whose particles are all dead and counts the living ones.
    void Age(double now);
    /// The frame's step of a playing system, its clock already moved on by `dt`.
    void Step(float dt);
    static void StepAll();
    /// Asks for the lines of `system` that its step reads, ahead of the step.
    static void PrefetchStep(const ParticleSystem& system);
    static void EnsureHooked();
    /// The system's entry on the frame's list, or null while it is not on it.
    Stepped* Entry() const;
    /// Seconds simulated while playing: on the frame's list while the system is on it.
    double Clock() const;
    /// Seconds into the cycle, kept with the clock.
    float CycleTime() const;
    /// When the system's step next has something to do, on its clock.
    double Due() const;
    /// While it emits, the time into the cycle before which its step has nothing to do (nothing is emitted and
    /// the cycle goes on) as long as no step setting changes, from `now` into it: the cycle's end or the next
    /// burst's time, or at once with a rate.
    float CycleDue(float now) const;
    void Reschedule();
    void Reschedule(Stepped& entry);
    /// The frame steps the systems that play while switched on, and only those. Puts such a system onto the
    /// frame's list (once) and returns its entry there; null for one that is not to be stepped.
    Stepped* Register();
    void Unregister();
    void SetPlaying(bool playing);

    EmissionList m_emissions;

public:
    ColorOverLifetimeModule colorOverLifetime;

private:
    mutable std::vector<ParticleSystem*> m_below;
    mutable uint64_t m_belowStamp = 0;
    mutable bool m_belowFound = false;
    std::shared_ptr<Sprite> m_sprite;
    /// Grows with every change to a step setting (or to a burst list) of any system.
    inline static uint64_t s_stepSettingChanges = 0;
    static void NoteStepSettingChange() { ++s_stepSettingChanges; }
};

}  // namespace Engine
