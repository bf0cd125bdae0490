/*
 * Sends log lines to the live LogCapture objects and, while echo is on, to stderr. Info, Error and
 * Exception all funnel into Write, which holds one mutex while it copies the message into the
 * captures and prints it. A LogCapture registers its own address when constructed and withdraws it
 * when destroyed, so its queries see only lines written in between.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {
// Built on the first call, so a capture or log line from another file's static initialisation
// still finds a constructed list. The pointers are borrowed; callers take g_mutex first.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
// Lines may come from worker threads (libraries opened in the background, art drawn on helpers).
std::mutex g_mutex;
bool g_echo = true;
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(std::string_view message) { Write(LogLevel::Exception, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_mutex);
    for (LogCapture* capture : Captures()) capture->m_entries.push_back({level, std::string(message)});
    // The view need not end in a zero byte, so its length is passed as the precision of %.*s.
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetEcho(bool echo) { g_echo = echo; }

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    auto& list = Captures();
    // remove shifts the other captures down in order and erase trims the tail, so captures may end
    // in any order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (const auto& e : m_entries) out.push_back(e.message);
    return out;
}
std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : m_entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}
bool LogCapture::Contains(std::string_view message) const { return Count(message) > 0; }
bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}
int LogCapture::Count(std::string_view message) const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [&](const LogEntry& e) { return e.message == message; }));
}
bool LogCapture::ContainsFragment(std::string_view fragment) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

}  // namespace Engine
