/*
 * Loads a JSON file in two steps, reading the text and then parsing it, and logs which of the two
 * failed. The caller's value is replaced only after both succeed, so a failure leaves it
 * untouched.
 */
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
    std::string why;
    auto parsed = JsonRead::Parse<nlohmann::json>(*text, &why);
    if (!parsed) {
        Log::Error(what + ": cannot read " + path);
        return false;
    }
    out = std::move(*parsed);
    return true;
}

}  // namespace Engine
