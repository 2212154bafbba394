/*
 * Turns one line into a full record through SetText, which does the padding and cutting.
 */
#include "compilers/text_line_record.h"

namespace korven {

TextLineRecord TextLineRecord::FromLine(std::string_view line) {
  TextLineRecord r;
  r.SetText(line);
  return r;
}

}  // namespace korven
