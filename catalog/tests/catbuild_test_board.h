#pragma once
// A board for the catalogue builder's tests: data directory C:\ (the board's
// root, which is also the current directory), the host's catalogue
// directory C:\HOST\, the catalogue text C:\DIRLIST, text colour 14 on 1.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catbuild.h"
#include "testkit/board.h"

namespace catbuild_test {

// A little-endian 16-bit word written out by hand.
inline std::string Word(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// An index record as the host reads it: name, FirstRec, ExtraLines, Category.
inline std::string IndexBytes(const std::string& name, int firstRec, int extra,
                              const std::string& category) {
  return name + Word(firstRec) + Word(extra) + category;
}

// A history record: name, stored count (count - 32768), packed date.
inline std::string HistBytes(const std::string& name, int downloads, const std::string& date) {
  return name + Word(downloads - 32768) + date;
}
inline const std::string kNoDate(3, '\0');

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

struct CatbuildBoard {
  testkit::Board board;
  std::map<int, std::string> cfg = Defaults();
  std::unique_ptr<testkit::Session> session;

  static std::map<int, std::string> Defaults() {
    std::map<int, std::string> c = testkit::Board::standardConfig();
    c[14] = "14";
    c[28] = "C:\\";
    c[32] = "C:\\HOST\\";
    c[145] = "C:\\DIRLIST";
    return c;
  }

  CatbuildBoard() { board.mkdir("HOST"); }

  void Text(const std::vector<std::string>& lines) const { board.write("DIRLIST", Lines(lines)); }

  // Runs the builder with the key script; binDir replaces the suite's bin
  // directory when given.
  int Run(const std::string& keys = "", const std::string& binDir = "") {
    board.config(cfg, 145);
    pc::MachineOptions o = board.options();
    if (!binDir.empty()) o.suiteBinDir = binDir;
    session = std::make_unique<testkit::Session>(o, keys);
    return session->run(run_catbuild);
  }
  pc::Machine& m() { return session->m(); }
};

// A bin directory holding the suite's colat and, when asked, a TRX that
// leaves TRX.RAN in its current directory.
struct FakeBinDir {
  testkit::Board dir;
  explicit FakeBinDir(bool withTrx, bool withColat = true) {
    namespace fs = std::filesystem;
    if (withColat) fs::create_symlink(std::string(KORVEN_TEST_BIN_DIR) + "/colat", dir.path("colat"));
    if (withTrx) {
      dir.write("trx", "#!/bin/sh\necho ran > TRX.RAN\n");
      fs::permissions(dir.path("trx"), fs::perms::owner_all);
    }
  }
  const std::string& path() const { return dir.dir(); }
};

}  // namespace catbuild_test
