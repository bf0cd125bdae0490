/*
 * Tests the sound, music and vibration switches and the audio playback that depends on them. The
 * switches are kept in the player's key-value store and applied to mixer parameters, so tests
 * check the stored number, the decibels and the group gain. Playback tests write small WAV files
 * or create silent clips, start the audio manager on a device that cannot open and step time by
 * fixed frame lengths. Their frame counts are chosen to fall just before and just after a limit,
 * so changing the frame length changes what they prove.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "data/AudioClipPlayer.h"
#include "data/AudioManager.h"
#include "data/AudioSourcePlayer.h"
#include "data/ButtonClickSound.h"
#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "data/GameSettings.h"
#include "data/SoundMuteKey.h"
#include "data/VibrationDevice.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Button.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;

/// A mono 16-bit WAV of a square tone, `seconds` long.
void WriteWav(const std::filesystem::path& path, float seconds) {
    std::filesystem::create_directories(path.parent_path());
    const int rate = 22050;
    // The fraction is cut off: 0.25 s at 22050 Hz gives 5512 frames, which is 11024 bytes of
    // samples.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the machine's own byte order, which is the order WAV requires on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header, then two bytes per frame.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per frame and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // One wave lasts 50 samples, half high and half low, which gives 441 Hz.
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i % 50 < 25 ? 6000 : -6000));
}

class SettingsTest : public Testing::DataTest {
protected:
    void SetUp() override {
        Testing::DataTest::SetUp();
        // The folder lies under the root of the base fixture, so the base set-up has to run first.
        m_streaming = m_root / "streaming";
        std::filesystem::create_directories(m_streaming / "Resources");
        Engine::Paths::SetStreamingAssetsPath(m_streaming.string());
    }
    void TearDown() override {
        // Keeps clips loaded from this test's temporary folder from being reused by the next test.
        Engine::AudioClip::ClearCache();
        Testing::DataTest::TearDown();
    }
    void WriteResource(const std::string& name, const std::string& text) {
        WriteFile((m_streaming / "Resources" / (name + ".json")).string(), text);
    }
    static DataSave2& Store() { return GameResourceHelper::GetPlayerDataSave(); }
    static float Decibels(const std::string& parameter) {
        // Starts at 1 so that a failed read cannot pass for 0 dB, the value many tests expect.
        float value = 1.0f;
        EXPECT_TRUE(GameSettings::Instance().m_masterMixer->GetFloat(parameter, value));
        return value;
    }
    static void Frames(int count, float seconds = 1.0f / 60.0f) {
        // The frame length stays in force after the call, so a test that changes it affects later
        // frames until Frames is called again.
        Engine::Runtime::SetManualDelta(seconds);
        Engine::Runtime::RunFrames(count);
    }

    std::filesystem::path m_streaming;
};

TEST_F(SettingsTest, ANewPlayerHasSoundAndMusicOnAndVibrationFromTheSettingsAsset) {
    // Written before the settings are first requested, so that the asset is there when they load.
    WriteResource("GameSettings", R"({"m_vibrationDefaultOn": false})");
    GameSettings& settings = GameSettings::Instance();
    settings.RestoreState();
    EXPECT_TRUE(settings.IsSfxCfgOn());
    EXPECT_TRUE(settings.IsMusicCfgOn());
    EXPECT_FALSE(settings.IsVibrationCfgOn());
    EXPECT_FALSE(GameSettings::s_isVibrationOn());
    EXPECT_EQ(Decibels("SfxVolume"), 0.0f);
    EXPECT_EQ(Decibels("MusicVolume"), 0.0f);
}

TEST_F(SettingsTest, WithoutTheSettingsAssetVibrationDefaultsToOn) {
    LogCapture log;
    GameSettings::Instance().RestoreState();
    EXPECT_TRUE(GameSettings::s_isVibrationOn());
    EXPECT_TRUE(log.ContainsFragment("GameSettings"));
}

// One stored switch and the state expected of all three. The two switches not stored fall back to
// on, as these tests have no settings asset.
struct StoredCase {
    const char* key;
    int stored;
    bool sfx, music, vibration;
};

class SettingsStoredTest : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SettingsStoredTest, StoredSwitchesReadAsThePlayerLeftThem) {
    const StoredCase& c = GetParam();
    Store().SetValue<int>(c.key, c.stored);
    GameSettings& settings = GameSettings::Instance();
    EXPECT_EQ(settings.IsSfxCfgOn(), c.sfx);
    EXPECT_EQ(settings.IsMusicCfgOn(), c.music);
    EXPECT_EQ(settings.IsVibrationCfgOn(), c.vibration);
}

// Sound and music are on unless 0; vibration only when exactly 1.
INSTANTIATE_TEST_SUITE_P(Values, SettingsStoredTest,
                         ::testing::Values(StoredCase{"SfxOn", 2, true, true, true},
                                           StoredCase{"SfxOn", 0, false, true, true},
                                           StoredCase{"SfxOn", -1, true, true, true},
                                           StoredCase{"MusicOn", 0, true, false, true},
                                           StoredCase{"VibrationOn", 2, true, true, false},
                                           StoredCase{"VibrationOn", 0, true, true, false},
                                           StoredCase{"VibrationOn", 1, true, true, true}));

TEST_F(SettingsTest, MutingSetsTheMixerToMinusEightyDecibelsAndSilencesItsGroup) {
    GameSettings& settings = GameSettings::Instance();
    settings.MuteSfx(true);
    // The fallback -1 tells a stored 0 apart from a value that was never written.
    EXPECT_EQ(Store().GetValue<int>("SfxOn", -1), 0);
    EXPECT_EQ(Decibels("SfxVolume"), -80.0f);
    // Taken literally, -80 dB would be an amplitude of 0.0001; the group treats it as complete
    // silence.
    EXPECT_EQ(settings.sfxGroup()->gain(), 0.0f);
    EXPECT_EQ(settings.musicGroup()->gain(), 1.0f);
    settings.MuteMusic(true);
    EXPECT_EQ(Decibels("MusicVolume"), -80.0f);
    settings.MuteSfx(false);
    EXPECT_EQ(Store().GetValue<int>("SfxOn", -1), 1);
    EXPECT_EQ(Decibels("SfxVolume"), 0.0f);
    EXPECT_EQ(settings.sfxGroup()->gain(), 1.0f);
}

TEST_F(SettingsTest, TheMKeyMutesAndUnmutesAndTheChoiceSurvivesARestart) {
    Engine::GameObject::Create("Keys")->AddComponent<SoundMuteKey>();
    GameSettings::Instance().RestoreState();
    // The injected key is picked up during the next frame, so the switches are checked after that
    // frame.
    Engine::Input::InjectKey(Engine::KeyCode::M);
    Frames(1);
    EXPECT_FALSE(GameSettings::Instance().IsSfxCfgOn());
    EXPECT_FALSE(GameSettings::Instance().IsMusicCfgOn());
    EXPECT_EQ(Decibels("MusicVolume"), -80.0f);

    Restart();  // nothing else saved: the key wrote the store itself
    GameSettings::Instance().RestoreState();
    EXPECT_FALSE(GameSettings::Instance().IsSfxCfgOn());
    EXPECT_EQ(Decibels("SfxVolume"), -80.0f);
    EXPECT_EQ(Decibels("MusicVolume"), -80.0f);

    Engine::GameObject::Create("Keys")->AddComponent<SoundMuteKey>();
    Engine::Input::InjectKey(Engine::KeyCode::M);
    Frames(1);
    Restart();
    GameSettings::Instance().RestoreState();
    EXPECT_TRUE(GameSettings::Instance().IsSfxCfgOn());
    EXPECT_TRUE(GameSettings::Instance().IsMusicCfgOn());
    EXPECT_EQ(Decibels("SfxVolume"), 0.0f);
}

TEST_F(SettingsTest, MWithOnlyMusicOnMutesBoth) {
    GameSettings::Instance().MuteSfx(true);
    // One switch being on is enough for the toggle to mute both. It returns the new state, so it
    // gives false here and true on the next call, which turns both on.
    EXPECT_FALSE(SoundMuteKey::Toggle());
    EXPECT_FALSE(GameSettings::Instance().IsMusicCfgOn());
    EXPECT_TRUE(SoundMuteKey::Toggle());
    EXPECT_TRUE(GameSettings::Instance().IsSfxCfgOn());
}

TEST_F(SettingsTest, HapticsAreThrottledToOnePulsePerQuarterSecondWhileVibrationIsOn) {
    Frames(60);  // one second in
    GameSettings::Instance().SetVibrationState(true);
    EXPECT_EQ(Store().GetValue<int>("VibrationOn", -1), 1);
    VibrationDevice::Haptic();
    // Same frame as the call before it, so it is swallowed and the count stays at 1.
    VibrationDevice::Haptic();
    EXPECT_EQ(VibrationDevice::pulseCount(), 1);
    EXPECT_FLOAT_EQ(VibrationDevice::s_lastTimePlay(), Engine::Time::unscaledTime());
    Frames(14);  // 0.23 s later: still too soon
    // The limit is shared by the different haptic calls: this one is refused because of the
    // earlier Haptic.
    VibrationDevice::Haptic_Heavy();
    EXPECT_EQ(VibrationDevice::pulseCount(), 1);
    // Now 16 frames, about 0.267 s, after the pulse. The refused call did not restart the quarter
    // second, or the next one would be refused as well.
    Frames(2);
    VibrationDevice::Haptic_Long();
    EXPECT_EQ(VibrationDevice::pulseCount(), 2);
    GameSettings::Instance().SetVibrationState(false);
    // A full second passes first, so the missing pulse is due to the switch and not to the
    // throttle.
    Frames(60);
    VibrationDevice::Haptic();
    EXPECT_EQ(VibrationDevice::pulseCount(), 2);
}

/// Runs on the silent device, as on a machine without sound.
class AudioManagerTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        const char* saved = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string because setenv may invalidate the pointer from getenv. The empty
        // optional records that the variable was not set at all, so that TearDown can remove it
        // again.
        m_savedDriver = saved ? std::optional<std::string>(saved) : std::nullopt;
        // An open device would keep its driver; SDL reads the variable when audio is opened again,
        // and the unknown name makes that fail.
        Engine::Audio::CloseDevice();
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    void TearDown() override {
        Engine::Audio::CloseDevice();
        if (m_savedDriver) setenv("SDL_AUDIODRIVER", m_savedDriver->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
        SettingsTest::TearDown();
    }
    std::optional<std::string> m_savedDriver;

    AudioManager& Manager() {
        AudioManager* manager = AudioManager::Create();
        // The frame lets the manager start, and the pool counts in the tests below include it.
        Frames(1);
        return *manager;
    }
    // Valid only after Manager() has run, since it goes through the singleton.
    AudioSourcePlayer& Pool() { return *AudioManager::Instance()->m_audioSourcePlayer.get(); }
};

TEST_F(AudioManagerTest, WithoutADeviceSoundsStillRunForTheirLength) {
    WriteWav(m_streaming / "Sounds" / "UIClick.wav", 0.25f);
    AudioManager& manager = Manager();
    manager.PlayClickSound();
    EXPECT_TRUE(Engine::Audio::IsSilent());
    EXPECT_TRUE(Engine::SoundGroups::IsPlaying("UIClick"));
    // 14 frames are about 0.233 s, just short of the 0.25 s clip; the two further frames below
    // bring it to 0.267 s.
    Frames(14);
    EXPECT_TRUE(Engine::SoundGroups::IsPlaying("UIClick"));
    Frames(2);
    EXPECT_FALSE(Engine::SoundGroups::IsPlaying("UIClick"));
}

TEST_F(AudioManagerTest, ThePoolFillsToThirtySourcesOnePerFrame) {
    Manager();
    EXPECT_EQ(Pool().sourceCount(), 1);  // one when it started
    Frames(1);
    EXPECT_EQ(Pool().sourceCount(), 2);  // and one a frame
    // At one source a frame this would reach 42, so the result of 30 shows the limit at work.
    Frames(40);
    EXPECT_EQ(Pool().sourceCount(), 30);
    EXPECT_EQ(Pool().m_idleList.size(), 30u);
}

TEST_F(AudioManagerTest, ThirtyOneClipsInOneFrameGrowThePoolByOneAndStoppedSourcesComeBack) {
    Manager();
    Frames(40);
    auto clip = Engine::AudioClip::CreateSilent("pop", 0.5f);
    // The first 30 calls use up the idle sources and the last one has to create another, so the
    // limit of 30 applies to the gradual filling and not to demand.
    for (int i = 0; i < 31; ++i) ASSERT_NE(Pool().PlayClip(clip), nullptr);
    EXPECT_EQ(Pool().sourceCount(), 31);
    EXPECT_EQ(Pool().m_playingList.size(), 31u);
    EXPECT_TRUE(Pool().m_idleList.empty());
    Frames(29, 1.0f / 60.0f);  // 0.48 s: all still playing
    EXPECT_EQ(Pool().m_playingList.size(), 31u);
    // 31 frames, about 0.517 s, take the clips past their half second.
    Frames(2, 1.0f / 60.0f);
    EXPECT_TRUE(Pool().m_playingList.empty());
    // The extra source stays in the pool instead of being destroyed.
    EXPECT_EQ(Pool().m_idleList.size(), 31u);
    for (const auto& state : Pool().m_idleList) EXPECT_FALSE(state.audioSource->gameObject()->activeSelf());
}

TEST_F(AudioManagerTest, AClipPlayerPlaysAgainOnlyAfterSeventyPercentOfItsClip) {
    Manager();
    auto* object = Engine::GameObject::Create("Clip");
    // Kept inactive while the clip is assigned, so that the component wakes with its clip in place
    // and can work out the interval: 0.7 of one second.
    object->SetActive(false);
    auto* player = object->AddComponent<AudioClipPlayer>();
    player->m_clip = Engine::AudioClip::CreateSilent("coin", 1.0f);
    object->SetActive(true);
    EXPECT_FLOAT_EQ(player->m_audioPlayInterval, 0.7f);
    Frames(60);  // 1 s in
    EXPECT_TRUE(player->Play());
    Frames(42);  // 0.7 s later: not more than the interval
    EXPECT_FALSE(player->Play());
    // 43 frames are about 0.717 s, the first frame beyond the interval.
    Frames(1);
    EXPECT_TRUE(player->Play());
    // The first clip still has time left to run and the refused call added nothing, so two sources
    // are playing.
    EXPECT_EQ(Pool().m_playingList.size(), 2u);
}

TEST_F(AudioManagerTest, NamedSoundsPlayTheirGroupsAndAMissingSoundIsALoggedMiss) {
    WriteWav(m_streaming / "Sounds" / "bubble_shoot.wav", 0.2f);
    WriteWav(m_streaming / "Sounds" / "win.wav", 0.4f);
    AudioManager& manager = Manager();
    LogCapture log;
    manager.PlayShoot();
    EXPECT_TRUE(Engine::SoundGroups::IsPlaying("bubble_shoot"));
    manager.PlayWin();
    EXPECT_TRUE(Engine::SoundGroups::IsPlaying("win"));
    // No lose.wav was written; the call is expected to log an error and return.
    manager.PlayLose();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Sound group 'lose' not found"));
    Frames(30);
    EXPECT_FALSE(Engine::SoundGroups::IsPlaying("bubble_shoot"));
}

TEST_F(AudioManagerTest, PlaylistsSwitchFromTheirFirstClipThroughTheMusicGroup) {
    // The folder name is the playlist name. Two clips in this one make it visible that playback
    // starts with the first, a.
    WriteWav(m_streaming / "Music" / "Level" / "a.wav", 2.0f);
    WriteWav(m_streaming / "Music" / "Level" / "b.wav", 2.0f);
    WriteWav(m_streaming / "Music" / "BubbleGame" / "game.wav", 2.0f);
    AudioManager& manager = Manager();
    Engine::PlaylistController* playlists = manager.m_playlistController.get();
    ASSERT_NE(playlists, nullptr);
    EXPECT_EQ(playlists->output(), GameSettings::Instance().musicGroup());
    manager.PlayMusicLevel();
    ASSERT_NE(playlists->currentClip(), nullptr);
    EXPECT_EQ(playlists->currentClip()->name(), "a");
    manager.PlayMusicBubbleGame();
    EXPECT_EQ(playlists->currentPlaylistName(), "BubbleGame");
    EXPECT_EQ(playlists->currentClip()->name(), "game");
    manager.FadePlayListVolumeTo(0.0f);
    // Six long frames give the fade 0.3 s to finish.
    Frames(6, 0.05f);
    EXPECT_FLOAT_EQ(playlists->playlistVolume(), 0.0f);
}

TEST_F(AudioManagerTest, AButtonWithAClickSoundPlaysTheSharedClick) {
    WriteWav(m_streaming / "Sounds" / "Button_1.wav", 0.1f);
    AudioManager& manager = Manager();
    Engine::GameObject* object = Engine::GameObject::Create("Play");
    object->AddComponent<Engine::Button>();
    object->AddComponent<ButtonClickSound>();
    // Gives the click sound component a frame to attach itself to the button before the click is
    // raised.
    Frames(1);
    object->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(manager.m_buttonAudioSource->isPlaying());
    // Playing through the effects group means that muting effects also silences button clicks.
    EXPECT_EQ(manager.m_buttonAudioSource->outputAudioMixerGroup(), GameSettings::Instance().sfxGroup());
}

}  // namespace
}  // namespace Morvu
