#pragma once
// The device's local clock, injectable so that tests can set the date and time.
#include <chrono>
#include <cstdint>
#include <string>

namespace Engine {

/// A local date and time broken into fields (in the current time zone).
struct LocalTime {
    int year = 1;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfYear = 1;   // 1..366
    int dayOfWeek = 0;   // 0 = Sunday
};

/// An instant in time. Stored files carry it as the 64-bit date value (see ToBinary).
class DateTime {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = std::chrono::time_point<Clock, std::chrono::microseconds>;

    constexpr DateTime() = default;
    explicit DateTime(TimePoint tp) : m_tp(tp) {}

    /// The injectable local clock's now.
    static DateTime Now();
    /// Local midnight of today.
    static DateTime Today();
    /// From local fields; out-of-range fields roll over as the C library does.
    static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromUnixSeconds(double seconds);
    /// The unset value (0 in stored files).
    static constexpr DateTime MinValue() { return DateTime(); }
    bool IsMin() const { return m_tp.time_since_epoch().count() == kMinMicros; }

    /// 100-ns ticks since 0001-01-01 of the UTC instant, top bit set for the local kind. 0 = not set.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t value);

    LocalTime Local() const;
    int DayOfYear() const { return Local().dayOfYear; }
    /// Local midnight of this instant's day.
    DateTime Date() const;
    double ToUnixSeconds() const;

    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    /// (this - other) in seconds.
    double SecondsSince(DateTime other) const;

    /// "yyyy-MM-dd HH:mm:ss" in local time.
    std::string ToString() const;

    auto operator<=>(const DateTime&) const = default;
    TimePoint point() const { return m_tp; }

private:
    // 0001-01-01T00:00:00Z relative to the Unix epoch, in microseconds.
    static constexpr int64_t kMinMicros = -62135596800LL * 1000000LL;
    TimePoint m_tp{std::chrono::microseconds(kMinMicros)};
};

/// Sets what the local clock reads. Without an override it reads the system clock.
class LocalClock {
public:
    static DateTime Now();
    static void Set(DateTime now);          // freeze the clock at `now`
    static void Advance(double seconds);    // move a frozen clock on
    static void UseSystemClock();
    static bool IsOverridden();
};

}  // namespace Engine
