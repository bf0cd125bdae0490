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
    for (size_t n : {size_t(1), size_t(2), size_t(255), size_t(256)}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + n);
        EXPECT_EQ(Engine::Base64::Decode(Engine::Base64::Encode(part)), part) << n;
    }
}

TEST(Base64, RejectsMalformedText) {
    for (const char* bad : {"Zg=", "Zm9", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm 9v"})
        EXPECT_FALSE(Engine::Base64::Decode(bad).has_value()) << bad;
}

TEST(Sha256, MatchesTheKnownDigests) {
    EXPECT_EQ(Engine::Sha256::HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Engine::Sha256::HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the block of the text and takes a block of its own.
    EXPECT_EQ(Engine::Sha256::HexOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 112 bytes over two blocks, and a million bytes over many.
    EXPECT_EQ(Engine::Sha256::HexOf("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"),
              "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    EXPECT_EQ(Engine::Sha256::HexOf(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Every tail length around the block's end.
    const std::pair<size_t, const char*> tails[] = {
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (auto [length, digest] : tails) EXPECT_EQ(Engine::Sha256::HexOf(std::string(length, 'a')), digest) << length;
}

}  // namespace
