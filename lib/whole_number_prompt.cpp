#include "lib/whole_number_prompt.h"

#include <cmath>

#include "platform/numbers.h"

namespace korven {

int32_t InputWholeNumber(pc::Machine& m, const std::string& prompt, bool keepCursor) {
  for (;;) {
    const double v = pc::parseNumber(m.con.input(prompt, {pc::ItemKind::Number}, true)[0]);
    if (v == std::floor(v) && v >= -2147483648.0 && v <= 2147483647.0) {
      if (!keepCursor) m.con.newline();
      return int32_t(v);
    }
    // The same notice as the console's own for a reply that is no number.
    m.con.newline();
    m.con.printLine(pc::Console::kRedoNotice);
  }
}

}  // namespace korven
