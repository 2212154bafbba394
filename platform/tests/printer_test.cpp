#include <gtest/gtest.h>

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
  {
    // The words are the program's arguments as they stand: a ";" is no command separator.
    pc::Printer p("|tee " + board.path("a") + " " + board.path("b;echo"), "");
    p.printLine("page");
  }
  EXPECT_EQ(board.read("a"), "page\r\n");
  EXPECT_EQ(board.read("b;echo"), "page\r\n");
}

}  // namespace
