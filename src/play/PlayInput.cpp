/*
 * Stores a play's inputs as JSON, feeds single inputs back into a running game and writes a board
 * down as comparable text. ToJsonText and FromJsonText mirror each other through one table of kind
 * names, and Save and Load wrap them with file access. Reading fails as a whole: the first bad
 * value fills the error text and no partial log is returned. PerformPlayInput acts on one event at
 * once and ignores its frame number, so the caller has to keep the timing.
 */
#include "play/PlayInput.h"

#include <algorithm>
#include <array>
#include <tuple>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "engine/core/JsonRead.h"
#include "engine/platform/SafeFile.h"
#include "engine/ui/Button.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/PlayerAimInput.h"

namespace Morvu::BubbleGameNS {

namespace {

using Json = nlohmann::ordered_json;

// The position in this table is the enum's value, in both directions. A new kind needs its name at
// the matching index, or logs would be written and read with the wrong kind.
constexpr std::array<std::string_view, 4> kKindNames = {"aim", "release", "swap", "booster"};

std::optional<PlayInputEvent::Kind> KindOf(std::string_view name) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<PlayInputEvent::Kind>(i);
    return std::nullopt;
}

// A missing key counts as success and leaves `out` at its default, so older or shorter logs still
// load. Failure means that the key is there with an unusable value.
template <typename T>
bool ReadInt(const Json& object, const char* key, T& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    std::optional<T> value = Engine::JsonRead::Integer<T>(*it);
    if (!value) {
        error = std::string("\"") + key + "\" is not a whole number: " + Engine::JsonRead::Excerpt(*it);
        return false;
    }
    out = *value;
    return true;
}

bool ReadFloat(const Json& object, const char* key, float& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    std::optional<float> value = Engine::JsonRead::Float(*it);
    if (!value) {
        error = std::string("\"") + key + "\" is not a number: " + Engine::JsonRead::Excerpt(*it);
        return false;
    }
    out = *value;
    return true;
}

bool ReadString(const Json& object, const char* key, std::string& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

// The ordered JSON type keeps keys in the order of insertion, so the same log gives the same text.
std::string PlayInputLog::ToJsonText() const {
    Json root = Json::object();
    root["levelGroup"] = levelGroup;
    root["levelIndex"] = levelIndex;
    root["seed"] = seed;
    Json list = Json::array();
    for (const PlayInputEvent& e : events) {
        Json item = Json::object();
        item["frame"] = e.frame;
        item["kind"] = kKindNames[static_cast<size_t>(e.kind)];
        // Position and booster index are written just for the kinds that use them; the reader
        // keeps the defaults elsewhere.
        if (e.kind == PlayInputEvent::Kind::Aim) {
            item["x"] = e.position.x;
            item["y"] = e.position.y;
        }
        if (e.kind == PlayInputEvent::Kind::Booster) item["booster"] = e.booster;
        list.push_back(std::move(item));
    }
    root["events"] = std::move(list);
    if (outcome) {
        Json o = Json::object();
        o["result"] = outcome->result;
        o["score"] = outcome->score;
        o["stars"] = outcome->stars;
        o["shotsUsed"] = outcome->shotsUsed;
        o["shotsLeft"] = outcome->shotsLeft;
        o["frames"] = outcome->frames;
        o["board"] = outcome->board;
        root["outcome"] = std::move(o);
    } else {
        // The reader treats this null like a missing key: the log comes back without an outcome.
        root["outcome"] = nullptr;
    }
    return root.dump(1);
}

std::optional<PlayInputLog> PlayInputLog::FromJsonText(std::string_view text, std::string& error) {
    std::optional<Json> parsed = Engine::JsonRead::Parse(text, &error);
    if (!parsed) return std::nullopt;
    const Json& root = *parsed;
    if (!root.is_object()) {
        error = "the log is not a JSON object";
        return std::nullopt;
    }
    PlayInputLog log;
    // The chain stops at the first failure, so the error text names that value and is not
    // overwritten by a later one.
    if (!ReadInt(root, "levelGroup", log.levelGroup, error) || !ReadInt(root, "levelIndex", log.levelIndex, error) ||
        !ReadInt(root, "seed", log.seed, error))
        return std::nullopt;
    if (auto it = root.find("events"); it != root.end()) {
        if (!it->is_array()) {
            error = "\"events\" is not a list";
            return std::nullopt;
        }
        int lastFrame = 0;
        for (const Json& item : *it) {
            if (!item.is_object()) {
                error = "an event is not an object: " + Engine::JsonRead::Excerpt(item);
                return std::nullopt;
            }
            PlayInputEvent e;
            std::string kind;
            // All fields are tried for each kind, since absent ones pass. A missing kind leaves
            // the name empty, which KindOf then rejects.
            if (!ReadInt(item, "frame", e.frame, error) || !ReadString(item, "kind", kind, error) ||
                !ReadFloat(item, "x", e.position.x, error) || !ReadFloat(item, "y", e.position.y, error) ||
                !ReadInt(item, "booster", e.booster, error))
                return std::nullopt;
            std::optional<PlayInputEvent::Kind> k = KindOf(kind);
            if (!k) {
                error = "unknown event kind \"" + kind + "\"";
                return std::nullopt;
            }
            // Equal frames are allowed, so several inputs may share one: 5, 5, 7 passes and 5, 4
            // is refused. As the comparison starts at 0, a negative first frame is refused too.
            if (e.frame < lastFrame) {
                error = "the events are not in frame order at frame " + std::to_string(e.frame);
                return std::nullopt;
            }
            lastFrame = e.frame;
            e.kind = *k;
            log.events.push_back(e);
        }
    }
    if (auto it = root.find("outcome"); it != root.end() && !it->is_null()) {
        if (!it->is_object()) {
            error = "\"outcome\" is not an object";
            return std::nullopt;
        }
        PlayOutcome o;
        if (!ReadString(*it, "result", o.result, error) || !ReadInt(*it, "score", o.score, error) ||
            !ReadInt(*it, "stars", o.stars, error) || !ReadInt(*it, "shotsUsed", o.shotsUsed, error) ||
            !ReadInt(*it, "shotsLeft", o.shotsLeft, error) || !ReadInt(*it, "frames", o.frames, error) ||
            !ReadString(*it, "board", o.board, error))
            return std::nullopt;
        // Reached after all the fields were read, so a log never carries a half-filled outcome.
        log.outcome = std::move(o);
    }
    return log;
}

bool PlayInputLog::Save(const std::string& path, std::string& error) const {
    return Engine::SafeFile::Write(path, ToJsonText(), false, &error);
}

std::optional<PlayInputLog> PlayInputLog::Load(const std::string& path, std::string& error) {
    std::optional<std::string> text = Engine::SafeFile::Read(path, &error);
    if (!text) return std::nullopt;
    std::optional<PlayInputLog> log = FromJsonText(*text, error);
    // The path is put in front of parse errors here; a failed read returns earlier with the text
    // that the read itself supplied.
    if (!log) error = path + ": " + error;
    return log;
}

// False means that the input could not be delivered, such as when the aim input is missing. True
// says that it was handed over, not that the game acted on it.
bool PerformPlayInput(BubbleGame& game, const PlayInputEvent& event) {
    switch (event.kind) {
        case PlayInputEvent::Kind::Aim:
            if (game.m_aimInput == nullptr) return false;
            game.m_aimInput->InjectInput(event.position);
            return true;
        case PlayInputEvent::Kind::Release:
            if (game.m_aimInput == nullptr) return false;
            game.m_aimInput->ReleaseInjectInput();
            return true;
        case PlayInputEvent::Kind::Swap:
            // When the scene has a swap button the input goes through it, so its listeners run as
            // for a real click. A button that is not interactable refuses the swap; it does not
            // fall through to the turret.
            if (Engine::Button* button = game.levelScene().SwapButton()) {
                if (!button->IsInteractable()) return false;
                button->onClick.Invoke();
                return true;
            }
            if (game.m_turret == nullptr) return false;
            game.m_turret->SwapSlots();
            return true;
        case PlayInputEvent::Kind::Booster: {
            BoosterManager* bar = game.m_boosterManager;
            // The index comes from a log and may not fit this level's bar: with three boosters, 0
            // to 2 are accepted.
            if (bar == nullptr || event.booster < 0 || event.booster >= static_cast<int>(bar->m_boosters.size()))
                return false;
            game.OnBoosterClick(bar->m_boosters[static_cast<size_t>(event.booster)]);
            return true;
        }
    }
    // Reached when the kind holds a value outside the listed cases.
    return false;
}

// Gives one entry for each bubble as x,y:kind/color, parted by spaces. A bubble at x 3, y -2 with
// kind 1 and color 4 becomes 3,-2:1/4, and an empty board gives an empty text.
std::string DescribeBoard(const Board& board) {
    std::vector<std::tuple<int, int, int, int>> cells;
    // The row comes first in the tuple because the sort compares the members from left to right.
    for (const OnBoardBubble* bubble : board.m_bubbles)
        cells.emplace_back(bubble->pos().y, bubble->pos().x, static_cast<int>(bubble->def.kindType), bubble->def.color);
    // Sorting removes the influence of the order in which the board holds its bubbles, so equal
    // boards give equal texts.
    std::sort(cells.begin(), cells.end());
    std::string text;
    for (const auto& [y, x, kind, color] : cells) {
        if (!text.empty()) text += ' ';
        text += std::to_string(x) + ',' + std::to_string(y) + ':' + std::to_string(kind) + '/' + std::to_string(color);
    }
    return text;
}

}  // namespace Morvu::BubbleGameNS
