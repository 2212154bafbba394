#pragma once
// The 640 x 350 graphics screen in 16 colours: the runtime's points, lines
// and text in the 8 x 14 cells of its 80 x 25 text grid, and the picture
// written out as an indexed PNG when the program leaves the mode (or ends in
// it).
//
// Pixels hold attributes 0-15. Attribute 0 is the background: it shows in the
// background colour, so changing that colour recolours every background
// pixel at once, as the adapter's palette does. The picture is written in the
// colours shown, so a pixel's index in the PNG is the colour number the
// program drew it in (the background colour where nothing was drawn).
//
// Points outside the screen are not drawn (a line is clipped at the edge,
// pixel by pixel). Text is drawn cell by cell: the glyph's pixels in the
// colour, the rest of the cell in the background; nothing scrolls, and text
// past row 25 is not drawn.
//
// The terminal has no graphics, so while the mode is on, the text drawn is
// also written to the cells of the active text page (when the screen is given
// a machine's memory), in the colour on the background colour: a person at a
// terminal sees the chart's words and can tell that the program waits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/png_writer.h"

namespace pc {

class Memory;
class Bios;

constexpr int kGraphicsWidth = 640, kGraphicsHeight = 350;
constexpr int kGraphicsColumns = 80, kGraphicsRows = 25;

// The sixteen colours of the standard palette, in the PC's colour order.
extern const std::array<Rgb, 16> kStandardPalette;

class Graphics {
 public:
  // outputFile: the Linux file the picture goes to (empty: none is written).
  // mem and bios, when given, receive the text mirror.
  explicit Graphics(std::string outputFile = "", Memory* mem = nullptr, Bios* bios = nullptr);
  ~Graphics();  // a picture still on the screen is written out
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Switches the mode on: the screen cleared to the background, the text
  // cursor at row 1, column 1, the last point at the centre.
  void enter(int fg, int bg);
  // Back to text mode: the picture is written (when it changed since it was
  // last written; not at all without writeOut, so that an abandoned chart
  // does not replace a finished one) and the mirrored text page is blanked
  // in attribute 07h. False when the picture could not be written (see error()).
  bool leave(bool writeOut = true);
  bool active() const { return active_; }

  // Colours 0-15 (only the low four bits count); a negative value keeps one.
  void color(int fg, int bg = -1);
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  void clear();

  // c < 0 draws in the foreground colour. pset and line move the last point.
  void pset(int x, int y, int c = -1);
  void line(int x1, int y1, int x2, int y2, int c = -1);
  void lineTo(int x, int y, int c = -1);  // from the last point
  // The attribute at (x, y); -1 outside the screen.
  int point(int x, int y) const;
  // The colour shown at (x, y): the background colour for attribute 0.
  int shownColor(int x, int y) const;

  // Text cursor on the 80 x 25 grid, 1-based.
  void locate(int row, int col);
  int textRow() const { return row_; }
  int textCol() const { return col_; }
  // Draws text at the cursor and moves it on; after column 80 the next
  // character goes to column 1 of the next row.
  void print(const std::string& text, int c = -1);
  // count copies of ch from the cursor along its row (cut at column 80); the
  // cursor does not move (the BIOS's write of a character and attribute).
  void writeCells(uint8_t ch, int c, int count);

  // Writes the picture now; false on failure (see error()).
  bool writePicture();
  const std::string& outputFile() const { return outputFile_; }
  const std::string& error() const { return error_; }
  // Every pixel's shown colour, row by row from the top left.
  std::vector<uint8_t> shownPixels() const;

 private:
  int colorOf(int c) const { return c < 0 ? fg_ : (c & 15); }
  void plot(int x, int y, int attr);
  void drawCell(int row, int col, uint8_t ch, int attr);
  void mirrorCell(int row, int col, uint8_t ch, int attr);
  void blankMirror(uint8_t attr);

  std::string outputFile_;
  Memory* mem_;
  Bios* bios_;
  // Every pixel, 0 where nothing was drawn; taken at the first pixel drawn,
  // since most programs never draw one and every start would zero it.
  std::vector<uint8_t> pixels_;
  bool active_ = false, dirty_ = false;
  int fg_ = 15, bg_ = 0;
  int lastX_ = kGraphicsWidth / 2, lastY_ = kGraphicsHeight / 2;
  int row_ = 1, col_ = 1;
  std::string error_;
};

}  // namespace pc
