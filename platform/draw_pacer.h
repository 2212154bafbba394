#pragma once
// When a screen that keeps changing is drawn again: a few dozen times a
// second at most, and less often while the terminal is slow to take what it
// is sent, so that a program whose output floods the screen spends only a
// small part of its time waiting on the terminal. Changes in between are
// never sent; the next draw shows their end state.
#include <algorithm>
#include <chrono>

namespace pc {

class DrawPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kMinGap = std::chrono::milliseconds(30);
  // The gap after a draw is at least this many times the time its write
  // took: at most a fifth of the time goes to a terminal that cannot keep up.
  static constexpr int kWriteShare = 4;

  // Whether a draw that nobody waits for is due.
  bool due(Clock::time_point now) const { return now >= next_; }
  // A draw's bytes went out from start and the terminal had taken them at end.
  void drawn(Clock::time_point start, Clock::time_point end) {
    const auto gap = std::max<Clock::duration>(kMinGap, kWriteShare * (end - start));
    next_ = end + gap;
  }

 private:
  Clock::time_point next_{};
};

}  // namespace pc
