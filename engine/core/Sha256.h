/*
 * Offers one-shot hashing: Compute turns bytes into a 32-byte digest, and HexOf passes that on to
 * Hex for printable text.
 */
#pragma once
// SHA-256 digests.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Compute(const void* data, size_t size);
    // The length comes from the view, so zero bytes inside are hashed too.
    static Digest Compute(std::string_view bytes) { return Compute(bytes.data(), bytes.size()); }
    /// The digest as 64 lower-case hexadecimal digits.
    static std::string Hex(const Digest& digest);
    static std::string HexOf(std::string_view bytes) { return Hex(Compute(bytes)); }
};

}  // namespace Engine
