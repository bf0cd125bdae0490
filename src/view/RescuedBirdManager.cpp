/*
 * Flies rescued birds away and reuses their skeletons. RescueBird takes a bird from CreateBird,
 * places and colours it, and adds an entry to m_flyingBirds with its own FlightRoutine. Update
 * advances these routines once per frame and hands birds that have arrived or left the screen to
 * FinishBird, which returns them to the pool. The routine is a hand-stepped state machine: sink
 * and grow, wait, then follow a path from BirdFlyRange. Setup prepares that range and clears birds
 * left over from before.
 */
#include "view/RescuedBirdManager.h"

#include "board/BubbleDef.h"
#include "data/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "view/BirdFlyRange.h"
#include "view/BirdSkeleton.h"
#include "view/BubbleColorSkinDesc.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

namespace {
constexpr const char* kSaveSoundGroup = "star";
}  // namespace

RescuedBirdManager* RescuedBirdManager::Create(Engine::Transform* parent, Engine::Transform* rangeParent) {
    Engine::GameObject* object = Engine::GameObject::Create("RescuedBirdManager", parent);
    auto* manager = object->AddComponent<RescuedBirdManager>();
    manager->m_birdContainer = &Engine::GameObject::Create("Birds", &object->transform())->transform();
    // The flying range fills rangeParent, so it can span another area than the birds' own
    // container; without one it fills the manager's object.
    Engine::RectTransform* rect = Engine::UIBuilder::CreateRect(
        "BirdFlyRange", rangeParent != nullptr ? rangeParent : &object->transform(), Engine::RectPlacement::Fill());
    Engine::GameObject* range = rect->gameObject();
    manager->m_path = range->AddComponent<BirdFlyRange>();
    manager->m_path->m_rectTransform = rect;
    manager->m_saveSoundGroupName = kSaveSoundGroup;
    return manager;
}

RescuedBirdManager::RescuedBirdManager() = default;
RescuedBirdManager::~RescuedBirdManager() = default;

Engine::Transform& RescuedBirdManager::Container() {
    return m_birdContainer != nullptr ? *m_birdContainer : transform();
}

void RescuedBirdManager::Setup() {
    if (m_path != nullptr) m_path->SetupPath();
    RemoveAll();
}

void RescuedBirdManager::RescueBird(const BubbleDef& birdDef, Engine::Vector3 startPos) {
    // Flights work in the container's local space, so the start point is converted once here.
    const Engine::Vector3 p = Container().InverseTransformPoint(startPos);
    BirdSkeleton* bird = CreateBird();
    // Without a bird there is neither a flight nor a sound.
    if (bird == nullptr) return;
    if (bird->m_moveTransform != nullptr) bird->m_moveTransform->setLocalPosition(p);
    int colorIndex = birdDef.color;
    // Without the resource, the bubble's own colour number serves as the skin index.
    if (BubbleResource* resource = BubbleResource::Instance()) colorIndex = resource->GetColorDesc(birdDef.color).colorIndex;
    bird->SetupSkin(colorIndex);
    FlyingBird& flying = m_flyingBirds.emplace_back();
    flying.skeleton = bird;
    flying.startPos = p;
    flying.iter = FlyCo(flying);
    if (!m_saveSoundGroupName.empty())
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(m_saveSoundGroupName);
}

void RescuedBirdManager::RemoveAll() {
    for (FlyingBird& flying : m_flyingBirds) RecycleBird(flying.skeleton);
    m_flyingBirds.clear();
    StopAllRoutines();
}

// Takes the bird that has waited longest in the pool, else copies the template, else builds a
// plain skeleton. The bird is returned active, with its sparkles hidden.
BirdSkeleton* RescuedBirdManager::CreateBird() {
    BirdSkeleton* bird = nullptr;
    if (!m_birdPool.empty()) {
        bird = m_birdPool.front();
        m_birdPool.pop_front();
    } else if (m_birdSkeletonTemplate != nullptr) {
        Engine::GameObject* original = m_birdSkeletonTemplate->gameObject();
        const bool wasActive = original->activeSelf();
        // The template is switched off during the copy so that the copy starts inactive and does
        // not show before it is set up; the template's own state is put back afterwards.
        original->SetActive(false);
        bird = Engine::GameObject::Instantiate(*m_birdSkeletonTemplate, &Container());
        original->SetActive(wasActive);
    } else {
        bird = BirdSkeleton::Create(&Container());
        bird->gameObject()->SetActive(false);
    }
    if (bird == nullptr) {
        Engine::Log::Error("RescuedBirdManager: cannot make a bird");
        return nullptr;
    }
    // Must come before the activation, or the sparkles would show at once; the flight turns them
    // on in its second step.
    if (bird->m_particleSystem != nullptr) bird->m_particleSystem->gameObject()->SetActive(false);
    bird->gameObject()->SetActive(true);
    return bird;
}

