// Deletes, renames and replaces under the sharing rules: refused while any
// other program of the suite holds the file open, in this process or another.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>
#include <sys/syscall.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/files.h"
#include "testkit/board.h"

namespace {

using pc::Access;
using pc::Dos;
using pc::Share;
namespace doserr = pc::doserr;

using Opener = std::function<std::unique_ptr<pc::DosFile>(Dos&)>;

Opener opening(std::string name, Access access, Share share) {
  return [=](Dos& dos) {
    int e = 0;
    return dos.open(name, access, share, e);
  };
}

// Another program in a process of its own, holding what it opened until it
// is let go or killed.
class Holder {
 public:
  Holder(const pc::DosOptions& options, const Opener& open) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      Dos dos(options);
      auto file = open(dos);
      char c = file ? 'y' : 'n';
      if (::write(ready_[1], &c, 1) != 1 || ::read(release_[0], &c, 1) < 0) _exit(1);
      _exit(0);
    }
    char c = 'n';
    held_ = ::read(ready_[0], &c, 1) == 1 && c == 'y';
  }
  ~Holder() { end(false); }
  bool held() const { return held_; }
  // Ends the process: let go in order, or killed.
  void end(bool kill) {
    if (pid_ <= 0) return;
    if (kill) ::kill(pid_, SIGKILL);
    if (::write(release_[1], "x", 1) != 1) {
      // Killed already: the pipe has no reader.
    }
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
  }

 private:
  pid_t pid_ = -1;
  int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
  bool held_ = false;
};

class ShareRulesTest : public ::testing::Test {
 protected:
  ShareRulesTest() : dos(options()) {}
  pc::DosOptions options() const { return {{{'C', board.dir()}}, board.dir()}; }
  void files() {
    board.write("USERS", "users");
    board.write("USERS.SRT", "sorted");
  }
  void expectUntouched() {
    EXPECT_EQ(board.read("USERS"), "users");
    EXPECT_EQ(board.read("USERS.SRT"), "sorted");
  }
  // The suite's temporaries in the board's root.
  int temporaries() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(board.dir()))
      n += e.path().filename().string().find(".korven-") != std::string::npos;
    return n;
  }

  testkit::Board board;
  Dos dos;
};

enum class Op { Remove, Rename, ReplaceFrom, ReplaceTo };

int apply(Dos& dos, Op op) {
  switch (op) {
    case Op::Remove: return dos.remove("USERS");
    case Op::Rename: return dos.rename("USERS", "USERS.OLD");
    case Op::ReplaceFrom: return dos.replace("USERS", "USERS.SRT");
    case Op::ReplaceTo: return dos.replace("USERS.SRT", "USERS");
  }
  return -1;
}

const char* nameOf(Op op) {
  switch (op) {
    case Op::Remove: return "remove";
    case Op::Rename: return "rename";
    case Op::ReplaceFrom: return "replace from";
    case Op::ReplaceTo: return "replace to";
  }
  return "";
}

TEST_F(ShareRulesTest, AnotherProgramsOpenInAnyModeRefusesEveryNameOperation) {
  const Share shares[] = {Share::Shared, Share::DenyWrite, Share::Exclusive};
  const Access accesses[] = {Access::Read, Access::Write, Access::ReadWrite};
  for (Op op : {Op::Remove, Op::Rename, Op::ReplaceFrom, Op::ReplaceTo}) {
    for (Share share : shares) {
      for (Access access : accesses) {
        files();
        Dos other(options());
        int e = 0;
        auto held = other.open("users", access, share, e);
        ASSERT_TRUE(held);
        EXPECT_EQ(apply(dos, op), doserr::AccessDenied)
            << nameOf(op) << " share " << int(share) << " access " << int(access);
        expectUntouched();
      }
    }
    files();
    EXPECT_EQ(apply(dos, op), 0) << nameOf(op) << " once nobody holds it";
    board.remove("USERS.OLD");
  }
}

