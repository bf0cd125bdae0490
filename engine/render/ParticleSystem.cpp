#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {
// The gravity particles fall with at a modifier of 1, in units per second squared.
constexpr float kGravity = 9.81f;

constexpr double kNever = std::numeric_limits<double>::infinity();
// How many entries ahead of the one stepped the frame asks for a system it will step.
constexpr size_t kStepAhead = 8;
constexpr float kNeverF = std::numeric_limits<float>::infinity();

/// A playing system on the frame's list: its clock and its time into the cycle, and when its step has something
/// to do. Kept apart from the systems themselves, so that a frame walks one short array and visits only the
/// systems due: one that no longer emits when its last particle dies, one that emits when its cycle reaches the
/// time due (its next burst or the cycle's end; at once with a rate) or a step setting changed.
}  // namespace

struct ParticleSystem::Stepped {
    double clock = 0.0;
    /// The clock time of the last death while it no longer emits; minus infinity while it emits.
    double due = 0.0;
    ParticleSystem* system = nullptr;
    float time = 0.0f;
    float timeDue = 0.0f;  // while it emits; minus infinity otherwise
};

namespace {
using Stepped = ParticleSystem::Stepped;

struct Simulation {
    /// The playing ones: those on game time, then those on real time.
    std::vector<Stepped> lists[2];
    size_t enabled = 0;  // systems switched on: the game-time list keeps room for them all
    /// Per list, the count of step setting changes as the list was last stepped: a change made while a list's
    /// time stands still (a pause) is still seen once it moves on.
    uint64_t settingsSeen[2] = {0, 0};
    bool hooked = false;
    bool listening = false;
    uint32_t nextSeed = 1;
};
// Made before any system (constant-initialised), so that reaching it costs no first-use check.
constinit Simulation g_simulation;
Simulation& S() { return g_simulation; }

/// The unit vector `turns` of a full turn counterclockwise from the x axis. A short polynomial on the nearest
/// quarter turn: within a few millionths of the exact sine and cosine, at a fraction of their cost.
Vector2 Heading(float turns) {
    const float quarters = turns * 4.0f + 0.5f;
    int nearest = static_cast<int>(quarters);
    if (quarters < static_cast<float>(nearest)) --nearest;  // rounds down below zero too
    const float x = (quarters - 0.5f - static_cast<float>(nearest)) * (kPi * 0.5f);  // within an eighth of a turn
    const float x2 = x * x;
    const float sine = x * (1.0f + x2 * (-1.0f / 6.0f + x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f))));
    const float cosine = 1.0f + x2 * (-0.5f + x2 * (1.0f / 24.0f + x2 * (-1.0f / 720.0f + x2 * (1.0f / 40320.0f))));
    switch (nearest & 3) {
        case 0: return {cosine, sine};
        case 1: return {-sine, cosine};
        case 2: return {-cosine, -sine};
        default: return {sine, -cosine};
    }
}

// No particle lives shorter than this, in seconds.
constexpr float kShortestLife = 1e-4f;

/// A 32-bit integer hash with every input bit reaching every output bit.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

/// 64 bits of the hash of (seed, index): a particle's heading, speed and size are cut from them.
uint64_t Draws(uint32_t seed, int index) {
    uint64_t z = (static_cast<uint64_t>(seed) << 32 | static_cast<uint32_t>(index)) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

/// `bits` random bits onto [min, max], both ends included.
float Range(MinMaxValue v, uint32_t bits, uint32_t steps) {
    return v.min == v.max ? v.min : v.min + (v.max - v.min) * (static_cast<float>(bits) / static_cast<float>(steps));
}
}  // namespace

