// What every batch tool that rewrites USERS in place owes the host: a torn
// last record keeps the file's length, an unchanged record is never written
// back, a failed write stops naming the file with status 1 at whichever write
// it comes, and a USERS that the user editor holds for its sort and pack is
// refused, as the editor's hold is refused while a tool has USERS open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testkit/board.h"
#include "testkit/fault_loop.h"
#include "testkit/screen.h"
#include "usertools/tests/sweep_test_kit.h"

int run_flagswep(pc::Machine&, const std::vector<std::string>&);
int run_lvlshift(pc::Machine&, const std::vector<std::string>&);
int run_tierset(pc::Machine&, const std::vector<std::string>&);
int run_readmrk(pc::Machine&, const std::vector<std::string>&);

namespace {

using sweep_test::Range;
using sweep_test::User;
using sweep_test::Users;
using sweep_test::With;

// Record 4 is the one a torn file cuts short.
const std::vector<User> kBefore = {
    {"SYSOP", 255, {1}, {1}},
    {"ANNA", 10, {1, 2}, {2}},
    {"BERT", 20, {3}, {3}},
    {"TORN", 10, {4}, {4}},
};
constexpr std::size_t kTornLength = 3 * 512 + 256;  // counts 4 records

// Every record's high message pointer set to value.
std::string WithHmp(std::string file, int value) {
  for (std::size_t at = 79; at + 4 <= file.size(); at += 512)
    file.replace(at, 4, std::string{char(value), 0, 0, 0});
  return file;
}

struct Writer {
  const char* program;
  pc::ProgramFn run;
  bool inDataDir;           // USERS in line 28's directory, else the current one
  std::string keys;         // a run that changes records
  std::string after;        // USERS after it
  std::string quietKeys;    // a run that takes records but changes none; "" when none can
  std::string quietBefore;  // USERS for that run
};

std::vector<Writer> Writers() {
  const std::string before = Users(kBefore);
  return {
      {"FLAGSWEP", run_flagswep, true, "S9{Enter}Q",
       Users({kBefore[0],
              {"ANNA", 10, {1, 2, 9}, {2, 9}},
              {"BERT", 20, {3, 9}, {3, 9}},
              {"TORN", 10, {4, 9}, {4, 9}}}),
       "C200{Enter}Q", before},
      {"LVLSHIFT", run_lvlshift, false, "10{Enter}30{Enter}{Enter}",
       Users({kBefore[0], {"ANNA", 30, {1, 2}, {2}}, kBefore[2], {"TORN", 30, {4}, {4}}}),
       "10{Enter}10{Enter}{Enter}", before},
      {"TIERSET", run_tierset, true, "10,20{Enter}",
       Users({kBefore[0],
              {"ANNA", 20, With({1, 2}, Range(11, 20)), With({2}, Range(11, 20))},
              kBefore[2],
              {"TORN", 20, With({4}, Range(11, 20)), With({4}, Range(11, 20))}}),
       "", ""},
      {"READMRK", run_readmrk, false, "77{Enter}", WithHmp(before, 77), "77{Enter}",
       WithHmp(before, 77)},
  };
}

struct Tool {
  explicit Tool(const Writer& w) : writer(w) {
    auto lines = testkit::Board::standardConfig();
    lines[28] = "C:\\DATA\\";
    board.mkdir("DATA");
    board.config(lines);
  }
  std::string UsersPath() const { return writer.inDataDir ? "DATA/USERS" : "USERS"; }
  // As the program names it.
  std::string UsersDosName() const { return writer.inDataDir ? "C:\\DATA\\USERS" : "USERS"; }
  std::string UsersFullName() const { return writer.inDataDir ? "C:\\DATA\\USERS" : "C:\\USERS"; }
  std::string Users() const { return board.read(UsersPath()); }
  int Run(const std::string& keys, const std::function<void(pc::Machine&)>& prepare = {}) {
    session = std::make_unique<testkit::Session>(board, keys);
    if (prepare) prepare(session->m());
    return session->run(writer.run);
  }
  std::string Screen() { return testkit::screenText(session->m()); }

