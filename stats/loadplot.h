#pragma once
// LOADPLOT, the user-count graph: the samples that each pack appends to
// USERGRAF.DAT drawn as a line chart on the 640 x 350 graphics screen, the
// date along a scale of days and the user count upwards, with moving
// averages over 7, 30 and 60 samples, the extremes as labels and a legend.
// Any key ends it. It reads only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace korven::loadplot {

inline constexpr std::string_view kProgram = "LOADPLOT";
inline constexpr std::string_view kDefaultFile = "USERGRAF.DAT";
inline constexpr std::string_view kReadingMessage = "Reading and scaling data ...";
inline constexpr std::string_view kTrimAdvice = "Trim some of the earliest ones and try me again.";
inline constexpr int kMaxSamples = 10000;
inline constexpr int kDefaultFg = 3, kDefaultBg = 1;

// Chart geometry: the vertical axis at x 40 from y 7 to 329, the horizontal
// one along y 329 to the right edge. The time scale is 600 pixels wide, so
// the newest sample lies at x 640, one beyond the edge.
inline constexpr int kAxisX = 40, kAxisTop = 7, kAxisY = 329, kRightEdge = 639;
inline constexpr int kScaleHeight = 322, kScaleWidth = 600;

// One moving average: its window in samples, its colour, and where its
// legend entry starts on row 25. A curve is drawn when the sample count is
// above `after` (the 7-sample curve needs nine samples).
struct Average {
  int window;
  int color;
  int after;
  int legendColumn;
  std::string_view legend;
};
inline constexpr Average kAverages[] = {
    {7, 11, 8, 15, " 7 Day Avg."},
    {30, 14, 30, 33, " 30 Day Avg."},
    {60, 10, 60, 52, " 60 Day Avg."},
};
inline constexpr std::string_view kLegendLine = "\xC4\xC4\xC4";

// The data file of the command line: empty is USERGRAF.DAT, a name without
// a "." gets ".DAT".
std::string DataFileName(const std::vector<std::string>& args);

// "Whoa!  <name> has more than 10,000 records!"
std::string TooManyMessage(const std::string& name);

// The samples in file order, as day numbers and counts until they are
// scaled to screen positions, and the extremes found while reading.
struct Samples {
  std::vector<int16_t> x, y;
  int16_t minX = 32767, maxX = 0, minY = 32767, maxY = 0;
  std::string firstDate, lastDate;  // of the first sample that set minX, maxX

  int count() const { return int(x.size()); }
  void Add(const std::string& date, int16_t users);
};

// Day numbers and counts to pixels, each rounded halves to even: the
// smallest count on the horizontal axis, the largest at the top of the
// vertical one; the oldest date at x 40, the newest at x 640. A range of
// zero (one date, or one count) is taken as 1, so such samples lie on the
// axis rather than dividing by zero.
void Scale(Samples& s);

// The points of the moving average over `window` samples of scaled
// samples: from sample `window` on, the mean of the window's y values,
// rounded to a pixel as the runtime rounds a line's ends.
struct Point {
  int x, y;
};
std::vector<Point> AverageCurve(const Samples& s, int window);

// A label of row 25: the date with a two-digit year and no leading zeros
// (01-05-1992 gives 1-5-92).
std::string DateLabel(const std::string& date);

// The axes in fg and the letters of "USERS" down column 2, rows 11-15.
void DrawFrame(pc::Graphics& g);

// Erases from the text cursor to the end of its row; the cursor stays.
void ClearToEol(pc::Graphics& g);

// The chart of scaled samples, in the drawing colour but for the averages:
// the curves, the labels of the extremes and the legend.
void DrawChart(pc::Graphics& g, const Samples& s);

}  // namespace korven::loadplot

int run_loadplot(pc::Machine& m, const std::vector<std::string>& args);
