/*
 * Checks Base64 in both directions against known pairs, over the full byte range and with
 * malformed text, then compares two SHA-256 digests in hex form. The cases share no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/core/Base64.h"
#include "engine/core/Sha256.h"

namespace {

TEST(Base64, EncodesTheStandardVectorsWithPadding) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Engine::Base64::Encode(std::string_view(plain)), encoded) << plain;
        EXPECT_EQ(Engine::Base64::DecodeToString(encoded), std::string(plain)) << encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
    // Lengths 1, 2, 255 and 256 leave remainders 1, 2, 0 and 1 when divided by 3, which covers
    // both paddings and none.
    for (size_t n : {size_t(1), size_t(2), size_t(255), size_t(256)}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + n);
        EXPECT_EQ(Engine::Base64::Decode(Engine::Base64::Encode(part)), part) << n;
    }
}

TEST(Base64, RejectsMalformedText) {
    // A failed decode must give an empty optional, not the bytes read so far.
    for (const char* bad : {"Zg=", "Zm9", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm 9v"})
        EXPECT_FALSE(Engine::Base64::Decode(bad).has_value()) << bad;
}

TEST(Sha256, MatchesTheKnownDigests) {
    EXPECT_EQ(Engine::Sha256::HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Engine::Sha256::HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
