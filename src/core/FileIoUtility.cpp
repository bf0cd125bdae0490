/*
 * Saves and loads files as bytes, text or JSON records, with an ".old" copy as the fallback. Saves
 * end in the SaveFile overload that calls SafeFile::Write. Most reads start in ReadFileAsByte,
 * which can move the old copy into place when the main file is missing, and the record readers
 * also try that copy when the main file does not decode. Failures are logged and returned as
 * false, no value or an empty result.
 */
#include "core/FileIoUtility.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Base64.h"
#include "engine/core/JsonRead.h"
#include "engine/platform/SafeFile.h"

namespace Morvu {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

bool Exists(const std::string& path) {
    // The error_code overload makes a failed lookup count as "not there" instead of throwing.
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string OldPath(const std::string& path) { return Engine::SafeFile::OldPath(path); }

/// Decodes one UTF-8 sequence at `i`; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80) return c;
    // Number of continuation bytes the lead byte announces. A stray continuation byte (0x80 to
    // 0xBF) gives -1, and just that byte is skipped.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes with it as a possible new lead
        // byte. The size check comes first and covers text cut off in mid-sequence.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// The reverse of NextCodePoint: 0x20AC takes the three-byte branch and gives E2 82 AC. Decode
// replaces lone surrogates before calling, so none is written out.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Any encoding other than UTF8 and ASCII is written as UTF-16, low byte first and without a byte
// order mark. In ASCII each code point above 0x7F becomes one '?', however many bytes it had.
std::string Encode(std::string_view utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) return std::string(utf8);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        if (encoding == TextEncoding::ASCII) {
            out.push_back(cp < 0x80 ? static_cast<char>(cp) : '?');
            continue;
        }
        auto unit = [&out](char32_t u) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>((u >> 8) & 0xFF));
        };
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits
            // 0x3D and lower ten bits 0x200 give D83D and DE00.
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

std::string Decode(const std::vector<uint8_t>& bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) return std::string(bytes.begin(), bytes.end());
    std::string out;
    if (encoding == TextEncoding::ASCII) {
        for (uint8_t b : bytes) out.push_back(b < 0x80 ? static_cast<char>(b) : '?');
        return out;
    }
    // Reads two bytes at a time; an odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t u = bytes[i] | (bytes[i + 1] << 8);
        // A high surrogate counts only if a whole second unit follows and is a low surrogate;
        // otherwise it falls through and becomes U+FFFD.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            char32_t low = bytes[i + 2] | (bytes[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low surrogate; the loop's own step covers the high one.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
    }
    return out;
}

// On failure the result is empty and the reason is left in error, which the callers put in their
// log line.
std::optional<Json> DecodeRecord(const std::vector<uint8_t>& bytes, bool binary, std::string& error) {
    if (binary) return Engine::JsonRead::ParseCbor<Json>(bytes, &error);
    return Engine::JsonRead::Parse<Json>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                         &error);
}

/// The file's JSON when it parses and has the record's shape; otherwise none, with the reason.
std::optional<Json> DecodeShapedRecord(const std::vector<uint8_t>& bytes,
                                       const std::function<bool(const Json&)>& isRecord, std::string& error) {
    auto record = DecodeRecord(bytes, false, error);
    // Text that parses can still be the wrong record, so the shape check supplies a reason of its
    // own. isRecord is not called when parsing failed.
    if (record && !isRecord(*record)) {
        error = "it is not the expected record: " + Engine::JsonRead::Excerpt(*record);
        return std::nullopt;
    }
    return record;
}
}  // namespace

bool FileIoUtility::SaveFile(const std::string& filePath, const Bytes& bytes, bool moveOldFile) {
    return SaveFile(filePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), moveOldFile);
}

bool FileIoUtility::SaveFile(const std::string& filePath, std::string_view data, bool moveOldFile) {
    std::string error;
    if (!Engine::SafeFile::Write(filePath, data, moveOldFile, &error)) {
        Engine::Log::Error(error);
        return false;
    }
    return true;
}

bool FileIoUtility::SaveFile(const std::string& filePath, std::string_view data, TextEncoding encoding) {
    // The encoded temporary lives until the end of this full expression, so the view stays valid
    // during the save. The explicit string_view and the bool select the overload above.
    return SaveFile(filePath, std::string_view(Encode(data, encoding)), true);
}

// Reading can change the disk: with fallBackToOld set and the main file missing, the old copy is
// renamed, not duplicated, so afterwards it exists only under the main name.
std::optional<FileIoUtility::Bytes> FileIoUtility::ReadFileAsByte(const std::string& filePath, bool fallBackToOld) {
    if (!Exists(filePath)) {
        if (!fallBackToOld) return std::nullopt;
        const std::string old = OldPath(filePath);
        if (Exists(old)) {
            std::error_code ec;
            fs::rename(old, filePath, ec);
            Engine::Log::Error("found old file " + old);
        }
    }
    auto content = Engine::SafeFile::Read(filePath);
    if (!content) return std::nullopt;
    return Bytes(content->begin(), content->end());
}

