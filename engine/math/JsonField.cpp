#include "engine/math/JsonField.h"

#include <fstream>

#include "engine/core/Log.h"

namespace Engine {

bool JsonField::LoadFile(const std::string& path, const std::string& what, nlohmann::json& out) {
    std::ifstream in(path);
    if (!in) {
        Log::Error(what + ": cannot open " + path);
        return false;
    }
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        Log::Error(what + ": cannot read " + path);
        return false;
    }
    return true;
}

}  // namespace Engine
