#pragma once
// The PC speaker: beeps and tones. They sound as the terminal's bell (silent
// without a terminal), take their time on the machine's clock, and are logged
// so that tests can see what was sounded.
#include <functional>
#include <string>
#include <vector>

namespace pc {

class Clock;

struct Tone {
  int hz = 0;         // 0 = the standard beep
  double seconds = 0;
  bool operator==(const Tone&) const = default;
};

class Speaker {
 public:
  explicit Speaker(Clock& clock) : clock_(clock) {}
  // The standard beep (the runtime's BEEP, the teletype bell): 800 Hz, 1/4 s.
  void beep();
  // A tone of hz for seconds; hz 0 or below is a pause (nothing is logged).
  void tone(int hz, double seconds);
  const std::vector<Tone>& log() const { return log_; }
  int beeps() const;
  std::function<void()> onBell;  // the display rings the terminal bell

 private:
  Clock& clock_;
  std::vector<Tone> log_;
  double lastToneEnd_ = -1;  // when the last tone ended (seconds since midnight)
};

}  // namespace pc
