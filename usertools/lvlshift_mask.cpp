/*
 * Reads what SECTIONS.ACC holds for one access level and applies it to user records.
 * ReadLevelMask's state tells a missing file from an unconfigured level, and LevelMaskReport words
 * each case. ImposeLevelMask doesn't look at the state, so callers must check for Valid first.
 */
#include "usertools/lvlshift_mask.h"

#include "lib/file_services.h"
#include "membmgr/user_index.h"
#include "usertools/user_sweep.h"

namespace korven {

namespace {
constexpr const char* kAccessFile = "SECTIONS.ACC";
}

LevelMask ReadLevelMask(pc::Machine& m, int level) {
  LevelMask mask;
  if (!FileThere(m, kAccessFile)) return mask;
  // The reader is a temporary, gone at the end of this statement; only the record outlives it.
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
  // Byte by byte, bits of sections 1-255 only: the last byte's top bit
  // stands for no section and stays as it is.
  std::string selected = user.SelectedSections();
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const unsigned sections = i + 1 == kSectionMaskBytes ? 0x7Fu : 0xFFu;
    // Bytes beyond a short mask count as zero, which clears the selections there.
    const unsigned allowed = (i < mask.size() ? uint8_t(mask[i]) : 0u) & sections;
    const unsigned byte = uint8_t(selected[i]);
    // With byte 0xF0 and allowed 0x3C the result is 0x30, or 0x3C with selectAll; in the last
    // byte, 0x81 with allowed 0x02 leaves 0x80.
    selected[i] = char((byte & ~sections) | (byte & allowed) | (selectAll ? allowed : 0u));
  }
  user.SetSelectedSections(selected);
}

}  // namespace korven
