/*
 * Pins CallerRecNo as signed and low byte first: 34 82 reads as 0x8234, which is -32204, and
 * setting it leaves the other bytes alone.
 */
#include "usertools/sys_info_record.h"

#include <gtest/gtest.h>

namespace korven {
namespace {

TEST(SysInfoRecord, CallerRecNoIsTheLittleEndianWordAtOffset23) {
  std::string bytes(128, '\x55');
  bytes[23] = '\x34';
  bytes[24] = '\x82';
  SysInfoRecord r(bytes);
  EXPECT_EQ(r.CallerRecNo(), int16_t(0x8234));
  r.SetCallerRecNo(7);
  bytes[23] = '\x07';
  bytes[24] = '\x00';
  EXPECT_EQ(r.Bytes(), bytes);
}

}  // namespace
}  // namespace korven