void ParticleSystem::StepAll() {
    Simulation& sim = S();
    const float steps[2] = {Time::deltaTime(), Time::unscaledDeltaTime()};
    for (int list = 0; list < 2; ++list) {
        const float dt = steps[list];
        if (dt <= 0.0f) continue;
        // A step setting changed since the list was last stepped: every emitting system looks at its settings.
        const bool changed = sim.settingsSeen[list] != s_stepSettingChanges;
        sim.settingsSeen[list] = s_stepSettingChanges;
        // One that stops in its step leaves the list, and the last takes its place.
        auto& systems = sim.lists[list];
        for (size_t i = 0; i < systems.size();) {
            Stepped& s = systems[i];
            s.clock += dt;
            if (s.clock < s.due) {
                ++i;
                continue;
            }
            if (!changed) {
                // Emitting, with nothing due in the cycle yet: its time moves on as the step would move it.
                const float time = s.time + dt;
                if (time < s.timeDue) {
                    s.time = time;
                    ++i;
                    continue;
                }
            }
            // The entries lie in one array, the systems they name apart. Where one is stepped, others due in the
            // same frame (hundreds of effects ending together) likely follow: the one a few entries on is asked for
            // (its state, emission and cycle settings) when its step will be due too, so that the steps do not wait
            // on memory one after the other. A guess that goes wrong (an entry moved by a system that left) only
            // costs the fetch.
            if (i + kStepAhead < systems.size()) {
                const Stepped& ahead = systems[i + kStepAhead];
                if (ahead.clock + dt >= ahead.due && (changed || ahead.time + dt >= ahead.timeDue))
                    PrefetchStep(*ahead.system);
            }
            ParticleSystem* ps = s.system;
            ps->Step(dt);
            if (i < systems.size() && systems[i].system == ps) ++i;
        }
    }
}

inline void ParticleSystem::PrefetchStep(const ParticleSystem& system) {
    // From the step's state to the cycle's settings: at most three lines, asked for one by one (the compiler
    // drops a loop over them here).
    const char* first = reinterpret_cast<const char*>(&system.m_playing);
    __builtin_prefetch(first);
    __builtin_prefetch(first + 64);
    __builtin_prefetch(&system.main.duration);
}

void ParticleSystem::EnsureHooked() {
    Simulation& s = S();
    if (!s.listening) {
        s.listening = true;
        Runtime::ShutdownEvent().Add([] {
            S().hooked = false;
            S().nextSeed = 1;
        });
    }
    if (!s.hooked) {
        s.hooked = true;
        Runtime::AddHook(FramePhase::Update, &ParticleSystem::StepAll);
    }
}

ParticleSystem::ParticleSystem() : m_nextDeath(kNever), m_lastDeath(-kNever), m_seed(S().nextSeed++) {}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      m_nextDeath(kNever),
      m_lastDeath(-kNever),
      m_seed(S().nextSeed++),
      emission(other.emission),
      main(other.main),
      shape(other.shape),
      colorOverLifetime(other.colorOverLifetime),
      m_sprite(other.m_sprite) {}

ParticleSystem::~ParticleSystem() {
    if (m_enabled) --S().enabled;
    Unregister();
}

// Register, Reschedule and Lifetime are inline: a pooled effect's play calls each of them for every system it starts.
inline ParticleSystem::Stepped* ParticleSystem::Register() {
    if (m_registered) return Entry();
    if (!m_enabled || !m_playing) return nullptr;
    m_unscaled = main.useUnscaledTime;
    auto& systems = S().lists[m_unscaled ? 1 : 0];
    m_registryIndex = static_cast<int>(systems.size());
    m_registered = true;
    // Due at once: the step works out what is due next.
    return &systems.emplace_back(Stepped{m_clock, Due(), this, m_time, -kNeverF});
}

void ParticleSystem::Unregister() {
    if (!m_registered) return;
    // The last system takes the leaving one's place; the order they are stepped in does not matter.
    auto& systems = S().lists[m_unscaled ? 1 : 0];
    Stepped& mine = systems[static_cast<size_t>(m_registryIndex)];
    m_clock = mine.clock;
    m_time = mine.time;
    mine = systems.back();
    mine.system->m_registryIndex = m_registryIndex;
    systems.pop_back();
    m_registryIndex = -1;
    m_registered = false;
}

ParticleSystem::Stepped* ParticleSystem::Entry() const {
    return m_registered ? &S().lists[m_unscaled ? 1 : 0][static_cast<size_t>(m_registryIndex)] : nullptr;
}

