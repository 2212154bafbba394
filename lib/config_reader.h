#pragma once
// Reading KORVEN.CFG line by line under a stop rule, keeping every line read
// by its number and handing each to the caller as soon as it is read.
#include <functional>
#include <string>

#include "lib/config.h"
#include "platform/dos.h"

namespace pc {
class Machine;
}

namespace korven {

struct StopRule {
  enum class Kind {
    FixedCount,      // exactly lines 1..line; a shorter file is an orderly stop
    ToEofStopAfter,  // until the end of the file or once line `line` is handled
    ToEofStopAt148,  // until the end of the file or once line 148 names an existing file
  };
  Kind kind;
  int line;
  bool operator==(const StopRule&) const = default;
};

constexpr StopRule FixedCount(int n) { return {StopRule::Kind::FixedCount, n}; }
constexpr StopRule ToEofStopAfter(int n) { return {StopRule::Kind::ToEofStopAfter, n}; }
constexpr StopRule ToEofStopAt148() { return {StopRule::Kind::ToEofStopAt148, 148}; }

// Called with each line's number once the line is kept in cfg.
using LineHook = std::function<void(int number, Config& cfg)>;

// Opens file for sequential input with the share mode and reads it under the
// rule; the file is closed again before this returns or stops. When a fixed
// count finds the file too short, the orderly stop names the file, the lines
// it has and what program needs.
Config ReadConfig(pc::Machine& m, const std::string& file, const std::string& program,
                  pc::Share share, StopRule rule, const LineHook& onLine = {});

}  // namespace korven
