// The user-count graph: the file name, the scaling and the averages, then
// whole runs on a board whose picture is read back and checked pixel by
// pixel and cell by cell.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics_font.h"
#include "platform/png_writer.h"
#include "stats/loadplot.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace stats_test {
namespace {

using namespace korven::loadplot;
using testkit::rowText;

// "MM-DD-YYYY, count " lines as the pack writes them.
std::string Lines(const std::vector<std::pair<std::string, int>>& samples) {
  std::string text;
  for (const auto& [date, count] : samples)
    text += date + ", " + std::to_string(count) + " \r\n";
  return text;
}

// n samples a day apart from 01-01-1992 (days 1-28 of each month), counts from f.
template <typename F>
std::vector<std::pair<std::string, int>> Daily(int n, F f) {
  std::vector<std::pair<std::string, int>> samples;
  for (int i = 0; i < n; ++i) {
    const int day = i % 28 + 1, month = i / 28 % 12 + 1, year = 1992 + i / 336;
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
    samples.push_back({date, f(i)});
  }
  return samples;
}

Samples Scaled(const std::vector<std::pair<std::string, int>>& samples) {
  Samples s;
  for (const auto& [date, count] : samples) s.Add(date, int16_t(count));
  Scale(s);
  return s;
}

TEST(LoadplotFileName, EmptyDefaultsAndABareNameGetsDat) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "USERGRAF.DAT"},
      {{"  "}, "USERGRAF.DAT"},
      {{"graph"}, "GRAPH.DAT"},
      {{"GRAPH.TXT"}, "GRAPH.TXT"},
      {{"..\\data\\graph"}, "..\\DATA\\GRAPH"},  // a "." anywhere counts
  };
  for (const auto& [args, name] : cases) EXPECT_EQ(DataFileName(args), name);
}

TEST(LoadplotScale, PixelsRoundHalvesToEven) {
  Samples s;
  // Four counts over a range of 4 and days over a range of 16: the raw
  // positions are 329, 248.5, 87.5, 7 and 40, 77.5, 152.5, 640.
  s.Add("01-01-1992", 0);
  s.Add("01-02-1992", 1);
  s.Add("01-04-1992", 3);
  s.Add("01-17-1992", 4);
  Scale(s);
  EXPECT_EQ(s.y, (std::vector<int16_t>{329, 248, 88, 7}));
  EXPECT_EQ(s.x, (std::vector<int16_t>{40, 78, 152, 640}));
}

TEST(LoadplotScale, ExtremesComeFromTheDatesNotTheFileOrder) {
  Samples s;
  s.Add("03-01-1992", 50);
  s.Add("01-05-1992", 20);
  s.Add("12-25-1993", 80);
  s.Add("01-05-1992", 10);  // the same oldest date again: not strictly older
  s.Add("06-01-1992", 30);
  EXPECT_EQ(s.firstDate, "01-05-1992");
  EXPECT_EQ(s.lastDate, "12-25-1993");
  EXPECT_EQ(s.minY, 10);
  EXPECT_EQ(s.maxY, 80);
  EXPECT_EQ(DateLabel(s.firstDate), "1-5-92");
  EXPECT_EQ(DateLabel(s.lastDate), "12-25-93");
  Scale(s);
  EXPECT_EQ(s.x[1], 40);
  EXPECT_EQ(s.x[3], 40);  // one date, one x: the curve goes straight down there
  EXPECT_EQ(s.x[2], 640);
}

TEST(LoadplotScale, OneDateOrOneCountLiesOnTheAxes) {
  Samples s;
  s.Add("05-05-1995", 77);
  s.Add("05-05-1995", 77);
  Scale(s);
  EXPECT_EQ(s.x, (std::vector<int16_t>{40, 40}));
  EXPECT_EQ(s.y, (std::vector<int16_t>{329, 329}));
}