std::optional<std::string> FileIoUtility::ReadFileAsString(const std::string& filePath, bool fallBackToOld) {
    auto bytes = ReadFileAsByte(filePath, fallBackToOld);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> FileIoUtility::ReadFileAsString(const std::string& filePath, TextEncoding encoding) {
    auto bytes = ReadFileAsByte(filePath, true);
    if (!bytes) return std::nullopt;
    return Decode(*bytes, encoding);
}

// Tries the main file, then the previous copy if the main one does not decode. The damaged file
// stays where it is, and the old copy is read without being moved.
std::optional<Json> FileIoUtility::ReadRecord(const std::string& filePath, RecordForm form) {
    const bool binary = form == RecordForm::Binary;
    auto bytes = ReadFileAsByte(filePath, true);
    if (!bytes) return std::nullopt;
    std::string error;
    if (auto record = DecodeRecord(*bytes, binary, error)) return record;
    Engine::Log::Error("Cannot read " + filePath + ": " + error);
    const std::string old = OldPath(filePath);
    // False, because this already is the fallback; true would go looking for an old copy of the
    // old copy.
    auto oldBytes = ReadFileAsByte(old, false);
    if (oldBytes) {
        if (auto record = DecodeRecord(*oldBytes, binary, error)) {
            Engine::Log::Error("Using the previous copy " + old);
            return record;
        }
        Engine::Log::Error("Cannot read " + old + ": " + error);
    }
    return std::nullopt;
}

std::optional<Json> FileIoUtility::ReadJsonFile(const std::string& filePath) {
    return ReadRecord(filePath, RecordForm::JsonText);
}

// Follows the same order as ReadRecord, but also rejects JSON of the wrong shape and saves the
// unreadable bytes under another name before falling back.
std::optional<Json> FileIoUtility::ReadJsonRecord(const std::string& filePath,
                                                  const std::function<bool(const Json&)>& isRecord) {
    auto bytes = ReadFileAsByte(filePath, true);
    if (!bytes) return std::nullopt;
    std::string error;
    if (auto record = DecodeShapedRecord(*bytes, isRecord, error)) return record;
    // Kept aside before anything else is done: the next save rotates this file over the ".old" copy.
    const std::string kept = filePath + kUnreadableSuffix;
    SaveFile(kept, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), false);
    Engine::Log::Error("Cannot read " + filePath + ": " + error + "; it is kept as " + kept);
    const std::string old = OldPath(filePath);
    if (auto oldBytes = ReadFileAsByte(old, false)) {
        if (auto record = DecodeShapedRecord(*oldBytes, isRecord, error)) {
            Engine::Log::Error("Using the previous copy " + old);
            return record;
        }
        Engine::Log::Error("Cannot read " + old + ": " + error);
    }
    return std::nullopt;
}

// Uses the old copy only when the main file is missing; a main file that exists but does not
// decode gives no value.
std::optional<Json> FileIoUtility::LoadFromPath(const std::string& filePath) {
    const std::string old = OldPath(filePath);
    if (!Exists(filePath) && Exists(old)) {
        std::error_code ec;
        fs::rename(old, filePath, ec);
        Engine::Log::Error("found old file");
    }
    auto content = Engine::SafeFile::Read(filePath);
    if (!content) {
        Engine::Log::Info("Cannot read " + filePath);
        return std::nullopt;
    }
    auto object = Deserialize(Bytes(content->begin(), content->end()));
    if (!object) return std::nullopt;
    // A stored null decodes without error, yet it is treated here as a failed load.
    if (object->is_null()) {
        Engine::Log::Error("deserialize fail");
        return std::nullopt;
    }
    return object;
}

// An empty result means failure: even a null takes one byte in CBOR.
FileIoUtility::Bytes FileIoUtility::Serialize(const Json& data) {
    try {
        return Json::to_cbor(data);
    } catch (const nlohmann::json::exception& e) {
        Engine::Log::Error(std::string("serialize fail: ") + e.what());
        return {};
    }
}

std::optional<Json> FileIoUtility::Deserialize(const Bytes& bytes) {
    std::string error;
    auto record = DecodeRecord(bytes, true, error);
    if (!record) Engine::Log::Error("deserialize fail: " + error);
    return record;
}

bool FileIoUtility::RemoveFile(const std::string& filePath) {
    if (!Exists(filePath)) return true;
    std::error_code ec;
    const std::string old = OldPath(filePath);
    // The old copy goes first. If the main file went first and this step then failed, the next
    // read would bring the old copy back as the main file.
    if (Exists(old) && !fs::remove(old, ec)) {
        Engine::Log::Error("Cannot remove " + old + ": " + ec.message());
        return false;
    }
    if (!fs::remove(filePath, ec)) {
        Engine::Log::Error("Cannot remove " + filePath + ": " + ec.message());
        return false;
    }
    return true;
}

std::string FileIoUtility::EncodeString(std::string_view contentStr) { return Engine::Base64::Encode(contentStr); }

std::string FileIoUtility::DecodeString(std::string_view contentStr) {
    auto text = Engine::Base64::DecodeToString(contentStr);
    if (!text) {
        Engine::Log::Error("Not a Base64 text");
        // Bad input gives the same empty string as an encoded empty text; only the log tells the
        // two apart.
        return {};
    }
    return *text;
}

}  // namespace Morvu
