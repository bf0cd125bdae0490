/*
 * Reads a level from JSON and gathers each problem found as a sentence, going on after a failure
 * so that one run can report several. The bubble pass comes first because it fills the state that
 * later checks lean on: the cells taken, the fixed colours on the board, and the counts of colour,
 * gem and power bubbles. Bugs are then matched against the taken cells, shot colours against the
 * board colours, and the declared gem count against the counted gems. Star scores and the shot
 * count are checked on their own.
 */
#include "board/BubbleLevelValidator.h"

#include <map>
#include <set>
#include <utility>

#include "board/BubbleDefBuilder.h"
#include "board/BubbleLevelDef.h"
#include "board/BubblePattern.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {
namespace {
std::string Point(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

/// Long (even) rows span -half..half, short rows -half..half-1.
bool InsideBoard(int x, int y, int cellsInRow) {
    // With 11 cells, half is 5: an even row takes x from -5 to 5 (11 cells), an odd row from -5 to
    // 4 (10 cells). Only x is limited here; y just selects the row length.
    const int half = cellsInRow >> 1;
    const bool longRow = (y & 1) == 0;
    return x >= -half && (longRow ? x <= half : x < half);
}

std::string Join(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
    return out;
}
}  // namespace

std::vector<std::string> BubbleLevelValidator::Validate(const nlohmann::ordered_json& json, const Options& options) {
    std::vector<std::string> reasons;
    // Anything but an object ends the check at once with this single reason.
    if (!json.is_object()) return {"the level is not a JSON object"};

    BubbleLevelDef level;
    {
        Engine::LogCapture capture;
        // The messages are copied while the capture still lives. A failed read does not return
        // early: the checks below run on whatever the level holds by then.
        if (!level.ReadJson(json)) {
            for (const std::string& message : capture.Messages(Engine::LogLevel::Error)) reasons.push_back(message);
        }
    }

    const std::string width = std::to_string(options.cellsInRow);
    // Maps each covered cell to the index of the first bubble that claimed it.
    std::map<std::pair<int, int>, size_t> taken;
    std::set<uint8_t> boardColors;
    int colorBubbles = 0;
    int gems = 0;
    int powers = 0;
    for (size_t i = 0; i < level.bubbles.size(); ++i) {
        BubbleDef def = level.bubbles[i];
        const std::string name = "bubble " + std::to_string(i) + " at " + Point(def.pos.x, def.pos.y);
        const int kind = static_cast<int>(def.kindType);
        // This comes first because the builder lookup and the kind's name below expect a known
        // kind. A bubble skipped here or at the next check claims no cells and adds to no count.
        if (kind > BubbleKind::LastIndex) {
            reasons.push_back(name + ": unknown kind " + std::to_string(kind));
            continue;
        }
        if (!BubbleDefBuilder::GetBuilder(def.kindType)) {
            reasons.push_back(name + ": kind " + std::string(BubbleKind::ToString(def.kindType)) +
                              " cannot be placed on the board");
            continue;
        }
        // Build changes def in place, so the values as read are kept here for the colour checks.
        const BubbleDef written = def;
        BubbleDefBuilder::Build(def);
        // The colours as the file writes them: the builder would merge 0 into 1 and anything above 9 into 9,
        // so a colour this kind plays with must already be one.
        const auto checkColor = [&](const char* member, uint8_t asWritten, uint8_t built) {
            // A colour the built bubble does not use is ignored, whatever was written. For one it
            // uses, a written 12 is reported even though the built value is 9.
            if (built == BubbleDef::kNoColorIndex) return;
            if (asWritten < BubbleDef::kColorIndexStart || asWritten > BubbleDef::kColorIndexLast)
                reasons.push_back(name + ": " + member + " " + std::to_string(asWritten) + " is not a colour (1 to 9)");
        };
        checkColor("colour", written.color, def.color);
        checkColor("extra pigment", written.extraPigment, def.extraPigment);
        checkColor("fragile colour", written.fragileColor, def.fragileColor);
        for (Engine::Vector2Int offset : BubblePattern::GetOffsetPoints(def.pos, def.patternType, def.rotation)) {
            const Engine::Vector2Int cell = def.pos + offset;
            if (!InsideBoard(cell.x, cell.y, options.cellsInRow)) {
                reasons.push_back(name + ": cell " + Point(cell.x, cell.y) + " lies outside the " + width +
                                  "-wide board");
                continue;
            }
            // emplace keeps the first owner. If bubbles 2, 5 and 7 share a cell, both 5 and 7 are
            // reported as clashing with bubble 2.
            auto [it, fresh] = taken.emplace(std::make_pair(cell.x, cell.y), i);
            if (!fresh)
                reasons.push_back(name + ": cell " + Point(cell.x, cell.y) + " is already taken by bubble " +
                                  std::to_string(it->second));
        }
        if (def.kindType == BubbleKind::Type::Color) ++colorBubbles;
        if (def.kindType == BubbleKind::Type::GemCollect) ++gems;
        if (def.kindType == BubbleKind::Type::Power) ++powers;
        // The random index is left out, since it names no fixed colour to look for among the
        // shots.
        if (def.color != BubbleDef::kNoColorIndex && written.color >= BubbleDef::kColorIndexStart &&
            written.color < BubbleDef::kRandomColorIndex)
            boardColors.insert(written.color);
    }
    if (level.bubbles.empty()) reasons.push_back("the level has no bubbles");
    else if (colorBubbles + gems + powers == 0) reasons.push_back("the level has no colour, gem or power bubble to clear");

    for (size_t i = 0; i < level.bugs.size(); ++i) {
        const auto& bug = level.bugs[i];
        const std::string name = "bug " + std::to_string(i) + " at " + Point(bug.x, bug.y);
        // Every covered cell counts, not just anchors, so a bug may sit on any cell of a larger
        // bubble.
        if (!InsideBoard(bug.x, bug.y, options.cellsInRow)) reasons.push_back(name + ": lies outside the " + width + "-wide board");
        else if (!taken.count({bug.x, bug.y})) reasons.push_back(name + ": sits on no bubble");
    }

    std::set<uint8_t> shotColors;
    if (level.bubbleColors.empty()) reasons.push_back("the shot colour list \"bubbleColors\" is empty");
    for (uint8_t c : level.bubbleColors) {
        // The random index passes as a valid entry but is not stored, so a list holding nothing
        // else leaves shotColors empty and gets the reason below.
        if (c < BubbleDef::kColorIndexStart || c > BubbleDef::kColorIndexLast)
            reasons.push_back("shot colour " + std::to_string(c) + " is not a colour (1 to 9)");
        else if (c < BubbleDef::kRandomColorIndex) shotColors.insert(c);
    }
    if (!level.bubbleColors.empty() && shotColors.empty())
        reasons.push_back("the shot colour list \"bubbleColors\" holds no colour from 1 to 8");
    // The set names each missing colour once, however many bubbles wear it. With no usable shot
    // colour the comparison is skipped, as it would report every board colour.
    for (uint8_t c : boardColors)
        if (!shotColors.empty() && !shotColors.count(c))
            reasons.push_back("colour " + std::to_string(c) + " on the board is not among the shot colours");

    if (level.scores.size() != static_cast<size_t>(kStarCount)) {
        reasons.push_back("the level needs " + std::to_string(kStarCount) + " star scores, it has " +
                          std::to_string(level.scores.size()));
    }
    for (size_t i = 0; i < level.scores.size(); ++i) {
        // Each score is compared with the one before it, and equal counts as not rising. 100, 300,
        // 200 fails at the third score; the reason prints the whole list, so the loop stops there.
        if (level.scores[i] <= 0) {
            reasons.push_back("star score " + std::to_string(level.scores[i]) + " is not above 0");
        } else if (i > 0 && level.scores[i] <= level.scores[i - 1]) {
            reasons.push_back("the star scores do not rise: " + Join(level.scores));
            break;
        }
    }

    // Endless shots excuse a count of 0 but not a negative one.
    if (level.ballCount < 0 || (level.ballCount == 0 && !options.infiniteShots))
        reasons.push_back("the shot count " + std::to_string(level.ballCount) + " is below 1");

    if (level.gemCount != gems)
        reasons.push_back("\"gemCount\" is " + std::to_string(level.gemCount) + " but the level has " +
                          std::to_string(gems) + " gem bubbles");
    return reasons;
}

}  // namespace Morvu::BubbleGameNS
