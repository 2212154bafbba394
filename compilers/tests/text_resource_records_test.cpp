// The byte layouts of the text line and the help index record, pinned by
// bytes built by hand.
#include <gtest/gtest.h>

#include "compilers/help_index_record.h"
#include "compilers/text_line_record.h"

namespace {

TEST(TextLineRecord, PadsWithBlanksAndCutsAtEighty) {
  EXPECT_EQ(korven::TextLineRecord::FromLine("Hello").Bytes(), "Hello" + std::string(75, ' '));
  EXPECT_EQ(korven::TextLineRecord::FromLine("").Bytes(), std::string(80, ' '));
  const std::string longLine = std::string(80, 'a') + "bcd";
  EXPECT_EQ(korven::TextLineRecord::FromLine(longLine).Bytes(), std::string(80, 'a'));
  // A byte above 0x7F takes one place like any other, so 78 blanks follow the two bytes.
  EXPECT_EQ(korven::TextLineRecord::FromLine("x\xEA").Text(), "x\xEA" + std::string(78, ' '));
}

TEST(HelpIndexRecord, FieldsAtTheirOffsets) {
  // The key fills bytes 0 to 19, the first line number bytes 20 and 21, the last one bytes 22 and
  // 23. The low byte comes first, so 01 02 reads as 0x0201.
  std::string bytes = "KEY" + std::string(17, ' ');
  bytes += std::string("\x01\x02", 2) + std::string("\xFF\x7F", 2);
  const korven::HelpIndexRecord r(bytes);
  EXPECT_EQ(r.TopicKey(), "KEY" + std::string(17, ' '));
  EXPECT_EQ(r.FirstLine(), 0x0201);
  EXPECT_EQ(r.LastLine(), 32767);

  korven::HelpIndexRecord w;
  // 26 letters are cut to the 20 that the key holds, and the numbers behind it stay in place.
  w.SetTopicKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  w.SetFirstLine(5);
  // The numbers are signed: -2 is stored as FE FF.
  w.SetLastLine(-2);
  EXPECT_EQ(w.Bytes(), std::string("ABCDEFGHIJKLMNOPQRST\x05\x00\xFE\xFF", 24));
}

TEST(HelpIndexRecord, EachSetterWritesOnlyItsField) {
  std::string before(24, '\0');
  // The bytes run from 0xB0 to 0xC7 and are all different, so a setter that touches a neighbouring
  // field or moves bytes changes the result.
  for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<char>(0xB0 + i);
  korven::HelpIndexRecord key(before);
  key.SetTopicKey("ABOUT");
  EXPECT_EQ(key.Bytes(), "ABOUT" + std::string(15, ' ') + before.substr(20));
  korven::HelpIndexRecord first(before);
  first.SetFirstLine(0x0102);
  EXPECT_EQ(first.Bytes(), before.substr(0, 20) + "\x02\x01" + before.substr(22));
  korven::HelpIndexRecord last(before);
  last.SetLastLine(3);
  // The explicit length keeps the zero high byte in the expected string.
  EXPECT_EQ(last.Bytes(), before.substr(0, 22) + std::string("\x03\x00", 2));
}

}  // namespace
