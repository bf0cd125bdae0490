// Parsing outside JSON with a nesting limit, numbers that must fit, and short excerpts for messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JsonRead.h"

namespace {
namespace JsonRead = Engine::JsonRead;
using Json = nlohmann::ordered_json;

std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

/// CBOR of `depth` arrays, each holding the next: 0x81 is "an array of one element", 0x80 the empty one.
std::vector<uint8_t> NestedCbor(int depth) {
    std::vector<uint8_t> bytes(static_cast<size_t>(depth - 1), 0x81);
    bytes.push_back(0x80);
    return bytes;
}

TEST(JsonRead, NestingUpToTheLimitParsesAndOneMoreLevelIsRefused) {
    EXPECT_TRUE(JsonRead::Parse(Nested(JsonRead::kMaxDepth)));
    std::string error;
    EXPECT_FALSE(JsonRead::Parse(Nested(JsonRead::kMaxDepth + 1), &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    EXPECT_FALSE(JsonRead::Parse(R"({"a":)" + Nested(JsonRead::kMaxDepth) + "}"));
}

TEST(JsonRead, TensOfThousandsOfLevelsAreRefusedWithoutRecursing) {
    // Such a file crashed the loaders with a stack overflow; now it is simply unreadable.
    std::string error;
    EXPECT_FALSE(JsonRead::Parse(Nested(100000), &error));
    EXPECT_FALSE(JsonRead::Parse(Nested(100000, '{', '}'), &error));
    EXPECT_FALSE(JsonRead::ParseCbor(NestedCbor(100000), &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
}

TEST(JsonRead, CborWithinTheLimitReadsBack) {
    const Json value = {{"levels", {1, 2, {{"x", "y"}}}}, {"n", -3}};
    auto back = JsonRead::ParseCbor(Json::to_cbor(value));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
    EXPECT_TRUE(JsonRead::ParseCbor(NestedCbor(JsonRead::kMaxDepth)));
}

TEST(JsonRead, CborClaimingMoreElementsThanItHoldsIsRefusedWithoutTakingRoomForThem) {
    // An array and a map each claiming 2^32 - 1 elements, and one of 2^62, followed by a single element.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0x9a, 0xff, 0xff, 0xff, 0xff, 0x01},
                                              std::vector<uint8_t>{0xba, 0xff, 0xff, 0xff, 0xff, 0x61, 'a', 0x01},
                                              std::vector<uint8_t>{0x9b, 0x40, 0, 0, 0, 0, 0, 0, 0, 0x01}}) {
        std::string error;
        EXPECT_FALSE(JsonRead::ParseCbor(bytes, &error));
        EXPECT_FALSE(error.empty());
    }
    // A large object with its count up front reads back whole.
    Json many = Json::object();
    for (int i = 0; i < 10000; ++i) many["k" + std::to_string(i)] = Json::array({i, Json::object({{"v", i}})});
    auto back = JsonRead::ParseCbor(Json::to_cbor(many));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, many);
}

TEST(JsonRead, TextThatDoesNotParseGivesTheReason) {
    std::string error;
    EXPECT_FALSE(JsonRead::Parse(R"({"a":)", &error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    EXPECT_FALSE(JsonRead::Parse("[1] 2", &error));
    EXPECT_THROW(JsonRead::ParseOrThrow("{"), std::runtime_error);
}

TEST(JsonRead, KeysKeepTheirOrderAndALaterDuplicateWins) {
    auto value = JsonRead::Parse(R"({"b":1,"a":[true,null,"s"],"b":2})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->dump(), R"({"b":2,"a":[true,null,"s"]})");
}

TEST(JsonRead, AnExcerptIsShortAndNeverThrows) {
    Json big = Json::array();
    for (int i = 0; i < 100000; ++i) big.push_back(i);
    const std::string excerpt = JsonRead::Excerpt(big);
    EXPECT_LE(excerpt.size(), JsonRead::kExcerptLength + 3);
    EXPECT_EQ(excerpt.substr(0, 8), "[0,1,2,3");
    EXPECT_EQ(excerpt.substr(excerpt.size() - 3), "...");

    // Deep values are cut to a few levels; text that is not UTF-8 is replaced, not thrown on.
    Json deep = Json::array();
    for (int i = 0; i < 1000; ++i) deep = Json::array({deep});
    EXPECT_EQ(JsonRead::Excerpt(deep), "[[[[[...]]]]]");
    EXPECT_EQ(JsonRead::Excerpt(Json("a\xff")), "\"a\xEF\xBF\xBD\"");
    EXPECT_EQ(JsonRead::Excerpt(Json{{"k", 1}}), R"({"k":1})");
}

TEST(JsonRead, IntegersAreTakenOnlyWhenTheyFit) {
    EXPECT_EQ(JsonRead::Integer<int>(Json(2147483647)), 2147483647);
    EXPECT_EQ(JsonRead::Integer<int>(Json(-2147483647 - 1)), -2147483647 - 1);
    EXPECT_FALSE(JsonRead::Integer<int>(Json(3000000000u)));
    EXPECT_FALSE(JsonRead::Integer<int>(Json(-3000000000LL)));
    EXPECT_FALSE(JsonRead::Integer<int64_t>(Json(18446744073709551615u)));
    EXPECT_FALSE(JsonRead::Integer<uint8_t>(Json(-1)));
    EXPECT_FALSE(JsonRead::Integer<int>(Json(1.5)));
    EXPECT_EQ(JsonRead::IntegerOrWhole<int>(Json(7.9)), 7);
    EXPECT_FALSE(JsonRead::IntegerOrWhole<int>(Json(1e300)));
    EXPECT_FALSE(JsonRead::IntegerOrWhole<int>(Json(2147483648.0)));
    EXPECT_EQ(JsonRead::Float(Json(0.5)), 0.5f);
    EXPECT_FALSE(JsonRead::Float(Json(1e300)));
    EXPECT_FALSE(JsonRead::Float(Json("1")));
}

}  // namespace

// A piecewise read shows every array and object as it closes, innermost first, with the names that lead to
// it and its place in its array; what the hook leaves in a value's place is what the whole value holds.
TEST(JsonRead, APiecewiseReadShowsEachContainerAsItClosesAndKeepsWhatTheHookLeaves) {
    const nlohmann::ordered_json source = {{"a", {{"b", nlohmann::ordered_json::array({{{"x", 1}}, 7, {{"x", 2}}, {1, 2}})}}},
                                           {"c", "text"}};
    const std::vector<uint8_t> cbor = nlohmann::ordered_json::to_cbor(source);
    std::vector<std::string> seen;
    auto hook = [&seen](const std::vector<std::string>& path, size_t index, nlohmann::ordered_json& value) {
        std::string line;
        for (const std::string& name : path) line += "/" + name;
        seen.push_back(line + " #" + std::to_string(index));
        if (path.size() == 4 && value.is_object()) value = value["x"].get<int>() * 10;
    };
    std::string error;
    auto value = Engine::JsonRead::ParseCborPiecewise<nlohmann::ordered_json>(cbor, hook, &error);
    ASSERT_TRUE(value.has_value()) << error;
    EXPECT_EQ(seen, (std::vector<std::string>{"//a/b/ #0", "//a/b/ #2", "//a/b/ #3", "//a/b #0", "//a #0", "/ #0"}));
    EXPECT_EQ((*value)["a"]["b"], nlohmann::ordered_json::parse("[10, 7, 20, [1, 2]]"));
    EXPECT_EQ((*value)["c"], "text");
    // The nesting limit holds as in a plain read.
    const std::vector<uint8_t> deep = nlohmann::ordered_json::to_cbor(nlohmann::ordered_json::parse("[[[[1]]]]"));
    EXPECT_FALSE(Engine::JsonRead::ParseCborPiecewise<nlohmann::ordered_json>(deep, hook, &error, 3).has_value());
}
