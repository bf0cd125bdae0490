#pragma once
// The engine's one log: info and error lines, echoed to stderr and capturable by tests.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Error(std::string_view message);
    /// An exception reported by the game (a time-out, a bubble that cannot be built): logged, never thrown.
    static void Exception(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Echo to stderr (on by default; tests may silence it).
    static void SetEcho(bool echo);
};

/// Captures every log line written while it lives. Nested captures each see every line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_entries; }
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(LogLevel level) const;
    /// True when some line equals `message` exactly.
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    /// How many lines equal `message` exactly.
    int Count(std::string_view message) const;
    /// True when some line contains `fragment`.
    bool ContainsFragment(std::string_view fragment) const;
    void Clear() { m_entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> m_entries;
};

}  // namespace Engine