double ParticleSystem::Clock() const {
    const Stepped* entry = Entry();
    return entry != nullptr ? entry->clock : m_clock;
}

float ParticleSystem::CycleTime() const {
    const Stepped* entry = Entry();
    return entry != nullptr ? entry->time : m_time;
}

double ParticleSystem::Due() const { return m_emitting ? -kNever : m_lastDeath; }

inline float ParticleSystem::CycleDue(float now) const {
    // A step adds the frame's time to the cycle's, emits the rate's due share and the bursts it passed, and
    // ends or wraps the cycle at its duration; before the cycle's time reaches the earliest of these, it
    // changes nothing else (the dead are counted out at the next step that makes any). A rate other than
    // zero has its share to add up every frame.
    const float duration = main.duration;
    if (!emission.enabled) return duration;
    const float rate = emission.rateOverTime;
    if (rate != 0.0f) return -kNeverF;
    float due = duration;
    for (const Burst& b : std::as_const(emission.bursts))
        if (b.time > now && b.time < due) due = b.time;
    return due;
}

void ParticleSystem::Reschedule() {
    if (Stepped* entry = Entry()) Reschedule(*entry);
}

inline void ParticleSystem::Reschedule(Stepped& entry) {
    entry.due = Due();
    entry.timeDue = m_emitting ? CycleDue(entry.time) : -kNeverF;
}

void ParticleSystem::SetPlaying(bool playing) {
    m_playing = playing;
    if (playing) {
        Register();
    } else {
        Unregister();
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (!S().hooked) EnsureHooked();
    m_enabled = true;
    // Room ahead for every system that may start playing, so that a play does not grow the list.
    Simulation& s = S();
    auto& systems = s.lists[main.useUnscaledTime ? 1 : 0];
    if (++s.enabled > systems.capacity()) systems.reserve(std::max(s.enabled, 2 * systems.capacity()));
    if (m_playing) Register();  // a system switched off while playing goes on where it was
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    m_enabled = false;
    --S().enabled;
    Unregister();
}

const std::vector<ParticleSystem*>& ParticleSystem::SystemsBelow() const {
    const uint64_t stamp = transform().structureStamp();
    if (!m_belowFound || m_belowStamp != stamp) {
        m_below.clear();
        gameObject()->GetComponentsInChildren(m_below, true);
        m_belowStamp = stamp;
        m_belowFound = true;
    }
    return m_below;
}

template <typename F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The systems of active objects, this one first: in one pass, as none of the calls switches an object.
    bool any = false;
    for (ParticleSystem* ps : SystemsBelow()) {
        if (!ps->gameObject()->activeInHierarchy()) continue;
        if (!any && ps != this) f(*this);
        any = true;
        f(*ps);
    }
    if (!any) f(*this);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) {
        if (ps.m_playing && ps.m_emitting) return;
        ps.m_emitting = true;
        ps.m_emitDebt = 0.0f;
        ps.m_time = 0.0f;  // one that goes on the frame's list now takes it there
        ps.m_playing = true;
        // Neither an emission nor the count of the dead moves the system on the frame's list.
        Stepped* entry = ps.Register();
        if (entry != nullptr) entry->time = 0.0f;
        const double now = entry != nullptr ? entry->clock : ps.m_clock;
        // Bursts at time 0 go off at once.
        if (ps.emission.enabled)
            for (const Burst& b : std::as_const(ps.emission.bursts))
                if (b.time <= 0.0f) ps.Emit(b.count, now);
        if (entry != nullptr) ps.Reschedule(*entry);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& ps) {
        ps.m_emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.Clear(false);
        if (ps.m_emissions.empty()) {
            ps.SetPlaying(false);
        } else {
            ps.Reschedule();
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) {
        ps.m_emissions.clear();
        ps.m_living = 0;
        ps.m_nextDeath = kNever;
        ps.m_lastDeath = -kNever;
        ps.Reschedule();
    });
}

