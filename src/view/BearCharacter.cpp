/*
 * Builds an animated mascot with sounds and tap areas, and runs its animations from game states,
 * taps and doubt requests. Create assembles the objects, Start connects the buttons, and
 * LateUpdate keeps the tap areas over the rig. Layout moves the root, while the entry slide moves
 * just the rig child, so the two do not overwrite each other. PlayAnimation records the state in
 * m_curState; taps and doubt leave it alone and run only while it is Idle. SetupForEntryAnimation
 * has to come before ShowEntryAnimation, which brings the lowered rig back.
 */
#include "view/BearCharacter.h"

#include <algorithm>
#include <cmath>

#include "board/Stage.h"
#include "core/GameUtility.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "play/BubbleTurret.h"
#include "view/SoundSources.h"

namespace Morvu::BubbleGameNS {

namespace {
constexpr const char* kRigFile = "art/mascot/bear.skeleton.json";
/// The rig is authored about 3.8 units tall; the bear stands this size beside the turret.
constexpr float kRigScale = 0.7f;
/// Top of the rig's head over its feet, in rig units.
constexpr float kRigHeight = 3.8f;
constexpr const char* kSortingLayer = "Default";
constexpr int kSortingOrder = 5;

// The animations share this track, so setting one replaces what is running and adding one queues
// it behind.
constexpr int kTrack = 0;
/// The animation being replaced finishes at this speed while the new one takes over.
constexpr float kReplacedTimeScale = 2.0f;
/// Below this squared length the default position counts as not taken yet.
constexpr float kUnsetPositionSqr = 1e-10f;
}  // namespace

float BearCharacter::StandHeight(float turretTop, float barTop, float characterHeight) {
    // The feet rise above the bar by half of the free gap, at most half a unit. With the bar at 1
    // and a height of 2.66, a turret top of 5 leaves 1.34, clamped to 1, and gives 1.5; a top of 4
    // leaves 0.34 and gives 1.17. A negative gap puts the bear right on the bar.
    const float gap = turretTop - barTop - characterHeight;
    return barTop + 0.5f * std::clamp(gap, 0.0f, 1.0f);
}

BearCharacter* BearCharacter::Create(Engine::Transform* parent, Engine::Vector3 defaultPosition, int tapSortingOrder) {
    Engine::GameObject* root = Engine::GameObject::Create("MainCharacter", parent);
    // Layout takes this position over as m_defaultPosition as long as that is still near zero.
    root->transform().setPosition(defaultPosition);
    auto* bear = root->AddComponent<BearCharacter>();
    // 3.8 rig units at scale 0.7 make 2.66, the height that Layout and the entry slide calculate
    // with.
    bear->m_characterHeight = kRigHeight * kRigScale;

    Engine::GameObject* rig = Engine::GameObject::Create("Skeleton", &root->transform());
    rig->transform().setLocalScale({kRigScale, kRigScale, 1.0f});
    bear->m_skeletalAnimation = rig->AddComponent<Engine::SkeletonAnimation>(
        Engine::SkeletonData::Load(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), kRigFile)));
    bear->m_skeletalAnimation->setSortingLayerName(kSortingLayer);
    bear->m_skeletalAnimation->setSortingOrder(kSortingOrder);

    bear->m_idleAnimation = "idle";
    bear->m_winAnimation = "win";
    bear->m_nervoursAnimation = "nervous";
    bear->m_nervoursLoopAnimation = "nervous_loop";
    bear->m_failAnimation = "fail";
    bear->m_failLoopAnimation = "fail_loop";
    bear->m_surpriseAnimation = "surprise";
    bear->m_laughAnimation = "laugh";
    bear->m_doubtAnimation = "doubt";
    bear->m_doubtLoopAnimation = "doubt_loop";
    bear->m_doubtEndAnimation = "doubt_end";
    bear->m_greedingAnimation = "greeting";

    Engine::GameObject* sounds = Engine::GameObject::Create("Sounds", &root->transform());
    bear->m_winAudioSource = AddSoundSource(*sounds, "bear_win");
    bear->m_nervousAudioSource = AddSoundSource(*sounds, "bear_nervous");
    bear->m_failAudioSource = AddSoundSource(*sounds, "bear_fail");
    bear->m_greedingAudioSource = AddSoundSource(*sounds, "bear_greeting");
    bear->m_surpriseAudioSource = AddSoundSource(*sounds, "bear_surprise");
    bear->m_laughAudioSource = AddSoundSource(*sounds, "bear_laugh");

    // Invisible hit areas over the head, the belly and the legs (boxes in rig units).
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("MascotTapCanvas", &root->transform(), "UI", tapSortingOrder);
    // The placement given here is provisional, since LateUpdate overwrites anchors, position and
    // size from the stored box. The colour has zero alpha, which keeps the image invisible.
    auto area = [&](const char* name, Engine::Vector2 center, Engine::Vector2 size) {
        Engine::Image* image = Engine::UIBuilder::CreateImage(name, &canvas->transform(),
                                                              Engine::RectPlacement::Centered({0, 0}, {1, 1}), {0, 0, 0, 0});
        auto* button = image->gameObject()->AddComponent<Engine::Button>();
        bear->m_tapAreas.push_back({button, center, size});
        return button;
    };
    // The boxes overlap a little so that no gap is left between them: the head spans y 1.75 to
    // 3.75, the belly 0.55 to 2.05 and the legs -0.1 to 0.7.
    bear->m_headButton = area("HeadButton", {0.0f, 2.75f}, {2.2f, 2.0f});
    bear->m_stomachButton = area("StomachButton", {0.0f, 1.3f}, {2.0f, 1.5f});
    bear->m_legButton = area("LegButton", {0.0f, 0.3f}, {1.9f, 0.8f});
    return bear;
}

