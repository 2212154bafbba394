#pragma once
// Key scripts: plain characters stand for themselves, named keys go in
// braces: "12,s{Enter}{F2}{Alt-F2}{Esc}". Names: Enter, Esc, Tab, Shift-Tab,
// Backspace, Ctrl-Backspace, Up, Down, Left, Right, Home, End, PgUp, PgDn,
// Ins, Del, F1-F10, Alt-F2, Ctrl-Home, Ctrl-End, Ctrl-PgUp, Ctrl-PgDn,
// Ctrl-Left, Ctrl-Right, Ctrl-A..Ctrl-Z, "{{}" for a brace, {#NNN} for the
// byte NNN.
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/keys.h"

namespace testkit {

std::deque<pc::Key> keys(std::string_view script);

// The keys of script, after `meanwhile` has run once, at the moment the
// program first asks for a key: what another program or the host does while
// the operator is typing.
std::unique_ptr<pc::KeySource> keysAfter(std::function<void()> meanwhile, std::string_view script);

}  // namespace testkit
