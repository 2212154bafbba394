// What a killed run left beside the files a compiler replaces goes at the
// next run's start.
#include <gtest/gtest.h>

#include <functional>

#include "testkit/board.h"

int run_guidepak(pc::Machine&, const std::vector<std::string>&);
int run_areabild(pc::Machine&, const std::vector<std::string>&);
int run_phrasbnk(pc::Machine&, const std::vector<std::string>&);
int run_evntclok(pc::Machine&, const std::vector<std::string>&);

namespace {

TEST(LeftoverTemporaries, TheNextRunRemovesThem) {
  // Makes the target directories before the leftovers are written into them.
  const auto hubAndHost = [](const testkit::Board& b) {
    b.mkdir("HUBHOME");
    b.mkdir("HOST");
  };
  // A leftover has the name of the file to be replaced, then ".korven-" and eight hex digits. The
  // directories set up for each program are the ones it has to search.
  const struct {
    const char* program;
    pc::ProgramFn fn;
    std::vector<std::string> args;
    std::function<void(const testkit::Board&)> setUp;
    std::vector<std::string> leftovers;
  } cases[] = {
      {"GUIDEPAK", run_guidepak, {"HELP"},
       [&](const testkit::Board& b) {
         auto cfg = testkit::Board::standardConfig();
         cfg[110] = "C:\\HOST\\";
         b.config(cfg);
         // K and the carriage return are not hex digits, so each escape ends where it should; a
         // topic starting with A to F would need a split literal.
         b.write("HELP.TXT", "\xE0K\r\nx\xEA\r\n");
         // HUBHOME gets no HELP.IND, so GUIDEPAK has nothing to copy there, yet the leftover in it
         // must still go.
         hubAndHost(b);
       },
       {"HELP.RND.korven-deadbeef", "HOST/HELP.IND.korven-0000aaaa",
        "HUBHOME/HELP.IND.korven-11111111"}},
      {"AREABILD", run_areabild, {},
       [&](const testkit::Board& b) {
         b.config(testkit::Board::standardConfig());
         b.write("SECTIONS.TXT", std::string(255, '\n'));
         hubAndHost(b);
       },
       {"SECTIONS.RND.korven-deadbeef", "HUBHOME/SECTIONS.RND.korven-0000aaaa"}},
      {"PHRASBNK", run_phrasbnk, {},
       [&](const testkit::Board& b) {
         auto cfg = testkit::Board::standardConfig();
         cfg[92] = "C:\\HOST\\";
         b.config(cfg);
         b.write("TAVTEXT", "Hello\r\n");
         hubAndHost(b);
       },
       {"TAVTEXT.RND.korven-deadbeef", "HUBHOME/TAVTEXT.RND.korven-0000aaaa",
        "HOST/TAVTEXT.RND.korven-11111111"}},
      {"EVNTCLOK", run_evntclok, {"12-25-92", "23:30"}, [](const testkit::Board&) {},
       {"EVENTDUE.TIM.korven-deadbeef"}},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    c.setUp(board);
    for (const std::string& name : c.leftovers) board.write(name, "left by a killed run");
    testkit::Session s(board);
    // Status 0 shows that the leftovers did not disturb the run itself.
    EXPECT_EQ(s.run(c.fn, c.args), 0) << c.program;
    for (const std::string& name : c.leftovers) EXPECT_FALSE(board.exists(name)) << c.program << " " << name;
  }
}

}  // namespace
