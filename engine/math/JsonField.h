#pragma once
// Reading members of authored JSON data without throwing: a missing or mistyped member gives the fallback.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Math.h"

namespace Engine {

class JsonField {
public:
    static float Float(const nlohmann::json& object, const char* key, float fallback) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        return JsonRead::Float(*it).value_or(fallback);
    }
    /// An integer the int cannot hold gives the fallback.
    static int Int(const nlohmann::json& object, const char* key, int fallback) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        return JsonRead::Integer<int>(*it).value_or(fallback);
    }
    static bool Bool(const nlohmann::json& object, const char* key, bool fallback) {
        auto it = object.find(key);
        return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
    }
    static std::string String(const nlohmann::json& object, const char* key, const std::string& fallback = {}) {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
    }
    /// [x, y].
    static Vector2 Vec2(const nlohmann::json& object, const char* key, Vector2 fallback) {
        auto it = object.find(key);
        if (it == object.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return fallback;
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    /// [r, g, b] or [r, g, b, a], channels 0..1.
    static bool ReadColor(const nlohmann::json& value, Color& out) {
        if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
        for (const auto& c : value)
            if (!c.is_number()) return false;
        out = Color(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                    value.size() > 3 ? value[3].get<float>() : 1.0f);
        return true;
    }
    /// Parses the JSON file at `path`; on failure logs "<what>: cannot open <path>" or "<what>: cannot read
    /// <path>" and returns false.
    static bool LoadFile(const std::string& path, const std::string& what, nlohmann::json& out);

    static Color ColorOr(const nlohmann::json& object, const char* key, Color fallback) {
        auto it = object.find(key);
        Color c;
        return it != object.end() && ReadColor(*it, c) ? c : fallback;
    }
};

}  // namespace Engine
