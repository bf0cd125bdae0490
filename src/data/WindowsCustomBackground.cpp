/*
 * LoadBackground picks a file, raises isLoading and hands over to LoadBackgroundImageAsync, which
 * decodes the picture before it returns. The result lands in the static backgroundSprite, which is
 * replaced only on success, so a failed load keeps the earlier picture.
 */
#include "data/WindowsCustomBackground.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/DeviceStorageUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/LateLibraries.h"

namespace Morvu {
namespace {
constexpr std::string_view kNamePrefix = "customBackground";
constexpr std::string_view kPictureEndings[] = {"png", "jpeg", "jpg"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Equal sizes are checked first because std::equal reads as many characters from b as a has.
    // The casts are needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsPicture(std::string_view name) {
    if (name.size() < kNamePrefix.size() || !EqualsIgnoringCase(name.substr(0, kNamePrefix.size()), kNamePrefix))
        return false;
    // The endings carry no dot, so "customBackground1.PNG" matches and so does
    // "customBackgroundpng".
    return std::any_of(std::begin(kPictureEndings), std::end(kPictureEndings), [&](std::string_view ending) {
        return name.size() >= ending.size() && EqualsIgnoringCase(name.substr(name.size() - ending.size()), ending);
    });
}

void ForgetAtShutdown() {
    // One handler is enough for the whole process, however often a picture is loaded.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::Runtime::ShutdownEvent().Add([] {
        WindowsCustomBackground::backgroundSprite.reset();
        WindowsCustomBackground::isLoading = false;
    });
}
}  // namespace

std::optional<std::string> WindowsCustomBackground::FindBackgroundFile() {
    namespace fs = std::filesystem;
    const std::string folder = DeviceStorageUtil::GetPublicDataDirectory();
    Engine::Paths::EnsureDirectory(folder);
    std::vector<std::string> names;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty range instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the choice repeatable. "customBackground.jpg"
    // wins over "customBackground.png".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (IsPicture(name)) return (fs::path(folder) / name).string();
    return std::nullopt;
}

void WindowsCustomBackground::LoadBackground() {
    if (isLoading) return;
    auto file = FindBackgroundFile();
    if (!file) return;
    isLoading = true;
    LoadBackgroundImageAsync(*file);
}

void WindowsCustomBackground::LoadBackgroundImageAsync(const std::string& imageFile) {
    ForgetAtShutdown();
    SDL_Surface* surface = Engine::LateLibraries::LoadImage(imageFile.c_str());
    // Cleared before the result is checked, so a failed load does not block later ones.
    isLoading = false;
    if (!surface) {
        Engine::Log::Error("Cannot load the background " + imageFile + ": " + SDL_GetError());
        return;
    }
    auto sprite = std::make_shared<Sprite>();
    // The surface belongs to SDL's allocator, so the last holder must release it with
    // SDL_FreeSurface, not delete.
    sprite->texture = std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface);
    sprite->rect = Engine::Rect(0.0f, 0.0f, static_cast<float>(surface->w), static_cast<float>(surface->h));
    backgroundSprite = std::move(sprite);
}

}  // namespace Morvu