// Projects two opposite corners of each box through the rig and the camera to the screen, then
// converts pixels to canvas units. Repeating this lets the areas follow the rig during the entry
// slide and after a change of display size.
void BearCharacter::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr || m_skeletalAnimation == nullptr) return;
    const Engine::Transform& rig = m_skeletalAnimation->transform();
    for (const TapArea& area : m_tapAreas) {
        if (area.button == nullptr) continue;
        auto* rect = area.button->GetComponent<Engine::RectTransform>();
        const Engine::Canvas* canvas = area.button->GetComponentInParent<Engine::Canvas>();
        if (rect == nullptr || canvas == nullptr) continue;
        const float factor = canvas->scaleFactor();
        // A factor of zero or less would spoil the divisions below, so 1 stands in. With factor 2,
        // corners at x 300 and 500 give a centre of 200 and a width of 100.
        const float scale = factor > 0.0f ? factor : 1.0f;
        const Engine::Vector3 lo = camera->WorldToScreenPoint(
            rig.TransformPoint({area.center.x - area.size.x / 2, area.center.y - area.size.y / 2, 0}));
        const Engine::Vector3 hi = camera->WorldToScreenPoint(
            rig.TransformPoint({area.center.x + area.size.x / 2, area.center.y + area.size.y / 2, 0}));
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->setAnchoredPosition({(lo.x + hi.x) / 2 / scale, (lo.y + hi.y) / 2 / scale});
        // The absolute value keeps the size positive even if the projection swaps the two corners.
        rect->setSizeDelta({std::abs(hi.x - lo.x) / scale, std::abs(hi.y - lo.y) / scale});
    }
}

void BearCharacter::Start() {
    if (m_headButton != nullptr) m_headButton->onClick.Add([this] { OnHeadClick(); });
    if (m_stomachButton != nullptr) m_stomachButton->onClick.Add([this] { OnStomachClick(); });
    if (m_legButton != nullptr) m_legButton->onClick.Add([this] { OnLegClick(); });
}

void BearCharacter::Layout() {
    // A disabled character keeps its place, and its default position is not taken yet.
    if (!m_isCharacterEnabled) return;
    Engine::Transform& tr = transform();
    const Engine::Vector3 d = m_defaultPosition;
    // Once taken, the default fixes x and z for later calls, while y is worked out anew each time.
    if (d.x * d.x + d.y * d.y + d.z * d.z < kUnsetPositionSqr) m_defaultPosition = tr.position();
    const float turretTop = m_turret != nullptr ? m_turret->GetBoundsInWorld().max().y : tr.position().y;
    float barTop = m_stage != nullptr ? m_stage->m_worldBounds.min().y : tr.position().y;
    // The booster bar's top replaces the stage's lower edge as the floor when there is a bar.
    if (m_boosterBarRect != nullptr) barTop = GameUtility::GetBoundsInWorld(*m_boosterBarRect).max().y;
    const float y = StandHeight(turretTop, barTop, m_characterHeight);
    m_inScenePosition = {m_defaultPosition.x, y, m_defaultPosition.z};
    tr.setPosition(m_inScenePosition);
}

