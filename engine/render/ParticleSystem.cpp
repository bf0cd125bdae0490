#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {
// The gravity particles fall with at a modifier of 1, in units per second squared.
constexpr float kGravity = 9.81f;

struct Simulation {
    std::vector<ParticleSystem*> systems;
    bool hooked = false;
    bool listening = false;
    uint32_t nextSeed = 1;
};
Simulation& S() {
    static Simulation s;
    return s;
}

void StepAll() {
    auto& systems = S().systems;
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* ps = systems[i];
        ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

void EnsureHooked() {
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
        Runtime::AddHook(FramePhase::Update, StepAll);
    }
}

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

template <typename R>
float Pick(R& random, MinMaxValue v) { return v.min == v.max ? v.min : random.Range(v.min, v.max); }
}  // namespace

ParticleSystem::ParticleRandom::ParticleRandom(uint32_t seed) {
    constexpr uint64_t kIncrement = 1442695040888963407ull;
    m_state = (static_cast<uint64_t>(seed) + kIncrement) * 6364136223846793005ull + kIncrement;
}

uint32_t ParticleSystem::ParticleRandom::Next() {
    const uint64_t old = m_state;
    m_state = old * 6364136223846793005ull + 1442695040888963407ull;
    const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

float ParticleSystem::ParticleRandom::Range(float min, float max) {
    // 24 random bits mapped onto [0, 1] so that both ends can come up.
    constexpr uint32_t kSteps = (1u << 24) - 1u;
    return min + (max - min) * (static_cast<float>(Next() & kSteps) / static_cast<float>(kSteps));
}

ParticleSystem::ParticleSystem() : m_random(S().nextSeed++) {}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      colorOverLifetime(other.colorOverLifetime),
      m_sprite(other.m_sprite),
      m_random(S().nextSeed++) {}

ParticleSystem::~ParticleSystem() { Unregister(); }

void ParticleSystem::Unregister() {
    if (!m_registered) return;
    // The last system takes the leaving one's place; the order they are stepped in does not matter.
    auto& systems = S().systems;
    ParticleSystem* last = systems.back();
    systems[static_cast<size_t>(m_registryIndex)] = last;
    last->m_registryIndex = m_registryIndex;
    systems.pop_back();
    m_registryIndex = -1;
    m_registered = false;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    EnsureHooked();
    if (!m_registered) {
        m_registryIndex = static_cast<int>(S().systems.size());
        S().systems.push_back(this);
        m_registered = true;
    }
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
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
    // The systems of active objects, this one first.
    const auto& all = SystemsBelow();
    const auto active = [](const ParticleSystem* ps) { return ps->gameObject()->activeInHierarchy(); };
    const auto first = std::find_if(all.begin(), all.end(), active);
    if (first == all.end() || *first != this) f(*this);
    for (size_t i = 0; i < all.size(); ++i)
        if (active(all[i])) f(*all[i]);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) {
        if (ps.m_playing && ps.m_emitting) return;
        ps.m_playing = true;
        ps.m_emitting = true;
        ps.m_time = 0.0f;
        ps.m_emitDebt = 0.0f;
        ps.m_particles.reserve(static_cast<size_t>(std::max(ps.main.maxParticles, 0)));
        // Bursts at time 0 go off at once.
        if (ps.emission.enabled)
            for (const Burst& b : ps.emission.bursts)
                if (b.time <= 0.0f) ps.Emit(b.count);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& ps) {
        ps.m_emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.m_particles.clear();
        if (ps.m_particles.empty()) ps.m_playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::Reserve(bool withChildren) {
    auto reserve = [](ParticleSystem& ps) { ps.m_particles.reserve(static_cast<size_t>(std::max(ps.main.maxParticles, 0))); };
    reserve(*this);
    if (!withChildren) return;
    // Also while inactive: room is made ahead of the play that switches the systems on.
    for (ParticleSystem* ps : SystemsBelow())
        if (ps != this) reserve(*ps);
}

bool ParticleSystem::isEmitting() const { return m_playing && m_emitting; }

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) { return ps.isEmitting() || !ps.m_particles.empty(); };
    if (alive(*this)) return true;
    if (!withChildren) return false;
    const auto& all = SystemsBelow();
    return std::any_of(all.begin(), all.end(),
                       [&](const ParticleSystem* ps) { return ps->gameObject()->activeInHierarchy() && alive(*ps); });
}

Affine2D ParticleSystem::WorldPlacement() const {
    return main.simulationSpace == ParticleSimulationSpace::Local ? transform().localToWorld() : Affine2D{};
}

