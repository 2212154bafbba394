#pragma once
// The orderly stop of a program whose progress lines scroll in the print
// line's window: once lines are shown there, the message follows them.
#include <string>

#include "catalog/print_line.h"

namespace korven {

// The standard beep, an empty line and message through the print line, the
// cursor on the row after it, and the program ends with exitCode. The stop
// at row 12 would overprint a line already shown there.
[[noreturn]] void StopBelowPrintLines(pc::Machine& m, PrintLine& out, const std::string& message,
                                      int exitCode = 0);

}  // namespace korven
