// The screen's bulk writes (cell runs, window scrolls, printed runs) against
// the byte-at-a-time way they stand for: the same memory, the same cursor,
// and the same states seen by a display drawing from within the write.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/screen_dump.h"
#include "testkit/board.h"

namespace {

// Copies the whole of video memory, not just the visible page, so a stray write outside the
// intended cells shows as well. Callers compare two copies inside EXPECT_TRUE, which keeps a
// failure from printing all those raw bytes.
std::string videoBytes(const pc::Memory& mem) {
  return std::string(reinterpret_cast<const char*>(mem.video()), pc::Memory::kVideoSize);
}

// Video bytes that differ from cell to cell, so a misplaced move shows.
void pattern(pc::Memory& mem) {
  // The i / 160 term tells rows apart. With i * 7 alone the bytes repeat every 256, and rows eight
  // apart would be equal: byte 1280, the start of row 8, gives 8960, which is 0 in eight bits like
  // byte 0. Adding 1280 / 160 makes it 8.
  for (std::size_t i = 0; i < pc::Memory::kVideoSize; ++i) mem.video()[i] = uint8_t(i * 7 + i / 160);
}

// Each onVideoWrites call's view of the memory.
struct HookLog {
  std::vector<std::string> seen;
  void attach(pc::Memory& mem) {
    // The hook holds a pointer to this log and a reference to the memory, so neither may move or
    // be destroyed while a write can still call it.
    mem.onVideoWrites = [this, &mem] { seen.push_back(videoBytes(mem)); };
  }
};

struct CellRunCase {
  const char* name;
  uint16_t seg, off;
  std::size_t cells;
  // Counted in single byte writes, two to a cell. With kPeriod - 101 writes done, the hook falls
  // due on the run's 101st byte, at distance 100 from its start: even, so a character byte. With
  // kPeriod - 100 it is the byte at distance 99, an attribute.
  int pokesBefore;  // sets where the run starts against the hook's count
  bool hook;
};

TEST(MemoryCellRuns, WriteTheBytesPokesWouldAndCallTheHookAtTheSameBytes) {
  constexpr int kPeriod = int(pc::Memory::kWritesPerHook);
  const CellRunCase cases[] = {
      {"inside colour memory", pc::kColorSeg, 320, 80, 0, true},
      {"hook due on a character byte", pc::kColorSeg, 100, 200, kPeriod - 101, true},
      {"hook due on an attribute byte", pc::kColorSeg, 100, 200, kPeriod - 100, true},
      {"hook due on the first byte", pc::kColorSeg, 0, 3, kPeriod - 1, true},
      {"longer than one hook period", pc::kColorSeg, 1000, std::size_t(kPeriod) + 700, 37, true},
      {"no hook", pc::kColorSeg, 4000, 300, 5, false},
      // Runs of 16 and 8 cells at a store and the cells left over.
      {"31 cells, hook inside the sixteen", pc::kColorSeg, 200, 31, kPeriod - 21, true},
      {"15 cells, hook after the eight", pc::kColorSeg, 200, 15, kPeriod - 18, true},
      {"16 cells, no hook", pc::kColorSeg, 202, 16, 0, false},
      {"9 cells, no hook", pc::kColorSeg, 202, 9, 0, false},
      {"7 cells, no hook", pc::kColorSeg, 202, 7, 0, false},
      {"monochrome", pc::kMonoSeg, 3998, 2, kPeriod - 2, true},
      {"runs off the end of video memory", pc::kColorSeg, 0x7FF0, 20, kPeriod - 3, true},
      {"offset wraps at 16 bits", pc::kMonoSeg, 0xFFFC, 6, kPeriod - 5, true},
      {"odd offset across the wrap", pc::kColorSeg, 0xFFFD, 4, 0, true},
      {"outside video memory", 0x1000, 0, 10, 0, true},
      {"empty", pc::kColorSeg, 0, 0, 0, true},
  };
  for (const CellRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The characters run from '!' to 'z' and repeat after 90 cells, so a cell written from the
    // wrong place in the text differs from its neighbours.
    const std::string text = [&] {
      std::string t;
      for (std::size_t i = 0; i < c.cells; ++i) t += char('!' + i % 90);
      return t;
    }();
    // Both bulk calls go through each case, on fresh memories, so the count of writes towards the
    // hook starts again each time.
    for (const bool fill : {false, true}) {
      pc::Memory bulk, plain;
      pattern(bulk);
      pattern(plain);
      HookLog bulkLog, plainLog;
      // Without a hook the member stays unset, and the bulk write has to work with nothing to
      // call.
      if (c.hook) {
        bulkLog.attach(bulk);
        plainLog.attach(plain);
      }
      // These writes only advance the hook's count. Both memories get the same values at the same
      // address, so they add no difference of their own.
      for (int i = 0; i < c.pokesBefore; ++i) {
        bulk.poke(pc::kColorSeg, 0x7000, uint8_t(i));
        plain.poke(pc::kColorSeg, 0x7000, uint8_t(i));
      }
      if (fill)
        bulk.fillCells(c.seg, c.off, 'x', 0x4E, c.cells);
      else
        bulk.pokeCells(c.seg, c.off, text, 0x4E);
      // The offset is kept in 16 bits and wraps between the two bytes of a cell as well as between
      // cells. From 0xFFFD the first cell takes 0xFFFD and 0xFFFE; the second has its character at
      // 0xFFFF and its attribute at 0.
      uint16_t off = c.off;
      for (std::size_t i = 0; i < c.cells; ++i, off = uint16_t(off + 2)) {
        plain.poke(c.seg, off, fill ? 'x' : uint8_t(text[i]));
        plain.poke(c.seg, uint16_t(off + 1), 0x4E);
      }
      EXPECT_TRUE(videoBytes(bulk) == videoBytes(plain));
      // The generation must advance by as much as the single pokes make it, also for the empty run
      // and the one outside video memory.
      EXPECT_EQ(bulk.videoGeneration(), plain.videoGeneration());
      // The counts are compared first because they print as numbers; the comparison of the
      // snapshots themselves can only say that something differs.
      EXPECT_EQ(bulkLog.seen.size(), plainLog.seen.size());
      EXPECT_TRUE(bulkLog.seen == plainLog.seen);
    }
  }
}

// The window scroll as the BIOS does it: row by row, through the cell
// offsets of the active page.
void referenceScroll(pc::Memory& mem, pc::Bios& bios, uint8_t lines, uint8_t attr, uint8_t top,
                     uint8_t left, uint8_t bottom, uint8_t right) {
  const uint8_t page = mem.bdaByte(pc::bda::kActivePage);
  const int cols = mem.bdaWord(pc::bda::kColumns);
  // The edges are cut before the test for an empty window, so one that begins right of the last
  // column ends up with left > right and moves nothing. Edges of 200 and 250 become row 24 and
  // column 79.
  if (right >= cols) right = uint8_t(cols - 1);
  if (bottom >= 25) bottom = 24;
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // Zero lines, or at least as many as the window has, clears it. Thirty lines on rows 2 to 20
  // give n = 19, so no row finds a source inside the window and all are blanked.
  const int n = (lines == 0 || lines >= height) ? height : lines;
  const uint32_t segBase = bios.mono() ? 0 : 0x8000;
  // The highest byte touched is the attribute of the bottom right cell, hence the + 1. If that
  // lies outside video memory the scroll does nothing at all, rather than moving part of the
  // window.
  if (segBase + bios.cellOffset(page, bottom, right) + 1 >= pc::Memory::kVideoSize) return;
  uint8_t* v = mem.video();
  const std::size_t width = std::size_t(right - left + 1) * 2;
  // Rows go from top to bottom because each one copies from a row further down, which must still
  // hold its old contents. Scrolling by three, row 0 takes row 3 before row 3 is overwritten with
  // row 6.
  for (int r = top; r <= bottom; ++r) {
    uint8_t* dst = v + segBase + bios.cellOffset(page, uint8_t(r), left);
    if (r + n <= bottom) {
      std::memmove(dst, v + segBase + bios.cellOffset(page, uint8_t(r + n), left), width);
    } else {
      for (std::size_t i = 0; i < width; i += 2) {
        dst[i] = ' ';
        dst[i + 1] = attr;
      }
    }
  }
}

// Rows and columns count from 0, and the bottom and right edges belong to the window: 0, 0, 24, 79
// is the whole screen.
struct ScrollCase {
  const char* name;
  bool mono;
  uint8_t page, lines, top, left, bottom, right;
};

TEST(BiosScroll, MovesTheSameCellsAsARowByRowScroll) {
  const ScrollCase cases[] = {
      {"whole screen, one line", false, 0, 1, 0, 0, 24, 79},
      {"whole screen, three lines", false, 0, 3, 0, 0, 24, 79},
      {"whole screen cleared", false, 0, 0, 0, 0, 24, 79},
      {"more lines than the window", false, 0, 30, 2, 0, 20, 79},
      {"narrow window on the left", false, 0, 1, 1, 0, 23, 12},
      {"window inside the screen", false, 0, 2, 3, 10, 17, 39},
      {"full-width rows below a title", false, 0, 1, 2, 0, 24, 79},
      {"all but the last column", false, 0, 1, 1, 0, 23, 78},
      {"all but the first column, two lines", false, 0, 2, 0, 1, 24, 79},
      {"four columns left out", false, 0, 1, 3, 2, 24, 77},
      {"five columns left out", false, 0, 1, 3, 2, 24, 76},
      {"nearly full, one row", false, 0, 1, 9, 0, 9, 78},
      {"nearly full, cleared", false, 0, 0, 4, 0, 20, 78},
      {"window of 32 columns", false, 0, 1, 1, 0, 23, 31},
      {"edges past the screen are cut", false, 0, 1, 5, 40, 200, 250},
      {"one row", false, 0, 1, 24, 0, 24, 79},
      {"inverted window", false, 0, 1, 10, 0, 5, 79},
      {"another page", false, 3, 1, 0, 0, 24, 79},
      {"last page, narrow", false, 7, 2, 4, 5, 24, 30},
      {"monochrome", true, 0, 1, 0, 0, 24, 79},
      {"monochrome window", true, 0, 4, 6, 1, 22, 78},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Memory fast, plain;
    pc::Bios fastBios{fast}, plainBios{plain};
    fastBios.initVideo(c.mono);
    plainBios.initVideo(c.mono);
    fastBios.setActivePage(c.page);
    plainBios.setActivePage(c.page);
    // The pattern goes in after the video setup, so both memories start from the same known bytes
    // whatever initVideo leaves there.
    pattern(fast);
    pattern(plain);
    fastBios.scrollUp(c.lines, 0x1E, c.top, c.left, c.bottom, c.right);
    referenceScroll(plain, plainBios, c.lines, 0x1E, c.top, c.left, c.bottom, c.right);
    // Comparing all of video memory also catches cells changed beside the window or on another
    // page.
    EXPECT_TRUE(videoBytes(fast) == videoBytes(plain));
  }
}

// Scrolled windows keep their rows rotated until the screen is needed in
// order: mixed with writes, reads, other windows and draws, everything read
// back equals a screen scrolled row by row at once.
TEST(BiosScroll, ARotatedWindowReadsAndWritesAsTheScreenShowsIt) {
  struct Window {
    uint8_t top, left, bottom, right;
  };
  // The windows overlap and differ in width, so a scroll of one often meets rows that another has
  // left rotated.
  const Window windows[] = {{0, 0, 24, 79},  {2, 0, 23, 12}, {1, 0, 23, 78},
                            {2, 0, 23, 30},  {1, 0, 24, 79}, {5, 10, 6, 20}};
  struct Run {
    // With 37 or 51 columns the wider windows are cut at the right edge, so the width scrolled is
    // not the one asked for.
    bool mono;
    uint16_t columns;
    unsigned seed;
  } const runs[] = {{false, 80, 1}, {false, 80, 2}, {false, 80, 3}, {false, 37, 4},
                    {true, 80, 5},  {true, 80, 6},  {true, 51, 7}};
  for (const auto [mono, columns, seed] : runs) {
    SCOPED_TRACE(testing::Message() << (mono ? "monochrome" : "colour") << ", " << columns
                                    << " columns, seed " << seed);
    pc::Memory lazy, plain;
    pc::Bios lazyBios{lazy}, plainBios{plain};
    lazyBios.initVideo(mono);
    plainBios.initVideo(mono);
    lazy.setBdaWord(pc::bda::kColumns, columns);
    plain.setBdaWord(pc::bda::kColumns, columns);
    pattern(lazy);
    pattern(plain);
    // A fixed seed makes a failing run repeat exactly. The lazy side's hook takes numbers from the
    // same generator, so a change in when it is called also changes the operations that follow.
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    int draws = 0;
    // A display that sometimes draws (and so needs the rows in order).
    lazy.onVideoWrites = [&] {
      if (pick(3) == 0) {
        lazy.video();
        ++draws;
      }
    };
    // This hook is left empty so that it takes no random numbers.
    plain.onVideoWrites = [] {};
    const uint16_t seg = mono ? pc::kMonoSeg : pc::kColorSeg;
    // Scrolls stay with one window, changing only about one time in eight, so that its rotation
    // builds up over many scrolls before another window interferes.
    int favourite = pick(5);
    for (int op = 0; op < 1500; ++op) {
      // The page start is read before the operation. When the operation switches pages, the check
      // at the end of this turn still reads the page just left, and the new one is checked from
      // the next turn on.
      const uint16_t pageStart = lazy.bdaWord(pc::bda::kPageStart);
      const uint16_t cell = uint16_t(pageStart + 2 * pick(2000));
      switch (pick(10)) {
        case 0: case 1: case 2: case 3: {
          if (pick(8) == 0) favourite = pick(6);
          const Window& w = windows[favourite];
          // Mostly one line, as in ordinary scrolling. The other counts run from 0 to 29, so they
          // include clearing the window and asking for more lines than it has.
          const uint8_t lines = uint8_t(pick(10) == 0 ? pick(30) : 1);
          const uint8_t attr = uint8_t(pick(256));
          lazyBios.scrollUp(lines, attr, w.top, w.left, w.bottom, w.right);
          referenceScroll(plain, plainBios, lines, attr, w.top, w.left, w.bottom, w.right);
          // referenceScroll writes through a bare pointer, so the change is reported by hand here
          // to keep the generations, compared at the end, in step with scrollUp.
          plain.touchVideo();
          break;
        }
        case 4: case 5: case 6: {
          std::string text;
          // Lengths run from 0 to 39, and now and then up to 199, which is more than two rows and
          // can run past the end of the page. All 256 byte values occur, zero included.
          for (int i = pick(10) == 0 ? pick(200) : pick(40); i > 0; --i) text += char(pick(256));
          const uint8_t attr = uint8_t(pick(256));
          lazy.pokeCells(seg, cell, text, attr);
          uint16_t off = cell;
          for (const char c : text) {
            plain.poke(seg, off, uint8_t(c));
            plain.poke(seg, uint16_t(off + 1), attr);
            off = uint16_t(off + 2);
          }
          break;
        }
        case 7: {
          const std::size_t n = std::size_t(pick(100));
          lazy.fillCells(seg, cell, 'f', 0x5A, n);
          for (std::size_t i = 0; i < n; ++i) {
            plain.poke(seg, uint16_t(cell + 2 * i), 'f');
            plain.poke(seg, uint16_t(cell + 2 * i + 1), 0x5A);
          }
          break;
        }
        case 8: {
          // The added 0 or 1 picks either the character or the attribute byte of the cell.
          const uint16_t off = uint16_t(cell + pick(2));
          const uint8_t v = uint8_t(pick(256));
          lazy.poke(seg, off, v);
          plain.poke(seg, off, v);
          break;
        }
        default:
          if (!mono && pick(4) == 0) {
            const uint8_t page = uint8_t(pick(2));
            lazyBios.setActivePage(page);
            plainBios.setActivePage(page);
          }
      }
      // Read with peek and not through video(), which would put the rows in order and end the very
      // state being tested. The 4000 bytes are 25 rows of 80 cells.
      for (uint16_t off = 0; off < 4000; ++off) {
        const uint16_t at = uint16_t(pageStart + off);
        if (lazy.peek(seg, at) != plain.peek(seg, at)) {
          FAIL() << "operation " << op << ": byte " << at << " differs";
        }
      }
    }
    EXPECT_EQ(lazy.videoGeneration(), plain.videoGeneration());
    EXPECT_TRUE(videoBytes(lazy) == videoBytes(plain));
    // Makes sure the run really mixed draws with the scrolls; without any, the reordering from
    // within a write would go untested.
    EXPECT_GT(draws, 0);
  }
}

TEST(BiosWriteCells, StopsAtTheEndOfTheSegmentAsCellByCellWritesDo) {
  struct Case {
    uint8_t page, row, col;
    // From row 24, column 70, ten cells fit on the screen and the other twenty go past it. The
    // count of 0xFFFF asks for 131070 bytes, almost twice the segment, so only the stop at its end
    // keeps it from wrapping round.
    uint16_t count;
  } cases[] = {{0, 0, 0, 2000}, {0, 24, 70, 30}, {2, 10, 5, 900}, {7, 24, 79, 0xFFFF}};
  for (const Case& c : cases) {
    pc::Memory fast, plain;
    pc::Bios fastBios{fast}, plainBios{plain};
    fastBios.initVideo(false);
    plainBios.initVideo(false);
    pattern(fast);
    pattern(plain);
    fastBios.setCursorPos(c.page, c.row, c.col);
    fastBios.writeCells(c.page, 'q', 0x31, c.count);
    // The offset is held in 32 bits so that it can reach 0x10000 and end the loop; in 16 bits it
    // would wrap to 0 and go on writing at the start of the segment.
    uint32_t off = plainBios.cellOffset(c.page, c.row, c.col);
    for (uint32_t i = 0; i < c.count && off + 1 < 0x10000; ++i, off += 2) {
      plain.poke(pc::kColorSeg, uint16_t(off), 'q');
      plain.poke(pc::kColorSeg, uint16_t(off + 1), 0x31);
    }
    EXPECT_TRUE(videoBytes(fast) == videoBytes(plain)) << int(c.page) << " " << c.count;
    EXPECT_EQ(fast.videoGeneration(), plain.videoGeneration());
  }
}

// Console output given as whole strings against the same output given one
// character at a time: equal screens, dumps, beeps, and equal states seen by
// a display drawing from within the output.
struct ConsoleScript {
  const char* name;
  bool mono;
  // Text under comparison must go through the function passed last. Calls made directly on the
  // console are the same in both runs and only set the scene.
  std::function<void(pc::Machine&, pc::Console&, const std::function<void(const std::string&)>&)> run;
};

std::vector<std::string> runScript(const ConsoleScript& script, bool byCharacter,
                                   std::string& dump, int& beeps) {
  // Each run gets its own board and session, so no cursor, colour or beep count carries over from
  // the one before.
  testkit::Board board;
  pc::MachineOptions options = board.options();
  options.mono = script.mono;
  testkit::Session s{options};
  pc::Machine& m = s.m();
  std::vector<std::string> seen;
  // A full dump at each hook call records what a display would have drawn at that moment, so a run
  // that shows its cells too early or too late is found even when the final screens agree.
  m.mem.onVideoWrites = [&] { seen.push_back(pc::screenDump(m.mem, m.bios)); };
  const auto print = [&](const std::string& text) {
    if (!byCharacter) return m.con.print(text);
    // The one-character string is built with a length, so a zero byte is printed like any other.
    // An empty text makes no call at all here, and must therefore change nothing when printed
    // whole.
    for (const char ch : text) m.con.print(std::string(1, ch));
  };
  script.run(m, m.con, print);
  dump = pc::screenDump(m.mem, m.bios);
  beeps = m.speaker.beeps();
  return seen;
}

TEST(ConsoleRuns, PrintLikeOneCharacterAtATime) {
  // Exactly one row, so that the cursor stands at the edge when the string ends.
  const std::string full(80, 'F');
  const std::string longText = [] {
    // 437 characters are five rows and 37 columns, so copies printed one after another begin at
    // shifting columns and wrap at different places in the text.
    std::string t;
    for (int i = 0; i < 437; ++i) t += char(' ' + i % 95);
    return t;
  }();
  const ConsoleScript scripts[] = {
      {"lines scrolling past row 25", false,
       [](pc::Machine&, pc::Console& con, auto print) {
         con.color(7, 1);
         con.cls();
         for (int i = 0; i < 60; ++i) {
           print("Record " + std::to_string(i) + " of the run");
           con.newline();
         }
       }},
      {"full rows wait for the wrap, then scroll", false,
       [&](pc::Machine&, pc::Console& con, auto print) {
         con.locate(23, 1);
         for (int i = 0; i < 5; ++i) {
           print(full);
           con.newline();
           print(full + "x");
         }
       }},
      {"long text wraps row after row", false,
       [&](pc::Machine&, pc::Console& con, auto print) {
         con.locate(20, 33);
         con.color(14, 4);
         // Long enough for the display's hook to fall inside runs.
         for (int i = 0; i < 12; ++i) print(longText);
       }},
      {"bells and control bytes", false,
       [](pc::Machine&, pc::Console& con, auto print) {
         con.locate(25, 75);
         // The length is given because the text contains a zero byte; without it the string would
         // end after "ij".
         print(std::string("ab\acd\r\nef\a\a\x01\x1b[2Jgh\tij\0kl", 24));
         print("\a");
         print("");
       }},
      {"colours change between strings", false,
       [&](pc::Machine&, pc::Console& con, auto print) {
         for (int i = 0; i < 40; ++i) {
           con.color(i % 32, i % 16);
           // The lengths grow from 1 to 274 characters, from less than a row to more than three,
           // and all lie within longText.
           print(longText.substr(i, 1 + i * 7));
         }
       }},
      {"immediate wrap", false,
       [&](pc::Machine&, pc::Console& con, auto print) {
         // The same full rows as in the script above that waits for the wrap, now in the other
         // wrap mode.
         con.setImmediateWrap(true);
         con.locate(24, 1);
         print(full);
         print(full + "yz");
         con.newline();
         print(longText);
       }},
      {"cursor past the last column", false,
       [](pc::Machine&, pc::Console& con, auto print) {
         // Column 90 and row 30 lie off the 80 by 25 screen. The test sets no rule for where such
         // text goes, only that both ways of printing agree.
         con.locate(5, 90);
         print("abc");
         con.locate(30, 10);
         print("row thirty");
         con.newline();
         print("after");
       }},
      {"another page", false,
       [&](pc::Machine& m, pc::Console& con, auto print) {
         print("page 0");
         m.bios.setActivePage(5);
         con.cls();
         con.locate(3, 7);
         print(longText + longText);
       }},
      {"monochrome", true,
       [&](pc::Machine&, pc::Console& con, auto print) {
         con.color(15, 0);
         con.locate(24, 70);
         for (int i = 0; i < 30; ++i) {
           print(longText.substr(i * 3, 50));
           // zone and printItem bypass the print function, but they start from the cursor the text
           // has left, so a wrong position after a run carries on into the next output.
           con.zone();
           con.printItem(int64_t(i * 1234));
         }
       }},
  };
  for (const ConsoleScript& script : scripts) {
    SCOPED_TRACE(script.name);
    std::string runDump, charDump;
    int runBeeps = 0, charBeeps = 0;
    const auto runSeen = runScript(script, false, runDump, runBeeps);
    const auto charSeen = runScript(script, true, charDump, charBeeps);
    // The final dump and the beeps are checked apart from the snapshots, since output after the
    // last hook call appears in no snapshot.
    EXPECT_EQ(runDump, charDump);
    EXPECT_EQ(runBeeps, charBeeps);
    EXPECT_EQ(runSeen.size(), charSeen.size());
    EXPECT_TRUE(runSeen == charSeen);
  }
}

}  // namespace
