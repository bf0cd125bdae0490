#pragma once
// Standard Base64 (with padding) over bytes and text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Base64 {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    static std::string Encode(std::string_view bytes);
    /// The decoded bytes; none when the text is not well-formed Base64.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
    /// The decoded bytes as a string; none when the text is not well-formed Base64.
    static std::optional<std::string> DecodeToString(std::string_view text);
};

}  // namespace Engine
