#include "platform/speaker.h"

#include "platform/clock.h"

namespace pc {

void Speaker::beep() {
  log_.push_back(Tone{0, 0.25});
  if (onBell) onBell();
  clock_.delay(0.25);
}

void Speaker::tone(int hz, double seconds) {
  if (hz <= 0) {  // silence: a pause, not a sound
    clock_.delay(seconds);
    return;
  }
  log_.push_back(Tone{hz, seconds});
  // A run of tones that follow one another (an alert) rings the bell once.
  const double now = clock_.secondsSinceMidnight();
  if (onBell && !(lastToneEnd_ >= 0 && now - lastToneEnd_ < 0.05)) onBell();
  clock_.delay(seconds);
  lastToneEnd_ = clock_.secondsSinceMidnight();
}

int Speaker::beeps() const {
  int n = 0;
  for (const Tone& t : log_) n += t.hz == 0 ? 1 : 0;
  return n;
}

}  // namespace pc