void RescuedBirdManager::RecycleBird(BirdSkeleton* bird) {
    if (bird == nullptr) return;
    // A bird can be recycled in mid-flight. A tween left running would keep moving it in the pool,
    // and would hold up the next flight, which waits for tweens on this transform to end.
    if (bird->m_moveTransform != nullptr) Engine::Tweens::Kill(bird->m_moveTransform);
    bird->gameObject()->SetActive(false);
    if (bird->m_particleSystem != nullptr) bird->m_particleSystem->gameObject()->SetActive(false);
    m_birdPool.push_back(bird);
}

// The routine copies the start point and refers to the skeleton, not to the list entry, so entries
// may shift in m_flyingBirds without harming it.
std::shared_ptr<RescuedBirdManager::FlightRoutine> RescuedBirdManager::FlyCo(FlyingBird& flyingBird) {
    return std::make_shared<FlightRoutine>(*this, flyingBird.startPos, *flyingBird.skeleton);
}

void RescuedBirdManager::FinishBird(size_t index) {
    // The pointer is taken first because the entry is gone after the erase.
    BirdSkeleton* bird = m_flyingBirds[index].skeleton;
    m_flyingBirds.erase(m_flyingBirds.begin() + static_cast<std::ptrdiff_t>(index));
    RecycleBird(bird);
}

void RescuedBirdManager::Update() {
    const float dt = Engine::Time::deltaTime();
    // Runs backwards because FinishBird erases entries. If entry 1 of 3 ends, entry 2 moves into
    // its place, but it has had its turn already and the loop goes on to 0.
    for (size_t i = m_flyingBirds.size(); i-- > 0;) {
        FlyingBird& flying = m_flyingBirds[i];
        const bool ended = flying.iter != nullptr && !flying.iter->MoveNext(dt, flying.isReachTarget);
        if (ended || flying.isReachTarget) {
            flying.isReachTarget = true;
            flying.iter.reset();
            FinishBird(i);
        } else if (flying.elapsedTime < kCullGrace) {
            flying.elapsedTime += dt;
        } else if (flying.skeleton->IsCull()) {
            // Off the screen: the rest of the path would cost without showing.
            flying.isReachTarget = true;
            flying.iter.reset();
            FinishBird(i);
        } else {
            flying.elapsedTime += dt;
        }
    }
}

RescuedBirdManager::FlightRoutine::FlightRoutine(RescuedBirdManager& manager, Engine::Vector3 startPos, BirdSkeleton& bird)
    : m_manager(manager), m_bird(bird), m_startPos(startPos) {}

// Does one frame's work and returns whether the flight goes on. A bird without a move transform
// ends at once; isReachTarget is set only when the path has been flown.
bool RescuedBirdManager::FlightRoutine::MoveNext(float deltaTime, bool& isReachTarget) {
    Engine::Transform* tr = m_bird.m_moveTransform;
    if (tr == nullptr) return false;
    switch (m_step) {
        case Step::Release: {
            const Engine::Vector3 q = tr->localPosition();
            // The path is generated from the sunken point, as the flight sets off from there and
            // not from where the bird was released.
            const Engine::Vector3 s{q.x, q.y - kSinkDepth, q.z};
            BirdFlyRange::Path path;
            if (m_manager.m_path != nullptr)
                path = m_manager.m_path->GeneratePath(s);
            else
                path = BirdFlyRange().GeneratePath(s);
            // Kept in the routine because the path is not used until the wait is over.
            m_points = std::move(path.points);
            m_bird.setFace(path.faceRight);
            tr->setLocalScale({kStartScale, kStartScale, kStartScale});
            // Both tweens start together on the same transform, so the Sinking step lasts until
            // the longer one ends.
            Engine::Tweens::LocalMove(*tr, s, kSinkDuration);
            Engine::Tweens::Scale(*tr, 1.0f, kGrowDuration);
            m_bird.PlayFlyAnimation();
            m_step = Step::ShowSparkles;
            return true;
        }
        case Step::ShowSparkles:
            if (m_bird.m_particleSystem != nullptr) {
                m_bird.m_particleSystem->transform().setLocalPosition(m_startPos);
                m_bird.m_particleSystem->gameObject()->SetActive(true);
            }
            m_step = Step::Sinking;
            // The tween test belongs to this frame too, so showing the sparkles costs no extra
            // frame.
            [[fallthrough]];
        case Step::Sinking:
            if (Engine::Tweens::IsTweening(tr)) return true;
            m_waitLeft = kWaitBeforeFlight;
            m_step = Step::Waiting;
            // The wait starts counting on the next call; the time of this frame is not taken off
            // it.
            return true;
        case Step::Waiting:
            m_waitLeft -= deltaTime;
            if (m_waitLeft > 0.0f) return true;
            // Speed based, so the number is a speed and not a duration: a path twice as long takes
            // twice the time.
            m_pathTween = Engine::Tweens::LocalPath(*tr, m_points, kFlightSpeed).SetSpeedBased();
            m_step = Step::Flying;
            return true;
        case Step::Flying:
            if (m_pathTween.IsActive()) return true;
            isReachTarget = true;
            m_step = Step::Done;
            return false;
        case Step::Done:
            return false;
    }
    return false;
}

}  // namespace Morvu::BubbleGameNS
