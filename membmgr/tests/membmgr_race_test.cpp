// Two programs on one board at once, as real processes started a few
// milliseconds apart: two packs, and a pack beside a sweep that writes
// USERS. After each round the board holds what one order of the two runs
// gives, or what the one run that went ahead gives, with the other refused
// and saying so; no file is lost, torn or left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "membmgr/tests/membmgr_test_board.h"
#include "testkit/exec.h"

namespace membmgr_test {
namespace {

namespace fs = std::filesystem;

// The files a pack and a sweep write, by their names on the board.
const char* const kFiles[] = {"DATA/USERS",        "DATA/USERS.IND", "DATA/NEWUSERS.IND",
                              "DATA/USERGRAF.DAT", "BAK/USERS.BAK",  "USERS.GON"};
using Files = std::map<std::string, std::string>;  // missing files are absent

// Enough users for the runs to overlap: out of name order, some purged,
// some SysOps (whom the sweep passes over).
std::string ManyUsers() {
  std::vector<User> users;
  for (int i = 1500; i >= 1; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "USER %04d", i);
    users.push_back({name, i % 7 == 0 ? Date(20, 1, 1) : Date(26, 12, 20), i % 50 == 0 ? 255 : 10,
                     1, {}, i % 200});
  }
  return Records(users);
}

struct Program {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  // What its screen may say when the other run stands in its way.
  std::vector<std::string> refusals;
};

// The pack is refused while the other has USERS open for writing. An open
// of USERS for a moment (a sweep refused by the pack's hold, a second
// MEMBMGR's version test) only delays the new USERS taking the old one's
// name: a refused rename there would leave the backup new beside the old
// USERS, which is no outcome below.
const Program kPack = {"membmgr", {"P"}, "", {"C:\\DATA\\USERS is in use by another program."}};
const Program kSweep = {"flagswep", {}, "S9\nQ", {"Cannot open C:\\DATA\\USERS: access was denied."}};

class MembmgrRace : public ::testing::Test {
 protected:
  MembmgrRace() : users(ManyUsers()) {}

  void Fresh(const testkit::Board& board) {
    SetUpMembmgrBoard(board);
    board.write("DATA/USERS", users);
    board.write("DATA/NEWUSERS.IND", IndexOf({"USER 1500"}));
  }
  testkit::ExecRun RunOf(const Program& p, const testkit::Board& board) {
    return {p.name, p.args, board.dir(), p.input, {{"KORVEN_DRIVE_C", board.dir()}}};
  }
  static Files Read(const testkit::Board& board) {
    Files files;
    for (const char* name : kFiles)
      if (board.exists(name)) files[name] = board.read(name);
    return files;
  }
  // The board after the programs ran one after the other.
  Files InTurn(const std::vector<Program>& programs) {
    testkit::Board board;
    Fresh(board);
    for (const Program& p : programs) {
      const testkit::ExecResult r = testkit::runExecutable(p.name, p.args, board.dir(), p.input,
                                                          {{"KORVEN_DRIVE_C", board.dir()}});
      EXPECT_EQ(r.status, 0) << p.name << r.out << r.err;
    }
    return Read(board);
  }
  // Nothing but the files the programs make: no scratch file, no temporary.
  static void ExpectNoLeftovers(const testkit::Board& board) {
    for (const char* dir : {"", "DATA", "BAK"})
      for (const auto& e : fs::directory_iterator(board.path(dir))) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".korven-"), std::string::npos) << name;
        EXPECT_NE(name, "USERS.SRT");
      }
  }

  // Rounds of a and b started together; each round's board must be one of
  // the outcomes, named by the runs that went ahead in their order ("ab",
  // "ba", "a", "b", "-" for neither).
  void Race(const Program& a, const Program& b, const std::map<std::string, Files>& outcomes) {
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(seed);
      testkit::Board board;
      Fresh(board);
      const auto results = testkit::runConcurrently({RunOf(a, board), RunOf(b, board)}, seed);
      std::string ran;
      for (std::size_t i = 0; i < 2; ++i) {
        const Program& p = i == 0 ? a : b;
        if (results[i].status == 0) continue;
        EXPECT_EQ(results[i].status, 1) << p.name << results[i].out << results[i].err;
        bool said = false;
        for (const std::string& refusal : p.refusals)
          said = said || results[i].out.find(refusal) != std::string::npos;
        EXPECT_TRUE(said) << p.name << results[i].out;
      }
      const Files now = Read(board);
      // The outcomes the board is, with who went ahead agreeing with the
      // statuses (two runs of one program can give one board either way).
      std::string which;
      for (const auto& [name, files] : outcomes) {
        if (files != now) continue;
        bool agrees = true;
        for (std::size_t i = 0; i < 2; ++i)
          agrees = agrees && (name.find("ab"[i]) != std::string::npos) == (results[i].status == 0);
        if (agrees) which = name;
      }
      EXPECT_FALSE(which.empty()) << "the board is no outcome of the runs as they ended: "
                                  << results[0].status << " " << results[1].status;
      if (which.empty()) ADD_FAILURE() << results[0].out << results[1].out;
      seen.insert(which);
      ExpectNoLeftovers(board);
    }
    // Not a check of timing: which outcomes came up, for whoever reads the log.
    std::string list;
    for (const std::string& s : seen) list += " " + s;
    RecordProperty("outcomes", list);
  }

  std::string users;
};

TEST_F(MembmgrRace, TwoPacksAtOnce) {
  const Files one = InTurn({kPack}), both = InTurn({kPack, kPack});
  // A pack starting may keep the other from its sort for a moment (it looks
  // for a killed run's leftovers then): both refused leave the board as it was.
  Race(kPack, kPack, {{"ab", both}, {"a", one}, {"b", one}, {"-", InTurn({})}});
}

TEST_F(MembmgrRace, APackBesideASweep) {
  Race(kPack, kSweep,
       {{"ab", InTurn({kPack, kSweep})},
        {"ba", InTurn({kSweep, kPack})},
        {"a", InTurn({kPack})},
        {"b", InTurn({kSweep})}});
}

}  // namespace
}  // namespace membmgr_test
