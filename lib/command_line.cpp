/*
 * Joins the arguments with single blanks and passes the whole through UpperTrim; leading empty
 * arguments add no blank.
 */
#include "lib/command_line.h"

#include "lib/strings.h"

namespace korven {

std::string CommandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (const auto& a : args) tail += (tail.empty() ? "" : " ") + a;
  return UpperTrim(tail);
}

}  // namespace korven
