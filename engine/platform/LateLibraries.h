#pragma once

#include <SDL_image.h>
#include <SDL_mixer.h>

/// The image and sound-mixing libraries, opened when the program first needs them rather than at launch.
///
/// With everything they pull in (decoders for image formats and music the game never reads, a synthesiser,
/// its databases) they are about twenty of the program's shared libraries: mapping and linking those takes
/// several milliseconds that the first frame does not need. `StartOpening` opens them on a thread of its own
/// while the window is being made; the first use of either waits for that. Without it, the first use opens
/// them where it is. A library that cannot be opened is logged once and its table is null: the callers then
/// work as without a sound device or with an image that cannot be read.
namespace Engine::LateLibraries {

struct Image {
    decltype(&IMG_Load) Load;
    decltype(&IMG_Load_RW) Load_RW;
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
    decltype(&IMG_SavePNG) SavePNG;
};

struct Mixer {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_GetChunk) GetChunk;
    decltype(&Mix_Volume) Volume;
};

/// Starts opening both libraries in the background; does nothing once they are open or being opened.
void StartOpening();

/// The image library's entry points, or null where it cannot be opened. Safe from any thread.
const Image* image();
/// The image library's calls, each failing as the library does (null or -1, with SDL's error set) where the
/// library cannot be opened. `LoadImageRW` closes `source` when `closeSource` asks for it, whatever happens.
SDL_Surface* LoadImage(const char* file);
SDL_Surface* LoadImageRW(SDL_RWops* source, bool closeSource);
SDL_Surface* LoadSizedSvgRW(SDL_RWops* source, int width, int height);
int SavePng(SDL_Surface* surface, const char* file);
/// The mixer's entry points, or null where it cannot be opened. Safe from any thread.
const Mixer* mixer();

/// Opens one library and finds each named entry point in it, in order: false (and an error in the log) where
/// the file or any entry point is missing, with nothing kept open.
bool Open(const char* file, void** entries, const char* const* names, int count);

}  // namespace Engine::LateLibraries
