/*
 * Turns the argument list into a checked command. Each argument is cut at its slashes into an
 * optional file name and options, and the options fill in the command as they are met. Keys are
 * checked against the record length at the end, because /L may follow them.
 */
#include "outside/colat/colat_command.h"

#include <cctype>

#include "outside/colat/sort_error.h"

namespace colat {
namespace {

// Largest record /L accepts: a record is held whole in memory.
constexpr std::size_t MaxRecordLength = 16u << 20;

[[noreturn]] void bad(const std::string& option, const std::string& why) {
  throw SortError("bad option \"" + option + "\": " + why);
}

// Reads a decimal number of at least 1 at text[pos], moving pos past it.
std::size_t number(const std::string& option, std::size_t& pos, const char* what) {
  std::size_t start = pos, value = 0;
  while (pos < option.size() && std::isdigit(static_cast<unsigned char>(option[pos]))) {
    value = value * 10 + static_cast<std::size_t>(option[pos] - '0');
    // Checking after each digit keeps value at 16777216 or less before the next multiplication, so
    // a long row of digits cannot overflow. Columns and widths share this limit.
    if (value > MaxRecordLength) bad(option, std::string(what) + " is too large");
    ++pos;
  }
  if (pos == start) bad(option, std::string(what) + " expected");
  if (value == 0) bad(option, std::string(what) + " must be at least 1");
  return value;
}

void parseOption(const std::string& option, ColatCommand& cmd, bool& lengthSeen) {
  // option starts with '/'
  if (option.size() < 2) bad(option, "option letter expected");
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(option[1])));
  std::size_t pos = 2;
  if (letter == 'Q') {
    cmd.quiet = true;
  } else if (letter == 'L') {
    if (lengthSeen) bad(option, "record length given twice");
    lengthSeen = true;
    cmd.spec.recordLength = number(option, pos, "record length");
  } else if (letter == '+' || letter == '-') {
    SortKey key;
    key.descending = letter == '-';
    // Columns count from 1 and offsets from 0: "/+5,3" gives offset 4 and width 3.
    key.offset = number(option, pos, "column") - 1;
    if (pos < option.size() && option[pos] == ',') {
      ++pos;
      key.width = number(option, pos, "width");
    }
    cmd.spec.keys.push_back(key);
  } else {
    bad(option, "unknown option");
  }
  // Each branch leaves pos after what it used, so "/Qx" is refused for its "x".
  if (pos != option.size()) bad(option, "unexpected \"" + option.substr(pos) + "\"");
}

std::string keyText(const SortKey& key) {
  std::string text = std::string(key.descending ? "/-" : "/+") + std::to_string(key.offset + 1);
  if (key.width != SortKey::ToEnd) text += "," + std::to_string(key.width);
  return text;
}

}  // namespace

ColatCommand parseColatCommand(const std::vector<std::string>& args) {
  ColatCommand cmd;
  std::vector<std::string> names;
  bool lengthSeen = false;
  for (const std::string& arg : args) {
    if (arg.empty()) continue;
    // A DOS name cannot hold '/', so every '/' starts an option.
    std::size_t slash = arg.find('/');
    // With no slash this takes the whole argument; a slash at 0 means there is no name.
    if (slash != 0) names.push_back(arg.substr(0, slash));
    while (slash != std::string::npos) {
      std::size_t next = arg.find('/', slash + 1);
      // "/+1,12/Q" is cut at 0 and 6 into "/+1,12" and "/Q". For the last piece next is npos, and
      // substr stops at the end of the text.
      parseOption(arg.substr(slash, next - slash), cmd, lengthSeen);
      slash = next;
    }
  }
  if (names.size() < 2) throw SortError(names.empty() ? "input and output files expected"
                                                      : "output file expected");
  if (names.size() > 2) throw SortError("unexpected argument \"" + names[2] + "\"");
  cmd.input = names[0];
  cmd.output = names[1];
  if (std::size_t n = cmd.spec.recordLength) {
    for (const SortKey& key : cmd.spec.keys) {
      // The offset is tested first so that n - key.offset cannot wrap below zero. In a 10-byte
      // record "/+8,3" has offset 7 and just fits, while "/+8,4" does not.
      bool fits = key.offset < n && (key.width == SortKey::ToEnd || key.width <= n - key.offset);
      if (!fits)
        throw SortError("key " + keyText(key) + " reaches past the end of the " +
                        std::to_string(n) + "-byte record");
    }
  }
  return cmd;
}

}  // namespace colat
