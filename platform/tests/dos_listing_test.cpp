// A directory search's one-pass judgement of names and its sort, against the
// name rules and the comparison they stand for.
#include "platform/dos_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "testkit/board.h"

namespace {

// Every byte in every place a name can have it: the parts' first, middle
// and last characters, a part one too long, the dots, and the devices.
std::vector<std::string> NamesToJudge() {
  const char* shapes[] = {"%",        "A%",       "%A",       "ABCDEFG%",   "ABCDEFGH%", "%.TXT",
                          "A.%",      "A.B%",     "A.BC%",    "A.BCD%",     "%.%",       "ABCDEFGH.TX%",
                          "ABC%.TXT", "ABCDEFGH.%XT", "%BCDEFGHI", ".%",     "A%."};
  std::vector<std::string> names;
  for (const std::string shape : shapes)
    for (int c = 0; c < 256; ++c) {
      std::string name = shape;
      for (char& ch : name)
        if (ch == '%') ch = char(c);
      names.push_back(name);
    }
  for (const char* name : {"", ".", "..", "...", "A.", ".A", "A..B", "A.B.C", "ABCDEFGHI", "ABCDEFGH.TXTX",
                           "ABCDEFGHIJKL", "ABCDEFGHIJKLM", "NUL", "nul", "Nul.txt", "PRN", "prn.dat",
                           "LPT1", "lpt1.x", "CON", "con.", "AUX", "COM1", "LPT2", "NULL", "NU", "CONS.TXT",
                           "ABCDEFGH.TXT", "abcdefgh.txt", "MiXeD.TxT", "CAF\xE9.TXT"})
    names.push_back(name);
  return names;
}

TEST(DosListing, AListedNameIsAValidShortNameOfNoDevice) {
  for (const std::string& name : NamesToJudge()) {
    char upper[12];
    const bool listed = pc::listedUpper(name, upper);
    EXPECT_EQ(listed, pc::isValidShortName(name) && pc::deviceNamed(name) == pc::Device::None)
        << "[" << name << "]";
    if (listed) {
      EXPECT_EQ(std::string(upper, 12), pc::upperCase(name) + std::string(12 - name.size(), '\0')) << name;
    }
  }
}

TEST(DosListing, ANameComesBackFromItsOrder) {
  for (const std::string name : {"", "A", "AB.TXT", "ABCDEFGH", "ABCDEFGH.TXT", "CAF\xE9.\xFF"}) {
    char bytes[12];
    const std::size_t length = pc::nameBytes(pc::nameOrder(name), bytes);
    EXPECT_EQ(std::string(bytes, length), name);
    EXPECT_EQ(std::string(bytes + length, 12 - length), std::string(12 - length, '\0')) << name;
  }
}

// Entries for names, spelled as given: the key is the upper-case name.
struct Listing {
  std::vector<pc::ListedEntry> entries;
  std::string spellings;
  void add(const std::string& spelling) {
    entries.push_back({pc::nameOrder(pc::upperCase(spelling)), uint32_t(spellings.size()),
                       uint8_t(spelling.size()), 0});
    spellings += spelling;
  }
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (const pc::ListedEntry& e : entries) out.push_back(spellings.substr(e.at, e.length));
    return out;
  }
};

// What the sort stands for: by upper-case name, then by spelling.
std::vector<std::string> PlainOrder(std::vector<std::string> spellings) {
  std::sort(spellings.begin(), spellings.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = pc::upperCase(a), ub = pc::upperCase(b);
    if (ua != ub) return pc::nameOrder(ua) < pc::nameOrder(ub);
    return a < b;
  });
  return spellings;
}

// Every spelling of a name that differs only in case.
std::vector<std::string> Spellings(const std::string& name) {
  std::vector<std::string> out;
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (name[i] >= 'A' && name[i] <= 'Z') letters.push_back(i);
  for (uint32_t bits = 0; bits < (1u << letters.size()); ++bits) {
    std::string s = name;
    for (std::size_t j = 0; j < letters.size(); ++j)
      if (bits >> j & 1) s[letters[j]] = char(s[letters[j]] - 'A' + 'a');
    out.push_back(s);
  }
  return out;
}

