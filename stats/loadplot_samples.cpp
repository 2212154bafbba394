// LOADPLOT's samples: the file name, the extremes, the scaling to pixels
// and the moving averages.
#include "lib/command_line.h"
#include "lib/dates.h"
#include "platform/numbers.h"
#include "stats/loadplot.h"

namespace korven::loadplot {

// CommandTail's text is used as the name, so a dot anywhere in it, even in a directory part, keeps
// ".DAT" from being added.
std::string DataFileName(const std::vector<std::string>& args) {
  std::string name = CommandTail(args);
  if (name.empty()) return std::string(kDefaultFile);
  if (name.find('.') == std::string::npos) name += ".DAT";
  return name;
}

std::string TooManyMessage(const std::string& name) {
  return "Whoa!  " + name + " has more than 10,000 records!";
}

void Samples::Add(const std::string& date, int16_t users) {
  const int16_t day = DayNumber(date);
  x.push_back(day);
  y.push_back(users);
  // The strict comparisons leave the date of the first sample in place when a later one has the
  // same day number.
  if (day < minX) {
    minX = day;
    firstDate = date;
  }
  if (day > maxX) {
    maxX = day;
    lastDate = date;
  }
  if (users < minY) minY = users;
  if (users > maxY) maxY = users;
}

void Scale(Samples& s) {
  // The runtime divides in single precision and rounds on assignment.
  const float rangeY = float(s.maxY - s.minY == 0 ? 1 : s.maxY - s.minY);
  const float rangeX = float(s.maxX - s.minX == 0 ? 1 : s.maxX - s.minX);
  for (std::size_t i = 0; i < s.x.size(); ++i) {
    // With counts from 100 to 300, a count of 150 rises 50 / 200 * 322 = 80.5 pixels; 329 - 80.5 =
    // 248.5 is then stored as 248.
    const float up = float(s.y[i] - s.minY) / rangeY * float(kScaleHeight);
    const float along = float(s.x[i] - s.minX) / rangeX * float(kScaleWidth);
    // Positions replace the counts in place, so Scale may run only once on a set of samples. The
    // extremes keep their unscaled values, which DrawChart prints as labels.
    s.y[i] = int16_t(pc::roundHalfEven(float(kAxisY) - up));
    s.x[i] = int16_t(pc::roundHalfEven(along + float(kAxisX)));
  }
}

std::vector<Point> AverageCurve(const Samples& s, int window) {
  std::vector<Point> curve;
  if (window <= 0 || s.count() < window) return curve;
  int32_t sum = 0;
  for (int i = 0; i < window; ++i) sum += s.y[i];
  for (int i = window - 1; i < s.count(); ++i) {
    // The sum slides: with a window of 7, sample 7 comes in as sample 0 goes out. The first pass
    // skips this because the loop above has already summed samples 0 to 6.
    if (i >= window) sum += s.y[i] - s.y[i - window];
    const float mean = float(sum) / float(window);
    curve.push_back({s.x[i], int(pc::roundHalfEven(mean))});
  }
  return curve;
}

std::string DateLabel(const std::string& date) { return ShortDate(UnpackDate(PackDate(date))); }

}  // namespace korven::loadplot
