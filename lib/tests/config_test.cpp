/*
 * Checks how the text of a configuration line turns into a typed value, and whether the line table
 * agrees with the start-up rows. The value tests mostly go through With, which keeps one line in a
 * Config without a machine. Their line numbers are not free, because a typed getter throws when
 * the line is of another form. The table tests walk ConfigLineTable and look up its reader names.
 */
#include "lib/config.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lib/config_lines.h"
#include "lib/startup_rows.h"
#include "platform/program_exit.h"

namespace korven {
namespace {

Config With(int number, const std::string& text) {
  Config cfg(nullptr, "KORVEN.CFG", "TEST");
  cfg.Keep(number, text);
  return cfg;
}

TEST(ConfigForms, IntegerRoundsHalvesToEven) {
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Reading stops at the first
  // character that is no part of a number, and text without a number gives 0.
  const struct {
    std::string text;
    int16_t value;
  } cases[] = {
      {"12", 12},        {"  7 blue", 7},     {"2.5", 2},  {"3.5", 4},
      {"-2.5", -2},      {"", 0},             {"abc", 0},  {"32767", 32767},
      {"-32768", -32768}, {"32767.4", 32767}, {"1E2", 100}, {"+9", 9},
  };
  for (const auto& c : cases) EXPECT_EQ(With(14, c.text).Integer(14), c.value) << c.text;
}

TEST(ConfigForms, IntegerBeyondSixteenBits) {
  // The limit applies to the rounded value: 32767.4 in the test above still fits, while 32767.5
  // rounds to 32768 and throws.
  for (const std::string text : {"40000", "32767.5", "-32769", "1E10"})
    EXPECT_THROW(With(39, text).Integer(39), pc::NumberOverflow) << text;
}

TEST(ConfigForms, FlagsAndExactLetters) {
  // Flag ignores case and surrounding blanks but wants a single T, so TRUE is false. ExactT and
  // ExactF compare the text as it stands: "T " fails ExactT.
  const struct {
    std::string text;
    bool flag, exactT, exactF;
  } cases[] = {
      {"T", true, true, false},   {" t ", true, false, false}, {"t", true, false, false},
      {"T ", true, false, false}, {" T", true, false, false},  {"F", false, false, true},
      {" F", false, false, false}, {"f", false, false, false}, {"", false, false, false},
      {"TRUE", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(With(36, c.text).Flag(36), c.flag) << '"' << c.text << '"';
    EXPECT_EQ(With(75, c.text).ExactT(75), c.exactT) << '"' << c.text << '"';
    EXPECT_EQ(With(31, c.text).ExactF(31), c.exactF) << '"' << c.text << '"';
  }
}

TEST(ConfigForms, TextForms) {
  EXPECT_FLOAT_EQ(With(52, " 1.25 weight").Real(52), 1.25f);
  EXPECT_FLOAT_EQ(With(60, "40000").Real(60), 40000.0f);
  EXPECT_EQ(With(28, " C:\\TAV\\ ").Prefix(28), " C:\\TAV\\ ");
  EXPECT_EQ(With(145, "C:\\TAV\\DIRS.TXT").Path(145), "C:\\TAV\\DIRS.TXT");
  // List splits at semicolons and trims each element, yet keeps the empty one between two
  // semicolons; an empty text gives no elements at all.
  EXPECT_EQ(With(25, "C:\\A\\; D:\\B\\ ;;E:\\").List(25),
            (std::vector<std::string>{"C:\\A\\", "D:\\B\\", "", "E:\\"}));
  EXPECT_TRUE(With(25, "").List(25).empty());
  EXPECT_EQ(With(90, ">>").FirstChar(90), '>');
  EXPECT_EQ(With(90, "").FirstChar(90), ' ');
  EXPECT_EQ(With(29, "anything").Text(29), "anything");
}

TEST(ConfigForms, LinesNotReadHaveEmptyValues) {
  Config cfg(nullptr, "KORVEN.CFG", "TEST");
  cfg.Keep(1, "first");
  EXPECT_TRUE(cfg.Has(1));
  EXPECT_FALSE(cfg.Has(145));
  EXPECT_EQ(cfg.Path(145), "");
  EXPECT_EQ(cfg.Integer(14), 0);
  EXPECT_FALSE(cfg.Flag(36));
  EXPECT_EQ(cfg.LinesRead(), 1);
}

TEST(ConfigForms, AskingInAnotherFormIsAProgramFault) {
  const Config cfg = With(28, "C:\\TAV\\");
  EXPECT_THROW(cfg.Integer(28), std::logic_error);
  EXPECT_THROW(cfg.Path(28), std::logic_error);
  EXPECT_THROW(cfg.Flag(75), std::logic_error);
  EXPECT_THROW(cfg.Integer(52), std::logic_error);
  EXPECT_THROW(cfg.Prefix(999), std::logic_error);
  EXPECT_EQ(cfg.Text(28), "C:\\TAV\\");
}

TEST(ConfigLineTable, AscendingAndEveryReaderHasAStartupRow) {
  int previous = 0;
  for (const ConfigLine& line : ConfigLineTable()) {
    EXPECT_GT(line.number, previous);
    previous = line.number;
    // Comparing addresses proves that the search finds this very entry, not an equal copy.
    EXPECT_EQ(FindConfigLine(line.number), &line);
    if (line.readers == kAllReaders) continue;
    std::string_view rest = line.readers;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      const std::string_view name = rest.substr(0, blank);
      EXPECT_NO_THROW(StartupRowFor(name)) << "line " << line.number << ": " << name;
      rest = blank == std::string_view::npos ? "" : rest.substr(blank + 1);
    }
  }
  EXPECT_EQ(FindConfigLine(13), nullptr);
  EXPECT_EQ(FindConfigLine(149), nullptr);
}

TEST(ConfigLineTable, ReadersOfALine) {
  // POSTSHF is only the start of POSTSHFT: names must match whole, so a plain substring search
  // would fail here.
  const struct {
    int line;
    std::string program;
    bool uses;
  } cases[] = {
      {14, "LOADPLOT", true}, {117, "MEMBMGR", false}, {117, "XFERRNK", false},
      {117, "REPLYLNK", true}, {117, "PHRASBNK", true}, {47, "CALLERS", true},
      {47, "CATBUILD", false}, {39, "POSTSHFT", true}, {39, "POSTSHF", false},
      {148, "PURGLIST", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineUsedBy(*FindConfigLine(c.line), c.program), c.uses)
        << c.line << " " << c.program;
}

}  // namespace
}  // namespace korven
