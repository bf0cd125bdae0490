/*
 * Maps a resource name, given without its extension, to a JSON path and reads the text there; a
 * failed read is logged with name and path, and the caller must handle the empty result.
 */
#include "data/ResourceText.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/SafeFile.h"

namespace Morvu {

std::string ResourceText::PathOf(const std::string& name) {
    return Engine::Paths::Combine(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), "Resources"),
                                  name + ".json");
}

std::optional<std::string> ResourceText::Load(const std::string& name) {
    const std::string path = PathOf(name);
    auto text = Engine::SafeFile::Read(path);
    if (!text) Engine::Log::Error("Missing resource " + name + " (" + path + ")");
    return text;
}

}  // namespace Morvu
