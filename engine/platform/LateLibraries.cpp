/*
 * Loads the SDL image and mixer libraries at run time and fills a table of function pointers for
 * each. One shared future holds both results: StartOpening may fill it on another thread, and
 * otherwise the first use runs the same work in place. The image wrappers go through the table and
 * turn a missing library into an ordinary SDL failure.
 */
#include "engine/platform/LateLibraries.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine::LateLibraries {
namespace {
// The runtime names of the libraries the build was compiled against (SDL2's libraries keep these for life).
constexpr const char* kImageFile = "libSDL2_image-2.0.so.0";
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";

constexpr const char* kImageNames[] = {"IMG_Load", "IMG_Load_RW", "IMG_LoadSizedSVG_RW", "IMG_SavePNG"};
constexpr const char* kMixerNames[] = {"Mix_OpenAudioDevice", "Mix_AllocateChannels", "Mix_CloseAudio",
                                       "Mix_QuickLoad_RAW",   "Mix_FreeChunk",        "Mix_PlayChannel",
                                       "Mix_HaltChannel",     "Mix_Playing",          "Mix_GetChunk",
                                       "Mix_Volume"};
// The tables are filled as plain arrays of pointers, so sizes must agree. This checks the count
// alone: the names must also stand in the order of the struct's fields.
static_assert(sizeof(Image) == sizeof(kImageNames) / sizeof(kImageNames[0]) * sizeof(void*));
static_assert(sizeof(Mixer) == sizeof(kMixerNames) / sizeof(kMixerNames[0]) * sizeof(void*));

struct Opened {
    Image image{};
    Mixer mixer{};
    bool hasImage = false;
    bool hasMixer = false;
};

template <class Table, size_t N>
bool OpenTable(const char* file, Table& table, const char* const (&names)[N]) {
    return Open(file, reinterpret_cast<void**>(&table), names, static_cast<int>(N));
}

Opened OpenBoth() {
    Opened opened;
    opened.hasImage = OpenTable(kImageFile, opened.image, kImageNames);
    opened.hasMixer = OpenTable(kMixerFile, opened.mixer, kMixerNames);
    return opened;
}

// Guards `g_opened`, so that two threads can't both start the opening.
std::mutex g_mutex;
std::shared_future<Opened> g_opened;

// Returns the one future, creating it if need be. When a background start finds no thread, the
// future stays invalid and a later foreground call creates a deferred one.
std::shared_future<Opened> Opening(bool background) {
    std::lock_guard lock(g_mutex);
    if (!g_opened.valid()) {
        if (background) {
            try {
                g_opened = std::async(std::launch::async, OpenBoth).share();
            } catch (const std::system_error&) {
                // No thread to spare: the first use opens them.
            }
        }
        // Deferred work runs in the first thread that calls get(); others asking meanwhile wait
        // for it.
        if (!g_opened.valid() && !background) g_opened = std::async(std::launch::deferred, OpenBoth).share();
    }
    return g_opened;
}

const Opened& Get() {
    // The reference points into the future's shared state, which `g_opened` keeps alive; later
    // calls skip the mutex.
    static const Opened& opened = Opening(false).get();
    return opened;
}
}  // namespace

bool Open(const char* file, void** entries, const char* const* names, int count) {
    // RTLD_NOW makes unresolved symbols fail here instead of at some later call, and RTLD_LOCAL
    // keeps the library's names from serving other libraries.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        Log::Error(std::string("Cannot open ") + file + ": " + (why ? why : "unknown error"));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        entries[i] = dlsym(library, names[i]);
        if (!entries[i]) {
            Log::Error(std::string("Cannot use ") + file + ": it has no " + names[i]);
            // Entries found so far point into the closed library, so after a false result the
            // table must not be used.
            dlclose(library);
            return false;
        }
    }
    // The handle is dropped without dlclose, because the entry points need the library mapped for
    // the rest of the run.
    return true;
}

void StartOpening() { Opening(true); }

const Image* image() { return Get().hasImage ? &Get().image : nullptr; }
const Mixer* mixer() { return Get().hasMixer ? &Get().mixer : nullptr; }

namespace {
const Image* ImageOrError() {
    const Image* library = image();
    // Callers that report SDL_GetError then find the reason, as after a failed load.
    if (!library) SDL_SetError("the image library %s cannot be opened", kImageFile);
    return library;
}
}  // namespace

SDL_Surface* LoadImage(const char* file) {
    const Image* library = ImageOrError();
    return library ? library->Load(file) : nullptr;
}

SDL_Surface* LoadImageRW(SDL_RWops* source, bool closeSource) {
    if (const Image* library = ImageOrError()) return library->Load_RW(source, closeSource ? 1 : 0);
    // The library would have closed the source itself, so without it the duty falls here.
    if (closeSource && source) SDL_RWclose(source);
    return nullptr;
}

// The source is not closed on either path; it remains the caller's.
SDL_Surface* LoadSizedSvgRW(SDL_RWops* source, int width, int height) {
    const Image* library = ImageOrError();
    return library ? library->LoadSizedSVG_RW(source, width, height) : nullptr;
}

int SavePng(SDL_Surface* surface, const char* file) {
    const Image* library = ImageOrError();
    return library ? library->SavePNG(surface, file) : -1;
}

}  // namespace Engine::LateLibraries
