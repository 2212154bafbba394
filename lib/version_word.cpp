/*
 * Reads one signed word from a file's first record, testing the offset before the file is opened.
 */
#include "lib/version_word.h"

#include <stdexcept>

#include "platform/machine.h"

namespace korven {

std::optional<int16_t> FirstRecordWord(pc::Machine& m, const std::string& file, int recordLength,
                                       int offset, pc::Share share) {
  if (offset < 0 || offset + 2 > recordLength)
    throw std::logic_error("the word lies outside the record");
  auto records = pc::RecordFile::openRead(m.dos, file, recordLength, share);
  if (records->bytes() == 0) return std::nullopt;
  const std::string record = records->get(1);
  const auto byte = [&](int i) { return uint16_t(static_cast<unsigned char>(record[std::size_t(i)])); };
  // Bytes 00h and 02h give 512. The unsigned bytes keep a low byte of 80h from sign-extending over
  // the high one.
  return int16_t(uint16_t(byte(offset) | byte(offset + 1) << 8));
}

}  // namespace korven