void BearCharacter::SetupForEntryAnimation() {
    if (m_skeletalAnimation == nullptr || m_stage == nullptr) return;
    Engine::Transform& tr = m_skeletalAnimation->transform();
    const Engine::Bounds& stage = m_stage->m_worldBounds;
    Engine::Vector3 position = tr.position();
    // One character height below the stage's bottom edge puts the head level with that edge. For a
    // bottom at -10 the feet go to -12.66.
    position.y = stage.center.y - stage.extents.y - m_characterHeight;
    tr.setPosition(position);
}

void BearCharacter::ShowEntryAnimation() {
    // If this condition fails no slide starts, and the rig stays where SetupForEntryAnimation put
    // it.
    if (m_isCharacterEnabled && gameObject()->activeInHierarchy()) StartRoutine(EntryCo());
}

Engine::Routine BearCharacter::EntryCo() {
    co_await Engine::NextFrame();
    if (m_skeletalAnimation == nullptr) co_return;
    Engine::Transform& tr = m_skeletalAnimation->transform();
    // Local zero is the rig's place on the root, so the slide ends at the height Layout chose.
    Engine::Tweens::LocalMove(tr, {0, 0, 0}, kEntrySlideDuration);
    const Engine::Transform* moving = &tr;
    // Waits for the tween itself and not for a fixed time, so the greeting starts once the rig has
    // arrived.
    co_await Engine::WaitWhile([moving] { return Engine::Tweens::IsTweening(moving); });
    m_skeletalAnimation->state().SetAnimation(kTrack, m_greedingAnimation, false);
    m_skeletalAnimation->state().AddAnimation(kTrack, m_idleAnimation, true, 0.0f);
    PlaySource(m_greedingAudioSource);
}

void BearCharacter::PlayAnimation(State state, bool instant) {
    // Asking for the current state again does nothing, so a loop is not restarted and its sound
    // not repeated.
    if (state == m_curState || !m_isCharacterEnabled) return;
    m_curState = state;
    if (m_skeletalAnimation == nullptr) return;
    Engine::SkeletonAnimationState& tracks = m_skeletalAnimation->state();
    // An instant change resets the pose and empties the tracks, so nothing of the old animation
    // carries over. Otherwise the old entry stops looping and runs at double speed, using up 0.4
    // seconds of animation in 0.2.
    if (instant) {
        m_skeletalAnimation->skeleton().SetToSetupPose();
        tracks.ClearTracks();
    } else if (auto current = tracks.GetCurrent(kTrack)) {
        current->setLoop(false);
        current->setTimeScale(kReplacedTimeScale);
    }
    switch (state) {
        case State::Idle:
            tracks.SetAnimation(kTrack, m_idleAnimation, true);
            break;
        case State::Win:
            tracks.SetAnimation(kTrack, m_winAnimation, true);
            PlaySource(m_winAudioSource);
            break;
        case State::Nervours:
            tracks.SetAnimation(kTrack, m_nervoursAnimation, false);
            // The intro plays once, and the loop queued behind it holds until something replaces
            // it.
            tracks.AddAnimation(kTrack, m_nervoursLoopAnimation, true, 0.0f);
            PlaySource(m_nervousAudioSource);
            break;
        case State::Fail:
            // An empty intro name means there is no intro, so the loop starts directly.
            if (m_failAnimation.empty()) {
                tracks.SetAnimation(kTrack, m_failLoopAnimation, true);
            } else {
                tracks.SetAnimation(kTrack, m_failAnimation, false);
                tracks.AddAnimation(kTrack, m_failLoopAnimation, true, 0.0f);
            }
            PlaySource(m_failAudioSource);
            break;
        // Nothing new is set: an instant change leaves the track empty, any other lets the old
        // animation run out.
        case State::None:
            break;
    }
}

bool BearCharacter::IsPlayingIdleAnimation() const {
    if (m_skeletalAnimation == nullptr) return false;
    auto current = m_skeletalAnimation->state().GetCurrent(kTrack);
    // Compares the animation on the track and not m_curState, which also stays Idle during a tap
    // animation.
    return current != nullptr && current->animationName() == m_idleAnimation;
}

std::optional<float> BearCharacter::GetCurrentAnimationPlayingTime() const {
    if (m_skeletalAnimation == nullptr) return std::nullopt;
    auto current = m_skeletalAnimation->state().GetCurrent(kTrack);
    // No value means that nothing is on the track, which callers must tell apart from a time of
    // zero.
    if (current == nullptr) return std::nullopt;
    return current->trackTime();
}

