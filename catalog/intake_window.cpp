// The framed window in which the written lines scroll by.
#include "catalog/intake.h"

#include "lib/screen.h"
#include "lib/window.h"

namespace korven::intake {

namespace {
constexpr int kFrameStyle = 3, kOpenGrowing = -1, kGreyShadow = -2, kTitleFg = 11;
}

void EchoWindow::Draw(pc::Machine& m, int fg, int bg) {
  using S = WindowSpec;
  WindowSpec w;
  w(S::kTop) = kTop;
  w(S::kLeft) = kLeft;
  w(S::kBottom) = kBottom;
  w(S::kRight) = kRight;
  w(S::kStyle) = kFrameStyle;
  w(S::kFg) = int16_t(fg);
  w(S::kBg) = int16_t(bg);
  w(S::kExplode) = kOpenGrowing;
  w(S::kShadow) = kGreyShadow;
  w(S::kTitleFg) = kTitleFg;
  w(S::kPage) = 0;
  w(S::kNoSnow) = 0;
  std::string title = "Files Added";
  DrawWindow3(m, w, title);
  // Starts the lines at the top row again, whatever an earlier use of the window left here.
  row_ = kTop;
}

void EchoWindow::Echo(pc::Machine& m, const std::string& line) {
  // After the tenth line row_ is 14, one past kBottom. The scroll waits for the eleventh line, so
  // ten lines stay visible and no blank row opens at the bottom early.
  if (row_ > kBottom) {
    ScrollUp(m, kTop, kLeft, kBottom, kRight, 1);
    row_ = kBottom;
  }
  m.con.locate(row_, kLeft);
  m.con.printLine(line);
  ++row_;
}

}  // namespace korven::intake
