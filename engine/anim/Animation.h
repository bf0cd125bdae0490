#pragma once
// The clip player: plays clips by name on its object, raises their timed events, samples their poses.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/IClipPlayer.h"
#include "engine/core/Event.h"
#include "engine/kernel/Component.h"

namespace Engine {

/// Clips advance by the scaled game time while the player is enabled in an active object; a clip played in a
/// frame starts moving on the next frame. Playing a clip stops the others. A clip that plays once stops at
/// its end (holding its last pose, its time back at 0); looping and ping-pong clips play until stopped, and
/// clamp-forever clips hold their end while still counting as playing.
class Animation final : public Component, public IClipPlayer {
    // First, as asking whether it plays and playing the default clip read them and nothing else of the player.
    /// The one state of a player that holds only its default clip, or null: a frame's step and asking whether
    /// it plays read this and the state.
    AnimationState* m_onlyState = nullptr;
    /// The default clip's state while it has one, so that playing it and asking about it need no search.
    AnimationState* m_defaultState = nullptr;

public:
    /// Plays the default clip whenever the player is enabled (next to the default state: switching a pooled
    /// player on and playing it read both).
    bool playAutomatically = false;

private:
    std::vector<std::unique_ptr<AnimationState>> m_states;

public:
    Animation() = default;
    /// A copy (of a template) holds the same clips in the same states, without the event listeners.
    Animation(const Animation& other);

    /// Adds `clip` under `name` (its own name when empty); a clip already held under that name is replaced.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void RemoveClip(const std::string& name);
    bool HasClip(const std::string& name) const override;
    int GetClipCount() const { return static_cast<int>(m_states.size()); }

    /// The default clip (added when set).
    const std::shared_ptr<const AnimationClip>& clip() const { return m_defaultClip; }
    void setClip(std::shared_ptr<const AnimationClip> clip);

    /// Plays the default clip, if there is one.
    void Play();
    /// Plays the named clip from its start unless it already plays; an unknown name is logged.
    void Play(const std::string& name) override;
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const override {
        // Asked of every pooled effect that plays, each frame: a player of one clip answers without a call.
        if (const AnimationState* only = m_onlyState) return only->m_enabled;
        return AnyPlaying();
    }
    bool IsPlaying(const std::string& name) const override;
    /// Grows whenever a clip of any player stops playing: it reaches its end, is stopped, is stopped by another
    /// played in its place, or is replaced or removed while it plays. Where it has not grown, every player that
    /// played still plays.
    static uint64_t stopCount() { return s_stopCount; }
    /// How many stops the players' journal keeps: the players of the latest stops, one entry a stop.
    static constexpr int kStopJournal = 64;
    /// The player of each stop from stop count `since` on, oldest first, into `out` (cleared first); false
    /// when the journal no longer holds them all. A player may have gone since its entry was written: entries
    /// are only compared, never followed.
    static bool StoppedSince(uint64_t since, std::vector<const Animation*>& out);

    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return m_states; }

    /// Applies the current times of the playing clips to the pose now.
    void Sample() override;
    /// Puts the pose at the clip's end without playing it.
    void SampleClipEnd(const std::string& name) override;
    /// Moves a playing clip's time on by `seconds` (raising the events passed); the pose follows at the next
    /// sample.
    void AdvanceClipTime(const std::string& name, float seconds) override;

    /// Raised for each event of a playing clip as its time passes.
    Event<const AnimationEvent&> onEvent;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Advance(AnimationState& state, float seconds);
    void RaiseEvents(AnimationState& state, double from, double to);
    void Play(AnimationState& state);
    /// The default clip's state (and the only state), looked up again after the clips or the default change.
    void FindDefaultState();
    bool AnyPlaying() const;
    std::shared_ptr<const AnimationClip> m_defaultClip;
    /// Counts a stop of one of this player's clips and writes it in the journal.
    void NoteStop() {
        s_stopJournal[s_stopCount % kStopJournal] = this;
        ++s_stopCount;
    }
    inline static uint64_t s_stopCount = 0;
    inline static const Animation* s_stopJournal[kStopJournal] = {};
};

}  // namespace Engine
