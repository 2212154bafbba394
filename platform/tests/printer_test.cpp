#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/printer.h"
#include "testkit/board.h"

namespace {

TEST(Printer, AppendsToItsFile) {
  testkit::Board board;
  board.write("LPT1.TXT", "before\r\n");
  {
    pc::Printer p("", board.path("LPT1.TXT"));
    p.printLine("one");
    p.printLine("two");
  }
  EXPECT_EQ(board.read("LPT1.TXT"), "before\r\none\r\ntwo\r\n");
  {
    pc::Printer p(board.path("other.prn"), board.path("LPT1.TXT"));
    p.printLine("x");
  }
  EXPECT_EQ(board.read("other.prn"), "x\r\n");
}

TEST(Printer, PipesToAProgramWithoutAShell) {
  testkit::Board board;
  // What the program writes on its standard output goes nowhere: ours may
  // carry the final screen.
  const std::string self = board.path("stdout");
  fflush(stdout);
  const int saved = ::dup(1);
  FILE* capture = std::fopen(self.c_str(), "w");
  ::dup2(fileno(capture), 1);
  {
    // The words are the program's arguments as they stand: a ";" is no command separator.
    pc::Printer p("|tee " + board.path("a") + " " + board.path("b;echo"), "");
    p.printLine("page");
  }
  ::dup2(saved, 1);
  ::close(saved);
  std::fclose(capture);
  EXPECT_EQ(board.read("a"), "page\r\n");
  EXPECT_EQ(board.read("b;echo"), "page\r\n");
  EXPECT_EQ(board.read("stdout"), "");
}

TEST(Printer, AProgramThatEndsUnreadTakesTheRestWithoutEndingUs) {
  testkit::Board board;
  pc::Printer p("|true", "");
  const std::string line(1000, 'x');
  for (int i = 0; i < 200; ++i) p.printLine(line);  // more than a pipe holds
  p.close();
  SUCCEED();  // a SIGPIPE would have ended the test program
}

TEST(Printer, AProgramIsNeverTakenFromTheCurrentDirectory) {
  testkit::Board board;
  board.write("prn", "#!/bin/sh\ncat >> " + board.path("printed") + "\n");
  chmod(board.path("prn").c_str(), 0755);
  const std::string before = std::filesystem::current_path().string();
  const char* oldPath = std::getenv("PATH");
  const std::string keep = oldPath ? oldPath : "";
  ASSERT_EQ(::chdir(board.dir().c_str()), 0);
  setenv("PATH", (":.:" + keep).c_str(), 1);
  { pc::Printer("|prn", "").printLine("lost"); }
  setenv("PATH", (board.dir() + ":" + keep).c_str(), 1);
  { pc::Printer("|prn", "").printLine("kept"); }
  setenv("PATH", keep.c_str(), 1);
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(board.read("printed"), "kept\r\n");
}

}  // namespace
