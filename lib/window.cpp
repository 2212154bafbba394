#include "lib/window.h"

#include <algorithm>
#include <optional>

#include "lib/screen.h"
#include "platform/machine.h"

namespace korven {

namespace {

// What one module's previous window leaves for the next: the frame style
// that styles 5 and 6 repeat, and the shadow attribute that an unusual
// shadow value repeats.
struct ModuleMemory {
  int style = 0;
  int shadowAttr = 0x00;
};
ModuleMemory windowMemory;   // DrawWindow
ModuleMemory window3Memory;  // DrawWindow3

struct Rect {
  int top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

struct Look {
  int style, fg, bg, titleFg, page, noSnow;
  std::optional<int> shadowAttr;  // none: no shadow
};

struct FrameLines {
  std::string top, middle, bottom;
};

FrameLines frameLines(int style, int w) {
  // Corners and edges in code page 437: top-left, top, top-right, side,
  // bottom-left, bottom, bottom-right.
  static constexpr std::array<std::array<uint8_t, 7>, 5> kBox{{
      {' ', ' ', ' ', ' ', ' ', ' ', ' '},
      {218, 196, 191, 179, 192, 196, 217},
      {201, 205, 187, 186, 200, 205, 188},
      {214, 196, 183, 186, 211, 196, 189},
      {213, 205, 184, 179, 212, 205, 190},
  }};
  const auto& b = kBox[style];
  auto line = [w](uint8_t l, uint8_t mid, uint8_t r) {
    return char(l) + std::string(w, char(mid)) + char(r);
  };
  return FrameLines{line(b[0], b[1], b[2]), line(b[3], ' ', b[3]), line(b[4], b[5], b[6])};
}

void drawFrame(pc::Machine& m, const Rect& r, const Look& look, const std::string& title) {
  const int attr = ColorAttr(look.fg, look.bg);
  const int w = r.right - r.left + 1;
  FrameLines lines = frameLines(look.style, w);
  // A title needs at least one border cell and the corner after its bracket.
  const bool titled = !title.empty() && int(title.size()) <= w - 3;
  if (titled) lines.top.replace(1, title.size() + 2, "[" + title + "]");

  FastPrint(m, lines.top, r.top - 1, r.left - 1, attr, look.page, look.noSnow);
  if (titled && look.titleFg != -1) {
    FastPrint(m, title, r.top - 1, r.left + 1, ColorAttr(look.titleFg, look.bg), look.page,
              look.noSnow);
  }
  for (int row = r.top; row <= r.bottom; ++row)
    FastPrint(m, lines.middle, row, r.left - 1, attr, look.page, look.noSnow);
  FastPrint(m, lines.bottom, r.bottom + 1, r.left - 1, attr, look.page, look.noSnow);

  if (look.shadowAttr) {
    const int shade = *look.shadowAttr;
    PaintAttr(m, r.top, r.left - 3, r.bottom + 1, r.left - 2, shade, look.page, look.noSnow);
    PaintAttr(m, r.bottom + 2, r.left - 3, r.bottom + 2, r.right - 1, shade, look.page,
              look.noSnow);
  }
}

// From the centre outwards, three columns and one row a step on each side;
// every step is drawn and the last one is the full window.
void drawGrowing(pc::Machine& m, const Rect& target, const Look& look, const std::string& title) {
  const int hw = (target.right - target.left + 1) / 2;
  const int hh = (target.bottom - target.top + 1) / 2;
  Rect cur{target.top + hh, target.left + hw, target.bottom - hh, target.right - hw};
  do {
    if (cur.left > target.left) cur.left = std::max(cur.left - 3, target.left);
    if (cur.right < target.right) cur.right = std::min(cur.right + 3, target.right);
    if (cur.top > target.top) --cur.top;
    if (cur.bottom < target.bottom) ++cur.bottom;
    drawFrame(m, cur, look, title);
  } while (!(cur == target));
}

std::optional<int> shadowAttrFor(int shadow, ModuleMemory& memory) {
  if (shadow == 0) return std::nullopt;
  if (shadow == -2) memory.shadowAttr = 0x08;
  if (shadow == -1) memory.shadowAttr = 0x00;
  return memory.shadowAttr;
}

void drawWindow(pc::Machine& m, const Rect& r, const Look& look, int explode,
                const std::string& title) {
  m.con.showCursor(false);
  // An inverted interior has no frame to draw (and would never finish growing).
  if (r.bottom < r.top || r.right < r.left) return;
  if (explode == -1)
    drawGrowing(m, r, look, title);
  else
    drawFrame(m, r, look, title);
}

}  // namespace

void DrawWindow(pc::Machine& m, int top, int left, int bottom, int right, int& style, int fg,
                int bg, int& explode, int& shadow, int titleFg, std::string& title, int page,
                int noSnow) {
  if (style < 0 || style > 4) style = 0;
  const Look look{style, fg, bg, titleFg, page, noSnow, shadowAttrFor(shadow, windowMemory)};
  drawWindow(m, Rect{top, left, bottom, right}, look, explode, title);
  title.clear();
  shadow = 0;
  explode = 0;
}

void DrawWindow3(pc::Machine& m, WindowSpec& w, std::string& title) {
  using S = WindowSpec;
  if (w(S::kStyle) < 0 || w(S::kStyle) > 6) w(S::kStyle) = 0;
  // Styles 5 and 6 have no lines of their own: they repeat the previous frame.
  if (w(S::kStyle) <= 4) window3Memory.style = w(S::kStyle);
  const Look look{window3Memory.style,
                  w(S::kFg),
                  w(S::kBg),
                  w(S::kTitleFg),
                  w(S::kPage),
                  w(S::kNoSnow),
                  shadowAttrFor(w(S::kShadow), window3Memory)};
  drawWindow(m, Rect{w(S::kTop), w(S::kLeft), w(S::kBottom), w(S::kRight)}, look, w(S::kExplode),
             title);
  title.clear();
  w(S::kShadow) = 0;
  w(S::kExplode) = 0;
}

}  // namespace korven