TEST(LoadplotAverages, RunningMeansOfTheScaledValues) {
  Samples s;
  s.x = {10, 20, 30, 40, 50};
  s.y = {100, 101, 104, 110, 111};
  // Means of three: 305/3 = 101.67, 315/3 = 105, 325/3 = 108.33.
  const std::vector<Point> curve = AverageCurve(s, 3);
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_EQ(curve[0].x, 30);
  EXPECT_EQ(curve[0].y, 102);
  EXPECT_EQ(curve[1].y, 105);
  EXPECT_EQ(curve[2].x, 50);
  EXPECT_EQ(curve[2].y, 108);
  s.y = {1, 2, 3, 4, 6};  // means of two: 1.5 and 3.5 and 5 round to even
  const std::vector<Point> halves = AverageCurve(s, 2);
  EXPECT_EQ(halves[0].y, 2);
  EXPECT_EQ(halves[2].y, 4);
  EXPECT_TRUE(AverageCurve(s, 6).empty());
}

// A run on a board and the picture it leaves.
struct PlotBoard {
  int Run(const std::vector<std::string>& args = {}, const std::string& keys = "x") {
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_loadplot, args);
  }
  pc::Machine& m() { return session->m(); }
  bool HasPicture() const { return board.exists("LOADPLOT.PNG"); }
  const pc::IndexedImage& Picture() {
    std::string error;
    if (picture.pixels.empty()) {
      EXPECT_TRUE(pc::ReadIndexedPng(board.path("LOADPLOT.PNG"), picture, error)) << error;
    }
    return picture;
  }
  int At(int x, int y) { return Picture().pixels.at(std::size_t(y) * 640 + x); }
  int Count(int color, int minX = 0, int maxX = 639, int minY = 0, int maxY = 349) {
    int n = 0;
    for (int y = minY; y <= maxY; ++y)
      for (int x = minX; x <= maxX; ++x) n += At(x, y) == color;
    return n;
  }
  // The text of cells on the picture: each cell's pixels that differ from
  // the background matched against the glyphs; '?' where none matches.
  std::string Text(int row, int col, int len, int bg) {
    std::string text;
    for (int c = col; c < col + len; ++c) {
      pc::Glyph cell{};
      for (int r = 0; r < 14; ++r)
        for (int b = 0; b < 8; ++b)
          if (At((c - 1) * 8 + b, (row - 1) * 14 + r) != bg) cell[r] |= uint8_t(0x80 >> b);
      char found = '?';
      for (int ch = 0x20; ch <= 0xC4; ch = ch == 0x7E ? 0xC4 : ch + 1)
        if (pc::GlyphFor(uint8_t(ch)) == cell) found = char(ch);
      text += found;
    }
    return text;
  }
  // The colour of a cell's glyph pixels.
  int TextColor(int row, int col, int bg) {
    for (int r = 0; r < 14; ++r)
      for (int b = 0; b < 8; ++b)
        if (int c = At((col - 1) * 8 + b, (row - 1) * 14 + r); c != bg) return c;
    return bg;
  }

  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
  pc::IndexedImage picture;
};

// Nine samples on consecutive days, counts over a range of 322, so that a
// sample lies at x = 40 + 75 (i - 1) and y = 329 - (count - 100). Blank
// lines between them are no samples.
const std::string kNine =
    Lines({{"01-01-1992", 100}, {"01-02-1992", 422}, {"01-03-1992", 200}}) + "\r\n   \r\n" +
    Lines({{"01-04-1992", 300}, {"01-05-1992", 150}, {"01-06-1992", 250}, {"01-07-1992", 400},
           {"01-08-1992", 350}, {"01-09-1992", 120}});

