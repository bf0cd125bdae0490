/*
 * Lends out particle effects, takes them back once they have finished, and picks the sound that
 * goes with a play. A particle is activated by Get, linked into the running list by Play or
 * AddToPlay, and handed to Recycle when OnUpdate finds it dead or ResetState cuts it short. Pools
 * are driven by one static event, which they join in Start and leave in OnDestroy. Several pools
 * may share one PopSoundChain, which then counts their pops together.
 */
#include "view/RecycleParticlePool.h"

#include "data/AudioManager.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Morvu::BubbleGameNS {

// The node is built afresh because it must hold this particle and not the source. m_pool is not
// copied either and stays null until Init. The other pointers still lead to the source's objects
// until OnCloned remaps them.
RecycleParticle::RecycleParticle(const RecycleParticle& other)
    : Component(other),
      m_particleSystem(other.m_particleSystem),
      m_node(this),
      m_transform(other.m_transform),
      m_isColorMatch(other.m_isColorMatch) {}

void RecycleParticle::OnCloned(const Engine::CloneMap& map) {
    m_particleSystem = map.Remap(m_particleSystem);
    m_transform = map.Remap(m_transform);
}

void RecycleParticle::Play() {
    if (m_particleSystem != nullptr) m_particleSystem->Play(true);
}

bool RecycleParticle::IsAlive() const { return m_particleSystem != nullptr && m_particleSystem->IsAlive(true); }

void RecycleParticle::Stop() {
    if (m_particleSystem != nullptr)
        m_particleSystem->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
}

void ColorMatchParticle::OnCloned(const Engine::CloneMap& map) {
    RecycleParticle::OnCloned(map);
    m_spriteShapeParticleSystem = map.Remap(m_spriteShapeParticleSystem);
    m_particleSystem1 = map.Remap(m_particleSystem1);
    m_particleSystem2 = map.Remap(m_particleSystem2);
}

void ColorMatchParticle::Tint(Engine::Color color, const std::shared_ptr<Engine::Sprite>& sprite) {
    // The picture is compared by address, not by content. m_tinted is needed because the
    // remembered values mean nothing before the first tint.
    if (m_tinted && color == m_tintColor && sprite.get() == m_tintSprite) return;
    m_tinted = true;
    m_tintColor = color;
    m_tintSprite = sprite.get();
    if (Engine::ParticleSystem* ps = m_particleSystem1) {
        // The colour, fading out over the particle's life.
        ps->colorOverLifetime.enabled = true;
        // The colour is captured by value since the function outlives this call. Its own alpha is
        // dropped: at a quarter of the life, alpha is 0.75.
        ps->colorOverLifetime.color = [color](float t) { return Engine::Color{color.r, color.g, color.b, 1.0f - t}; };
    }
    if (Engine::ParticleSystem* ps = m_particleSystem2) ps->main.startColor = color;
    if (Engine::ParticleSystem* ps = m_spriteShapeParticleSystem) ps->setSprite(sprite);
}

PopSoundChain::PopSoundChain() {
    // Step n is kept at index n - 1, so step 3 finds "pop_3" at index 2.
    for (int i = 0; i < kSteps; ++i) m_names[static_cast<size_t>(i)] = "pop_" + std::to_string(i + 1);
}

const std::string& PopSoundChain::NextSound() {
    const int frame = Engine::Time::frameCount();
    const float now = Engine::Time::time();
    if (frame != m_lastFrame) {
        // Pops at 1.00 s and 1.30 s give steps 1 and 2; the next at 1.70 s comes 0.40 s later,
        // over the gap of 0.35 s, and gives step 1 again.
        const bool continues = m_step > 0 && now - m_lastTime <= kChainGap;
        m_step = continues ? std::min(m_step + 1, kSteps) : 1;
        m_lastFrame = frame;
    }
    m_lastTime = now;
    return m_names[static_cast<size_t>(m_step - 1)];
}

void RecycleParticlePool::Start() {
    m_updateListener = s_updateEvent.Add([this] { OnUpdate(); });
}

void RecycleParticlePool::OnDestroy() {
    // The event is static and outlives the pool, and the listener holds a bare pointer to it, so
    // it must go before the pool does.
    if (m_updateListener != 0) s_updateEvent.Remove(m_updateListener);
    m_updateListener = 0;
    m_runningObjects.Clear();
}

