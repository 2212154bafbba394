#include "lib/strings.h"
#include "usertools/rostsync.h"

namespace korven::rostsync {

namespace {
std::string WithBackslash(std::string dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}
}  // namespace

BoardDirs SplitCommandTail(const std::string& tail) {
  if (tail.empty()) return {.message = "Missing Command-Line Forum Path Parameter."};
  const std::size_t blank = tail.find(' ');
  if (blank == std::string::npos) return {.message = "Missing Path to the Forum's KORVEN.CFG."};
  // Everything after the first blank, inner blanks included, is the target.
  return {.source = WithBackslash(UpperTrim(tail.substr(0, blank))),
          .target = WithBackslash(UpperTrim(tail.substr(blank + 1)))};
}

}  // namespace korven::rostsync
