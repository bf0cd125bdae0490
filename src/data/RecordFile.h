#pragma once
// Reading and writing a save file's record so that nothing already saved is lost: an unreadable text
// is logged and kept beside the file, and a failed write is logged for the caller to retry.
#include <functional>
#include <string>

namespace Morvu {

class RecordFile {
public:
    /// The suffix of the copy that keeps a text that could not be read ("P.unreadable").
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    /// Hands the file's text to `parse` (the ".old" copy's text when the file is missing). When `parse`
    /// throws, the error is logged, the text kept as "<path>.unreadable", and the ".old" copy's text is
    /// tried once. True when some text was parsed.
    static bool Read(const std::string& path, const std::function<void(const std::string& text)>& parse);
    /// Writes the text, keeping the previous file as "<path>.old" and creating missing folders. A failure
    /// is logged as an error; the caller keeps its changes for the next save.
    static bool Write(const std::string& path, const std::string& text);
};

}  // namespace Morvu
