#pragma once
// The settings of the environment checked before a program starts: a value
// that cannot mean anything stops the run with exit status 2 and a line
// naming the setting, rather than being taken for something else.
#include <string>

namespace pc {

// The message for the first malformed setting; empty when all are sound.
std::string malformedSetting();

}  // namespace pc
