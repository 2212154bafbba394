/*
 * Packs words greedily into lines; stream extraction splits the text, so its own newlines and
 * repeated blanks are lost, and blank text gives an empty string.
 */
#include "platform/text_wrap.h"

#include <sstream>

namespace pc {

std::string wrapAtWords(const std::string& text, int width) {
  std::istringstream words(text);
  std::string out, line, word;
  while (words >> word) {
    if (!line.empty() && int(line.size() + 1 + word.size()) > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out += line + "\n";
  return out;
}

}  // namespace pc
