// Taking a DOS path apart, and telling a bare file name from one that
// reaches elsewhere.
#include <gtest/gtest.h>

#include "lib/file_names.h"

namespace {

// In each case the two parts join back to the whole path: the separator stays with the directory,
// so "C:\" has an empty name and "C:DIR" gives "C:" and "DIR". The second colon in "C:\A:B\X.LOG"
// does not end the directory, because a backslash follows it.
TEST(FileNames, TheLastComponentFollowsEitherSeparatorOrTheDriveColon) {
  struct Case {
    const char *path, *directory, *name;
  } cases[] = {
      {"DIR", "", "DIR"},
      {"C:\\BOARD\\DIR", "C:\\BOARD\\", "DIR"},
      {"C:/CAT.V2/DIR", "C:/CAT.V2/", "DIR"},
      {"C:\\CAT.V2/DIR.TXT", "C:\\CAT.V2/", "DIR.TXT"},
      {"C:/CAT\\DIR", "C:/CAT\\", "DIR"},
      {"C:DIR", "C:", "DIR"},
      {"C:\\", "C:\\", ""},
      {"SUB/", "SUB/", ""},
      {"C:", "C:", ""},
      {"", "", ""},
      {"D:\\LOGS\\XFER", "D:\\LOGS\\", "XFER"},
      {"C:\\A:B\\X.LOG", "C:\\A:B\\", "X.LOG"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korven::DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(korven::FileNamePart(c.path), c.name) << c.path;
  }
}

// A dot alone, a wildcard or a space is enough to refuse a name, and so is a device name even with
// an extension ("nul.txt"). The lengths count too: "NINECHARS" is nine characters before the dot,
// "LONG" four after it.
TEST(FileNames, OnlyAPlainEightThreeNameIsBare) {
  struct Case {
    const char* name;
    bool bare;
  } cases[] = {
      {"A1.DIR", true},      {"UPLOAD", true},       {"$&.TXT", true},
      {"..\\A1.DIR", false}, {"../A7.DIR", false},   {"SUB\\A6.DIR", false},
      {"SUB/A6.DIR", false}, {"C:A4.DIR", false},    {"C:\\A4.DIR", false},
      {"..", false},         {".", false},           {"NUL", false},
      {"CON", false},        {"PRN", false},         {"LPT1", false},
      {"nul.txt", false},    {"*.*", false},         {"A?.DIR", false},
      {"", false},           {"NINECHARS.TXT", false}, {"A.LONG", false},
      {"A B", false},
  };
  for (const Case& c : cases) EXPECT_EQ(korven::IsBareFileName(c.name), c.bare) << c.name;
}

}  // namespace
