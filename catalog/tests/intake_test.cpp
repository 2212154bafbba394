// The upload-entry program on a board: what it appends to the intake file,
// what the window shows, and its stops.
#include <gtest/gtest.h>

#include "catalog/tests/intake_test_board.h"
#include "testkit/screen.h"

namespace intake_test {
namespace {

using testkit::cells;
using testkit::rowText;

const std::string kCompleted =
    "No more matching files.  INTAKE completed.  You should now run DIRWEAV N.";
const std::string kGameEntry = "GAME     ZIP      10 12-31-99 ??";
const std::string kReadmeEntry = "README          1234  5-07-03 ??";

TEST(Intake, NoCommandLineListsEveryPlainFileOfTheCurrentDirectory) {
  IntakeBoard b;
  b.File("README", 1234, 2003, 5, 7);
  b.File("GAME.ZIP", 10, 1999, 12, 31);
  b.board.mkdir("SUB");
  const std::string cfgSize = std::to_string(b.board.read("KORVEN.CFG").size());
  ASSERT_EQ(b.Run(), 0);

  const std::string cfgEntry =
      "KORVEN   CFG " + std::string(7 - cfgSize.size(), ' ') + cfgSize + " 12-01-26 ??";
  EXPECT_EQ(b.Intake(), Lines({kGameEntry, kDescription, cfgEntry, kDescription, kReadmeEntry,
                               kDescription}));

  // The framed window with its title, the lines echoed from its first row.
  EXPECT_EQ(cells(b.m(), 3, 18, 15), "\xD6[Files Added]\xC4");
  EXPECT_EQ(cells(b.m(), 3, 62, 1), "\xB7");
  EXPECT_EQ(cells(b.m(), 14, 18, 1), "\xD3");
  EXPECT_EQ(cells(b.m(), 4, 19, 32), kGameEntry);
  EXPECT_EQ(cells(b.m(), 5, 19, 33), kDescription);
  EXPECT_EQ(cells(b.m(), 8, 19, 32), kReadmeEntry);
  EXPECT_EQ(cells(b.m(), 10, 19, 43), std::string(43, ' '));
  EXPECT_EQ(testkit::attrAt(b.m(), 4, 19), 0x1E);
  EXPECT_EQ(rowText(b.m(), 17), kCompleted);
  EXPECT_EQ(cells(b.m(), 1, 36, 8), " INTAKE ");
}

TEST(Intake, AppendsToTheIntakeFileEveryRun) {
  IntakeBoard b;
  b.File("GAME.ZIP", 10, 1999, 12, 31);
  // Earlier entries not yet merged, behind a closing Ctrl-Z.
  b.board.write("DATA/NEW.DIR", "OLD      ARJ       1  1-01-92 ??\r\n\x1A");
  ASSERT_EQ(b.Run({"new.dir", "game.zip"}), 0);
  ASSERT_EQ(b.Run({"NEW.DIR", "GAME.ZIP"}), 0);
  EXPECT_EQ(b.Intake("NEW.DIR"), Lines({"OLD      ARJ       1  1-01-92 ??", kGameEntry, kDescription,
                                        kGameEntry, kDescription}));
  EXPECT_FALSE(b.board.exists("DATA/UPLOAD.DIR"));
}

TEST(Intake, AMaskThatMatchesNothingIsNotedInTheFileOnly) {
  IntakeBoard b;
  b.board.mkdir("UP");
  ASSERT_EQ(b.Run({"up\\*.arj"}), 0);
  EXPECT_EQ(b.Intake(), Lines({"", "No matching files found for mask \"UP\\*.ARJ\".", ""}));
  EXPECT_EQ(cells(b.m(), 4, 19, 43), std::string(43, ' '));
  EXPECT_EQ(rowText(b.m(), 17), kCompleted);
}

TEST(Intake, AFileOfMasksInItsOrder) {
  IntakeBoard b;
  b.board.mkdir("UP");
  b.File("UP/A1.ZIP", 1, 2003, 5, 7);
  b.File("UP/B1.ZIP", 2, 2003, 5, 7);
  b.File("UP/C1.ZIP", 3, 2003, 5, 7);
  b.board.write("MASKS.TXT", "up\\c*.zip, UP\\A*.ZIP\r\n\r\n  up\\b*.zip\r\nup\\*.lzh\r\n");
  ASSERT_EQ(b.Run({"@masks.txt"}), 0);
  const auto entry = [](const std::string& name, int size) {
    return name + "       ZIP       " + std::to_string(size) + "  5-07-03 ??";
  };
  EXPECT_EQ(b.Intake(), Lines({entry("C1", 3), kDescription, entry("A1", 1), kDescription,
                               entry("B1", 2), kDescription, "",
                               "No matching files found for mask \"UP\\*.LZH\".", ""}));
  EXPECT_EQ(cells(b.m(), 4, 19, 32), entry("C1", 3));
  EXPECT_EQ(cells(b.m(), 9, 19, 33), kDescription);
  EXPECT_EQ(cells(b.m(), 10, 19, 43), std::string(43, ' '));
}

TEST(Intake, MoreThanTenLinesScrollTheWindow) {
  IntakeBoard b;
  b.board.mkdir("UP");
  for (int i = 1; i <= 6; ++i) b.File("UP/F" + std::to_string(i) + ".TXT", i, 2003, 5, 7);
  ASSERT_EQ(b.Run({"UP\\*.TXT"}), 0);
  const auto entry = [](int i) {
    return "F" + std::to_string(i) + "       TXT       " + std::to_string(i) + "  5-07-03 ??";
  };
  // Twelve lines: the first two have scrolled away, the newest is on row 13.
  EXPECT_EQ(cells(b.m(), 4, 19, 32), entry(2));
  EXPECT_EQ(cells(b.m(), 5, 19, 33), kDescription);
  EXPECT_EQ(cells(b.m(), 12, 19, 32), entry(6));
  EXPECT_EQ(cells(b.m(), 13, 19, 43), kDescription + std::string(10, ' '));
  EXPECT_EQ(testkit::attrAt(b.m(), 13, 61), 0x1E);
  // The frame around it stays where it was.
  EXPECT_EQ(cells(b.m(), 3, 18, 15), "\xD6[Files Added]\xC4");
  EXPECT_EQ(cells(b.m(), 13, 18, 1), "\xBA");
  EXPECT_EQ(cells(b.m(), 13, 62, 1), "\xBA");
  EXPECT_EQ(cells(b.m(), 14, 18, 1), "\xD3");
  EXPECT_EQ(b.Intake().size(), 6 * (32 + 2 + kDescription.size() + 2));
}

TEST(IntakeStops, TooManyArguments) {
  IntakeBoard b;
  ASSERT_EQ(b.Run({"A.DIR", "*.ZIP", "EXTRA"}), 0);
  EXPECT_EQ(rowText(b.m(), 2), "Too many arguments!");
  EXPECT_EQ(b.m().speaker.beeps(), 1);
  EXPECT_FALSE(b.board.exists("DATA/A.DIR"));
  EXPECT_FALSE(b.board.exists("DATA/UPLOAD.DIR"));
}

TEST(IntakeStops, AMissingFileOfMasksOrConfiguration) {
  {
    IntakeBoard b;
    ASSERT_EQ(b.Run({"@NOMASKS.TXT"}), 0);
    EXPECT_EQ(rowText(b.m(), 12), "File NOMASKS.TXT couldn't be found!  INTAKE terminated.");
    EXPECT_FALSE(b.board.exists("DATA/UPLOAD.DIR"));
  }
  {
    // A bare "@" names a file of masks without a name: no such file.
    IntakeBoard b;
    b.File("GAME.ZIP", 10, 1999, 12, 31);
    ASSERT_EQ(b.Run({"@"}), 0);
    EXPECT_EQ(rowText(b.m(), 12), "File  couldn't be found!  INTAKE terminated.");
    EXPECT_FALSE(b.board.exists("DATA/UPLOAD.DIR"));
  }
  {
    IntakeBoard b;
    b.board.remove("KORVEN.CFG");
    ASSERT_EQ(b.Run(), 0);
    EXPECT_EQ(rowText(b.m(), 12), "File KORVEN.CFG couldn't be found!  INTAKE terminated.");
  }
}

TEST(IntakeStops, AnIntakeNameThatReachesOutsideTheDataDirectoryIsRefused) {
  // Each would have written to the drive's root, the configuration, a
  // subdirectory, a Linux name no DOS program can reach, or a device.
  for (const char* name : {"..\\A1.DIR", "../A7.DIR", "..\\KORVEN.CFG", "SUB\\A6.DIR",
                           "SUB/A6.DIR", "C:A4.DIR", "C:\\A5.DIR", "NUL", "CON", "PRN",
                           "LPT1.DIR", "..", "*.DIR"}) {
    IntakeBoard b;
    b.File("GAME.ZIP", 10, 1999, 12, 31);
    b.board.mkdir("DATA/SUB");
    const auto before = b.board.files();
    EXPECT_EQ(b.Run({name, "GAME.ZIP"}), 1) << name;
    EXPECT_EQ(rowText(b.m(), 12), "Intake file " + std::string(name) +
                                      " is not a plain file name.  INTAKE terminated.");
    EXPECT_EQ(b.board.files(), before) << name;
  }
}

TEST(IntakeStops, AnIntakeFileThatCannotBeOpened) {
  IntakeBoard b;
  b.File("GAME.ZIP", 10, 1999, 12, 31);
  // A data directory that is not there. The stop goes below the window, in
  // the completion line's place; the window's row 12 keeps its frame.
  std::map<int, std::string> c = testkit::Board::standardConfig();
  c[28] = "C:\\NOWHERE\\";
  b.board.config(c);
  ASSERT_EQ(b.Run({"UP.DIR", "GAME.ZIP"}), 1);
  EXPECT_EQ(rowText(b.m(), 17),
            "Cannot open C:\\NOWHERE\\UP.DIR: the path was not found.  INTAKE terminated.");
  EXPECT_EQ(testkit::cells(b.m(), 12, 18, 1), "\xBA");
  EXPECT_EQ(rowText(b.m(), 12).find("terminated"), std::string::npos);
  EXPECT_EQ(b.m().speaker.log().size(), 1u);

  // Held open by another program: its data is not written over.
  c[28] = "C:\\DATA\\";
  b.board.config(c);
  b.board.write("DATA/UPLOAD.DIR", "HELD\r\n");
  testkit::Session other(b.board);
  int error = -1;
  auto held = other.m().dos.open("C:\\DATA\\UPLOAD.DIR", pc::Access::ReadWrite,
                                 pc::Share::Shared, error);
  ASSERT_TRUE(held) << error;
  ASSERT_EQ(b.Run({"GAME.ZIP"}), 1);
  EXPECT_EQ(rowText(b.m(), 17),
            "Cannot open C:\\DATA\\UPLOAD.DIR: access was denied.  INTAKE terminated.");
  EXPECT_EQ(b.Intake(), "HELD\r\n");
}

}  // namespace
}  // namespace intake_test
