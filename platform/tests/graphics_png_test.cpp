// The picture file: an indexed PNG of 640 x 350 in the standard palette,
// read back with libpng; when it is written, and a write that fails.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "testkit/board.h"

namespace {

pc::IndexedImage ReadBack(const std::string& file) {
  pc::IndexedImage image;
  std::string error;
  EXPECT_TRUE(pc::ReadIndexedPng(file, image, error)) << error;
  return image;
}

int At(const pc::IndexedImage& image, int x, int y) {
  return image.pixels.at(std::size_t(y) * image.width + x);
}

TEST(GraphicsPicture, WrittenOnLeavingInTheColoursShown) {
  testkit::Board board;
  const std::string file = board.path("chart.png");
  pc::Graphics g(file);
  g.enter(3, 1);
  g.line(40, 7, 40, 329);
  g.pset(639, 349, 14);
  g.locate(1, 1);
  g.print("8", 11);
  EXPECT_FALSE(board.exists("chart.png"));
  ASSERT_TRUE(g.leave());

  const pc::IndexedImage image = ReadBack(file);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 350);
  ASSERT_EQ(image.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image.palette[i], pc::kStandardPalette[i]) << i;
  EXPECT_EQ(image.palette[1], (pc::Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(image.palette[14], (pc::Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(At(image, 40, 7), 3);
  EXPECT_EQ(At(image, 40, 329), 3);
  EXPECT_EQ(At(image, 41, 200), 1);    // background where nothing was drawn
  EXPECT_EQ(At(image, 639, 349), 14);  // the last pixel of the last row
  EXPECT_EQ(At(image, 2, 2), 11);      // the top of the "8" (.####. on row 2)
  EXPECT_EQ(At(image, 0, 2), 1);       // the cell's own background
}

TEST(GraphicsPicture, KeptAsItWasWhenNothingIsWritten) {
  testkit::Board board;
  const std::string file = board.path("chart.png");
  {
    pc::Graphics g(file);
    g.enter(3, 1);
    g.pset(1, 1);
    ASSERT_TRUE(g.writePicture());
    g.pset(2, 2);
    g.leave(false);  // an abandoned chart does not replace the written one
  }
  EXPECT_EQ(At(ReadBack(file), 2, 2), 1);
  {
    pc::Graphics g(file);
    g.enter(5, 0);
    g.pset(3, 3);
  }  // ending in graphics mode writes the picture
  EXPECT_EQ(At(ReadBack(file), 3, 3), 5);
}

TEST(GraphicsPicture, AFailedWriteIsReportedAndLeavesNoFile) {
  testkit::Board board;
  board.write("chart.png", "older");
  pc::Graphics g(board.path("missing/chart.png"));
  g.enter(3, 1);
  EXPECT_FALSE(g.leave());
  EXPECT_NE(g.error().find("missing/chart.png"), std::string::npos) << g.error();
  EXPECT_FALSE(board.exists("missing"));

  pc::IndexedImage bad{2, 2, {0, 1, 2, 3}, {{0, 0, 0}, {1, 1, 1}}};
  std::string error;
  EXPECT_FALSE(pc::WriteIndexedPng(board.path("chart.png"), bad, error));
  EXPECT_EQ(board.read("chart.png"), "older");
  EXPECT_FALSE(pc::ReadIndexedPng(board.path("chart.png"), bad, error));
}

}  // namespace
