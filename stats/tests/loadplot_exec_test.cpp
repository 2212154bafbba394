// The graph executable without a terminal: a key on standard input ends it,
// the picture lands where KORVEN_GRAPHICS says, or as LOADPLOT.PNG here.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "testkit/board.h"
#include "testkit/exec.h"

namespace stats_test {
namespace {

const std::string kSamples =
    "01-05-1992, 120 \r\n02-05-1992, 180 \r\n03-05-1992, 150 \r\n12-25-1993, 400 \r\n";

TEST(LoadplotExecutable, DrawsThePictureAndEndsOnAKey) {
  testkit::Board board;
  board.write("USERGRAF.DAT", kSamples);
  const testkit::ExecResult r = testkit::runExecutable(
      "loadplot", {}, board.dir(), "x", {{"KORVEN_GRAPHICS", board.path("chart.png")}});
  ASSERT_EQ(r.status, 0) << r.err;
  // The screen as it stood while the chart waited for its key, not the
  // cleared one of the text mode it returns to.
  std::string expected = " 400\n" + std::string(9, '\n') + " U\n S\n E\n R\n S\n" +
                         std::string(8, '\n') + " 120\n1-5-92" + std::string(66, ' ') +
                         "12-25-93\n";
  EXPECT_EQ(r.out, expected);
  // Where the picture went: one line after the screen, never on it.
  EXPECT_EQ(r.err, "The graph is in " + board.path("chart.png") + ".\n");
  EXPECT_FALSE(board.exists("LOADPLOT.PNG"));

  pc::IndexedImage image;
  std::string error;
  ASSERT_TRUE(pc::ReadIndexedPng(board.path("chart.png"), image, error)) << error;
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 350);
  EXPECT_EQ(image.palette, std::vector<pc::Rgb>(pc::kStandardPalette.begin(),
                                                pc::kStandardPalette.end()));
  EXPECT_EQ(image.pixels[7 * 640 + 40], 3);    // the top of the vertical axis
  EXPECT_EQ(image.pixels[329 * 640 + 639], 3);  // the end of the horizontal one
  EXPECT_EQ(image.pixels[100 * 640 + 300], 1);  // the background
}

TEST(LoadplotExecutable, AnEndedInputStopsWithThePictureWritten) {
  testkit::Board board;
  board.write("USERGRAF.DAT", kSamples);
  const testkit::ExecResult r = testkit::runExecutable("loadplot", {}, board.dir(), "",
                                                       {{"KORVEN_GRAPHICS", ""}});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("input ended"), std::string::npos) << r.err;
  EXPECT_TRUE(board.exists("LOADPLOT.PNG"));
}

}  // namespace
}  // namespace stats_test
