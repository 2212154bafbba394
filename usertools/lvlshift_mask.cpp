#include "usertools/lvlshift_mask.h"

#include "lib/file_services.h"
#include "membmgr/section_bits.h"
#include "membmgr/user_index.h"
#include "usertools/user_sweep.h"

namespace korven {

namespace {
constexpr const char* kAccessFile = "SECTIONS.ACC";
}

LevelMask ReadLevelMask(pc::Machine& m, int level) {
  LevelMask mask;
  if (!FileThere(m, kAccessFile)) return mask;
  const SectionAccessRecord record(pc::RecordFile::openRead(m.dos, kAccessFile,
                                                            int(SectionAccessRecord::kLength),
                                                            pc::Share::Shared)
                                       ->get(level));
  mask.state = record.IsConfigured() ? LevelMask::State::Valid : LevelMask::State::NotConfigured;
  if (record.IsConfigured()) mask.bits = record.Mask();
  return mask;
}

std::string LevelMaskReport(const LevelMask& mask, int level) {
  const std::string to = std::to_string(level);
  switch (mask.state) {
    case LevelMask::State::NoFile:
      return "The SECTIONS.ACC file was not found.";
    case LevelMask::State::NotConfigured:
      return "Access = " + to + " has not been configured with GATEKEEP.EXE.";
    case LevelMask::State::Valid:
      break;
  }
  return "A valid ALLOWED Sections mask was found in SECTIONS.ACC for Access = " + to + ".";
}

void ImposeLevelMask(UserRecord& user, const std::string& mask, bool selectAll) {
  user.SetAllowedSections(mask);
  std::string selected = user.SelectedSections();
  for (int s = kFirstSection; s <= kLastSection; ++s) {
    if (TestBit(mask, s) == 0)
      ClearBit(selected, s);
    else if (selectAll)
      SetBit(selected, s);
  }
  user.SetSelectedSections(selected);
}

}  // namespace korven
