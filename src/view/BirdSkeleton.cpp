/*
 * Builds a rescued bird and controls its look. Create hangs the skeleton under a Move child and
 * the sparkles beside that child, so moving m_moveTransform carries the bird away while the
 * sparkles stay at the root. Facing is set on the skeleton's own transform, which keeps it apart
 * from the flight's movement.
 */
#include "view/BirdSkeleton.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/ParticleSystem.h"

namespace Morvu::BubbleGameNS {

namespace {
/// The bird and its sparkles draw over the board.
constexpr const char* kSortingLayer = "Foreground";
constexpr int kBirdSortingOrder = 20;
// One below the bird in the same sorting layer, so the sparkles draw behind it.
constexpr int kSparkleSortingOrder = 19;
}  // namespace

BirdSkeleton* BirdSkeleton::Create(Engine::Transform* parent, std::shared_ptr<const Engine::SkeletonData> rig) {
    // A caller that passes a rig it already holds spares this load.
    if (rig == nullptr) rig = Engine::SkeletonData::Load(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), kRigFile));
    Engine::GameObject* root = Engine::GameObject::Create("RescuedBird", parent);
    auto* bird = root->AddComponent<BirdSkeleton>();

    Engine::GameObject* move = Engine::GameObject::Create("Move", &root->transform());
    bird->m_moveTransform = &move->transform();
    Engine::GameObject* body = Engine::GameObject::Create("Skeleton", &move->transform());
    bird->m_skeleton = body->AddComponent<Engine::SkeletonAnimation>(std::move(rig));
    bird->m_skeleton->setSortingLayerName(kSortingLayer);
    bird->m_skeleton->setSortingOrder(kBirdSortingOrder);

    Engine::GameObject* sparkles = Engine::GameObject::Create("Sparkles", &root->transform());
    auto* particles = sparkles->AddComponent<Engine::ParticleSystem>();
    particles->main.duration = 0.3f;
    particles->main.loop = false;
    particles->main.startLifetime = {0.3f, 0.6f};
    particles->main.startSpeed = {1.0f, 2.5f};
    particles->main.startSize = {0.08f, 0.18f};
    particles->main.maxParticles = 24;
    // With no continuous rate, the sparkles come only from the burst of 12 at time 0, well under
    // the limit of 24.
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, 12}};
    particles->shape.radius = 0.2f;
    particles->setSprite(Engine::ArtCatalogue::Shared().TryGet("effect/spark"));
    particles->setSortingLayerName(kSortingLayer);
    particles->setSortingOrder(kSparkleSortingOrder);
    bird->m_particleSystem = particles;
    sparkles->SetActive(false);
    return bird;
}

void BirdSkeleton::SetupSkin(int color) {
    if (m_skeleton == nullptr) return;
    // The index is clamped first, so 0 gives "color1", 5 gives "color5" and 11 gives "color8".
    m_skeleton->skeleton().SetSkin("color" + std::to_string(SkinIndexOf(color)));
}

void BirdSkeleton::setFace(bool right) {
    if (m_skeleton == nullptr) return;
    Engine::Transform& tr = m_skeleton->transform();
    Engine::Vector3 scale = tr.localScale();
    // Mirrors by the sign of x and sets its size to 1, so an x scale of another size is lost; y
    // and z keep theirs.
    scale.x = right ? 1.0f : -1.0f;
    tr.setLocalScale(scale);
}

void BirdSkeleton::PlayFlyAnimation() {
    if (m_skeleton != nullptr) m_skeleton->state().SetAnimation(0, m_flyAnimationName, true);
}

// Points the copy at its own parts; otherwise it would steer the skeleton, transform and sparkles
// of the bird it was copied from.
void BirdSkeleton::OnCloned(const Engine::CloneMap& map) {
    m_skeleton = map.Remap(m_skeleton);
    m_moveTransform = map.Remap(m_moveTransform);
    m_particleSystem = map.Remap(m_particleSystem);
}

bool BirdSkeleton::IsCull() const { return m_skeleton != nullptr && m_skeleton->IsCulled(); }

}  // namespace Morvu::BubbleGameNS
