#pragma once
// The version test of the programs that refuse files of another format: a
// little-endian 16-bit word at an offset of a record file's record 1
// (FormatVersion: offset 445 of the 512-byte user record, offset 122 of the
// 128-byte base header of MESSAGES.TXT). The programs show their own messages.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos.h"

namespace pc {
class Machine;
}

namespace korven {

inline constexpr int16_t kFormatVersion = 512;

// The word of record 1, or nothing for an empty file; bytes past a short
// file's end read as 0. The file is opened read-only with the share mode and
// closed again; a refused open throws pc::FileFault.
std::optional<int16_t> FirstRecordWord(pc::Machine& m, const std::string& file, int recordLength,
                                       int offset, pc::Share share = pc::Share::Shared);

}  // namespace korven