TEST(DosListing, TheSortOrdersAsTheComparisonDoes) {
  std::mt19937 rng(12);
  const std::string alphabet = "AB9_\x80\xE9";
  const auto randomName = [&](std::size_t most) {
    std::string base;
    const std::size_t length = 1 + rng() % most;
    for (std::size_t i = 0; i < length; ++i) base += alphabet[rng() % alphabet.size()];
    return base;
  };
  struct Case {
    const char* what;
    std::vector<std::string> spellings;
  };
  std::vector<Case> cases = {{"none", {}}, {"one", {"A.TXT"}}};
  // Groups of one first byte around the size where comparison takes over,
  // and names that begin others.
  for (const std::size_t size : {31u, 32u, 33u, 300u}) {
    Case c{"one first byte", {}};
    for (std::size_t i = 0; i < size; ++i) c.spellings.push_back("Q" + randomName(7));
    cases.push_back(c);
  }
  cases.push_back({"prefixes", {"AB", "ABC", "AB.C", "A", "ABCDEFGH", "ABCDEFGH.A", "ABCDEFGH.AB",
                                "ABCDEFGH.ABC", "ABCDEFG", "A.B"}});
  {
    // One name spelled 64 ways, beside other names: groups that never part
    // by their bytes.
    Case c{"spellings of one name", Spellings("ABCDEF.TXT")};
    for (const std::string& s : Spellings("AB.C")) c.spellings.push_back(s);
    c.spellings.push_back("ABCDEF.TXU");
    cases.push_back(c);
  }
  {
    Case c{"many random", {}};
    for (int i = 0; i < 5000; ++i) {
      std::string name = randomName(8);
      if (rng() % 2) name += "." + randomName(3);
      if (rng() % 4 == 0) name[0] = char(name[0] | 0x20);
      c.spellings.push_back(name);
    }
    cases.push_back(c);
  }
  for (Case& c : cases) {
    std::shuffle(c.spellings.begin(), c.spellings.end(), rng);
    Listing l;
    for (const std::string& s : c.spellings) l.add(s);
    pc::sortListed(l.entries, l.spellings);
    EXPECT_EQ(l.order(), PlainOrder(c.spellings)) << c.what;
  }
}

// What a search makes of a read: the entries sorted, a name read twice
// taken once.
std::vector<std::string> Sorted(std::vector<pc::ListedEntry> entries, const std::string& spellings) {
  pc::sortListed(entries, spellings);
  std::vector<std::string> out;
  for (const pc::ListedEntry& e : entries) {
    std::string seen = spellings.substr(e.at, e.length) + " " + std::to_string(int(e.type));
    if (out.empty() || out.back() != seen) out.push_back(seen);
  }
  return out;
}

// A directory read in ranges at once (where its read positions are its
// names' hashes, as on ext4) finds what one pass finds; with more ranges
// than names most are empty, their first entries their neighbours'.
TEST(DosListing, ADirectoryReadInRangesFindsWhatOnePassFinds) {
  struct Case {
    int names;
    std::size_t longName;  // of the names no search lists
    std::vector<int> ranges;
  };
  // The second directory has few entries over several blocks: its long
  // names fill them.
  for (const Case& c : {Case{2000, 12, {2, 4, 7, 64}}, Case{140, 230, {300}}}) {
    testkit::Board board;
    board.mkdir("D");
    std::size_t listed = 0;  // neither the long names nor the devices
    for (int i = 0; i < c.names; ++i) {
      listed += i % 7 != 4 && i % 7 != 5;
      char name[32];
      const char* shapes[] = {"D/F%04d.DAT", "D/low%04d.txt", "D/Mix%04d.Txt", "D/mIX%04d.TXT",
                              "D/long_name_%d.", "D/nul.%d", "D/N%d"};
      std::snprintf(name, sizeof name, shapes[i % 7], i / 7);
      if (i % 7 == 6)
        board.mkdir(name);
      else
        board.write(std::string(name) + (i % 7 == 4 ? std::string(c.longName, 'x') : ""), "");
    }
    const auto read = [&](int ranges, int& used) {
      const int fd = ::open(board.path("D").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      std::vector<pc::ListedEntry> entries;
      std::string spellings;
      used = pc::readListedInRanges(fd, ranges, entries, spellings);
      ::close(fd);
      return Sorted(entries, spellings);
    };
    int used = 0;
    const std::vector<std::string> onePass = read(1, used);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(onePass.size(), listed);
    for (int ranges : c.ranges) {
      EXPECT_EQ(read(ranges, used), onePass) << c.names << " names in " << ranges;
      RecordProperty("ranges" + std::to_string(ranges), used);
    }
  }
}

}  // namespace
