#pragma once
// Turns persisted records into JSON and back. A record lists its fields once, in declaration order:
//
//     template <typename Self, typename Visitor>
//     static void Fields(Self& self, Visitor& v) { v("level", self.level); v("state", self.state); }
//
// Members are written in that order; on reading, a missing member keeps the field's value, a null
// sub-record (held by shared_ptr) reads as null, and a member of the wrong kind throws with its path. A
// number the field cannot hold (3000000000 for an int) is logged with its path and the field keeps its value.
#include <charconv>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace Morvu::RecordJson {

using Json = nlohmann::ordered_json;

template <typename T>
Json ToJson(const T& value);
template <typename T>
void Read(const Json& json, T& value);

/// A member that could not be read: where it stands in the record ("m_data[2].i") and why.
class ReadError : public std::runtime_error {
public:
    ReadError(std::string path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), m_path(std::move(path)), m_reason(reason) {}
    /// The same error seen from the enclosing member or element (`step` is "name" or "[index]").
    static ReadError Within(const std::string& step, const std::exception& inner) {
        if (auto* error = dynamic_cast<const ReadError*>(&inner)) {
            const bool index = error->m_path.front() == '[';
            return ReadError(step + (index ? "" : ".") + error->m_path, error->m_reason);
        }
        return ReadError(step, inner.what());
    }

private:
    std::string m_path;
    std::string m_reason;
};

/// The path of the member being read ("m_data[2].i"), for the log lines of values that are skipped.
class ReadPath {
public:
    explicit ReadPath(std::string step) { Steps().push_back(std::move(step)); }
    ~ReadPath() { Steps().pop_back(); }
    ReadPath(const ReadPath&) = delete;
    ReadPath& operator=(const ReadPath&) = delete;

    static std::string Current() {
        std::string path;
        for (const std::string& step : Steps()) path += (path.empty() || step.front() == '[' ? "" : ".") + step;
        return path;
    }

private:
    static std::vector<std::string>& Steps() {
        thread_local std::vector<std::string> steps;
        return steps;
    }
};

inline void LogOutOfRange(const Json& json) {
    Engine::Log::Error("Record member " + ReadPath::Current() + ": " + Engine::JsonRead::Excerpt(json) +
                       " is out of range; it keeps its value");
}

struct Writer {
    Json& json;
    template <typename T>
    void operator()(const char* name, const T& field) {
        json[name] = ToJson(field);
    }
};

struct Reader {
    const Json& json;
    template <typename T>
    void operator()(const char* name, T& field) {
        auto it = json.find(name);
        if (it == json.end()) return;
        ReadPath step(name);
        try {
            Read(*it, field);
        } catch (const std::exception& e) {
            throw ReadError::Within(name, e);
        }
    }
};

/// A float written with the fewest digits that read back as the same float.
inline Json FloatToJson(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Json(std::stod(std::string(buffer, result.ptr)));
}

template <typename T>
Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (requires { typename T::element_type; }) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (requires { value.begin(); typename T::value_type; }) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(ToJson(element));
        return array;
    } else {
        Json object = Json::object();
        Writer writer{object};
        T::Fields(value, writer);
        return object;
    }
}

template <typename T>
void Read(const Json& json, T& value) {
    if constexpr (requires { typename T::element_type; }) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!value) value = std::make_shared<typename T::element_type>();
        Read(json, *value);
    } else if (json.is_null()) {
        return;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (json.is_boolean()) value = json.template get<bool>();
        else if (json.is_number()) value = json.template get<double>() != 0.0;
        else throw std::runtime_error("expected a bool");
    } else if constexpr (std::is_enum_v<T>) {
        if (!json.is_number()) throw std::runtime_error("expected a number");
        if (auto number = Engine::JsonRead::IntegerOrWhole<std::underlying_type_t<T>>(json))
            value = static_cast<T>(*number);
        else LogOutOfRange(json);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!json.is_number()) throw std::runtime_error("expected a number");
        if (auto number = Engine::JsonRead::Float(json)) value = *number;
        else LogOutOfRange(json);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) throw std::runtime_error("expected a number");
        value = static_cast<T>(json.template get<double>());
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_boolean()) value = json.template get<bool>() ? 1 : 0;
        else if (!json.is_number()) throw std::runtime_error("expected a number");
        else if (auto number = Engine::JsonRead::IntegerOrWhole<T>(json)) value = *number;
        else LogOutOfRange(json);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) throw std::runtime_error("expected a string");
        value = json.template get<std::string>();
    } else if constexpr (requires { value.begin(); typename T::value_type; }) {
        if (!json.is_array()) throw std::runtime_error("expected an array");
        value.clear();
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            ReadPath step("[" + std::to_string(i) + "]");
            try {
                Read(json[i], item);
            } catch (const std::exception& e) {
                throw ReadError::Within("[" + std::to_string(i) + "]", e);
            }
            value.push_back(std::move(item));
        }
    } else {
        if (!json.is_object()) throw std::runtime_error("expected an object");
        Reader reader{json};
        T::Fields(value, reader);
    }
}

/// Compact JSON text of a record; text that is not valid UTF-8 is replaced, never thrown on.
template <typename T>
std::string ToText(const T& record) {
    return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// The JSON in a record's text, nested at most as deep as our records go; throws when it does not parse.
inline Json ParseText(std::string_view text) { return Engine::JsonRead::ParseOrThrow<Json>(text); }

/// Fills `record` from JSON text. Throws on text that does not parse, is no object (a record is one; a
/// bare `null` is not a record either) or holds a member of the wrong kind.
template <typename T>
void FromText(std::string_view text, T& record) {
    const Json json = ParseText(text);
    if (!json.is_object()) throw std::runtime_error("the text is no record: " + Engine::JsonRead::Excerpt(json));
    Read(json, record);
}

}  // namespace Morvu::RecordJson
