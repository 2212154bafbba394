/*
 * Blanks the whole row before it overprints the centred title, so nothing the row held earlier
 * shows beside the text.
 */
#include "lib/title_bar.h"

#include "lib/screen.h"

namespace korven {

namespace {
constexpr int kPage = 0, kFullSpeed = -1, kBrighter = 8;
}

void TitleBarOnRow(pc::Machine& m, int row, const std::string& text, int fg, int bg) {
  FastPrint(m, std::string(80, ' '), row, 1, ColorAttr(fg, bg), kPage, kFullSpeed);
  const int textColour = fg == bg ? bg + kBrighter : bg;
  // A 4-character text gives column 37, the column of its leading blank.
  const int col = (78 - int(text.size())) / 2;
  FastPrint(m, " " + text + " ", row, col, ColorAttr(textColour, fg), kPage, kFullSpeed);
}

void TitleBar(pc::Machine& m, const std::string& text, int fg, int bg) {
  TitleBarOnRow(m, 1, text, fg, bg);
}

}  // namespace korven