bool BearCharacter::CanPlayCasualAnimation() const {
    if (m_curState != State::Idle) return false;
    if (IsPlayingIdleAnimation()) return true;
    const std::optional<float> time = GetCurrentAnimationPlayingTime();
    // The idle animation can be interrupted at once, but another one, such as a laugh from an
    // earlier tap, must first have run longer than kCasualAnimationGuard. This keeps quick taps
    // from restarting it over and over. An empty track does not block.
    return !time.has_value() || *time > kCasualAnimationGuard;
}

bool BearCharacter::IsPlayingDoubtAnimation() const {
    if (m_skeletalAnimation == nullptr) return false;
    auto current = m_skeletalAnimation->state().GetCurrent(kTrack);
    // The ending animation does not count as doubt, so CancelDoubt does nothing while it plays.
    return current != nullptr &&
           (current->animationName() == m_doubtAnimation || current->animationName() == m_doubtLoopAnimation);
}

void BearCharacter::StopAllClickSounds() {
    for (Engine::AudioSource* source : {m_doubtAudioSource, m_surpriseAudioSource, m_laughAudioSource})
        if (source != nullptr) source->Stop();
}

void BearCharacter::PlaySource(Engine::AudioSource* source) {
    if (source != nullptr) source->Play();
}

void BearCharacter::PlayClickAnimation(const std::string& name) {
    if (m_skeletalAnimation == nullptr) return;
    m_skeletalAnimation->state().SetAnimation(kTrack, name, false);
    // Idle is queued behind the one-shot because m_curState is still Idle, and PlayAnimation(Idle)
    // would return early without restoring it.
    m_skeletalAnimation->state().AddAnimation(kTrack, m_idleAnimation, true, 0.0f);
}

void BearCharacter::OnHeadClick() {
    if (!CanPlayCasualAnimation()) return;
    // Earlier click sounds are cut before the new one starts, so they do not overlap it.
    StopAllClickSounds();
    PlaySource(m_surpriseAudioSource);
    PlayClickAnimation(m_surpriseAnimation);
}

void BearCharacter::OnStomachClick() {
    if (!CanPlayCasualAnimation()) return;
    StopAllClickSounds();
    PlaySource(m_laughAudioSource);
    PlayClickAnimation(m_laughAnimation);
}

void BearCharacter::OnLegClick() {
    if (!CanPlayCasualAnimation()) return;
    StopAllClickSounds();
    PlaySource(m_greedingAudioSource);
    PlayClickAnimation(m_greedingAnimation);
}

void BearCharacter::PlayDoubtAnimation() {
    // A doubt already running is left alone even when the guard time has passed, so repeated
    // requests do not restart its intro.
    if (!CanPlayCasualAnimation() || IsPlayingDoubtAnimation() || m_skeletalAnimation == nullptr) return;
    StopAllClickSounds();
    m_skeletalAnimation->state().SetAnimation(kTrack, m_doubtAnimation, false);
    m_skeletalAnimation->state().AddAnimation(kTrack, m_doubtLoopAnimation, true, 0.0f);
}

void BearCharacter::CancelDoubt() {
    // Passing this check also proves that the skeleton and its current entry exist, so both are
    // used below without another test.
    if (!IsPlayingDoubtAnimation()) return;
    Engine::SkeletonAnimationState& tracks = m_skeletalAnimation->state();
    const std::shared_ptr<Engine::TrackEntry> current = tracks.GetCurrent(kTrack);
    // Idle in the queue means that an earlier cancel has already added the ending; without this
    // check a second call would add it twice.
    for (const Engine::TrackEntry* entry = current.get(); entry != nullptr; entry = entry->next().get())
        if (entry->animationName() == m_idleAnimation) return;
    // Walks the whole queue, since the loop may still be waiting behind the intro. A cancel during
    // the intro then plays the intro, the loop once, the ending and idle.
    for (Engine::TrackEntry* entry = current.get(); entry != nullptr; entry = entry->next().get()) entry->setLoop(false);
    tracks.AddAnimation(kTrack, m_doubtEndAnimation, false, 0.0f);
    tracks.AddAnimation(kTrack, m_idleAnimation, true, 0.0f);
}

}  // namespace Morvu::BubbleGameNS