void ParticleSystem::Emit(int count) {
    const int room = std::max(main.maxParticles, 0) - static_cast<int>(m_particles.size());
    const int n = std::min(count, room);
    if (n <= 0) return;
    // A burst comes from one place: the system's placement is worked out once for all its particles.
    const bool inWorld = main.simulationSpace == ParticleSimulationSpace::World;
    const Affine2D toWorld = inWorld ? transform().localToWorld() : Affine2D{};
    const float turns = (shape.enabled ? shape.arc : 360.0f) / 360.0f;
    const float radius = shape.enabled ? shape.radius : 0.0f;
    // A particle born at the centre that stands still has no heading to draw.
    const bool heads = radius != 0.0f || main.startSpeed.min != 0.0f || main.startSpeed.max != 0.0f;
    for (int i = 0; i < n; ++i) {
        const Vector2 dir = heads ? Heading(m_random.Range(0.0f, turns)) : Vector2{};
        Vector2 position = dir * radius;
        Vector2 velocity = dir * Pick(m_random, main.startSpeed);
        if (inWorld) {
            position = toWorld.Apply(position);
            velocity = toWorld.ApplyVector(velocity);
        }
        Particle p;
        p.position = position;
        p.velocity = velocity;
        p.age = 0.0f;
        p.lifetime = std::max(Pick(m_random, main.startLifetime), 1e-4f);
        p.size = Pick(m_random, main.startSize);
        p.color = main.startColor;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!m_playing || dt <= 0.0f) return;
    // Age and move what is alive.
    // Most bursts fall with no gravity: they need no turn of it into their local space.
    const bool falls = main.gravityModifier != 0.0f;
    Vector2 gravity{0.0f, -kGravity * main.gravityModifier};
    if (falls && main.simulationSpace == ParticleSimulationSpace::Local) gravity = transform().InverseTransformVector(gravity);
    const Vector2 pull = gravity * dt;
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (falls) p.velocity += pull;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emit for the time that passed, cycle by cycle.
    if (m_emitting) {
        float previous = m_time;
        m_time += dt;
        if (emission.enabled) {
            float end = main.loop ? m_time : std::min(m_time, main.duration);
            m_emitDebt += emission.rateOverTime * std::max(end - previous, 0.0f);
            int due = static_cast<int>(m_emitDebt);
            m_emitDebt -= static_cast<float>(due);
            Emit(due);
            for (const Burst& b : emission.bursts)
                if (b.time > previous && b.time <= end) Emit(b.count);
        }
        if (m_time >= main.duration) {
            if (main.loop) {
                m_time = std::fmod(m_time, std::max(main.duration, 1e-4f));
                if (emission.enabled)
                    for (const Burst& b : emission.bursts)
                        if (b.time <= m_time) Emit(b.count);
            } else {
                m_emitting = false;
            }
        }
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

Rect ParticleSystem::ComputeBounds() const {
    if (m_particles.empty()) return {};
    const Vector3 lossy = transform().lossyScale();
    const float scale = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
    const Affine2D toWorld = WorldPlacement();
    Vector2 lo = toWorld.Apply(m_particles[0].position), hi = lo;
    float pad = 0.0f;
    for (const Particle& p : m_particles) {
        Vector2 w = toWorld.Apply(p.position);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
        pad = std::max(pad, p.size * scale * 0.5f);
    }
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void ParticleSystem::Draw(const RenderContext& ctx) {
    if (m_particles.empty()) return;
    std::shared_ptr<Sprite> sprite = m_sprite ? m_sprite : Sprite::Circle();
    SDL_Texture* upload = sprite->texture()->Upload(ctx.renderer);
    if (!upload) return;
    Rect r = sprite->rect();
    float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
    Vector2 uv0{r.x / tw, (r.y + r.height) / th};
    Vector2 uv1{(r.x + r.width) / tw, r.y / th};
    const Vector3 lossy = transform().lossyScale();
    const float scale = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
    const Affine2D toWorld = WorldPlacement();
    const bool tinted = colorOverLifetime.enabled && colorOverLifetime.color;
    QuadBatch& batch = QuadBatch::Shared();
    batch.Use(ctx, upload);
    for (const Particle& p : m_particles) {
        Color c = p.color;
        if (tinted) c = c * colorOverLifetime.color(p.age / p.lifetime);
        float h = p.size * scale * 0.5f;
        Vector2 w = toWorld.Apply(p.position);
        Vector2 corners[4] = {{w.x - h, w.y - h}, {w.x + h, w.y - h}, {w.x + h, w.y + h}, {w.x - h, w.y + h}};
        batch.Add(ctx, corners, uv0, uv1, c);
    }
}

}  // namespace Engine