void ParticleSystem::Reserve(bool withChildren) {
    // Room for the emissions alive at once: one per burst of each cycle the longest life spans, one per frame's
    // share of the rate over that life, and never more than the particles the system shows.
    auto reserve = [](ParticleSystem& ps) {
        const MainModule& m = ps.main;
        const float longest = std::max({m.startLifetime.min, m.startLifetime.max, kShortestLife});
        const float cycles = m.loop ? std::ceil(longest / std::max(static_cast<float>(m.duration), 1e-4f)) + 1.0f : 1.0f;
        float wanted = static_cast<float>(ps.emission.bursts.size()) * cycles;
        if (ps.emission.rateOverTime > 0.0f) wanted += std::ceil(ps.emission.rateOverTime * longest) + 2.0f;
        const float most = static_cast<float>(std::max(m.maxParticles, 0));
        ps.m_emissions.reserve(static_cast<size_t>(std::min(wanted, most)));
    };
    reserve(*this);
    if (!withChildren) return;
    // Also while inactive: room is made ahead of the play that switches the systems on.
    for (ParticleSystem* ps : SystemsBelow())
        if (ps != this) reserve(*ps);
}

bool ParticleSystem::isEmitting() const { return m_playing && m_emitting; }

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) { return ps.isEmitting() || ps.Clock() < ps.m_lastDeath; };
    if (alive(*this)) return true;
    if (!withChildren) return false;
    const auto& all = SystemsBelow();
    return std::any_of(all.begin(), all.end(),
                       [&](const ParticleSystem* ps) { return ps->gameObject()->activeInHierarchy() && alive(*ps); });
}

inline float ParticleSystem::Lifetime(const Emission& e, int index) const {
    if (e.lifeSpan == 0.0f) return std::max(e.lifeLo, kShortestLife);
    // Where in its share of the range the particle's lifetime lies: 24 random bits onto [0, 1).
    const float within = static_cast<float>(Mix(e.seed ^ (static_cast<uint32_t>(index) * 0x9e3779b9u)) >> 8) *
                         (1.0f / 16777216.0f);
    const float share = (static_cast<float>(index) + within) / static_cast<float>(e.count);
    return std::max(e.lifeLo + e.lifeSpan * share, kShortestLife);
}

ParticleSystem::Emission& ParticleSystem::EmissionList::Grow() {
    if (!m_heap) {
        reserve(4);
    } else if (m_size == m_capacity) {
        reserve(2 * static_cast<size_t>(m_capacity));
    }
    return m_heap[m_size++];
}

void ParticleSystem::EmissionList::reserve(size_t n) {
    if (n <= m_capacity) return;
    auto heap = std::make_unique<Emission[]>(n);
    std::copy(data(), data() + m_size, heap.get());
    m_heap = std::move(heap);
    m_capacity = static_cast<uint32_t>(n);
}

void ParticleSystem::BurstList::Grow(size_t atLeast) {
    if (atLeast <= m_capacity) return;
    const size_t capacity = std::max<size_t>(atLeast, 2 * static_cast<size_t>(m_capacity));
    auto* heap = new Burst[capacity];
    std::copy(data(), data() + m_size, heap);
    delete[] m_heap;
    m_heap = heap;
    m_capacity = static_cast<uint32_t>(capacity);
}

void ParticleSystem::BurstList::Assign(const Burst* from, size_t count) {
    Grow(count);
    std::copy(from, from + count, data());
    m_size = static_cast<uint32_t>(count);
}

void ParticleSystem::BurstList::push_back(Burst burst) {
    Grow(static_cast<size_t>(m_size) + 1);
    data()[m_size++] = burst;
    NoteStepSettingChange();
}

int ParticleSystem::particleCount() const {
    // Exact between deaths; past one (a system that no longer emits is not stepped until its last), counted.
    const double now = Clock();
    if (now < m_nextDeath) return m_living;
    int living = 0;
    for (const Emission& e : m_emissions) living += e.count - FirstAlive(e, now);
    return living;
}