// The caller has to pass the result to Play or AddToPlay, as only particles in the running list
// are recycled. Null comes back when there is neither an idle particle nor a template to copy.
RecycleParticle* RecycleParticlePool::Get(Engine::Transform* parent) {
    if (parent == nullptr) parent = m_containerTransform;
    RecycleParticle* particle = nullptr;
    if (m_pool.Empty()) {
        if (m_objectTemplate == nullptr) return nullptr;
        particle = Engine::GameObject::Instantiate(*m_objectTemplate, parent);
        if (particle == nullptr) return nullptr;
        particle->Init(this);
    } else {
        particle = m_pool.Dequeue();
        if (!m_span.known()) m_span.Learn(*particle);
        if (!m_pool.Empty()) m_span.FetchAhead(*m_pool.At(0));
        // Keeps the local placement instead of the world one, so the particle follows its new
        // parent.
        particle->transform().SetParent(parent, false);
    }
    particle->gameObject()->SetActive(true);
    return particle;
}

void RecycleParticlePool::AddToPlay(RecycleParticle& particle) { m_runningObjects.AddLast(particle.m_node); }

void RecycleParticlePool::Play(RecycleParticle& particle, bool withAudio) {
    AddToPlay(particle);
    particle.Play();
    const int frame = Engine::Time::frameCount();
    // A silent play leaves the frame number alone, so it does not use up the sound of a later play
    // in the same frame.
    if (m_lastPlayFrameCount == frame || !withAudio) return;
    m_lastPlayFrameCount = frame;
    const std::string& sound = m_soundChain != nullptr ? m_soundChain->NextSound() : m_soundGroupName;
    if (sound.empty()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

// Does not touch the running list; Recycle unlinks the particle first.
void RecycleParticlePool::Put(RecycleParticle& particle) {
    particle.gameObject()->SetActive(false);
    particle.transform().SetParent(m_containerTransform, false);
    m_pool.Enqueue(&particle);
}

void RecycleParticlePool::Recycle(RecycleParticle& particle) {
    m_runningObjects.Remove(particle.m_node);
    // With a cap of 10 and no reserve, a particle returning to 9 idle ones is kept and one
    // returning to 10 is destroyed; a reserve of 40 raises that limit to 40.
    if (m_pool.Count() < IdleLimit()) {
        Put(particle);
    } else {
        particle.gameObject()->SetActive(false);
        Engine::Destroy(particle.gameObject());
    }
}

int RecycleParticlePool::FillReserve(int budget) {
    if (m_objectTemplate == nullptr) return 0;
    int made = 0;
    // Those playing now come back to the pool: they count towards the reserve too.
    while (made < budget && m_pool.Count() + m_runningObjects.Count() < m_reserveCount) {
        auto* particle = Engine::GameObject::Instantiate(*m_objectTemplate, m_containerTransform);
        if (particle == nullptr) break;
        particle->Init(this);
        // The copy is the template's, inactive; its systems get their room now rather than at the first play.
        if (particle->m_particleSystem != nullptr) particle->m_particleSystem->Reserve(true);
        m_pool.Enqueue(particle);
        ++made;
    }
    return made;
}

void RecycleParticlePool::OnUpdate() {
    if (m_runningObjects.Empty() || Engine::Time::frameCount() % 2 == 0) return;
    for (Engine::LinkedListNode<RecycleParticle*>* node = m_runningObjects.First(); node != nullptr;) {
        // Read before Recycle, which unlinks the node and may destroy the particle that contains
        // it.
        Engine::LinkedListNode<RecycleParticle*>* next = node->Next();
        RecycleParticle& particle = *node->Value();
        if (!particle.IsAlive()) Recycle(particle);
        node = next;
    }
}

void RecycleParticlePool::ResetState() {
    for (Engine::LinkedListNode<RecycleParticle*>* node = m_runningObjects.First(); node != nullptr;) {
        Engine::LinkedListNode<RecycleParticle*>* next = node->Next();
        RecycleParticle& particle = *node->Value();
        // Cleared before it is pooled, so the next play does not start with leftovers.
        particle.Stop();
        Recycle(particle);
        node = next;
    }
}

}  // namespace Morvu::BubbleGameNS
