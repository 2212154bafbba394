/*
 * Queues the screen changes of the pack's pass and replays them in one go. Kept, Purged and
 * PurgedCount touch no screen: through Note they append a Step to steps_ and its name to names_.
 * Show() walks the steps twice, first to find which count prints can be dropped, then to draw what
 * is left in the order noted, and empties both buffers. DrawWindows draws directly, so it has to
 * come before the first Show(), or its clearing would wipe what was shown.
 */
#include "membmgr/pack_screen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/window.h"
#include "membmgr/membmgr_state.h"
#include "platform/machine.h"

namespace korven {

namespace {

constexpr int kListTop = 9, kListBottom = 18, kCountRow = 22;

struct CountPlace {
  std::string_view mask;
  int col;
  int items;
};
// Indexed by kKeptCount, kAverageLapse and kPurgedCount, so the rows must stay in that order.
constexpr CountPlace kPlaces[] = {
    {kMaskPackShare, 8, 2}, {kMaskPackAverageLapse, 41, 1}, {kMaskPackPurgedShare, 67, 2}};

void DrawPassWindow(pc::Machine& m, const MembmgrState& s, int top, int left, int bottom,
                    int right, int titleFg, std::string title) {
  using W = WindowSpec;
  WindowSpec w;
  w(W::kTop) = int16_t(top), w(W::kLeft) = int16_t(left), w(W::kBottom) = int16_t(bottom);
  w(W::kRight) = int16_t(right), w(W::kStyle) = 3, w(W::kFg) = int16_t(s.fg);
  w(W::kBg) = int16_t(s.bg), w(W::kExplode) = -1, w(W::kShadow) = -2;
  w(W::kTitleFg) = int16_t(titleFg), w(W::kPage) = 0, w(W::kNoSnow) = 0;
  DrawWindow3(m, w, title);
}

// Printed texts grow with their values: a print of the greatest values
// noted covers every earlier one when the last is as long. Negative or
// non-finite values prove nothing.
bool Measurable(float v) { return std::isfinite(v) && v >= 0; }

}  // namespace

// Each list starts one row above its window because Add steps down before it prints: the first
// name lands on row 9.
PackScreen::PackScreen(pc::Machine& m, const MembmgrState& s)
    : m_(m), s_(s), lists_{{6, 37, kListTop - 1}, {48, 79, kListTop - 1}} {}

// The list fills downwards, then scrolls up one line for each new name.
void PackScreen::NameList::Add(pc::Machine& m, const MembmgrState& s, std::string_view name) {
  // The tenth name moves row from 17 to 18; the eleventh finds 18, scrolls and prints on 18 again.
  if (row > kListBottom - 1) {
    ScrollUp(m, kListTop, left, kListBottom, right, 1);
    row = kListBottom;
  } else {
    ++row;
  }
  // A name of blanks only prints nothing but still takes up a row.
  const std::size_t end = name.find_last_not_of(' ');
  FastPrint(m, end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1), row,
            left, s.TextAttr, 0, 0);
}

void PackScreen::DrawWindows() {
  m_.con.cls();
  DrawPassWindow(m_, s_, kListTop, 6, kListBottom, 37, 10, "Copied Users");
  DrawPassWindow(m_, s_, kCountRow, 6, kCountRow, 21, 10, "Users Copied");
  DrawPassWindow(m_, s_, kCountRow, 33, kCountRow, 53, 11, "Average Lapse Days");
}

void PackScreen::Note(Op op, uint8_t which, float a, float b, std::string_view name) {
  // The name is kept as an offset, not a view, since names_ may move as it grows.
  steps_.push_back(Step{op, which, a, b, uint32_t(names_.size()), uint32_t(name.size())});
  names_ += name;
}

void PackScreen::Kept(std::string_view name, float kept, float share, float averageLapse) {
  Note(Op::Count, kKeptCount, kept, share);
  Note(Op::Count, kAverageLapse, averageLapse, 0);
  Note(Op::Name, 0, 0, 0, name);
}

void PackScreen::Purged(std::string_view name) {
  // Noted ahead of the name, so that the replay has the window drawn before the name goes into it.
  if (!purgedAny_) Note(Op::PurgeWindows, 0, 0, 0);
  purgedAny_ = true;
  Note(Op::Name, 1, 0, 0, name);
}

void PackScreen::PurgedCount(float purged, float share) {
  Note(Op::Count, kPurgedCount, purged, share);
}

// Leaves the formatted text in line_, which Print relies on; each call overwrites the one before.
std::size_t PackScreen::Length(uint8_t count, float a, float b) {
  line_.clear();
  if (kPlaces[count].items == 1)
    FormatPictureInto(line_, kPlaces[count].mask, {a});
  else
    FormatPictureInto(line_, kPlaces[count].mask, {a, b});
  return line_.size();
}

void PackScreen::Print(uint8_t count, float a, float b) {
  Length(count, a, b);
  m_.con.locate(kCountRow, kPlaces[count].col);
  m_.con.print(line_);
}

void PackScreen::Show() {
  if (steps_.empty()) return;
  // Each count's last print, and whether it covers the earlier ones.
  constexpr std::size_t kNone = ~std::size_t(0);
  std::array<std::size_t, kCounts> last;
  last.fill(kNone);
  std::array<float, kCounts> maxA{}, maxB{};
  std::array<bool, kCounts> measurable;
  measurable.fill(true);
  for (std::size_t k = 0; k < steps_.size(); ++k) {
    const Step& step = steps_[k];
    if (step.op != Op::Count) continue;
    const uint8_t c = step.which;
    last[c] = k;
    // One bad value rules out skipping for this count until the next Show(): std::max from 0 would
    // pass over a negative or NaN unnoticed.
    measurable[c] = measurable[c] && Measurable(step.a) && Measurable(step.b);
    maxA[c] = std::max(maxA[c], step.a);
    maxB[c] = std::max(maxB[c], step.b);
  }
  std::array<bool, kCounts> lastCovers{};
  // Shares can fall: after prints of (1, 100) and (1, 50) the greatest are 1 and 100, and the
  // first print is dropped only if that pair formats no longer than (1, 50). The test for kNone
  // must come first, as it guards the index into steps_.
  for (uint8_t c = 0; c < kCounts; ++c)
    lastCovers[c] = last[c] != kNone && measurable[c] &&
                    Length(c, maxA[c], maxB[c]) <= Length(c, steps_[last[c]].a, steps_[last[c]].b);

  // A draw in the middle of the replay could show names of later users
  // beside counts of earlier ones: the display is given its end only.
  {
    const pc::VideoHookHeld held(m_.mem);
    for (std::size_t k = 0; k < steps_.size(); ++k) {
      const Step& step = steps_[k];
      switch (step.op) {
        case Op::Count:
          // Names and windows are replayed without exception; only count prints are dropped.
          if (k == last[step.which] || !lastCovers[step.which]) Print(step.which, step.a, step.b);
          break;
        case Op::Name:
          lists_[step.which].Add(m_, s_, std::string_view(names_).substr(step.nameAt, step.nameSize));
          break;
        case Op::PurgeWindows:
          DrawPassWindow(m_, s_, kListTop, 48, kListBottom, 79, 12, "Purged Users");
          DrawPassWindow(m_, s_, kCountRow, 65, kCountRow, 79, 12, "Users Purged");
          break;
      }
    }
  }
  // Called once the hold's scope has ended, so the display sees the finished screen.
  if (m_.mem.onVideoWrites) m_.mem.onVideoWrites();
  steps_.clear();
  names_.clear();
}

}  // namespace korven
