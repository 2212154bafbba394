#pragma once
// Plain text broken into lines at blanks, for messages printed outside the
// program's screen (a terminal too small for it).
#include <string>

namespace pc {

// text's words in lines of at most width characters, each line ended by
// "\n"; a word longer than width stands on a line of its own.
std::string wrapAtWords(const std::string& text, int width);

}  // namespace pc
