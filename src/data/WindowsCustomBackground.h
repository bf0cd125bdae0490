#pragma once
// The desktop build's custom background picture: "customBackground*" (png, jpeg or jpg) in the "Config" folder.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace Morvu {

class WindowsCustomBackground {
public:
    /// A picture over the whole loaded image, its pivot at the centre.
    struct Sprite {
        std::shared_ptr<SDL_Surface> texture;
        Engine::Rect rect;
        Engine::Vector2 pivot{0.5f, 0.5f};
    };

    /// The first matching picture in the "Config" folder (created when missing), or none.
    static std::optional<std::string> FindBackgroundFile();
    /// Starts loading the picture unless a load is running; does nothing without a picture.
    static void LoadBackground();
    static void LoadBackgroundImageAsync(const std::string& imageFile);

    /// Null until a picture has been loaded.
    static inline std::shared_ptr<Sprite> backgroundSprite;
    static inline bool isLoading = false;
};

}  // namespace Morvu
