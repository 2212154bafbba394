#pragma once
// Items of a text file read the way the runtime's file input reads a list of
// values (FLAG5764.TXT, USERGRAF.DAT, the lists of names and masks): items are separated by commas or line
// ends, leading blanks of an item are skipped, an unquoted item ends at the
// next comma or line end (its trailing blanks kept), and an item that starts
// with a double quote runs to the closing quote, so it may hold a comma;
// anything between the closing quote and the next comma is dropped. An
// unclosed quote runs to the line end.
#include <string>
#include <vector>

namespace korven {

// The items of one line. A line of blanks only holds no item; a comma at the
// end of a line leaves an empty last item.
std::vector<std::string> SplitInputItems(const std::string& line);

}  // namespace korven
