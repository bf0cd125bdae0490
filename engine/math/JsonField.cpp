#include "engine/math/JsonField.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"

namespace Engine {

bool JsonField::LoadFile(const std::string& path, const std::string& what, nlohmann::json& out) {
    const std::optional<std::string> text = SafeFile::Read(path);
    if (!text) {
        Log::Error(what + ": cannot open " + path);
        return false;
    }
    out = nlohmann::json::parse(*text, nullptr, false);
    if (out.is_discarded()) {
        Log::Error(what + ": cannot read " + path);
        return false;
    }
    return true;
}

}  // namespace Engine
