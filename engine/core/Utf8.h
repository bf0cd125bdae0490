#pragma once
// UTF-8 text to code points and back.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// The code points of `s` into `out` (emptied first); a malformed byte reads as U+FFFD.
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out);
void AppendUtf8(std::string& s, uint32_t cp);

}  // namespace Engine
