// game/core/local_date_time.h — a local calendar date and time to the second, as the daily
// missions keep it. Its text form is "YYYY-MM-DD HH:MM:SS" (the same in every locale, so a
// save reads back after the device's language changed); a text that does not read back is
// 1 January 1970, 00:00:00.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 1970-01-01 00:00:00 on the same calendar, ignoring time zones: the span
    // between two local times as a wall clock shows it.
    int64_t CivilSeconds() const;
    static LocalDateTime FromCivilSeconds(int64_t seconds);

    std::string ToText() const;
    // Nothing when the text is not a valid date and time of that form.
    static bool TryParse(std::string_view text, LocalDateTime& out);
    // The present local time of this device.
    static LocalDateTime Now();

    // Whole days from `earlier` to this, truncated towards zero (negative when earlier is later).
    int64_t WholeDaysSince(const LocalDateTime& earlier) const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace game
