#pragma once
// The command line as the DOS programs saw it: the tail after the program's
// name, upper case, blanks around it removed.
#include <string>
#include <vector>

namespace korven {

std::string CommandTail(const std::vector<std::string>& args);

}  // namespace korven
