// The upload-entry program's command words and the items of a file of masks.
#include <gtest/gtest.h>

#include "catalog/intake.h"

namespace {

using korven::intake::Command;
using korven::intake::CommandFromWords;
using korven::intake::CommandWords;
using korven::intake::MaskFileItems;
using korven::intake::MaskFileName;
using Words = std::vector<std::string>;

// kept is what the first newLen characters of text must read after the call.
struct Squeeze {
  std::string text, ch, kept;
};

TEST(SqueezeChar, EveryRunBecomesOneCharacter) {
  const Squeeze cases[] = {
      {"A  B   C", " ", "A B C"},
      {"   ", " ", " "},
      {" A ", " ", " A "},
      {"X--Y-", "-+", "X-Y-"},  // only the first character of ch counts
      {"X++Y", "-+", "X++Y"},
      {"A  B", "", "A  B"},  // no character to squeeze
      {" ", " ", " "},       // too short to hold a run
      {"", " ", ""},
  };
  for (const Squeeze& c : cases) {
    // The squeeze works in place and does not shorten the string: "A  B   C" stays 8 characters
    // long and newLen becomes 5, for "A B C". What lies beyond newLen is left unchecked, so a
    // caller must cut there.
    std::string s = c.text;
    int newLen = -1;
    korven::SqueezeChar(s, c.ch, newLen);
    EXPECT_EQ(s.size(), c.text.size()) << c.text;
    ASSERT_GE(newLen, 0);
    EXPECT_EQ(s.substr(0, newLen), c.kept) << '"' << c.text << '"';
  }
}

TEST(IntakeCommand, WordsGiveTheIntakeNameAndTheMask) {
  struct Case {
    std::string tail, intakeName, mask;
  };
  // A single word is taken as the mask and the intake name keeps its default; only with two words
  // does the first one name the intake file.
  const Case cases[] = {
      {"", "UPLOAD.DIR", "*.*"},
      {"*.ZIP", "UPLOAD.DIR", "*.ZIP"},
      {"NEW.DIR C:\\UP\\*.ZIP", "NEW.DIR", "C:\\UP\\*.ZIP"},
      {"NEW.DIR    @MASKS.TXT", "NEW.DIR", "@MASKS.TXT"},
  };
  for (const Case& c : cases) {
    Command command;
    ASSERT_TRUE(CommandFromWords(CommandWords(c.tail), command)) << c.tail;
    EXPECT_EQ(command.intakeName, c.intakeName) << c.tail;
    EXPECT_EQ(command.mask, c.mask) << c.tail;
  }
  EXPECT_EQ(CommandWords("A  B"), CommandWords("A B"));
  Command command;
  // A third word is refused, not ignored.
  EXPECT_FALSE(CommandFromWords(CommandWords("A B C"), command));
}

TEST(IntakeMasks, MaskFileNameAndItems) {
  EXPECT_EQ(MaskFileName("@MASKS.TXT"), "MASKS.TXT");
  // The @ and the outer blank go, and the name is raised to upper case.
  EXPECT_EQ(MaskFileName("@lists\\masks "), "LISTS\\MASKS");
  EXPECT_EQ(MaskFileName("*.ZIP"), "");
  EXPECT_EQ(MaskFileName(""), "");

  EXPECT_EQ(MaskFileItems("c*.zip, a*.zip"), (Words{"C*.ZIP", "A*.ZIP"}));
  EXPECT_EQ(MaskFileItems("  b*.zip  "), (Words{"B*.ZIP"}));
  // Quotes are dropped, and a tab after the comma counts as blank space.
  EXPECT_EQ(MaskFileItems("\"*.arj\",\t*.lzh"), (Words{"*.ARJ", "*.LZH"}));
  // Two commas in a row, or one at the end, yield no empty item.
  EXPECT_EQ(MaskFileItems("*.ZIP,,*.ARJ,"), (Words{"*.ZIP", "*.ARJ"}));
  EXPECT_EQ(MaskFileItems(""), Words{});
}

}  // namespace