int ParticleSystem::FirstAlive(const Emission& e, double now) const {
    // Lifetimes grow with the index, so the dead come first. A guess from the age, then a step either way for
    // rounding: particle i lives while the clock is before its birth plus its lifetime.
    if (now < e.nextDeath) return e.first;
    const auto alive = [&](int i) { return now < e.birth + static_cast<double>(Lifetime(e, i)); };
    int first = e.first;
    if (e.lifeSpan != 0.0f) {
        const double guess = (now - e.birth - e.lifeLo) / e.lifeSpan * e.count;
        first = std::max(first, guess <= 0.0 ? 0 : guess >= e.count ? e.count : static_cast<int>(guess));
    }
    while (first > e.first && alive(first - 1)) --first;
    while (first < e.count && !alive(first)) ++first;
    return first;
}

void ParticleSystem::Emit(int count, double now) {
    if (count <= 0) return;
    if (now >= m_nextDeath) Age(now);
    const int room = std::max(main.maxParticles, 0) - m_living;
    const int n = std::min(count, room);
    if (n <= 0) return;
    // One record for the lot; each particle's start values are drawn when it is shown.
    Emission& e = m_emissions.emplace_back();
    e.seed = Mix(m_seed * 0x9e3779b9u + m_emitted++);
    e.count = n;
    e.birth = now;
    e.lifeLo = std::min(main.startLifetime.min, main.startLifetime.max);
    e.lifeSpan = std::fabs(main.startLifetime.max - main.startLifetime.min);
    e.speed = main.startSpeed;
    e.size = main.startSize;
    e.radius = shape.enabled ? shape.radius : 0.0f;
    e.turns = (shape.enabled ? shape.arc : 360.0f) / 360.0f;
    e.fall = kGravity * main.gravityModifier;
    // A particle born at the centre that stands still has no heading to draw.
    e.heads = e.radius != 0.0f || main.startSpeed.min != 0.0f || main.startSpeed.max != 0.0f;
    e.inWorld = main.simulationSpace == ParticleSimulationSpace::World;
    e.color = main.startColor;
    if (e.inWorld) e.placement = transform().localToWorld();
    e.first = 0;
    const float shortest = Lifetime(e, 0);
    e.nextDeath = now + static_cast<double>(shortest);
    m_living += n;
    m_nextDeath = std::min(m_nextDeath, e.nextDeath);
    m_lastDeath = std::max(m_lastDeath, now + static_cast<double>(n == 1 ? shortest : Lifetime(e, n - 1)));
}

void ParticleSystem::Age(double now) {
    m_living = 0;
    m_nextDeath = kNever;
    size_t kept = 0;
    for (size_t i = 0; i < m_emissions.size(); ++i) {
        Emission& e = m_emissions[i];
        if (now >= e.nextDeath) {
            e.first = FirstAlive(e, now);
            if (e.first == e.count) continue;
            e.nextDeath = e.birth + static_cast<double>(Lifetime(e, e.first));
        }
        m_living += e.count - e.first;
        m_nextDeath = std::min(m_nextDeath, e.nextDeath);
        if (kept != i) m_emissions[kept] = e;
        ++kept;
    }
    m_emissions.resize(kept);
    if (kept == 0) m_lastDeath = -kNever;
}

void ParticleSystem::Simulate(float dt) {
    if (!m_playing || dt <= 0.0f) return;
    if (Stepped* entry = Entry()) {
        entry->clock += dt;
    } else {
        m_clock += dt;
    }
    Step(dt);
}

