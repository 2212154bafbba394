// Every message tool that writes a file, failing at each of its file
// operations in turn: each watched file stays as it was or is the complete
// new version, the stop names the file, and the status says it failed. The
// in-place tools change one record each here, since they write record by
// record by design; POSTSHFT's and PKTTIDY's next runs finish the job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgtools/tests/message_header_bytes.h"
#include "testkit/board.h"
#include "testkit/fault_loop.h"

int run_postshft(pc::Machine&, const std::vector<std::string>&);
int run_replylnk(pc::Machine&, const std::vector<std::string>&);
int run_postrelo(pc::Machine&, const std::vector<std::string>&);
int run_penswap(pc::Machine&, const std::vector<std::string>&);
int run_callers(pc::Machine&, const std::vector<std::string>&);
int run_pkttidy(pc::Machine&, const std::vector<std::string>&);

namespace {

using msgtest::Header;
using msgtest::Headers;
using msgtest::HostBytes;
using msgtest::IndexBytes;
using msgtest::Le32;

std::string Le16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }

// The base header (CallerCount at 31, SysopHMP at 35, FormatVersion 512 at
// 122) and a record of text.
std::string MessagesTxt(int32_t sysopHmp, int seed) {
  return HostBytes(31, seed) + Le32(1000) + Le32(sysopHmp) + HostBytes(83, seed + 1) + Le16(512) +
         HostBytes(4, seed + 2) + HostBytes(128, seed + 3);
}

// USERS records: HMP at 79, FormatVersion 512 at 445.
std::string Users(const std::vector<int32_t>& hmps) {
  std::string file;
  int seed = 20;
  for (int32_t hmp : hmps) {
    file += HostBytes(79, seed) + Le32(hmp) + HostBytes(362, seed + 1) + Le16(512) +
            HostBytes(65, seed + 2);
    seed += 3;
  }
  return file;
}

void DataConfig(const testkit::Board& b, std::map<int, std::string> extra = {}) {
  auto lines = testkit::Board::standardConfig();
  lines[28] = "C:\\BBS\\";
  for (const auto& [n, text] : extra) lines[n] = text;
  b.config(lines);
  b.mkdir("BBS");
}

void PostshftBase(const testkit::Board& b) {
  DataConfig(b, {{39, "100"}});
  b.write("BBS/MESSAGES.IND", Headers({{.number = 5, .replyCount = 1, .replies = {9}},
                                       {.number = 9, .replyTo = 5, .seed = 2},
                                       {.number = 12, .seed = 3}}));
  b.write("BBS/MSGINDEX.IND", IndexBytes({5, 9, 12}));
  b.write("BBS/USERS", Users({12, 9, 0, 5}));
  b.write("BBS/MESSAGES.TXT", MessagesTxt(9, 4));
}

testkit::FaultLoop PostshftLoop() {
  testkit::FaultLoop loop;
  loop.setUp = PostshftBase;
  loop.program = run_postshft;
  loop.keys = "100{Enter}";
  loop.watched = {"BBS/MESSAGES.IND", "BBS/MSGINDEX.IND", "BBS/USERS", "BBS/MESSAGES.TXT"};
  loop.nextRunCompletes = true;
  // The pointers change in place once the new headers are in; the two
  // indexes are replaced whole.
  loop.changedInPlace = {"BBS/USERS"};
  return loop;
}

TEST(MessageToolsFaultLoop, Postshft) { testkit::ExpectFaultLoopHolds(PostshftLoop()); }

