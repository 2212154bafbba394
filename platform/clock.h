#pragma once
// Date, time of day and delays. Fixed (KORVEN_CLOCK, tests) the clock is
// virtual: it stands still except for the program's own delays, and nothing
// sleeps. Otherwise it follows the system clock.
#include <cstdint>
#include <optional>
#include <string>

namespace pc {

struct DateTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  Clock() = default;
  explicit Clock(DateTime fixed) : fixed_(fixed) {}
  // "YYYY-MM-DD HH:MM:SS"; nullopt when the text is not of that form.
  static std::optional<DateTime> parse(const std::string& text);

  bool isFixed() const { return fixed_.has_value(); }
  DateTime now() const;
  // "MM-DD-YYYY" and "HH:MM:SS", as the runtime's DATE$ and TIME$ give them.
  std::string dateText() const;
  std::string timeText() const;
  // Seconds since midnight (the runtime's TIMER) and BIOS ticks (18.2 a second).
  double secondsSinceMidnight() const;
  uint32_t ticks() const;
  void delay(double seconds);

 private:
  std::optional<DateTime> fixed_;
  double virtualOffset_ = 0;  // seconds added to the fixed instant by delays
};

}  // namespace pc
