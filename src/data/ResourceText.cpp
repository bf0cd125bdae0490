#include "data/ResourceText.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Morvu {

std::string ResourceText::PathOf(const std::string& name) {
    return Engine::Paths::Combine(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), "Resources"),
                                  name + ".json");
}

std::optional<std::string> ResourceText::Load(const std::string& name) {
    const std::string path = PathOf(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Log::Error("Missing resource " + name + " (" + path + ")");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Morvu
