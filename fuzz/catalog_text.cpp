// The catalogue text through the builder's pass (entry and continuation
// lines to DIR.RND and DIR.TMP), and each line's columns as the other
// catalogue tools take them.
#include "catalog/catalog_records.h"
#include "catalog/catbuild.h"
#include "fuzz/fuzz_board.h"

namespace {

int PassText(pc::Machine& m, const std::vector<std::string>&) {
  using namespace korven::catbuild;
  Settings s;
  s.CfgCatalogText = "CATALOG.TXT";
  pc::TextReader text = HoldCatalogText(m, s);
  NewOutputs out;
  PassCatalogText(m, s, text, out);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::FreshBoard().write("CATALOG.TXT", text);
  const fuzz::Kept kept({"CATALOG.TXT"});
  fuzz::RunProgram(PassText);
  kept.Check();
  for (const std::string& line : fuzz::TextLines(text)) {
    if (korven::ClassifyCatalogLineStrict(line) != korven::CatalogLineKind::Entry) continue;
    korven::DirSortRecord::FromEntryLine(line, 1);
    korven::EntryFileSize(line);
    korven::EntryDescription(line);
    korven::PurgeListFileName(line);
  }
  return 0;
}
