#include "engine/platform/Preferences.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/SafeFile.h"

namespace Engine {
namespace {
using Json = nlohmann::ordered_json;

struct Store {
    bool loaded = false;
    bool dirty = false;
    std::string path;  // the file the values were read from
    Json values = Json::object();
};

Store& TheStore() {
    static Store store;
    return store;
}

/// The object held by `path`, or none when the file is missing or does not hold one.
std::optional<Json> ReadObject(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string error;
    auto text = SafeFile::Read(path, &error);
    if (!text) {
        Log::Error("Preferences: " + error);
        return std::nullopt;
    }
    std::optional<Json> parsed = JsonRead::Parse<Json>(*text);
    if (!parsed || !parsed->is_object()) {
        Log::Error("Preferences: " + path + " is not a valid preferences file");
        return std::nullopt;
    }
    return parsed;
}

// A file that cannot be read is copied aside before anything can overwrite it, so that the
// only copy of the player's data is never lost to the ".old" rotation of later saves.
void KeepUnreadable(const std::string& path) {
    std::error_code ec;
    const std::string aside = path + ".unreadable";
    std::filesystem::copy_file(path, aside, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) Log::Error("Preferences: cannot keep a copy of " + path + ": " + ec.message());
    else Log::Error("Preferences: kept the unreadable file as " + aside);
}

Store& Loaded() {
    Store& store = TheStore();
    std::string path = Preferences::FilePath();
    if (store.loaded && store.path == path) return store;
    // A new runtime reads the file afresh, as a new process would.
    static const ListenerId kResetOnShutdown = Runtime::ShutdownEvent().Add([] { Preferences::Reload(); });
    (void)kResetOnShutdown;
    store = Store{};
    store.loaded = true;
    store.path = path;
    std::error_code ec;
    bool hadFile = std::filesystem::exists(path, ec);
    if (auto values = ReadObject(path)) {
        store.values = std::move(*values);
        return store;
    }
    if (hadFile) KeepUnreadable(path);
    const std::string old = SafeFile::OldPath(path);
    if (auto values = ReadObject(old)) {
        if (hadFile) Log::Error("Preferences: using the previous copy " + old);
        store.values = std::move(*values);
        return store;
    }
    if (hadFile) Log::Error("Preferences: starting with empty preferences");
    return store;
}

const Json* Find(std::string_view key) {
    const Json& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

void Put(std::string_view key, Json value) {
    Store& store = Loaded();
    Json& slot = store.values[std::string(key)];
    if (slot == value && slot.type() == value.type()) return;
    slot = std::move(value);
    store.dirty = true;
}
}  // namespace

// A number the type cannot hold (a file edited by hand, a value from a newer build) is logged and the
// caller's default used, never wrapped or converted out of range.
static void LogOutOfRange(std::string_view key, const Json& value) {
    Log::Error("Preferences: the value " + JsonRead::Excerpt(value) + " of \"" + std::string(key) +
               "\" is out of range; using the default");
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const Json* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    if (auto value = JsonRead::Integer<int>(*v)) return *value;
    LogOutOfRange(key, *v);
    return defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const Json* v = Find(key);
    if (!v || !v->is_number_float()) return defaultValue;
    if (auto value = JsonRead::Float(*v)) return *value;
    LogOutOfRange(key, *v);
    return defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const Json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, Json(value)); }
// Stored as a double so that the file keeps it as a floating-point number even when it is whole.
void Preferences::SetFloat(std::string_view key, float value) { Put(key, Json(static_cast<double>(value))); }
void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, Json(std::string(value))); }

bool Preferences::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
    Store& store = Loaded();
    if (store.values.erase(std::string(key)) > 0) store.dirty = true;
}

void Preferences::DeleteAll() {
    Store& store = Loaded();
    if (store.values.empty()) return;
    store.values = Json::object();
    store.dirty = true;
}

bool Preferences::Save() {
    Store& store = Loaded();
    if (!store.dirty) return true;
    Paths::EnsureDirectory(Paths::persistentDataPath());
    std::string error;
    std::string text;
    try {
        // Text that is not UTF-8 is written replaced; the values' depth was bounded when they were read.
        text = store.values.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Error(std::string("Preferences: cannot write the values: ") + e.what());
        return false;
    }
    if (!SafeFile::Write(store.path, text, true, &error)) {
        Log::Error("Preferences: " + error);
        return false;
    }
    store.dirty = false;
    return true;
}

bool Preferences::IsDirty() { return Loaded().dirty; }

void Preferences::Reload() { TheStore() = Store{}; }

std::string Preferences::FilePath() {
    return Paths::Combine(Paths::persistentDataPath(), std::string(kFileName));
}

}  // namespace Engine
