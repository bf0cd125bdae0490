/*
 * Builds the game's audio objects and forwards play requests to them. Create registers one sound
 * group per sound file, fills the playlists from their folders, and assembles the manager with its
 * button source and source pool. Start later finds the playlist controller by the name Create gave
 * it. Until that reference is set, the music and fade calls do nothing.
 */
#include "data/AudioManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/AudioSourcePlayer.h"
#include "data/GameSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"

namespace Morvu {
namespace {
namespace fs = std::filesystem;

// Each name is both a folder below the music folder and the key given to ChangePlaylist, so
// renaming one means changing its folder and its PlayMusic method as well.
const char* const kPlaylists[] = {"Level", "BubbleGame", "MiniGame"};
constexpr const char* kButtonClipName = "Button_1";

// A missing folder gives an empty list. The files are sorted because directory iteration has no
// defined order, and the extension test is case-sensitive, so "a.WAV" is left out.
std::vector<fs::path> WavFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".wav") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The file name without its extension becomes the group name: "win.wav" is the group "win" that
// PlayWin asks for. A file that does not load gets no group.
void LoadSoundGroups(const fs::path& folder, const std::shared_ptr<Engine::AudioMixerGroup>& output) {
    for (const auto& file : WavFiles(folder))
        if (auto clip = Engine::AudioClip::Load(file.string()))
            Engine::SoundGroups::Add({file.stem().string(), {clip}, 1.0f, output});
}
}  // namespace

void AudioManager::Awake() { Singleton<AudioManager>::Awake(); }

void AudioManager::Start() {
    if (isDuplicate()) return;
    m_playlistController = Engine::PlaylistController::Find(kPlaylistControllerName);
}

void AudioManager::PlayButton() {
    if (Engine::AudioSource* source = m_buttonAudioSource.get()) source->Play();
}

void AudioManager::FadePlayListVolumeTo(float targetVolume) {
    if (auto* playlist = m_playlistController.get()) playlist->FadeToVolume(targetVolume, kPlaylistFadeSeconds);
}

void AudioManager::PlayMusicLevel() {
    if (auto* playlist = m_playlistController.get()) playlist->ChangePlaylist("Level", true);
}

void AudioManager::PlayMusicBubbleGame() {
    if (auto* playlist = m_playlistController.get()) playlist->ChangePlaylist("BubbleGame", true);
}

void AudioManager::PlayMusicMiniGame() {
    if (auto* playlist = m_playlistController.get()) playlist->ChangePlaylist("MiniGame", true);
}

void AudioManager::PlaySound(const std::string& soundName) { Engine::SoundGroups::Play(soundName, 1.0f, 1.0f, 0.0f); }

AudioManager* AudioManager::Create(Engine::Transform* parent) {
    GameSettings& settings = GameSettings::Instance();
    const fs::path streaming = Engine::Paths::streamingAssetsPath();
    LoadSoundGroups(streaming / kSoundFolder, settings.sfxGroup());

    auto* musicObject = Engine::GameObject::Create(kPlaylistControllerName, parent);
    auto* playlists = musicObject->AddComponent<Engine::PlaylistController>();
    playlists->setOutput(settings.musicGroup());
    for (const char* name : kPlaylists) {
        Engine::PlaylistController::Playlist playlist{name, {}};
        // Read when the playlist first plays: the boot plays none of them.
        for (const auto& file : WavFiles(streaming / kMusicFolder / name)) playlist.files.push_back(file.string());
        // An empty playlist is still added below, so its name stays registered with the
        // controller.
        if (playlist.files.empty()) Engine::Log::Info(std::string("No music for the playlist ") + name);
        playlists->AddPlaylist(std::move(playlist));
    }

    auto* object = Engine::GameObject::Create("AudioManager", parent);
    // The object stays inactive while its children are attached, and is switched on only when the
    // button source, the pool and their mixer group are in place.
    object->SetActive(false);
    auto* manager = object->AddComponent<AudioManager>();
    auto* buttonObject = Engine::GameObject::Create("ButtonAudio", &object->transform());
    auto* button = buttonObject->AddComponent<Engine::AudioSource>();
    button->setPlayOnAwake(false);
    button->setOutputAudioMixerGroup(settings.sfxGroup());
    // This file also lies in the folder read by LoadSoundGroups, so the click exists twice: as the
    // group "Button_1" and as the clip of the dedicated source that PlayButton uses.
    const fs::path buttonFile = streaming / kSoundFolder / (std::string(kButtonClipName) + ".wav");
    std::error_code ec;
    // Without the file the source is still created and referenced, only with no clip set.
    if (fs::exists(buttonFile, ec)) button->setClip(Engine::AudioClip::Load(buttonFile.string()));
    else Engine::Log::Info("No button click sound " + buttonFile.string());
    manager->m_buttonAudioSource = button;
    auto* poolObject = Engine::GameObject::Create("AudioSourcePlayer", &object->transform());
    auto* pool = poolObject->AddComponent<AudioSourcePlayer>();
    pool->m_audioMixerGroup = settings.sfxGroup();
    manager->m_audioSourcePlayer = pool;
    object->SetActive(true);
    return manager;
}

}  // namespace Morvu
