// A setting that cannot mean anything stops every program before it starts:
// exit status 2 and one line naming the setting.
#include <gtest/gtest.h>

#include "testkit/board.h"
#include "testkit/exec.h"

namespace {

// Runs a program once per case with a single setting in its environment, then checks the exit
// status, an empty standard output and the error text. The cases share one board, and SCOPED_TRACE
// names the failing pair.
TEST(SettingsCheck, AMalformedSettingStopsTheRunNamingIt) {
  testkit::Board board;
  // Some clock values have the right form but name no real moment: 2025 is no leap year, so it has
  // no 29 February, while the same day in 2024 is accepted below.
  const struct {
    const char* program;
    const char* name;
    const char* value;
  } cases[] = {
      {"evntclok", "KORVEN_VIDEO", "bogus"},
      {"tailcut", "KORVEN_VIDEO", "monochrome"},
      {"evntclok", "KORVEN_CLOCK", "tomorrow"},
      {"evntclok", "KORVEN_CLOCK", "2026-02-30 10:00:00"},
      {"evntclok", "KORVEN_CLOCK", "2025-02-29 10:00:00"},
      {"evntclok", "KORVEN_CLOCK", "2026-12-26 25:00:00"},
      {"evntclok", "KORVEN_DRIVE_D", "/no/such/directory"},
      {"evntclok", "KORVEN_DRIVE_C", "/etc/passwd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    const auto r = testkit::runExecutable(c.program, {}, board.dir(), "", {{c.name, c.value}});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.name), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.value), std::string::npos) << r.err;
    // The first newline must be the last character, so the message is exactly one finished line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST(SettingsCheck, SoundSettingsRun) {
  testkit::Board board;
  const std::map<std::string, std::string> sound[] = {
      {{"KORVEN_VIDEO", "mono"}},
      {{"KORVEN_VIDEO", "color"}},
      {{"KORVEN_CLOCK", "2024-02-29 23:59:59"}},
      {{"KORVEN_DRIVE_D", board.dir()}, {"KORVEN_DRIVE_E", ""}},
  };
  for (const auto& env : sound) {
    // Only the first entry in key order labels a failure, so no map here may be empty.
    SCOPED_TRACE(env.begin()->first + "=" + env.begin()->second);
    const auto r = testkit::runExecutable("evntclok", {}, board.dir(), "", env);
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

}  // namespace
