// The compilers under the fault loop: whatever file operation fails, every
// compiled file and every copy of it is old or new, the screen names the
// file, and the run ends with status 1 (PHRASBNK's copy stop: 2).
#include <gtest/gtest.h>

#include "compilers/console_unit.h"
#include "testkit/fault_loop.h"

int run_guidepak(pc::Machine&, const std::vector<std::string>&);
int run_areabild(pc::Machine&, const std::vector<std::string>&);
int run_phrasbnk(pc::Machine&, const std::vector<std::string>&);

namespace {

std::string Blanked(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST(CompilersFaultLoop, Guidepak) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    auto cfg = testkit::Board::standardConfig();
    cfg[28] = "C:\\";
    cfg[110] = "C:\\HOST\\";
    b.config(cfg);
    b.write("HELP.TXT", "\xE0ZED\r\nz\xEA\r\n\xE0" "ALPHA\r\na\xEA\r\n");
    const std::string oldIndex = Blanked("OLD", 20) + std::string("\x01\x00\x01\x00", 4);
    const std::string oldLines = Blanked("old", 80);
    // (C:\HUBHOME\ holds no help here: with one there the files beside the
    // source move to it, so their new version is none at all.)
    for (const std::string dir : {"", "HOST/"}) {
      if (!dir.empty()) b.mkdir(dir.substr(0, dir.size() - 1));
      b.write(dir + "HELP.IND", oldIndex);
      b.write(dir + "HELP.RND", oldLines);
    }
  };
  loop.program = run_guidepak;
  loop.args = {"HELP"};
  loop.watched = {"HELP.IND", "HELP.RND", "HOST/HELP.IND", "HOST/HELP.RND"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(CompilersFaultLoop, Areabild) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    b.config(testkit::Board::standardConfig());
    std::string text;
    for (int i = 1; i <= 255; ++i) text += "Section " + std::to_string(i) + "\r\n";
    b.write("SECTIONS.TXT", text);
    b.write("SECTIONS.RND", "old names");
    b.mkdir("HUBHOME");
    b.write("HUBHOME/SECTIONS.RND", "host's names");
  };
  loop.program = run_areabild;
  loop.watched = {"SECTIONS.RND", "HUBHOME/SECTIONS.RND"};
  testkit::ExpectFaultLoopHolds(loop);
}

// PHRASBNK's own output (status 1), without copies.
TEST(CompilersFaultLoop, Phrasbnk) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    b.config(testkit::Board::standardConfig());
    b.write("TAVTEXT", "Hello\r\nWorld\r\n");
    b.write("TAVTEXT.RND", "old prompts");
  };
  loop.program = run_phrasbnk;
  loop.watched = {"TAVTEXT.RND"};
  testkit::ExpectFaultLoopHolds(loop);
}

int CopyToHub(pc::Machine& m, const std::vector<std::string>&) {
  korven::console_unit::ConsoleUnit unit(m);
  unit.CopyFileOrHalt("TAVTEXT.RND", "C:\\HUBHOME\\TAVTEXT.RND");
  return 0;
}

// The unit's copy, which PHRASBNK's copies are: status 2.
TEST(CompilersFaultLoop, CopyFileOrHalt) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    b.write("TAVTEXT.RND", std::string(150000, 'n'));
    b.mkdir("HUBHOME");
    b.write("HUBHOME/TAVTEXT.RND", "old copy");
  };
  loop.program = CopyToHub;
  loop.watched = {"HUBHOME/TAVTEXT.RND"};
  loop.status = 2;
  testkit::ExpectFaultLoopHolds(loop);
}

}  // namespace
