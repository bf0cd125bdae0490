/*
 * Keeps instants as microseconds since the Unix epoch and converts them to and from local calendar
 * fields, Unix seconds and a 64-bit stored value. Now and Today both read LocalClock::Now, so one
 * frozen value, shared by the whole process, changes them together. Local fields are worked out on
 * demand by the C library, not stored.
 */
#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace Engine {
namespace {
std::optional<DateTime> g_frozen;
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;  // ticks from 0001-01-01 to 1970-01-01
constexpr uint64_t kLocalKindBit = 0x8000000000000000ULL;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
}  // namespace

DateTime LocalClock::Now() {
    if (g_frozen) return *g_frozen;
    return DateTime(std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
}
void LocalClock::Set(DateTime now) { g_frozen = now; }
void LocalClock::Advance(double seconds) {
    // Without a frozen value this does nothing.
    if (g_frozen) g_frozen = g_frozen->AddSeconds(seconds);
}
void LocalClock::UseSystemClock() { g_frozen.reset(); }
bool LocalClock::IsOverridden() { return g_frozen.has_value(); }

DateTime DateTime::Now() { return LocalClock::Now(); }
DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    std::time_t secs = std::mktime(&t);
    return FromUnixSeconds(static_cast<double>(secs));
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    // The cast cuts toward zero, so half a microsecond is first added away from zero to round to
    // the nearest.
    auto micros = static_cast<int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
    return DateTime(TimePoint(std::chrono::microseconds(micros)));
}

double DateTime::ToUnixSeconds() const { return static_cast<double>(m_tp.time_since_epoch().count()) / 1e6; }

int64_t DateTime::ToBinary() const {
    if (IsMin()) return 0;
    int64_t ticks = m_tp.time_since_epoch().count() * 10 + kUnixEpochTicks;
    // Anything before year 1 becomes tick 0; with the kind bit set the result is still not 0, and
    // FromBinary turns it back into the minimum value.
    if (ticks < 0) ticks = 0;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalKindBit);
}

DateTime DateTime::FromBinary(int64_t value) {
    if (value == 0) return DateTime();
    // Clears the top two bits, the kind bit among them; the division below then drops whatever is
    // finer than a microsecond.
    auto ticks = static_cast<int64_t>(static_cast<uint64_t>(value) & kTicksMask);
    int64_t micros = (ticks - kUnixEpochTicks) / 10;
    return DateTime(TimePoint(std::chrono::microseconds(micros)));
}

LocalTime DateTime::Local() const {
    int64_t micros = m_tp.time_since_epoch().count();
    // Rounds down before 1970 too, so the milliseconds stay within 0..999: -1 microsecond gives
    // second -1 and millisecond 999.
    int64_t secs = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
    int millis = static_cast<int>((micros - secs * 1000000) / 1000);
    std::time_t tt = static_cast<std::time_t>(secs);
    std::tm t{};
    localtime_r(&tt, &t);
    LocalTime out;
    out.year = t.tm_year + 1900;
    out.month = t.tm_mon + 1;
    out.day = t.tm_mday;
    out.hour = t.tm_hour;
    out.minute = t.tm_min;
    out.second = t.tm_sec;
    out.millisecond = millis;
    out.dayOfYear = t.tm_yday + 1;
    out.dayOfWeek = t.tm_wday;
    return out;
}

DateTime DateTime::Date() const {
    LocalTime l = Local();
    return FromLocal(l.year, l.month, l.day);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(m_tp + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6)));
}

double DateTime::SecondsSince(DateTime other) const {
    return static_cast<double>((m_tp - other.m_tp).count()) / 1e6;
}

std::string DateTime::ToString() const {
    LocalTime l = Local();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", l.year, l.month, l.day, l.hour, l.minute, l.second);
    return buf;
}

}  // namespace Engine
