// CATBUILD: rebuilds the catalogue files from the catalogue text. Run in
// the data directory of line 28; everything is made there, beside the old
// files, which the new ones replace only once the whole set is built; the
// six catalogue files are then copied to line 32's directory.
#include "catalog/catbuild.h"

#include "lib/scratch_file.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"

namespace korven::catbuild {

namespace {

constexpr int kTextFg = 14, kTextBg = 15, kDataDir = 28, kDirFiles = 32, kPopularStatic = 75,
              kCatalogText = 145;
constexpr int kCounterRow = 3, kFullSpeed = -1;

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

void StopBuild(pc::Machine& m, const std::string& reason, int exitCode) {
  OrderlyStop(m, reason + "  " + std::string(kProgram) + " terminated.", exitCode);
}

}  // namespace korven::catbuild

int run_catbuild(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  using namespace korven::catbuild;
  const Settings s = ReadSettings(m);
  // As typed: two spellings of one directory count as different, and the
  // copy step then finds each file already in place.
  const bool differ = s.CfgDirFilesPath != s.RW_path;

  FastPrint(m, "Counter:      File:", kCounterRow, 1, ColorAttr(7, s.CfgTextBg), 0, kFullSpeed);
  pc::TextReader text = HoldCatalogText(m, s);
  RemoveLeftovers(m, s, differ);
  // Every way out from here on takes the scratch files along.
  const ScratchFile scratch[] = {{m, std::string(kScratchNames[0])},
                                 {m, std::string(kScratchNames[1])},
                                 {m, std::string(kScratchNames[2])},
                                 {m, std::string(kScratchNames[3])},
                                 {m, std::string(kScratchNames[4])}};
  HeldOutputs held(m, s, differ);
  bool copied = true;
  {
    NewOutputs out;
    HostCopies copies;
    std::optional<LoadedRecords> oldHistory;
    const TextPass pass = PassCatalogText(m, s, text, out);
    SortedIndexes sorted;
    std::optional<IndexWork> work;
    SortEntries(
        m, out, pass.byText,
        [&] { WhileSorting(m, s, differ, held.history(), out, copies, oldHistory); }, sorted,
        [&] { work.emplace(*sorted.byName, *sorted.byCategory, oldHistory ? &*oldHistory : nullptr); });
    copies.Fill(OutputNumber(kDirIndName), sorted.byName->data(), sorted.byName->stamp());
    copies.Fill(OutputNumber(kSrtDirIndName), sorted.byDate, sorted.byDateStamp);
    copies.Fill(OutputNumber(kSrtCatsIndName), sorted.byCategory->data(), sorted.byCategory->stamp());
    BuildRangeIndexes(m, out, *work, copies);
    UpdateHistory(m, s, held.history(), oldHistory, *sorted.byName, *work, out);
    DeleteOldOutputs(m, s, differ);
    out.PutInPlace(m);
    // The host reads line 32's copies: a batch file must learn that one of
    // them is still the old file.
    if (differ) copied = copies.PutInPlace(m, s);
    // The date sort's output may be on its way to disk, and freeing its
    // blocks waits for the disk behind every write under way: it goes once
    // they are done.
    RemoveIfThere(m, std::string(kDirSrtTmpName));
  }
  held.Release();
  if (s.CfgPopularStatic) OfferPopularFiles(m, s);
  m.con.newline();
  m.con.print("CATBUILD completed.");
  return copied ? 0 : kFileFailureStatus;
}
