#include "platform/speaker.h"

#include "platform/clock.h"

namespace pc {

void Speaker::beep() {
  log_.push_back(Tone{0, 0.25});
  if (onBell) onBell();
  clock_.delay(0.25);
}

void Speaker::tone(int hz, double seconds) {
  log_.push_back(Tone{hz, seconds});
  // A run of tones (an alert) rings the terminal bell once.
  if (onBell && hz > 0 && !ringing_) onBell();
  ringing_ = hz > 0;
  clock_.delay(seconds);
}

int Speaker::beeps() const {
  int n = 0;
  for (const Tone& t : log_) n += t.hz == 0 ? 1 : 0;
  return n;
}

}  // namespace pc