TEST(LoadplotRun, NineSamplesWithoutConfiguration) {
  PlotBoard p;
  p.board.write("USERGRAF.DAT", kNine);
  EXPECT_EQ(p.Run(), 0);
  ASSERT_TRUE(p.HasPicture());
  // Colour 3 on background 1; the axes.
  EXPECT_EQ(p.At(300, 100), 1);
  EXPECT_EQ(p.At(40, 7), 3);
  EXPECT_EQ(p.At(40, 200), 3);
  EXPECT_EQ(p.At(639, 329), 3);
  EXPECT_EQ(p.At(40, 6), 1);
  EXPECT_EQ(p.Text(11, 2, 1, 1) + p.Text(12, 2, 1, 1) + p.Text(13, 2, 1, 1) +
                p.Text(14, 2, 1, 1) + p.Text(15, 2, 1, 1),
            "USERS");
  // The data curve through the samples, the last segment cut at the edge.
  for (auto [x, y] : {std::pair{115, 7}, {190, 229}, {265, 129}, {340, 279}, {415, 179}, {490, 29}, {565, 79}})
    EXPECT_EQ(p.At(x, y), 3) << x << "," << y;
  EXPECT_GT(p.Count(3, 639, 639, 290, 320), 0);
  // The 7-sample curve from sample 7 on: means 168.7, 133, 176.1 of the
  // scaled values, at x 490, 565 and 640; nothing of it to the left.
  EXPECT_EQ(p.At(490, 169), 11);
  EXPECT_EQ(p.At(565, 133), 11);
  EXPECT_EQ(p.Count(11, 0, 489, 0, 335), 0);
  EXPECT_EQ(p.Count(14), 0);
  EXPECT_EQ(p.Count(10), 0);
  // Labels and the legend.
  EXPECT_EQ(p.Text(1, 1, 4, 1), " 422");
  EXPECT_EQ(p.Text(24, 1, 4, 1), " 100");
  EXPECT_EQ(p.Text(25, 1, 8, 1), "1-1-92  ");
  EXPECT_EQ(p.Text(25, 73, 8, 1), "1-9-92  ");
  EXPECT_EQ(p.Text(25, 15, 14, 1), "\xC4\xC4\xC4 7 Day Avg.");
  EXPECT_EQ(p.TextColor(25, 15, 1), 11);
  EXPECT_EQ(p.TextColor(25, 19, 1), 3);
  EXPECT_EQ(p.Text(25, 29, 44, 1), std::string(44, ' '));
  // Back in text mode, cleared in the colours, border included.
  EXPECT_EQ(rowText(p.m(), 12), "");
  EXPECT_EQ(testkit::attrAt(p.m(), 1, 1), 0x13);
  EXPECT_EQ(p.m().con.borderColor(), 1);
}

// The graphics screen has no text cursor: none shows over the chart's labels
// while it waits for its key, and the text mode has it again.
TEST(LoadplotRun, NoTextCursorWhileTheChartWaits) {
  struct WatchingKeys : pc::KeySource {
    pc::Machine* m = nullptr;
    std::optional<bool> hiddenAtTheKey;
    std::optional<pc::Key> next(bool) override {
      if (hiddenAtTheKey) return std::nullopt;
      hiddenAtTheKey = m->bios.cursorHidden();
      return pc::charKey('x');
    }
  };
  PlotBoard p;
  p.board.write("USERGRAF.DAT", kNine);
  p.session = std::make_unique<testkit::Session>(p.board, "");
  auto keys = std::make_unique<WatchingKeys>();
  WatchingKeys& watch = *keys;
  watch.m = &p.m();
  p.m().setKeys(std::move(keys));
  ASSERT_EQ(p.session->run(run_loadplot, {}), 0);
  ASSERT_TRUE(watch.hiddenAtTheKey.has_value());
  EXPECT_TRUE(*watch.hiddenAtTheKey);
  EXPECT_FALSE(p.m().bios.cursorHidden());
}

