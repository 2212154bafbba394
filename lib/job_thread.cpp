#include "lib/job_thread.h"

#include <system_error>
#include <utility>

namespace korven {

JobThread::JobThread() {
  try {
    thread_ = std::thread([this] { serve(); });
  } catch (const std::system_error&) {
    // No thread: start() runs each job itself.
  }
}

JobThread::~JobThread() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_ == started_; });
    ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void JobThread::start(std::function<void()> job) {
  if (!thread_.joinable()) {
    ++started_;
    try {
      job();
    } catch (...) {
      if (!failure_) failure_ = std::current_exception();
    }
    ++done_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    ++started_;
  }
  changed_.notify_all();
}

void JobThread::waitFor(std::size_t count) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return done_ >= count; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void JobThread::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !jobs_.empty() || ending_; });
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    ++done_;
    changed_.notify_all();
  }
}

}  // namespace korven
