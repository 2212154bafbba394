/*
 * Walks the line once with index i, taking one item per pass and stepping past the comma that ends
 * it.
 */
#include "lib/input_items.h"

namespace korven {

std::vector<std::string> SplitInputItems(const std::string& line) {
  std::vector<std::string> items;
  if (line.find_first_not_of(' ') == std::string::npos) return items;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    const bool quoted = i < line.size() && line[i] == '"';
    std::string item;
    if (quoted) {
      const std::size_t close = line.find('"', i + 1);
      item = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      i = close == std::string::npos ? line.size() : close + 1;
    }
    // The search starts after any closing quote, so in "b,c" x,d the quoted comma does not split
    // and the x is dropped.
    const std::size_t comma = line.find(',', i);
    if (!quoted) item = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
    items.push_back(std::move(item));
    if (comma == std::string::npos) break;
    i = comma + 1;
  }
  return items;
}

}  // namespace korven
