/*
 * Checks that simulated time moves only by the delays and sounds a program asks for, and that the
 * speaker logs tones and groups bells on that same clock.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/speaker.h"

namespace {

TEST(Clock, AFixedClockStandsStillButForTheProgramsDelays) {
  auto fixed = pc::Clock::parse("2026-12-31 23:59:59");
  ASSERT_TRUE(fixed);
  pc::Clock clock(*fixed);
  EXPECT_EQ(clock.dateText(), "12-31-2026");
  EXPECT_EQ(clock.timeText(), "23:59:59");
  // 1.5 s from 23:59:59 crosses midnight and the year's end, leaving half a second.
  clock.delay(1.5);
  EXPECT_EQ(clock.dateText(), "01-01-2027");
  EXPECT_EQ(clock.timeText(), "00:00:00");
  EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 0.5);
  for (const char* bad : {"", "2026-12-31", "2026-13-01 00:00:00", "2026-12-31 24:00:00x"})
    EXPECT_FALSE(pc::Clock::parse(bad)) << bad;
}

TEST(Speaker, TonesAreLoggedAndTakeTheirTime) {
  pc::Clock clock(*pc::Clock::parse("2026-01-01 00:00:00"));
  pc::Speaker speaker(clock);
  int bells = 0;
  speaker.onBell = [&] { ++bells; };
  speaker.beep();
  speaker.tone(420, 0.015);
  speaker.tone(1020, 0.025);
  speaker.tone(0, 0);
  ASSERT_EQ(speaker.log().size(), 3u);  // the pause is no sound
  EXPECT_EQ(speaker.log()[1], (pc::Tone{420, 0.015}));
  EXPECT_EQ(speaker.beeps(), 1);
  EXPECT_EQ(bells, 2);  // the beep, then once for the run of tones
  clock.delay(1);
  speaker.tone(420, 0.015);  // a later alert rings again
  EXPECT_EQ(bells, 3);
  // The tones and the delay add up to 1.055 s; the other 0.25 s is the beep.
  EXPECT_NEAR(clock.secondsSinceMidnight(), 1.305, 0.01);  // the clock counts hundredths
}

}  // namespace
