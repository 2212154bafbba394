#include <gtest/gtest.h>

#include "testkit/fault_loop.h"

int run_evntclok(pc::Machine&, const std::vector<std::string>&);

namespace {

// A failed create, write, flush or replace of EVENTDUE.TIM leaves the old
// file whole, names it, and ends with status 1.
TEST(Evntclok, NoFailedFileOperationLosesTheOldEventTime) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) { b.write("EVENTDUE.TIM", "01-01-27\r\n00:00\r\n"); };
  loop.program = run_evntclok;
  loop.args = {"12-25-92", "23:30"};
  loop.watched = {"EVENTDUE.TIM"};
  testkit::ExpectFaultLoopHolds(loop);
}

}  // namespace
