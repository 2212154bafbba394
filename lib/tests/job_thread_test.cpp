#include "lib/job_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace korven {
namespace {

// Jobs run in the order handed over; waiting for the first n sees them
// done; a job's failure comes back once, at the next wait, and the jobs
// after it still run; the thread's end waits for what was handed over.
TEST(JobThread, RunsJobsInOrderAndReportsAFailureOnce) {
  std::vector<int> order;             // the thread's alone until it has ended
  std::vector<char> finished(60, 0);  // each job's own place
  {
    JobThread thread;
    const auto job = [&](int i) {
      return [&, i] {
        order.push_back(i);
        finished[std::size_t(i)] = 1;
      };
    };
    for (int i = 0; i < 50; ++i) thread.start(job(i));
    thread.waitFor(20);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(finished[i], 1) << i;
    thread.start([] { throw std::runtime_error("job"); });
    thread.start(job(50));
    EXPECT_THROW(thread.wait(), std::runtime_error);
    EXPECT_NO_THROW(thread.wait());
    for (int i = 51; i < 60; ++i) thread.start(job(i));
  }
  std::vector<int> want;
  for (int i = 0; i < 60; ++i) want.push_back(i);
  EXPECT_EQ(order, want);
}

}  // namespace
}  // namespace korven