TEST(LoadplotRun, EachAverageNeedsMoreSamplesThanItsThreshold) {
  struct Case {
    int n;
    int lines7, lines30, lines60;
  };
  for (const Case& c : {Case{8, 0, 0, 0}, Case{31, 1, 1, 0}, Case{61, 1, 1, 1}}) {
    PlotBoard p;
    const auto samples = Daily(c.n, [](int i) { return 100 + i * 37 % 50 + i; });
    p.board.write("USERGRAF.DAT", Lines(samples));
    ASSERT_EQ(p.Run(), 0);
    SCOPED_TRACE(c.n);
    EXPECT_EQ(p.Count(11, 0, 639, 0, 335) > 0, c.lines7 > 0);
    EXPECT_EQ(p.Count(14, 0, 639, 0, 335) > 0, c.lines30 > 0);
    EXPECT_EQ(p.Count(10, 0, 639, 0, 335) > 0, c.lines60 > 0);
    EXPECT_EQ(p.Text(25, 15, 3, 1), c.lines7 ? "\xC4\xC4\xC4" : "   ");
    EXPECT_EQ(p.Text(25, 33, 15, 1), c.lines30 ? "\xC4\xC4\xC4 30 Day Avg." : std::string(15, ' '));
    EXPECT_EQ(p.Text(25, 52, 15, 1), c.lines60 ? "\xC4\xC4\xC4 60 Day Avg." : std::string(15, ' '));
    if (c.n == 31) {
      // One segment, from sample 30 to sample 31.
      const int x30 = Scaled(samples).x[29];
      EXPECT_EQ(p.Count(14, 0, x30 - 1, 0, 335), 0);
      EXPECT_GT(p.Count(14, x30, x30, 0, 335), 0);
    }
  }
}

TEST(LoadplotRun, ColoursFromTheConfiguration) {
  PlotBoard p;
  p.board.config({{14, "14"}, {15, "4"}}, 15);
  p.board.write("USERGRAF.DAT", kNine);
  ASSERT_EQ(p.Run(), 0);
  EXPECT_EQ(p.At(300, 100), 4);
  EXPECT_EQ(p.At(40, 100), 14);
  EXPECT_EQ(p.TextColor(1, 2, 4), 14);
  EXPECT_EQ(testkit::attrAt(p.m(), 1, 1), 0x4E);
}

TEST(LoadplotRun, LabelsOfDatesOutOfOrderAndAnOverflowingCount) {
  PlotBoard p;
  p.board.write("USERGRAF.DAT", Lines({{"03-01-1992", 500}, {"01-05-1992", 12345},
                                       {"12-25-1993", 800}, {"06-01-1992", 7}}));
  ASSERT_EQ(p.Run(), 0);
  EXPECT_EQ(p.Text(1, 1, 6, 1), "%12345");
  EXPECT_EQ(p.Text(24, 1, 4, 1), "   7");
  EXPECT_EQ(p.Text(25, 1, 6, 1), "1-5-92");
  EXPECT_EQ(p.Text(25, 73, 8, 1), "12-25-93");
}

TEST(LoadplotRun, TheReadingMessageIsErased) {
  PlotBoard p;
  // The curve keeps to the axis until its last step, far right.
  p.board.write("USERGRAF.DAT",
                Lines({{"01-01-1992", 100}, {"12-01-1992", 100}, {"12-02-1992", 200}}));
  ASSERT_EQ(p.Run(), 0);
  EXPECT_EQ(p.Count(1, 29 * 8, 630, 12 * 14, 13 * 14 - 1), (630 - 232 + 1) * 14);
}

TEST(LoadplotRun, AtMostTenThousandSamples) {
  PlotBoard full;
  full.board.write("USERGRAF.DAT", Lines(Daily(10000, [](int i) { return i % 500; })));
  ASSERT_EQ(full.Run(), 0);
  EXPECT_TRUE(full.HasPicture());

  PlotBoard over;
  over.board.write("USERGRAF.DAT", Lines(Daily(10001, [](int i) { return i % 500; })));
  ASSERT_EQ(over.Run(), 0);
  EXPECT_FALSE(over.HasPicture());
  EXPECT_EQ(rowText(over.m(), 12), "Whoa!  USERGRAF.DAT has more than 10,000 records!");
  EXPECT_EQ(rowText(over.m(), 13), "Trim some of the earliest ones and try me again.");
  EXPECT_EQ(testkit::attrAt(over.m(), 1, 1), 0x13);
  const auto& tones = over.m().speaker.log();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hz, 420);
  EXPECT_EQ(tones[1].hz, 1020);
}

