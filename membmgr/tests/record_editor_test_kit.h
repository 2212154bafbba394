#pragma once
// The record editor run in a test: a board with USERS and USERS.IND in
// C:\DATA\, the editor's state as the start-up leaves it, keys delivered one
// by one with probes that look at the screen while the editor waits for the
// next key, and the files read back afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/line_editor.h"
#include "membmgr/membmgr_state.h"
#include "membmgr/user_index.h"
#include "membmgr/user_record.h"
#include "platform/machine.h"
#include "testkit/board.h"
#include "testkit/keys_script.h"
#include "testkit/screen.h"

namespace editor_test {

using korven::UserRecord;
using Probe = std::function<void(pc::Machine&)>;

// A packed date: two-digit year, month, day.
inline std::string Date(int yy, int mm, int dd) { return std::string{char(yy), char(mm), char(dd)}; }

// Every byte different, so a byte that an edit should keep and loses shows.
inline std::string Pattern(int seed) {
  std::string s(512, '\0');
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = char(seed * 31 + 7 * int(i) + 1);
  return s;
}

// A plain record with a name, for paging and finding.
inline UserRecord Named(const std::string& name, int access = 10) {
  UserRecord u;
  u.SetUserName(name);
  u.SetPassword("PW");
  u.SetCity("TOWN");
  u.SetAccessLevel(uint8_t(access));
  u.SetProtocol('Z');
  u.SetFormatVersion(512);
  return u;
}

// Keys and probes in order: a probe runs when the editor waits for the key
// after those given before it.
class Script {
 public:
  Script() = default;
  Script(const char* keys) { Keys(keys); }
  Script& Keys(std::string_view keys) {
    for (const pc::Key& k : testkit::keys(keys)) keys_.push_back(k);
    return *this;
  }
  Script& Then(Probe p) {
    probes_[keys_.size()].push_back(std::move(p));
    return *this;
  }

 private:
  friend class ProbedKeys;
  std::deque<pc::Key> keys_;
  std::map<std::size_t, std::vector<Probe>> probes_;
};

class ProbedKeys : public pc::KeySource {
 public:
  ProbedKeys(pc::Machine& m, Script script) : m_(m), script_(std::move(script)) {}
  std::optional<pc::Key> next(bool) override {
    if (auto it = script_.probes_.find(given_); it != script_.probes_.end()) {
      for (Probe& p : it->second) p(m_);
      script_.probes_.erase(it);
    }
    if (script_.keys_.empty()) return std::nullopt;
    ++given_;
    const pc::Key k = script_.keys_.front();
    script_.keys_.pop_front();
    return k;
  }
  std::size_t left() const { return script_.keys_.size(); }

 private:
  pc::Machine& m_;
  Script script_;
  std::size_t given_ = 0;
};

// The keys that take the cursor from anywhere to the field at (row, col):
// Home to the record number, down the rows, right along the row.
inline std::string To(int row, int col) {
  static const int kRows[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 21, 22, 23};
  static const std::map<int, std::vector<int>> kCols = {
      {3, {15, 64}},         {4, {8, 64}},          {5, {8, 64, 75}}, {6, {17, 34, 40, 64}},
      {7, {35, 63}},         {8, {13, 35, 63}},     {9, {12, 41, 63}}, {10, {12, 25, 39, 64}},
      {11, {12, 25, 39, 68}}, {12, {12, 35, 43, 68}}};
  std::string keys = "{Home}";
  for (int r : kRows) {
    if (r == row) break;
    keys += "{Down}";
  }
  int rights = 0;
  if (row >= 16 && row <= 18) {
    rights = col - 16;
  } else if (auto it = kCols.find(row); it != kCols.end()) {
    for (int c : it->second) {
      if (c == col) break;
      ++rights;
    }
  }
  for (int i = 0; i < rights; ++i) keys += "{Right}";
  return keys;
}

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    board.mkdir("DATA");
    s.RW_path = "C:\\DATA\\";
    korven::SetDisplayColours(s, 3, 1);
    s.CfgNewUserAccess = 10;
    s.CfgWarningLevel = 3;
    s.CfgVampireLevel = 8;
    s.CfgMaxBanked = 60;
    s.NewUserMinutes = 45;
    for (int i = 0; i < korven::kSectionCount; ++i) s.SectionNames[i] = "Section " + std::to_string(i + 1);
    // The line editor's options as the start-up sets them.
    korven::SetEditOptions(" ", 0, 0, -1, -1);
    korven::SetEditStart(1, 0);
  }

  // USERS with these records and USERS.IND naming them in order.
  void Users(const std::vector<UserRecord>& users) {
    std::string bytes, index;
    int16_t n = 0;
    for (const UserRecord& u : users) {
      bytes += u.Bytes();
      index += korven::UserIndexEntry(u.UserName(), ++n).Bytes();
    }
    board.write("DATA/USERS", bytes);
    board.write("DATA/USERS.IND", index);
  }
  void NewUsersIndex(const std::vector<std::pair<std::string, int>>& entries) {
    std::string index;
    for (const auto& [name, n] : entries) index += korven::UserIndexEntry(name, int16_t(n)).Bytes();
    board.write("DATA/NEWUSERS.IND", index);
  }

  // A machine on the board that will read the script.
  ProbedKeys& Start(Script script) {
    session = std::make_unique<testkit::Session>(board);
    auto source = std::make_unique<ProbedKeys>(session->m(), std::move(script));
    ProbedKeys& keys = *source;
    session->m().setKeys(std::move(source));
    return keys;
  }
  // Runs the editor until it is left; every key of the script must be used.
  void Run(Script script) {
    ProbedKeys& keys = Start(std::move(script));
    korven::RunRecordEditor(session->m(), s);
    EXPECT_EQ(keys.left(), 0u) << "the editor left before the script ended";
  }

  // The two-tone alerts sounded so far (each starts with its 420 Hz tone).
  int Chirps() {
    int n = 0;
    for (const pc::Tone& t : m().speaker.log()) n += t.hz == 420;
    return n;
  }

  pc::Machine& m() { return session->m(); }
  std::string Row(int row) { return testkit::rowText(m(), row); }
  std::string Cells(int row, int col, int len) { return testkit::cells(m(), row, col, len); }
  int Attr(int row, int col) { return testkit::attrAt(m(), row, col); }

  std::string UsersBytes() { return board.read("DATA/USERS"); }
  UserRecord Record(int n) {
    return UserRecord(UsersBytes().substr(std::size_t(n - 1) * 512, 512));
  }

  testkit::Board board;
  korven::MembmgrState s;
  std::unique_ptr<testkit::Session> session;
};

}  // namespace editor_test