  const Writer& writer;
  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
};

TEST(UsersWriters, ATornLastRecordIsChangedOnlyAsFarAsTheFileReaches) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.program);
    Tool tool(w);
    tool.board.write(tool.UsersPath(), Users(kBefore).substr(0, kTornLength));
    EXPECT_EQ(tool.Run(w.keys), 0);
    // The record is read zero-padded and changed like any other.
    const std::string after = tool.Users();
    EXPECT_EQ(after.size(), kTornLength);
    EXPECT_TRUE(after == w.after.substr(0, kTornLength));
  }
}

TEST(UsersWriters, ARecordTheRunLeavesAsItWasIsNeverWritten) {
  for (const Writer& w : Writers()) {
    if (w.quietKeys.empty()) continue;  // every record TIERSET takes changes
    SCOPED_TRACE(w.program);
    Tool tool(w);
    tool.board.write(tool.UsersPath(), w.quietBefore);
    // The first write would fail: none is made.
    EXPECT_EQ(tool.Run(w.quietKeys, [](pc::Machine& m) { m.dos.failWriteAfter(1); }), 0);
    EXPECT_EQ(tool.Users(), w.quietBefore);
    EXPECT_EQ(tool.Screen().find("Cannot"), std::string::npos) << tool.Screen();
  }
}

TEST(UsersWriters, AFailedWriteStopsNamingUsersWithStatus1) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.program);
    Tool tool(w);
    tool.board.write(tool.UsersPath(), Users(kBefore));
    EXPECT_EQ(tool.Run(w.keys, [](pc::Machine& m) { m.dos.failWriteAfter(1); }), 1);
    EXPECT_EQ(tool.Users(), Users(kBefore));
    const std::string screen = tool.Screen();
    EXPECT_NE(screen.find("Cannot write " + tool.UsersDosName() + ": "), std::string::npos)
        << screen;
    EXPECT_NE(screen.find(std::string(w.program) + " terminated."), std::string::npos) << screen;
  }
}

// The user editor holds USERS from the start of its sort to the end of its
// pack: open for writing, denying others the right to write.
std::unique_ptr<pc::DosFile> HoldAsTheEditorDoes(pc::Machine& editor, const std::string& name) {
  int e = 0;
  return editor.dos.open(name, pc::Access::ReadWrite, pc::Share::DenyWrite, e);
}

TEST(UsersWriters, NoneWritesWhileTheEditorHoldsUsersNorLetsItHoldUsers) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.program);
    Tool tool(w);
    tool.board.write(tool.UsersPath(), Users(kBefore));
    pc::Machine editor(tool.board.options());
    {
      const auto held = HoldAsTheEditorDoes(editor, tool.UsersFullName());
      ASSERT_TRUE(held);
      EXPECT_EQ(tool.Run(w.keys), 1);
      EXPECT_EQ(tool.Users(), Users(kBefore));
      EXPECT_NE(tool.Screen().find("Cannot open " + tool.UsersDosName() + ": access was denied."),
                std::string::npos)
          << tool.Screen();
    }
    // The other way round: the editor tries at every file access of the run.
    int refused = 0;
    EXPECT_EQ(tool.Run(w.keys,
                       [&](pc::Machine& m) {
                         m.dos.setIoHook([&] {
                           if (!HoldAsTheEditorDoes(editor, tool.UsersFullName())) ++refused;
                         });
                       }),
              0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(tool.Users(), w.after);
  }
}

}  // namespace

namespace {

// A failed write stops the pass in order, naming USERS, with status 1. The
// records before it are changed, the rest are not (USERS is shared with live
// nodes, so it is changed record by record), and the same run once more
// completes the job.
TEST(UsersWriters, EveryFailedWriteIsNamedAndTheSameRunCompletesThePass) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.program);
    const std::string usersPath = w.inDataDir ? "DATA/USERS" : "USERS";
    testkit::FaultLoop loop;
    loop.setUp = [&](const testkit::Board& b) {
      auto lines = testkit::Board::standardConfig();
      lines[28] = "C:\\DATA\\";
      b.mkdir("DATA");
      b.config(lines);
      b.write(usersPath, Users(kBefore));
    };
    loop.program = w.run;
    loop.keys = w.keys;
    loop.watched = {usersPath};
    loop.nextRunCompletes = true;
    loop.changedInPlace = {usersPath};
    testkit::ExpectFaultLoopHolds(loop);
  }
}

}  // namespace
