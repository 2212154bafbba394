/*
 * Gives the date, time, ticks and delays from the system's local time or from a fixed instant. The
 * text, seconds and tick methods all work from now(), which picks the source. With a fixed
 * instant, delay adds to virtualOffset_ and the next now() shows the time moved on by that much.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace pc {

namespace {
DateTime fromTm(const std::tm& t, int hundredths) {
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  hundredths};
}

// The fixed instant moved on by whole and fractional seconds.
DateTime advance(const DateTime& d, double seconds) {
  std::tm t{};
  t.tm_year = d.year - 1900;
  t.tm_mon = d.month - 1;
  t.tm_mday = d.day;
  t.tm_hour = d.hour;
  t.tm_min = d.minute;
  t.tm_sec = d.second;
  t.tm_isdst = -1;
  const double total = d.hundredths / 100.0 + seconds;
  // An instant with 50 hundredths and an offset of 1.75 seconds total 2.25: 2 goes into tm_sec and
  // the rest becomes 25 hundredths.
  const double whole = std::floor(total);
  t.tm_sec += int(whole);
  timegm(&t);  // normalises the fields without time-zone shifts
  return fromTm(t, int((total - whole) * 100.0));
}
}  // namespace

std::optional<DateTime> Clock::parse(const std::string& text) {
  DateTime d;
  char tail;
  // The closing %c catches trailing text: a seventh conversion makes the count differ from 6, just
  // as a missing field does.
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &d.year, &d.month, &d.day, &d.hour,
                  &d.minute, &d.second, &tail) != 6)
    return std::nullopt;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes kDays. February passes with 29 days here, and the
  // leap-year test below settles it.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1] || d.hour > 23 ||
      d.minute > 59 || d.second > 59 || d.hour < 0 || d.minute < 0 || d.second < 0)
    return std::nullopt;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  if (d.month == 2 && d.day == 29 && !leap) return std::nullopt;
  return d;
}

DateTime Clock::now() const {
  if (fixed_) return advance(*fixed_, virtualOffset_);
  const auto tp = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(tp);
  std::tm t{};
  localtime_r(&secs, &t);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
  return fromTm(t, int(ms / 10));
}

std::string Clock::dateText() const {
  const DateTime d = now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
  return buf;
}

std::string Clock::timeText() const {
  const DateTime d = now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
  return buf;
}

double Clock::secondsSinceMidnight() const {
  const DateTime d = now();
  return d.hour * 3600.0 + d.minute * 60.0 + d.second + d.hundredths / 100.0;
}

// Noon gives 43200 * 18.2065 = 786520.8, cut to 786520. The count falls back to 0 at midnight.
uint32_t Clock::ticks() const { return uint32_t(secondsSinceMidnight() * 18.2065); }

void Clock::delay(double seconds) {
  if (seconds <= 0) return;
  if (fixed_) {
    virtualOffset_ += seconds;
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace pc
