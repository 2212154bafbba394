// LOADPLOT's drawing: the frame before the data is read, then the curves,
// the labels and the legend.
#include "lib/picture.h"
#include "stats/loadplot.h"

namespace korven::loadplot {

namespace {

constexpr std::string_view kAxisTitle = "USERS";
constexpr int kAxisTitleRow = 11, kAxisTitleColumn = 2;
constexpr int kTopLabelRow = 1, kBottomLabelRow = 24, kDateRow = 25, kLastDateColumn = 73;

void Curve(pc::Graphics& g, const std::vector<Point>& points, int color) {
  if (points.empty()) return;
  g.pset(points[0].x, points[0].y, color);
  for (std::size_t i = 1; i < points.size(); ++i) g.lineTo(points[i].x, points[i].y, color);
}

void Label(pc::Graphics& g, int row, int col, const std::string& text) {
  g.locate(row, col);
  g.print(text);
}

}  // namespace

void DrawFrame(pc::Graphics& g) {
  g.line(kAxisX, kAxisTop, kAxisX, kAxisY);
  g.line(kAxisX, kAxisY, kRightEdge, kAxisY);
  for (std::size_t i = 0; i < kAxisTitle.size(); ++i)
    Label(g, kAxisTitleRow + int(i), kAxisTitleColumn, std::string(1, kAxisTitle[i]));
}

void ClearToEol(pc::Graphics& g) {
  // A blank cell of the graphics screen is all background, whatever its colour.
  g.writeCells(' ', g.foreground(), pc::kGraphicsColumns - g.textCol() + 1);
}

void DrawChart(pc::Graphics& g, const Samples& s) {
  if (s.count() == 0) return;  // nothing to draw, and no extremes to label
  std::vector<Point> data;
  for (int i = 0; i < s.count(); ++i) data.push_back({s.x[i], s.y[i]});
  Curve(g, data, -1);
  for (const Average& a : kAverages)
    if (s.count() > a.after) Curve(g, AverageCurve(s, a.window), a.color);

  Label(g, kTopLabelRow, 1, FormatPicture(kMaskGraphAxis, {s.maxY}));
  Label(g, kBottomLabelRow, 1, FormatPicture(kMaskGraphAxis, {s.minY}));
  Label(g, kDateRow, 1, DateLabel(s.firstDate));
  Label(g, kDateRow, kLastDateColumn, DateLabel(s.lastDate));
  for (const Average& a : kAverages) {
    if (s.count() <= a.after) continue;
    g.locate(kDateRow, a.legendColumn);
    g.print(std::string(kLegendLine), a.color);
    g.print(std::string(a.legend));
  }
}

}  // namespace korven::loadplot