TEST(LoadplotRun, StopsBeforeAndWhileReading) {
  struct Case {
    std::vector<std::string> args;
    std::string file, data, config;  // config: "" none, else the line count
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"graph"}, "GRAPH.TXT", kNine, "", "File GRAPH.DAT couldn't be found!  LOADPLOT terminated."},
      {{}, "USERGRAF.DAT", Lines({{"01-01-1992", 5}}) + "01-02-1992, 40000 \r\n", "",
       "Line 2 of USERGRAF.DAT holds a user count out of range.  LOADPLOT terminated."},
      {{}, "USERGRAF.DAT", "01-01-1992, -40000 \r\n", "",
       "Line 1 of USERGRAF.DAT holds a user count out of range."},
      {{}, "USERGRAF.DAT", "01-01-1992\r\n", "", "Line 1 of USERGRAF.DAT holds no user count."},
      {{}, "USERGRAF.DAT", Lines({{"01-01-1992", 5}}) + "01-02-1992, many \r\n", "",
       "Line 2 of USERGRAF.DAT holds a user count that is not a number."},
      {{}, "USERGRAF.DAT", kNine, "10", "KORVEN.CFG has only 10 lines"},
  };
  for (const Case& c : cases) {
    PlotBoard p;
    SCOPED_TRACE(c.message);
    p.board.write(c.file, c.data);
    if (!c.config.empty()) p.board.config({{14, "7"}}, std::stoi(c.config));
    EXPECT_EQ(p.Run(c.args), 0);
    EXPECT_EQ(rowText(p.m(), 12).substr(0, c.message.size()), c.message);
    EXPECT_FALSE(p.HasPicture());
  }
}

TEST(LoadplotRun, AnyNameWithADotIsReadAsItStands) {
  PlotBoard p;
  p.board.write("GRAPH.TXT", kNine);
  ASSERT_EQ(p.Run({"graph.txt"}), 0);
  EXPECT_EQ(p.Text(1, 1, 4, 1), " 422");
}

TEST(LoadplotRun, FilesWithoutARangeStillDraw) {
  for (const std::string& data : {std::string(), Lines({{"07-04-1992", 42}})}) {
    PlotBoard p;
    p.board.write("USERGRAF.DAT", data);
    ASSERT_EQ(p.Run(), 0);
    EXPECT_EQ(p.At(40, 7), 3);
    EXPECT_EQ(p.Text(1, 1, 4, 1), data.empty() ? "    " : "  42");
    EXPECT_EQ(p.Text(25, 1, 6, 1), data.empty() ? "      " : "7-4-92");
  }
}

TEST(LoadplotRun, AnEndedInputKeepsThePictureAndRestoresText) {
  PlotBoard p;
  p.board.write("USERGRAF.DAT", kNine);
  EXPECT_EQ(p.Run({}, ""), 3);
  EXPECT_TRUE(p.HasPicture());  // written before the wait for a key
  EXPECT_EQ(p.At(115, 7), 3);
  EXPECT_EQ(testkit::attrAt(p.m(), 13, 30), 0x07);  // the graphics text is gone
}

TEST(LoadplotRun, APictureThatCannotBeWrittenIsAFailure) {
  PlotBoard p;
  p.board.write("USERGRAF.DAT", kNine);
  const char* before = std::getenv("KORVEN_GRAPHICS");
  const std::string saved = before ? before : "";
  setenv("KORVEN_GRAPHICS", p.board.path("missing/chart.png").c_str(), 1);
  const int code = p.Run();
  if (before) {
    setenv("KORVEN_GRAPHICS", saved.c_str(), 1);
  } else {
    unsetenv("KORVEN_GRAPHICS");
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(rowText(p.m(), 12).substr(0, 33), "LOADPLOT couldn't save its graph:");
  const std::string message = testkit::cells(p.m(), 12, 1, 80) + testkit::cells(p.m(), 13, 1, 80) +
                              testkit::cells(p.m(), 14, 1, 80);
  EXPECT_NE(message.find(p.board.path("missing/chart.png")), std::string::npos) << message;
}

}  // namespace
}  // namespace stats_test