TEST_F(ShareRulesTest, OwnHandlesRefuseDeleteAndRenameButNotReplace) {
  struct Case {
    Op op;
    Share share;
    int error;
  } cases[] = {
      {Op::Remove, Share::Shared, doserr::AccessDenied},
      {Op::Remove, Share::Exclusive, doserr::AccessDenied},
      {Op::Rename, Share::Shared, doserr::AccessDenied},
      {Op::Rename, Share::DenyWrite, doserr::AccessDenied},
      {Op::ReplaceTo, Share::Exclusive, 0},  // held unshared until the new file is in place
      {Op::ReplaceTo, Share::Shared, 0},
      {Op::ReplaceFrom, Share::DenyWrite, 0},
  };
  for (const auto& k : cases) {
    files();
    int e = 0;
    auto held = dos.open("USERS", Access::ReadWrite, k.share, e);
    ASSERT_TRUE(held);
    EXPECT_EQ(apply(dos, k.op), k.error) << nameOf(k.op) << " share " << int(k.share);
    if (k.error) expectUntouched();
    // The handle that stood aside for the replace holds again: another
    // program may not take the file it holds (after a replace of USERS, the
    // old one, which has no name left).
    if (k.op != Op::ReplaceTo) {
      Dos other(options());
      EXPECT_EQ(other.remove(k.op == Op::ReplaceFrom ? "USERS.SRT" : "USERS"), doserr::AccessDenied)
          << nameOf(k.op);
    }
    held.reset();
    board.remove("USERS.OLD");
  }
}

TEST_F(ShareRulesTest, ReplaceIsOneRenameOverTheOldFile) {
  files();
  EXPECT_EQ(dos.replace("users.srt", "Users"), 0);
  EXPECT_EQ(board.read("USERS"), "sorted");  // the old spelling stays
  EXPECT_FALSE(board.exists("USERS.SRT"));
  EXPECT_EQ(dos.replace("USERS", "USERS.BAK"), 0);  // onto a free name too
  EXPECT_EQ(board.read("USERS.BAK"), "sorted");

  board.write("RO", "keep");
  chmod(board.path("RO").c_str(), 0444);
  board.write("NEW", "new");
  board.mkdir("SUB");
  EXPECT_EQ(dos.replace("NEW", "RO"), doserr::AccessDenied);  // as a delete of RO would be
  EXPECT_EQ(dos.replace("NEW", "SUB"), doserr::AccessDenied);
  EXPECT_EQ(dos.replace("SUB", "X"), doserr::AccessDenied);
  EXPECT_EQ(dos.replace("MISSING", "NEW"), doserr::FileNotFound);
  EXPECT_EQ(board.read("RO"), "keep");
  EXPECT_EQ(board.read("NEW"), "new");
}

TEST_F(ShareRulesTest, AReadOnlyFileHeldOpenCannotBeRenamed) {
  board.write("ARCHIVE", "a");
  chmod(board.path("ARCHIVE").c_str(), 0444);
  {
    Dos other(options());
    int e = 0;
    auto held = other.open("ARCHIVE", Access::Read, Share::Shared, e);
    ASSERT_TRUE(held);
    EXPECT_EQ(dos.rename("ARCHIVE", "ARCHIVE.OLD"), doserr::AccessDenied);
  }
  EXPECT_EQ(dos.rename("ARCHIVE", "ARCHIVE.OLD"), 0);
}

TEST_F(ShareRulesTest, ReplacingWriterCommitsOnlyWhenNoOtherProgramHoldsTheTarget) {
  board.write("DIR.IND", "old");
  Dos other(options());
  int e = 0;
  auto held = other.open("DIR.IND", Access::Read, Share::Shared, e);
  {
    pc::ReplacingWriter w(dos, "DIR.IND");
    w.write("new");
    try {
      w.commit();
      FAIL();
    } catch (const pc::FileFault& f) {
      EXPECT_EQ(f.message(), "Cannot replace DIR.IND: access was denied.");
    }
  }
  EXPECT_EQ(board.read("DIR.IND"), "old");
  held.reset();
  auto mine = dos.open("DIR.IND", Access::Read, Share::Exclusive, e);
  pc::ReplacingWriter w(dos, "DIR.IND");
  w.write("new");
  w.commit();
  EXPECT_EQ(board.read("DIR.IND"), "new");
}

TEST_F(ShareRulesTest, AHolderInAnotherProcessRefusesUntilItEndsOrIsKilled) {
  for (bool kill : {false, true}) {
    files();
    for (Share share : {Share::Shared, Share::Exclusive}) {
      Holder holder(options(), opening("USERS", Access::Read, share));
      ASSERT_TRUE(holder.held());
      for (Op op : {Op::Remove, Op::Rename, Op::ReplaceFrom, Op::ReplaceTo})
        EXPECT_EQ(apply(dos, op), doserr::AccessDenied) << nameOf(op) << " share " << int(share);
      expectUntouched();
      holder.end(kill);
    }
    EXPECT_EQ(dos.replace("USERS.SRT", "USERS"), 0) << "killed " << kill;
    EXPECT_EQ(board.read("USERS"), "sorted");
  }
  // A handle kept across the replace holds only the old file: another
  // process may hold the new one at once.
  files();
  int e = 0;
  auto mine = dos.open("USERS", Access::ReadWrite, Share::Exclusive, e);
  ASSERT_EQ(dos.replace("USERS.SRT", "USERS"), 0);
  Holder reader(options(), opening("USERS", Access::Read, Share::Shared));
  EXPECT_TRUE(reader.held());
}

