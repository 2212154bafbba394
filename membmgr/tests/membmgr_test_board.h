#pragma once
// A board for MEMBMGR's tests: a 129-line KORVEN.CFG with the data directory
// C:\DATA\, user records built byte by byte at the host's offsets (every byte
// that MEMBMGR does not name holds a pattern, so a whole-file comparison
// shows any byte lost), and runs of the program or of one of its parts.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/keyboard_mouse_sound.h"
#include "membmgr/membmgr_startup.h"
#include "membmgr/membmgr_state.h"
#include "platform/machine.h"
#include "testkit/board.h"
#include "testkit/screen.h"

int run_membmgr(pc::Machine&, const std::vector<std::string>&);

namespace membmgr_test {

inline std::string Pattern(std::size_t n, int seed) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += char(seed * 13 + 29 * int(i) + 3);
  return s;
}

// A packed date: year (two digits), month, day.
inline std::string Date(int yy, int mm, int dd) {
  return std::string{char(yy), char(mm), char(dd)};
}

struct User {
  std::string name;
  std::string lastLogon = Date(26, 12, 20);
  int access = 10;
  int expertise = 1;
  std::vector<int> flags = {};
  int seed = 1;
};

// Name at 0 (31), LastLogon at 73, Expertise at 93, AccessLevel at 124,
// OptionFlags at 131 (8 bytes), FormatVersion at 445.
inline std::string Record(const User& u) {
  std::string r = Pattern(512, u.seed);
  r.replace(0, 31, (u.name + std::string(31, ' ')).substr(0, 31));
  r.replace(73, 3, u.lastLogon);
  r[93] = char(u.expertise);
  r[124] = char(u.access);
  std::string flags(8, '\0');
  for (int f : u.flags) flags[std::size_t((f - 1) / 8)] |= char(1 << ((f - 1) % 8));
  r.replace(131, 8, flags);
  r[445] = 0x00;
  r[446] = 0x02;
  return r;
}

inline std::string Records(const std::vector<User>& users) {
  std::string all;
  for (const User& u : users) all += Record(u);
  return all;
}

// USERS.IND entries: the name padded to 31 and the 16-bit record number.
inline std::string IndexOf(const std::vector<std::string>& names) {
  std::string all;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int n = int(i) + 1;
    all += (names[i] + std::string(31, ' ')).substr(0, 31);
    all += char(n & 0xFF);
    all += char(n >> 8);
  }
  return all;
}

// The configuration lines of the tests' board: data in C:\DATA\, the
// backup in C:\BAK\, 30 days before a purge, new users at level 10.
inline std::map<int, std::string> MembmgrConfig() {
  std::map<int, std::string> lines = testkit::Board::standardConfig();
  lines[27] = "C:\\DATA\\";
  lines[28] = "C:\\DATA\\";
  lines[30] = "C:\\BAK\\";
  lines[33] = "30";
  lines[35] = "10";
  return lines;
}

// The directories, the section names and KORVEN.CFG of those lines.
inline void SetUpMembmgrBoard(const testkit::Board& board,
                              const std::map<int, std::string>& lines = MembmgrConfig()) {
  board.mkdir("DATA");
  board.mkdir("BAK");
  std::string names;
  for (int j = 1; j <= 255; ++j) names += ("Section " + std::to_string(j) + std::string(80, ' ')).substr(0, 80);
  board.write("DATA/SECTIONS.RND", names);
  board.config(lines, 129);
}

class MembmgrBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    lines = MembmgrConfig();
    SetUpMembmgrBoard(board, lines);
  }
  void WriteConfig() { board.config(lines, 129); }

  // The whole program with a key script.
  int Run(const std::string& keys, const std::vector<std::string>& args = {}) {
    NewSession(keys);
    return session->run(run_membmgr, args);
  }

  // The start-up, then part with the state it built; the exit code of the
  // stop that ends it (-1 when part returns).
  int Call(const std::string& keys,
           const std::function<void(pc::Machine&, korven::MembmgrState&)>& part,
           const std::vector<std::string>& args = {}) {
    NewSession(keys);
    try {
      korven::StartMembmgr(M(), state, args);
      part(M(), state);
    } catch (const pc::ProgramExit& e) {
      return e.code;
    }
    return -1;
  }

  void NewSession(const std::string& keys) {
    session = std::make_unique<testkit::Session>(options ? *options : board.options(), keys);
    if (prepare) prepare(M());
  }

  // The start-up alone.
  int StartOnly(const std::vector<std::string>& args = {}) {
    return Call("", [](pc::Machine&, korven::MembmgrState&) {}, args);
  }

  pc::Machine& M() { return session->m(); }
  std::string Row(int row) { return testkit::rowText(M(), row); }
  std::string Screen() { return testkit::screenText(M()); }
  bool OnScreen(const std::string& text) {
    for (int r = 1; r <= 25; ++r)
      if (Row(r).find(text) != std::string::npos) return true;
    return false;
  }
  std::string Data(const std::string& name) { return board.read("DATA/" + name); }
  bool DataHas(const std::string& name) { return board.exists("DATA/" + name); }
  // Insert, Caps Lock, Num Lock, Scroll Lock as GetLockKeys gives them.
  std::vector<int> LockKeys() {
    int ins, caps, num, scroll;
    korven::GetLockKeys(M(), ins, caps, num, scroll);
    return {ins, caps, num, scroll};
  }
  int Chirps() {
    int n = 0;
    for (const pc::Tone& t : M().speaker.log()) n += t.hz == 420;
    return n;
  }

  testkit::Board board;
  std::map<int, std::string> lines;
  std::unique_ptr<testkit::Session> session;
  korven::MembmgrState state;
  std::optional<pc::MachineOptions> options;      // board.options() when unset
  std::function<void(pc::Machine&)> prepare;      // on the new machine, before the run
};

}  // namespace membmgr_test
