#pragma once
// For the batch tools' tests: user records built byte by byte at the host's
// offsets, independently of the record class (every byte that no tool names
// holds a pattern, so a whole-file comparison shows any byte lost), and a
// fixture that runs one program on a board.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testkit/board.h"
#include "testkit/screen.h"

namespace sweep_test {

inline std::string Pattern(std::size_t n, int seed) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += char(seed * 7 + 31 * int(i) + 1);
  return s;
}

inline std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int s = first; s <= last; ++s) v.push_back(s);
  return v;
}

// Sections a and b together.
inline std::vector<int> With(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 32 bytes: section s is bit (s - 1) % 8 of byte (s - 1) / 8.
inline std::string Mask(const std::vector<int>& sections) {
  std::string m(32, '\0');
  for (int s : sections) {
    char& byte = m[std::size_t((s - 1) / 8)];
    byte = char(byte | (1 << ((s - 1) % 8)));
  }
  return m;
}

struct User {
  std::string name;
  int access;
  std::vector<int> allowed = {};
  std::vector<int> selected = {};
  int version = 512;
};

// Name at 0 (31), AccessLevel at 124, AllowedSections at 139 and
// SelectedSections at 171 (32 each), FormatVersion at 445 (16 bits).
inline std::string Record(const User& u, int seed) {
  std::string r = Pattern(512, seed);
  r.replace(0, 31, (u.name + std::string(31, ' ')).substr(0, 31));
  r[124] = char(u.access);
  r.replace(139, 32, Mask(u.allowed));
  r.replace(171, 32, Mask(u.selected));
  r[445] = char(u.version & 0xFF);
  r[446] = char((u.version >> 8) & 0xFF);
  return r;
}

// Record n is built with seed n, so a before and an after file built from
// the same users differ only where the fields differ.
inline std::string Users(const std::vector<User>& users) {
  std::string file;
  int seed = 1;
  for (const User& u : users) file += Record(u, seed++);
  return file;
}

// A board with the standard KORVEN.CFG lines; with a data directory, line 28
// names it and USERS lives there.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest(pc::ProgramFn program, std::string dataDir)
      : program_(program), dir_(std::move(dataDir)) {
    auto lines = testkit::Board::standardConfig();
    if (!dir_.empty()) {
      lines[28] = "C:\\" + dir_ + "\\";
      board.mkdir(dir_);
    }
    board.config(lines);
  }
  int Run(const std::string& keys) {
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(program_);
  }
  std::string Row(int row) { return testkit::rowText(session->m(), row); }
  std::string UsersName() const { return dir_.empty() ? "USERS" : dir_ + "/USERS"; }
  std::string UsersFile() const { return board.read(UsersName()); }
  void WriteUsers(const std::string& bytes) const { board.write(UsersName(), bytes); }

  testkit::Board board;
  std::unique_ptr<testkit::Session> session;

 private:
  pc::ProgramFn program_;
  std::string dir_;
};

}  // namespace sweep_test
