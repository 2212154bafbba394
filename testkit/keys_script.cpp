/*
 * Turns a key script into the queue of key presses that a test feeds to a program. keys() walks
 * the text once, looking up braced names in a table shared by every call, and throws on a
 * malformed script instead of skipping the bad part. keysAfter() parses at once too, so a bad
 * script fails before the program asks for a key.
 */
#include "testkit/keys_script.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace testkit {

namespace {
const std::map<std::string, pc::Key>& named() {
  using namespace pc::scan;
  static const std::map<std::string, pc::Key> table = [] {
    std::map<std::string, pc::Key> t = {
        {"Enter", {13, Enter}},   {"Esc", {27, Esc}},
        {"Tab", {9, Tab}},        {"Shift-Tab", {0, ShiftTab}},
        {"Backspace", {8, Backspace}}, {"Ctrl-Backspace", {127, Backspace}},
        {"Up", {0, Up}},          {"Down", {0, Down}},
        {"Left", {0, Left}},      {"Right", {0, Right}},
        {"Home", {0, Home}},      {"End", {0, End}},
        {"PgUp", {0, PgUp}},      {"PgDn", {0, PgDn}},
        {"Ins", {0, Ins}},        {"Del", {0, Del}},
        {"Alt-F2", {0, AltF2}},   {"Ctrl-Home", {0, CtrlHome}},
        {"Ctrl-End", {0, CtrlEnd}}, {"Ctrl-PgUp", {0, CtrlPgUp}},
        {"Ctrl-PgDn", {0, CtrlPgDn}}, {"Ctrl-Left", {0, CtrlLeft}},
        {"Ctrl-Right", {0, CtrlRight}}, {"{", pc::charKey('{')},
    };
    // Relies on the function keys' scan codes being consecutive: F10 is F1 + 9.
    for (int i = 1; i <= 10; ++i) t["F" + std::to_string(i)] = {0, uint8_t(F1 + i - 1)};
    for (char c = 'A'; c <= 'Z'; ++c) t[std::string("Ctrl-") + c] = pc::charKey(uint8_t(c - 'A' + 1));
    return t;
  }();
  return table;
}
}  // namespace

std::deque<pc::Key> keys(std::string_view script) {
  std::deque<pc::Key> out;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      out.push_back(pc::charKey(uint8_t(script[i])));
      continue;
    }
    // Starting two past the brace makes a name at least one character long, so "{}" alone counts
    // as unclosed.
    const std::size_t end = script.find('}', i + 2);
    if (end == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
    const std::string name(script.substr(i + 1, end - i - 1));
    if (name.size() > 1 && name[0] == '#') {
      // The cast keeps the low eight bits, so {#256} gives byte 0; a name without a leading number
      // makes stoi throw.
      out.push_back(pc::charKey(uint8_t(std::stoi(name.substr(1)))));
    } else {
      auto it = named().find(name);
      if (it == named().end()) throw std::invalid_argument("unknown key {" + name + "}");
      out.push_back(it->second);
    }
    i = end;
  }
  return out;
}

namespace {

class KeysAfter : public pc::KeySource {
 public:
  KeysAfter(std::function<void()> meanwhile, std::deque<pc::Key> keys)
      : meanwhile_(std::move(meanwhile)), keys_(std::move(keys)) {}
  std::optional<pc::Key> next(bool block) override {
    // Emptied before it is called, so a nested request for a key can't run it again.
    if (meanwhile_) std::exchange(meanwhile_, nullptr)();
    return keys_.next(block);
  }

 private:
  std::function<void()> meanwhile_;
  pc::ScriptedKeys keys_;
};

}  // namespace

std::unique_ptr<pc::KeySource> keysAfter(std::function<void()> meanwhile, std::string_view script) {
  return std::make_unique<KeysAfter>(std::move(meanwhile), keys(script));
}

}  // namespace testkit