// An open that had to wait while a replace held the file opens the new file,
// not the old one that lost its name (what it wrote there would be lost).
// Each program is a process of its own, so that none inherits another's locks.
TEST_F(ShareRulesTest, AnOpenThatWaitedForAReplaceOpensTheNewFile) {
  files();
  int ready[2], go[2], seen[2];
  ASSERT_EQ(::pipe(ready) | ::pipe(go) | ::pipe(seen), 0);
  const pid_t replacer = ::fork();
  if (replacer == 0) {
    // A replace under way: it holds USERS, then renames the new file over it.
    pc::NameGuard guard(board.dir());
    char c = guard.claim(board.path("USERS")) == 0 ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) _exit(1);
    _exit(::rename(board.path("USERS.SRT").c_str(), board.path("USERS").c_str()));
  }
  char c = 'n';
  ASSERT_TRUE(::read(ready[0], &c, 1) == 1 && c == 'y');
  const pid_t opener = ::fork();
  if (opener == 0) {
    Dos other(options());
    int e = 0;
    auto f = other.open("USERS", Access::ReadWrite, Share::Shared, e);
    std::string text(16, '\0');
    std::size_t got = 0;
    if (f) f->read(text.data(), text.size(), got);
    _exit(::write(seen[1], text.data(), got) == ssize_t(got) ? 0 : 1);
  }
  ::close(seen[1]);
  // Until the opener waits for the presence lock: it opened the old USERS.
  const std::string syscallFile = "/proc/" + std::to_string(opener) + "/syscall";
  bool waiting = false, seeable = true;
  while (!waiting && seeable && ::waitpid(opener, nullptr, WNOHANG) == 0) {
    std::ifstream in(syscallFile);
    long number = -1;
    seeable = bool(in >> number);  // where /proc hides it, the order is left to chance
    waiting = number == SYS_flock;
    if (!waiting) ::sched_yield();
  }
  EXPECT_TRUE(waiting || !seeable) << "the open did not wait for the replace";
  int status = -1;
  EXPECT_EQ(::write(go[1], "x", 1), 1);
  ::waitpid(replacer, &status, 0);
  EXPECT_EQ(status, 0);
  char text[16];
  const ssize_t n = ::read(seen[0], text, sizeof text);
  ::waitpid(opener, nullptr, 0);
  for (int fd : {ready[0], ready[1], go[0], go[1], seen[0]}) ::close(fd);
  EXPECT_EQ(std::string(text, std::size_t(std::max<ssize_t>(n, 0))), "sorted");
}

TEST_F(ShareRulesTest, StaleTemporariesGoAndLiveOnesStay) {
  board.write("USERS", "users");
  board.write("USERS.korven-deadbeef", "left by a killed run");
  board.write("DIR.RND.korven-0000aaaa", "another");
  board.write("SUB/X.korven-11111111", "another directory");
  Holder live(options(), [](Dos& d) {
    int e = 0;
    return d.createTemporary("USERS", e);
  });
  ASSERT_TRUE(live.held());
  ASSERT_EQ(temporaries(), 3);
  EXPECT_EQ(dos.removeStaleTemporaries("C:\\USERS"), 2);
  EXPECT_EQ(temporaries(), 1);  // the live run's
  EXPECT_TRUE(board.exists("USERS"));
  EXPECT_TRUE(board.exists("SUB/X.korven-11111111"));
  live.end(true);
  EXPECT_EQ(dos.removeStaleTemporaries("ANY.NAM"), 1);
  EXPECT_EQ(temporaries(), 0);
  EXPECT_EQ(dos.removeStaleTemporaries("SUB\\X"), 1);
  EXPECT_EQ(dos.removeStaleTemporaries("NODIR\\X"), 0);
}

TEST_F(ShareRulesTest, AReplacementClearsWhatAKilledOneLeftBesideItsTarget) {
  board.write("TAVTEXT.RND", "old");
  board.write("TAVTEXT.RND.korven-deadbeef", "left by a killed run");
  Holder live(options(), [](Dos& d) {
    int e = 0;
    return d.createTemporary("TAVTEXT.RND", e);
  });
  ASSERT_TRUE(live.held());
  {
    pc::ReplacingWriter w(dos, "TAVTEXT.RND");
    w.write("new");
    w.commit();
  }
  EXPECT_EQ(board.read("TAVTEXT.RND"), "new");
  EXPECT_FALSE(board.exists("TAVTEXT.RND.korven-deadbeef"));
  EXPECT_EQ(temporaries(), 1);  // the live run's, untouched
}

}  // namespace
