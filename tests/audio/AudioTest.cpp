/*
 * Checks the engine's sound layer: sources, named sound groups, mixer gains, playlists with fades,
 * and WAV loading. The fixture starts the runtime, and the timing tests step it with RunFor and
 * compare what still plays with the known lengths of silent clips, so their checks are sums of
 * durations with a small margin. The loading tests write their own WAV files byte by byte into a
 * temporary folder. The clip cache and the audio device are reached through static calls, so the
 * tests that fill or close them reset them before ending.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "support/TempFolder.h"

using namespace Engine;

namespace {
// Each test gets a freshly started runtime and shuts it down afterwards, so objects and sounds of
// one test are not left playing for the next.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Init(); }
    void TearDown() override { Runtime::Shutdown(); }

    // Builds the source on an inactive object: by the time activation wakes it, play-on-awake is
    // off and the clip is set, so nothing sounds until a test calls Play. The object belongs to
    // the scene, and the returned pointer does not own it.
    static AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        auto* object = GameObject::Create("Audio");
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        source->setPlayOnAwake(false);
        source->setClip(std::move(clip));
        object->SetActive(true);
        return source;
    }
};

/// A mono 8-bit WAV of `frames` samples at `rate`.
void WriteWav(const std::string& path, int rate, int frames) {
    std::ofstream out(path, std::ios::binary);
    // Writes the value's bytes as they lie in memory, which gives WAV's little-endian order on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header, then one byte per sample.
    u32(36 + frames);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second equal the sample rate, because a mono 8-bit frame is one byte.
    u32(rate);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(frames);
    // 8-bit WAV samples are unsigned around 128, so this is a square wave: ten samples at 168,
    // then ten at 88.
    for (int i = 0; i < frames; ++i) out.put(static_cast<char>(128 + (i % 20 < 10 ? 40 : -40)));
}
}  // namespace

TEST_F(AudioFixture, ASourcePlaysForTheClipsLengthInRealTime) {
    auto* source = Source(AudioClip::CreateSilent("one second", 1.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Time::setTimeScale(0.0f);  // sound runs on real time
    Runtime::RunFor(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    // 0.5 s and 0.55 s add up to 1.05 s, just past the end of the one-second clip.
    Runtime::RunFor(0.55f);
    EXPECT_FALSE(source->isPlaying());
    Time::setTimeScale(1.0f);

    source->setPitch(2.0f);
    source->Play();
    // At pitch 2 the one-second clip lasts 0.5 s, so the same 0.55 s step now covers all of it.
    Runtime::RunFor(0.55f);
    EXPECT_FALSE(source->isPlaying());

    source->setPitch(1.0f);
    source->setLoop(true);
    source->Play();
    Runtime::RunFor(2.5f);
    EXPECT_TRUE(source->isPlaying());
    // A looping source has no end of its own; deactivating its object must stop it and take it out
    // of the playing count.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Audio::playingCount(), 0);
}

TEST_F(AudioFixture, SoundGroupsPlayAVariationByName) {
    SoundGroups::Group shoot;
    shoot.name = "bubble_shoot";
    shoot.variations = {AudioClip::CreateSilent("shoot_a", 0.2f), AudioClip::CreateSilent("shoot_b", 0.4f)};
    SoundGroups::Add(shoot);
    LogCapture log;
    EXPECT_TRUE(SoundGroups::Play("bubble_shoot"));
    EXPECT_TRUE(SoundGroups::IsPlaying("bubble_shoot"));
    // Longer than either variation (0.2 s and 0.4 s), so the check holds whichever one was picked.
    Runtime::RunFor(0.45f);
    EXPECT_FALSE(SoundGroups::IsPlaying("bubble_shoot"));

    EXPECT_TRUE(SoundGroups::Play("bubble_shoot", 1.0f, 1.0f, 0.0f, "shoot_b"));
    // After 0.3 s the 0.2 s shoot_a would be over, so a sound still playing shows that the named
    // shoot_b was chosen.
    Runtime::RunFor(0.3f);
    EXPECT_TRUE(SoundGroups::IsPlaying("bubble_shoot"));

    // A delayed play counts as playing while it waits.
    SoundGroups::Stop("bubble_shoot");
    // The 0.5 s delay and the 0.2 s clip end at 0.7 s: the check at 0.6 s falls inside the clip,
    // the one at 0.75 s after it.
    EXPECT_TRUE(SoundGroups::Play("bubble_shoot", 1.0f, 1.0f, 0.5f, "shoot_a"));
    Runtime::RunFor(0.6f);
    EXPECT_TRUE(SoundGroups::IsPlaying("bubble_shoot"));
    Runtime::RunFor(0.15f);
    EXPECT_FALSE(SoundGroups::IsPlaying("bubble_shoot"));

    // An unknown group and an unknown variation both return false and log one error each, compared
    // below in this order.
    EXPECT_FALSE(SoundGroups::Play("win"));
    EXPECT_FALSE(SoundGroups::Play("bubble_shoot", 1.0f, 1.0f, 0.0f, "shoot_c"));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Sound group 'win' not found",
                                        "Sound group 'bubble_shoot' has no variation 'shoot_c'"}));
}

TEST_F(AudioFixture, MixerParametersScaleTheirGroups) {
    AudioMixer mixer("Master");
    auto music = mixer.AddGroup("Music", "MusicVolume");
    auto sfx = mixer.AddGroup("Sfx", "SfxVolume");
    EXPECT_FLOAT_EQ(music->gain(), 1.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    // -80 dB must give a gain of exactly zero: the plain formula would leave 0.0001, which this
    // comparison would not accept.
    EXPECT_FLOAT_EQ(music->gain(), 0.0f);
    EXPECT_TRUE(mixer.SetFloat("SfxVolume", -6.0f));
    // Decibels become gain as 10^(dB/20): -6 dB gives 10^-0.3, about 0.501.
    EXPECT_NEAR(sfx->gain(), 0.501f, 1e-3f);
    float db = 0;
    // GetFloat hands back the decibels that were set, not the gain derived from them.
    EXPECT_TRUE(mixer.GetFloat("SfxVolume", db));
    EXPECT_EQ(db, -6.0f);
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("Nothing", 0.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio mixer 'Master' has no exposed parameter 'Nothing'"));
    EXPECT_EQ(mixer.FindGroup("Sfx"), sfx);
}

TEST_F(AudioFixture, PlaylistsPlayClipAfterClipAndFade) {
    auto* object = GameObject::Create("PlaylistController");
    auto* music = object->AddComponent<PlaylistController>();
    // Without a cross-fade the clips simply follow each other, so the current clip is map_1 until
    // 1 s, map_2 at 1.1 s, and map_1 again at 2.1 s, when the list has wrapped round.
    music->setCrossFadeTime(0.0f);
    auto first = AudioClip::CreateSilent("map_1", 1.0f);
    auto second = AudioClip::CreateSilent("map_2", 1.0f);
    music->AddPlaylist({"Level", {first, second}});
    music->AddPlaylist({"BubbleGame", {AudioClip::CreateSilent("game", 3.0f)}});
    EXPECT_EQ(PlaylistController::Find("PlaylistController"), music);

    ASSERT_TRUE(music->ChangePlaylist("Level"));
    EXPECT_EQ(music->currentClip(), first);
    Runtime::RunFor(1.1f);
    EXPECT_EQ(music->currentClip(), second);
    Runtime::RunFor(1.0f);
    EXPECT_EQ(music->currentClip(), first);

    music->FadeToVolume(0.0f, 0.2f);
    // Halfway through the 0.2 s fade the volume is near half; at 0.25 s it must rest at exactly
    // zero and not overshoot.
    Runtime::RunFor(0.1f);
    EXPECT_NEAR(music->playlistVolume(), 0.5f, 0.06f);
    Runtime::RunFor(0.15f);
    EXPECT_EQ(music->playlistVolume(), 0.0f);

    ASSERT_TRUE(music->ChangePlaylist("BubbleGame"));
    EXPECT_EQ(music->currentPlaylistName(), "BubbleGame");
    EXPECT_EQ(music->currentClip()->name(), "game");

    LogCapture log;
    EXPECT_FALSE(music->ChangePlaylist("MiniGame"));
    EXPECT_EQ(PlaylistController::Find("Other"), nullptr);
    EXPECT_EQ(log.Messages(LogLevel::Error), (std::vector<std::string>{"No playlist named 'MiniGame'",
                                                                      "No playlist controller named 'Other'"}));
}

TEST_F(AudioFixture, ACrossFadeHandsOneClipOverToTheNext) {
    auto* music = GameObject::Create("PlaylistController")->AddComponent<PlaylistController>();
    music->setCrossFadeTime(0.5f);
    music->AddPlaylist({"Level", {AudioClip::CreateSilent("a", 2.0f)}});
    music->AddPlaylist({"BubbleGame", {AudioClip::CreateSilent("b", 2.0f)}});
    music->ChangePlaylist("Level");
    Runtime::RunFor(0.5f);
    music->ChangePlaylist("BubbleGame");
    // Both clips count at once, as the old one is still fading out under the new one.
    EXPECT_EQ(Audio::playingCount(), 2);
    // The 0.5 s fade is over, but clip a has run only about 1.1 s of its 2 s, so it is the fade
    // that stopped it, not its end.
    Runtime::RunFor(0.6f);
    EXPECT_EQ(Audio::playingCount(), 1);
    EXPECT_EQ(music->currentClip()->name(), "b");
}

TEST_F(AudioFixture, WavFilesLoadAtTheMixingRate) {
    TestSupport::TempFolder folder;
    // 11025 samples at 22050 per second make half a second, a length that must survive the
    // conversion to the mixing rate.
    WriteWav(folder.File("click.wav"), 22050, 11025);
    auto clip = AudioClip::Load(folder.File("click.wav"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "click");
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    // A second load of the same path returns the very same clip, not an equal copy.
    EXPECT_EQ(AudioClip::Load(folder.File("click.wav")), clip);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(folder.File("missing.wav")), nullptr);
    EXPECT_TRUE(log.ContainsFragment("Cannot load audio clip"));
    AudioClip::ClearCache();
}

/// A WAV of 16-bit stereo frames at the mixing rate (the left channel counting up, the right down), with a
/// chunk of its own before the data; `claimed` bytes of data are announced (all of them when negative).
void WriteStereoWav(const std::string& path, int frames, int claimed = -1) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(frames) * 4;
    out.write("RIFF", 4);
    // WAVE takes 4 bytes, the format chunk 24, the LIST chunk 14 (8 of header, 6 of content) and
    // the data header 8. This size follows the real data even when `claimed` announces another
    // amount.
    u32(4 + 24 + 14 + 8 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(AudioClip::kFrequency);
    u32(AudioClip::kFrequency * 4);
    u16(4);
    u16(16);
    // An extra chunk ahead of the data: a reader that expects samples at a fixed offset would take
    // these bytes for sound.
    out.write("LIST", 4);
    u32(6);
    out.write("INFOab", 6);
    out.write("data", 4);
    u32(claimed < 0 ? bytes : static_cast<uint32_t>(claimed));
    for (int i = 0; i < frames; ++i) {
        // The counters wrap at 16 bits: frame 44099 is read back as -21437 on the left and 21437
        // on the right. The test casts its expected values the same way.
        u16(static_cast<uint16_t>(i));
        u16(static_cast<uint16_t>(-i));
    }
}

// A file already in the mixing format gives its samples as they stand, whichever way it is read.
TEST_F(AudioFixture, AWavInTheMixingFormatLoadsItsSamplesAsTheyStand) {
    TestSupport::TempFolder folder;
    WriteStereoWav(folder.File("music.wav"), 44100);
    auto clip = AudioClip::Load(folder.File("music.wav"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "music");
    EXPECT_NEAR(clip->length(), 1.0f, 1e-4f);
    const auto samples = clip->samples();
    ASSERT_EQ(samples.size(), 2u * 44100u);
    for (size_t frame : {size_t{0}, size_t{1}, size_t{777}, size_t{44099}}) {
        EXPECT_EQ(samples[2 * frame], static_cast<int16_t>(frame));
        EXPECT_EQ(samples[2 * frame + 1], static_cast<int16_t>(-static_cast<int>(frame)));
    }
    // A data chunk that claims more than the file holds is not mapped: the converting load keeps what is there.
    WriteStereoWav(folder.File("short.wav"), 100, 4000);
    auto cut = AudioClip::Load(folder.File("short.wav"));
    ASSERT_TRUE(cut);
    // 100 frames hold 400 bytes although 4000 are announced, so 200 samples remain; index 198 is
    // the left channel of frame 99.
    ASSERT_EQ(cut->samples().size(), 200u);
    EXPECT_EQ(cut->samples()[198], 99);
    AudioClip::ClearCache();
}

TEST_F(AudioFixture, APlaylistOfFilesReadsThemWhenItFirstPlays) {
    TestSupport::TempFolder folder;
    WriteWav(folder.File("loop.wav"), 22050, 22050);
    auto* music = GameObject::Create("PlaylistController")->AddComponent<PlaylistController>();
    LogCapture log;
    music->AddPlaylist({"Level", {}, {folder.File("loop.wav"), folder.File("gone.wav")}});
    // Nothing is read before the playlist plays: the missing file is not noticed yet.
    EXPECT_FALSE(log.ContainsFragment("Cannot load audio clip"));
    ASSERT_TRUE(music->ChangePlaylist("Level"));
    // Only gone.wav logs an error, and the playlist goes on with the file that could be read.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    ASSERT_NE(music->currentClip(), nullptr);
    EXPECT_EQ(music->currentClip()->name(), "loop");
    EXPECT_NEAR(music->currentClip()->length(), 1.0f, 0.01f);
    // Playing it again reads nothing again.
    music->StopPlaylist();
    ASSERT_TRUE(music->ChangePlaylist("Level"));
    // The count stays at one, so the missing file is not tried again either.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    AudioClip::ClearCache();
}

TEST_F(AudioFixture, WithoutAnAudioDeviceEverythingKeepsItsTiming) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv runs, since changing the environment may invalidate the pointer getenv
    // returned.
    std::string previous = saved ? saved : "";
    // The device is closed first so that its next opening reads the changed driver name.
    Audio::CloseDevice();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    // The message checked next is logged during this call, so asking is enough to make the engine
    // try the device.
    EXPECT_TRUE(Audio::IsSilent());
    EXPECT_TRUE(log.ContainsFragment("No audio device, sound is off"));
    auto* source = Source(AudioClip::CreateSilent("beep", 0.25f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Runtime::RunFor(0.3f);
    EXPECT_FALSE(source->isPlaying());

    // Closed again before the variable is restored, so later use opens a device with the former
    // setting. A variable that was unset is removed rather than left empty.
    Audio::CloseDevice();
    if (saved) setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
