// Every catalogue program that rewrites, replaces or deletes a file, failing
// at each of its file operations in turn: each watched file stays as it was
// or is the complete new version, the screen names the file, and the run
// ends with status 1.
#include <gtest/gtest.h>

#include "catalog/catbuild.h"
#include "catalog/intake.h"
#include "catalog/listtrim.h"
#include "catalog/listvrfy.h"
#include "testkit/fault_loop.h"

int run_purglist(pc::Machine& m, const std::vector<std::string>& args);
int run_pathscan(pc::Machine& m, const std::vector<std::string>& args);

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

const std::vector<std::string> kCatalogue = {
    "Header one", "Header two", "ZETA     ZIP   12345  1-05-92 UT Zeta tool",
    "         more zeta", "ALPHA    EXE     100 03-14-91 GA Alpha game",
    "KEPT     ZIP     200 12-31-99 GA Kept"};

const char* const kCatalogueFiles[] = {"DIR.RND",      "DIR.IND",      "SRTDIR.IND",
                                       "SRTCATS.IND",  "ALPHADEX.IND", "CATINDEX.IND",
                                       "TOPTEN.IND",   "TRENDER.TXT"};

// With a name listed twice the name and category sorts run a second time,
// on the date index, after their first outputs are removed.
TEST(CatalogFaultLoop, Catbuild) {
  const std::vector<std::string> twice = [] {
    std::vector<std::string> lines = kCatalogue;
    lines.push_back("ZETA     ZIP     300 02-02-93 UT Zeta again");
    return lines;
  }();
  for (const std::vector<std::string>* catalogue : {&kCatalogue, &twice}) {
    SCOPED_TRACE(catalogue == &twice ? "a name listed twice" : "every name once");
    testkit::FaultLoop loop;
    loop.setUp = [catalogue](const testkit::Board& b) {
      auto c = testkit::Board::standardConfig();
      c[28] = "C:\\";
      c[32] = "C:\\HOST\\";
      c[145] = "C:\\DIRLIST";
      b.config(c, 145);
      b.write("DIRLIST", Lines(*catalogue));
      for (const char* name : kCatalogueFiles) {
        b.write(name, std::string("old ") + name);
        b.write(std::string("HOST/") + name, std::string("old host ") + name);
      }
      // KEPT's count and date survive the merge; GONE's stay in the backup.
      b.write("FILEHIST.RND", std::string("GONE     ZIP\x05\x80\x5C\x01\x02", 17) +
                                  std::string("KEPT     ZIP\x09\x80\x5C\x03\x04", 17));
      b.write("FILEHIST.BAK", "an older backup");
    };
    loop.program = run_catbuild;
    for (const char* name : kCatalogueFiles) {
      loop.watched.push_back(name);
      loop.watched.push_back(std::string("HOST/") + name);
    }
    loop.watched.push_back("FILEHIST.RND");
    loop.watched.push_back("FILEHIST.BAK");
    testkit::ExpectFaultLoopHolds(loop);
  }
}

TEST(CatalogFaultLoop, Listtrim) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    auto c = testkit::Board::standardConfig();
    c[145] = "C:\\DIRLIST";
    b.config(c, 145);
    b.write("DIRLIST", Lines(kCatalogue));
    b.write("MISSING.LST", Lines({"ZETA     ZIP", "ALPHA.EXE"}));
    b.write("DIRLIST.GON", "earlier run\r\n");
  };
  loop.program = run_listtrim;
  loop.keys = "MISSING.LST{Enter}";
  loop.watched = {"DIRLIST", "DIRLIST.GON", "MISSING.LST"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(CatalogFaultLoop, Intake) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    auto c = testkit::Board::standardConfig();
    c[28] = "C:\\DATA\\";
    b.config(c);
    b.write("DATA/UPLOAD.DIR", "OLD      ARJ       1  1-01-92 ??\r\n");
    for (const char* name : {"UP/GAME.ZIP", "UP/TOOL.ZIP", "UP/NOTES.TXT"}) b.write(name, name);
  };
  loop.program = run_intake;
  loop.args = {"UP\\*.ZIP"};
  loop.watched = {"DATA/UPLOAD.DIR"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(CatalogFaultLoop, Purglist) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    auto c = testkit::Board::standardConfig();
    c[25] = "C:\\DL1\\;C:\\DL2\\";
    b.config(c, 148);
    b.write("LIST.TXT", Lines({"A        ZIP", "B.ZIP", "C.ZIP"}));
    b.write("DL1/A.ZIP", "aa");
    b.write("DL2/B.ZIP", "bbb");
    b.write("DL2/C.ZIP", "c");
  };
  loop.program = run_purglist;
  loop.keys = "LIST.TXT{Enter}";
  loop.watched = {"DL1/A.ZIP", "DL2/B.ZIP", "DL2/C.ZIP"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(CatalogFaultLoop, Listvrfy) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    auto c = testkit::Board::standardConfig();
    c[25] = "C:\\DL1\\";
    c[32] = "C:\\HOST\\";
    b.config(c, 148);
    b.write("DL1/FOO.ZIP", "foo");
    b.write("HOST/DIR.IND", std::string("FOO      ZIP\x03\x00\x00\x00UT", 18) +
                                std::string("GONE     ZIP\x04\x00\x00\x00UT", 18));
    b.write("MISSING.LST", "an older list\r\n");
  };
  loop.program = run_listvrfy;
  loop.keys = "FMISSING.LST{Enter}";
  loop.watched = {"MISSING.LST", "HOST/DIR.IND", "DL1/FOO.ZIP"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(CatalogFaultLoop, Pathscan) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    auto c = testkit::Board::standardConfig();
    c[25] = "C:\\DL\\";
    b.config(c, 150);
    b.write("DIR.IND", std::string("KEPT     ZIP\x03\x00\x00\x00UT", 18));
    for (const char* name : {"DL/X.ZIP", "DL/Y.ZIP"}) b.write(name, name);
  };
  loop.program = run_pathscan;
  // A key typed ahead halts the scan after its second file: "x" is taken so,
  // at the end of the directory.
  loop.keys = "1{Enter}nxYn";
  loop.watched = {"DL/X.ZIP", "DL/Y.ZIP", "DIR.IND"};
  testkit::ExpectFaultLoopHolds(loop);
}

}  // namespace