TEST(MessageToolsFaultLoop, PostshftFinishingAnInterruptedRun) {
  // The board a run left that stopped when it came to replace MSGINDEX.IND:
  // the new headers in, the index and the pointers still to do.
  testkit::FaultLoop loop = PostshftLoop();
  loop.setUp = [](const testkit::Board& b) {
    for (int n = 1; n < 100; ++n) {
      PostshftBase(b);
      for (const char* left : {"BBS/MESSAGES.SHF", "BBS/MSGINDEX.SHF", "BBS/POSTSHFT.JNL"})
        if (b.exists(left)) b.remove(left);
      testkit::Session s(b, "100{Enter}");
      s.m().dos.failAt(n);
      s.run(run_postshft);
      if (s.m().dos.faultedName() == "C:\\BBS\\MSGINDEX.IND") return;
    }
    ADD_FAILURE() << "no run stopped at the replacement of MSGINDEX.IND";
  };
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(MessageToolsFaultLoop, InPlaceTools) {
  const auto rootConfig = [](const testkit::Board& b) {
    b.config(testkit::Board::standardConfig());
  };
  struct Case {
    const char* what;
    pc::ProgramFn program;
    std::string keys;
    std::function<void(const testkit::Board&)> setUp;
    std::vector<std::string> watched;
  };
  const Case cases[] = {
      {"REPLYLNK", run_replylnk, "",
       [&](const testkit::Board& b) {
         rootConfig(b);
         b.write("MESSAGES.IND", Headers({{.number = 1, .replyCount = 1, .replies = {2}},
                                          {.number = 2, .seed = 2}}));
         b.write("MSGINDEX.IND", IndexBytes({1, 2}));
       },
       {"MESSAGES.IND", "MSGINDEX.IND"}},
      {"POSTRELO", run_postrelo, "5{Enter}6{Enter}",
       [](const testkit::Board& b) {
         DataConfig(b);
         b.write("BBS/MESSAGES.IND", Headers({{.number = 1, .section = 5},
                                              {.number = 2, .section = 7, .seed = 2}}));
       },
       {"BBS/MESSAGES.IND"}},
      {"PENSWAP", run_penswap, "smith{Enter}jones{Enter}",
       [](const testkit::Board& b) {
         b.write("MESSAGES.IND", Headers({{.number = 1, .name1 = "SMITH"},
                                          {.number = 2, .name1 = "ALL", .seed = 2}}));
       },
       {"MESSAGES.IND"}},
      {"CALLERS", run_callers, "77{Enter}",
       [](const testkit::Board& b) {
         DataConfig(b);
         b.write("BBS/MESSAGES.TXT", MessagesTxt(3, 1));
       },
       {"BBS/MESSAGES.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::FaultLoop loop;
    loop.setUp = c.setUp;
    loop.program = c.program;
    loop.keys = c.keys;
    loop.watched = c.watched;
    testkit::ExpectFaultLoopHolds(loop);
  }
}

TEST(MessageToolsFaultLoop, Pkttidy) {
  for (const int target : {0, 9}) {
    SCOPED_TRACE(target);
    testkit::FaultLoop loop;
    loop.setUp = [target](const testkit::Board& b) {
      for (const char* dir : {"B1", "B2", "OUT"}) b.mkdir(dir);
      b.write("B1/MESSAGES.TXT", MessagesTxt(3, 1));
      b.write("B2/MESSAGES.TXT", MessagesTxt(4, 2));
      b.write("B1/USERS", Users({1, 2}));
      b.write("B2/USERS", Users({3}));
      b.write("OUT/P.QWK", "packet");
      std::string control = Le16(3) + Le16(target) + Le16(12) + "C:\\OUT\\P.QWK";
      for (const auto& [dir, hmp, rec] : {std::tuple{"", 0, 0}, std::tuple{"C:\\B1\\", 50, 2},
                                          std::tuple{"C:\\B2\\", 60, 1}})
        control += std::string(dir) + std::string(522 - std::string(dir).size(), '\0') +
                   Le32(hmp) + Le16(rec) + std::string(32, '\0');
      b.write("PKTTIDY.DAT", control);
    };
    loop.program = run_pkttidy;
    loop.args = {"SUCCESS"};
    loop.watched = {"B1/MESSAGES.TXT", "B2/MESSAGES.TXT", "B1/USERS", "B2/USERS", "OUT/P.QWK",
                    "PKTTIDY.DAT"};
    // The Part's own status for a control file that cannot be deleted.
    loop.statusWhenNamed = {{"PKTTIDY.DAT", 255}};
    loop.nextRunCompletes = true;
    testkit::ExpectFaultLoopHolds(loop);
  }
}

}  // namespace