void ParticleSystem::Step(float dt) {
    // Neither an emission nor the count of the dead moves the system on the frame's list.
    Stepped* entry = Entry();
    const double now = entry != nullptr ? entry->clock : m_clock;
    if (!m_emitting) {
        // Particles move on their own: with nothing more to make, the system is done when its last one dies.
        if (now >= m_lastDeath) {
            Clear(false);
            SetPlaying(false);
        } else {
            Reschedule();
        }
        return;
    }
    if (now >= m_nextDeath) Age(now);
    // Emit for the time that passed, cycle by cycle.
    const float previous = entry != nullptr ? entry->time : m_time;
    float time = previous + dt;
    const float duration = main.duration;
    const BurstList& bursts = emission.bursts;
    if (emission.enabled) {
        float end = main.loop ? time : std::min(time, duration);
        m_emitDebt += emission.rateOverTime * std::max(end - previous, 0.0f);
        int due = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(due);
        if (due > 0) Emit(due, now);  // a burst-only system has none due: no call
        for (const Burst& b : bursts)
            if (b.time > previous && b.time <= end) Emit(b.count, now);
    }
    if (time >= duration) {
        if (main.loop) {
            time = std::fmod(time, std::max(duration, 1e-4f));
            if (emission.enabled)
                for (const Burst& b : bursts)
                    if (b.time <= time) Emit(b.count, now);
        } else {
            m_emitting = false;
        }
    }
    if (entry != nullptr) {
        entry->time = time;
    } else {
        m_time = time;
    }
    if (!m_emitting && m_lastDeath == -kNever) {  // nothing left to show
        SetPlaying(false);
    } else if (entry != nullptr) {
        Reschedule(*entry);
    }
}

template <typename F>
void ParticleSystem::ForLiving(F&& f) const {
    const Vector3 lossy = transform().lossyScale();
    const float scale = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
    bool placed = false;
    Affine2D here;
    constexpr uint32_t kHeadingSteps = (1u << 24) - 1u, kValueSteps = (1u << 20) - 1u;
    const double now = Clock();
    for (const Emission& e : m_emissions) {
        if (!e.inWorld && !placed) {
            here = transform().localToWorld();
            placed = true;
        }
        const Affine2D& toWorld = e.inWorld ? e.placement : here;
        const float age = static_cast<float>(now - e.birth);
        // The fall is the same for every particle of the emission, and always down in the world.
        const Vector2 fallen{0.0f, -0.5f * e.fall * age * age};
        for (int i = FirstAlive(e, now); i < e.count; ++i) {
            const uint64_t bits = Draws(e.seed, i);
            const Vector2 dir =
                e.heads ? Heading(static_cast<float>(bits >> 40) / static_cast<float>(kHeadingSteps) * e.turns)
                        : Vector2{};
            const float speed = Range(e.speed, static_cast<uint32_t>(bits >> 20) & kValueSteps, kValueSteps);
            ParticleState p;
            p.position = toWorld.Apply(dir * (e.radius + speed * age)) + fallen;
            p.size = Range(e.size, static_cast<uint32_t>(bits) & kValueSteps, kValueSteps) * scale;
            p.lifeShare = std::min(age / Lifetime(e, i), 1.0f);
            f(e, p);
        }
    }
}

Rect ParticleSystem::ComputeBounds() const {
    if (m_emissions.empty()) return {};
    bool first = true;
    Vector2 lo, hi;
    float pad = 0.0f;
    ForLiving([&](const Emission&, const ParticleState& p) {
        if (first) {
            lo = hi = p.position;
            first = false;
        }
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        pad = std::max(pad, p.size * 0.5f);
    });
    if (first) return {};
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void ParticleSystem::Draw(const RenderContext& ctx) {
    if (m_emissions.empty()) return;
    std::shared_ptr<Sprite> sprite = m_sprite ? m_sprite : Sprite::Circle();
    SDL_Texture* upload = sprite->texture()->Upload(ctx.renderer);
    if (!upload) return;
    Rect r = sprite->rect();
    float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
    Vector2 uv0{r.x / tw, (r.y + r.height) / th};
    Vector2 uv1{(r.x + r.width) / tw, r.y / th};
    const bool tinted = colorOverLifetime.enabled && colorOverLifetime.color;
    QuadBatch& batch = QuadBatch::Shared();
    batch.Use(ctx, upload);
    ForLiving([&](const Emission& e, const ParticleState& p) {
        Color c = e.color;
        if (tinted) c = c * colorOverLifetime.color(p.lifeShare);
        const float h = p.size * 0.5f;
        const Vector2 w = p.position;
        Vector2 corners[4] = {{w.x - h, w.y - h}, {w.x + h, w.y - h}, {w.x + h, w.y + h}, {w.x - h, w.y + h}};
        batch.Add(ctx, corners, uv0, uv1, c);
    });
}

}  // namespace Engine
