#pragma once
// A table test for record layouts: a setter, applied alone to a record of
// other bytes, must write exactly the given bytes at its offset and leave
// every other byte as it was read.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

namespace testkit {

struct SetterCase {
  const char* field;
  std::size_t length, offset;
  std::string bytes;  // what the field must hold afterwards
  std::function<std::string(const std::string&)> apply;  // record bytes in, bytes out
};

// before: the record as read (length c.length).
inline void ExpectSetterWritesOnlyItsField(const SetterCase& c, const std::string& before) {
  std::string expected = before;
  expected.replace(c.offset, c.bytes.size(), c.bytes);
  EXPECT_EQ(c.apply(before), expected) << c.field;
}

}  // namespace testkit
