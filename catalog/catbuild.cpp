// CATBUILD: rebuilds the catalogue files from the catalogue text. Run in
// the data directory of line 28; everything is made there and the six
// catalogue files are then copied to line 32's directory.
#include "catalog/catbuild.h"

#include "lib/file_services.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"

namespace korven::catbuild {

namespace {

constexpr int kTextFg = 14, kTextBg = 15, kDataDir = 28, kDirFiles = 32, kPopularStatic = 75,
              kCatalogText = 145;

Settings ReadSettings(pc::Machine& m) {
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  Settings s;
  s.CfgTextFg = cfg.Integer(kTextFg);
  s.CfgTextBg = cfg.Integer(kTextBg);
  s.RW_path = cfg.Prefix(kDataDir);
  s.CfgDirFilesPath = cfg.Prefix(kDirFiles);
  s.CfgPopularStatic = cfg.ExactT(kPopularStatic);
  s.CfgCatalogText = cfg.Path(kCatalogText);
  s.textAttr = ColorAttr(s.CfgTextFg, s.CfgTextBg);
  return s;
}

}  // namespace

void StopBuild(pc::Machine& m, const std::string& reason) {
  OrderlyStop(m, reason + "  " + std::string(kProgram) + " terminated.");
}

void DeleteOldOutputs(pc::Machine& m, const Settings& s, bool differ) {
  for (std::string_view name : kOutputNames) {
    KillFile(m, s.RW_path + std::string(name));
    if (differ) KillFile(m, s.CfgDirFilesPath + std::string(name));
  }
}

}  // namespace korven::catbuild

int run_catbuild(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven::catbuild;
  const Settings s = ReadSettings(m);
  // As typed: two spellings of one directory count as different, and the
  // copy step then finds each file already in place.
  const bool differ = s.CfgDirFilesPath != s.RW_path;

  DeleteOldOutputs(m, s, differ);
  PassCatalogText(m, s);
  SortEntries(m);
  BuildRangeIndexes(m);
  UpdateHistory(m, s);
  if (differ) CopyOutputs(m, s);
  if (s.CfgPopularStatic) OfferPopularFiles(m, s);
  m.con.newline();
  m.con.print("CATBUILD completed.");
  return 0;
}
