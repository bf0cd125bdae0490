/*
 * Converts one level's progress to and from a JSON object of six integers. Reading goes member by
 * member into an existing status, so a partial object replaces only what it validly holds.
 */
#include "core/LevelStatus.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace Morvu {
namespace {
// A missing or non-integer member, such as 2.0, is passed over silently; an integer that does not
// fit an int is logged as well. The field keeps its value in both cases.
void ReadInt(const nlohmann::ordered_json& j, const char* key, int& field) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return;
    if (auto value = Engine::JsonRead::Integer<int>(*it)) field = *value;
    else Engine::Log::Error("Level status member \"" + std::string(key) + "\" is out of range: " + it->dump() +
                            "; it keeps " + std::to_string(field));
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const LevelStatus& status) {
    j = nlohmann::ordered_json{{"unlock", status.unlock},     {"rate", status.rate},
                               {"score", status.score},       {"winCount", status.winCount},
                               {"loseCount", status.loseCount}, {"playCount", status.playCount}};
}

void from_json(const nlohmann::ordered_json& j, LevelStatus& status) {
    // A null or array entry leaves the status untouched, which for a newly made one means all
    // zeros.
    if (!j.is_object()) return;
    ReadInt(j, "unlock", status.unlock);
    ReadInt(j, "rate", status.rate);
    ReadInt(j, "score", status.score);
    ReadInt(j, "winCount", status.winCount);
    ReadInt(j, "loseCount", status.loseCount);
    ReadInt(j, "playCount", status.playCount);
}

}  // namespace Morvu
