#pragma once
// A thread of its own that runs jobs one after another, in the order they
// are handed over, while its owner goes on: a pass hands over each finished
// batch of work and gathers the next meanwhile, waiting only when it needs
// a batch's result back. Where no thread can be had, each job runs in the
// owner's call instead, to the same effect.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace korven {

class JobThread {
 public:
  JobThread();
  ~JobThread();  // waits for the jobs handed over
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  // Hands job over, after the ones before it; returns at once.
  void start(std::function<void()> job);
  // Waits until the first `count` jobs handed over are done; the first
  // failure (an exception) of any job is thrown here, once.
  void waitFor(std::size_t count);
  // Waits for every job handed over.
  void wait() { waitFor(started_); }

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  std::size_t started_ = 0, done_ = 0;
  bool ending_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace korven
