/*
 * Turns a comment line number into its byte offset within the user record.
 */
#include "membmgr/user_record.h"

#include <stdexcept>

namespace korven {

std::size_t UserRecord::commentOffset(int line) {
  if (line < 1 || line > kCommentLines) throw std::out_of_range("comment line outside 1-3");
  return 203 + std::size_t(line - 1) * kCommentWidth;
}

}  // namespace korven
