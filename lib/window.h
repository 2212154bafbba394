#pragma once
// Framed windows drawn straight into video memory: a rectangle of blanks in
// one colour inside a one-cell frame of box characters, an optional title in
// the top border, an optional shadow and an optional opening animation that
// grows the window from its centre. Nothing under a window is saved; callers
// that want it back use SaveScreen beforehand.
//
// Both routines hide the cursor (its position and shape otherwise stay) and,
// once the window is drawn, empty the caller's title and set its shadow and
// explode values to 0, so the next window drawn with the same variables has
// no title, shadow or animation unless the caller sets them again.
#include <array>
#include <cstdint>
#include <string>

namespace pc {
class Machine;
}

namespace korven {

// The twelve values of a window, W(1) to W(12), indexed from 1 as the host's
// array was: W(kTop) = 3 or W(1) = 3.
//  1 top, 2 left, 3 bottom, 4 right: the interior (the frame lies one cell
//    outside it);
//  5 style: 0 blanks, 1 single, 2 double, 3 double sides and single top and
//    bottom, 4 single sides and double top and bottom; DrawWindow3 also
//    takes 5 and 6, which repeat the frame of its previous window
//    (blanks when there was none);
//  6 fg, 7 bg: the colours of frame and interior, as for MakeAttr;
//  8 explode: -1 opens with the growing animation;
//  9 shadow: 0 none, -2 in attribute 08h, -1 in 00h (another value repeats
//    the previous window's shadow attribute, 00h at start);
//  10 titleFg: -1 = the title in the frame's colours, else its foreground;
//  11 page, 12 noSnow: as for FastPrint.
struct WindowSpec {
  enum Index {
    kTop = 1,
    kLeft,
    kBottom,
    kRight,
    kStyle,
    kFg,
    kBg,
    kExplode,
    kShadow,
    kTitleFg,
    kPage,
    kNoSnow
  };
  std::array<int16_t, 13> w{};  // w[0] is not used

  int16_t& operator()(int i) { return w.at(i); }
  int16_t operator()(int i) const { return w.at(i); }
};

// The window of the twelve values given one by one, the title between
// titleFg and page; the values that the call changes are references. A style outside 0-4 is drawn as 0 and written back as 0.
void DrawWindow(pc::Machine& m, int top, int left, int bottom, int right, int& style, int fg,
                int bg, int& explode, int& shadow, int titleFg, std::string& title, int page,
                int noSnow);

// The same window from a WindowSpec. A style outside 0-6 is drawn as 0 and
// written back as 0.
void DrawWindow3(pc::Machine& m, WindowSpec& w, std::string& title);

}  // namespace korven
