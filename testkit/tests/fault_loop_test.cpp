// The fault loop itself, on small programs: one that keeps its promise, and
// one for each way of breaking it that the loop must catch.
#include "testkit/fault_loop.h"

#include <gtest/gtest.h>

#include "platform/files.h"

namespace {

using testkit::FaultLoop;

void replaceWith(pc::Machine& m, const std::string& name, const std::string& text) {
  pc::ReplacingWriter w(m.dos, name);
  w.write(text.substr(0, 3));
  w.write(text.substr(3));
  w.commit();
}

// Rewrites A and B aside, each replaced whole; a fault stops the run.
int sound(pc::Machine& m, const std::vector<std::string>&) {
  replaceWith(m, "A.DAT", "new A");
  replaceWith(m, "B.DAT", "new B");
  return 0;
}

// Writes records in place: a fault leaves A half rewritten.
int inPlace(pc::Machine& m, const std::vector<std::string>&) {
  pc::RecordFile f(m.dos, "A.DAT", 4, pc::Share::Shared);
  f.put(1, "new ");
  f.put(2, "A!!!");
  replaceWith(m, "B.DAT", "new B");
  return 0;
}

// Goes on as if nothing had failed.
int swallows(pc::Machine& m, const std::vector<std::string>&) {
  try {
    replaceWith(m, "A.DAT", "new A");
  } catch (const pc::FileFault&) {
  }
  replaceWith(m, "B.DAT", "new B");
  return 0;
}

// Stops with a message that names nothing.
int vague(pc::Machine& m, const std::vector<std::string>&) {
  try {
    sound(m, {});
  } catch (const pc::FileFault&) {
    m.con.printLine("Something went wrong.");
    return 1;
  }
  return 0;
}

// Marks its job done in A before B is written: a rerun after a fault in B
// finds nothing to do. With the order turned round, a rerun completes it.
int marksFirst(pc::Machine& m, const std::vector<std::string>& args) {
  pc::TextReader in(m.dos, "A.DAT");
  std::string state;
  in.readLine(state);
  if (state != "todo") return 0;
  if (args.empty()) replaceWith(m, "A.DAT", "done");
  replaceWith(m, "B.DAT", "new B");
  if (!args.empty()) replaceWith(m, "A.DAT", "done");
  return 0;
}

FaultLoop loopOf(pc::ProgramFn program, const std::string& a = "old A") {
  FaultLoop loop;
  loop.setUp = [a](const testkit::Board& b) {
    b.write("A.DAT", a);
    b.write("B.DAT", "old B");
  };
  loop.program = program;
  loop.watched = {"A.DAT", "B.DAT"};
  return loop;
}

bool anyHas(const std::vector<std::string>& problems, const std::string& part) {
  for (const std::string& p : problems)
    if (p.find(part) != std::string::npos) return true;
  return false;
}

TEST(FaultLoop, ASoundProgramPassesEveryFault) {
  const auto r = testkit::runFaultLoop(loopOf(sound));
  // Per file: the temporary made, two writes, the flush, the replace.
  EXPECT_EQ(r.operations, 10);
  EXPECT_EQ(r.problems, std::vector<std::string>{});
}

TEST(FaultLoop, EachBrokenPromiseIsCaught) {
  struct Case {
    const char* what;
    FaultLoop loop;
    std::string problem;
  } cases[] = {
      {"torn in place", loopOf(inPlace, "old Aold"), "A.DAT is neither as it was nor the new version"},
      {"swallowed", loopOf(swallows), "failing operation 1 of 10: exit status 0, not 1"},
      {"unnamed", loopOf(vague), "the screen does not name A.DAT"},
      {"another status", [] { auto l = loopOf(sound); l.status = 2; return l; }(), "exit status 1, not 2"},
      {"no change", [] { auto l = loopOf(sound); l.watched = {"C.DAT"}; return l; }(),
       "the run without faults changed none of the watched files"},
      {"next run skips", [] { auto l = loopOf(marksFirst, "todo"); l.nextRunCompletes = true; return l; }(),
       "the next run did not complete B.DAT"},
  };
  for (const auto& k : cases)
    EXPECT_TRUE(anyHas(testkit::runFaultLoop(k.loop).problems, k.problem)) << k.what;
}

TEST(FaultLoop, ANextRunThatCompletesTheJobPasses) {
  auto loop = loopOf(marksFirst, "todo");
  loop.args = {"B first"};
  loop.nextRunCompletes = true;
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(FaultLoop, AFileChangedInPlaceMayStandPartWayOnlyWhenTheNextRunCompletesIt) {
  auto loop = loopOf(inPlace, "old Aold");
  loop.nextRunCompletes = true;
  loop.changedInPlace = {"A.DAT"};
  EXPECT_FALSE(anyHas(testkit::runFaultLoop(loop).problems, "A.DAT is neither"));
  loop.nextRunCompletes = false;
  EXPECT_TRUE(anyHas(testkit::runFaultLoop(loop).problems, "A.DAT is neither"));
}

}  // namespace
