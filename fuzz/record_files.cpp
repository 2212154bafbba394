// The fixed-record files with whatever bytes they hold (short, long, torn,
// garbage), read by the programs that read them: USERS by ROSTDUMP, the
// name indexes by FILEVETO's look-up, the message base by REPLYLNK,
// POSTSHFT and CALLERS, FILEHIST.RND by TALYFEED and TALLYFIX. The first
// byte picks the file; the rest is cut into the files of that case.
#include "fuzz/fixtures.h"
#include "fuzz/fuzz_board.h"
#include "membmgr/user_index_search.h"
#include "msgtools/replylnk_index_search.h"

int run_rostdump(pc::Machine&, const std::vector<std::string>&);
int run_fileveto(pc::Machine&, const std::vector<std::string>&);
int run_replylnk(pc::Machine&, const std::vector<std::string>&);
int run_postshft(pc::Machine&, const std::vector<std::string>&);
int run_callers(pc::Machine&, const std::vector<std::string>&);
int run_talyfeed(pc::Machine&, const std::vector<std::string>&);
int run_tallyfix(pc::Machine&, const std::vector<std::string>&);

namespace {

std::vector<std::string> gParts;

// Returns a reference, either into gParts or to the caller's fallback. A fallback built in the
// call, such as ThreeUsers(), lives only to the end of that statement, so the result must be used
// there and not kept.
const std::string& Part(std::size_t n, const std::string& otherwise) {
  return n < gParts.size() ? gParts[n] : otherwise;
}

// The index searches on their own, with keys that the index may hold.
int SearchIndexes(pc::Machine& m, const std::vector<std::string>&) {
  // USERS.IND is opened twice, here as 33-byte records and below as 4-byte ones. The two counts
  // differ for the same bytes: 132 bytes are 4 names or 33 numbers.
  pc::RecordFile names(m.dos, "USERS.IND", 33, pc::Share::Shared);
  for (const char* key : {"ALICE", "SYSOP", ""}) {
    // Keys are filled with blanks to 31 characters: "ALICE" gets 26 of them, and the empty key
    // becomes 31 blanks.
    const std::string padded = std::string(key) + std::string(31 - std::string(key).size(), ' ');
    // The bisection takes an upper bound one past the last record, while the scan takes the count
    // itself.
    korven::BisectUserIndex(names, names.count() + 1, padded);
    korven::ScanUserIndex(names, names.count(), padded);
  }
  pc::RecordFile numbers(m.dos, "USERS.IND", 4, pc::Share::Shared);
  for (int32_t key : {0, 1, 5, 2147483647}) korven::FindIndexRecord(numbers, numbers.count(), key);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Four parts at most, because case 3 fills four files. Parts returns at least one, so gParts[0]
  // can be used without a check, while later parts go through Part with a fallback.
  gParts = fuzz::Parts(fuzz::Bytes(data + 1, size - 1), 4);
  const std::string none;
  const testkit::Board& board = fuzz::FreshBoard();
  switch (data[0] % 5) {
    case 0:
      board.config(fuzz::ConfigWith({}));
      board.write("USERS", gParts[0]);
      {
        // The block ends the life of kept before the next case label; a switch may not jump past
        // its initialisation.
        const fuzz::Kept kept({"USERS"});
        fuzz::RunProgram(run_rostdump, {"REPORT.TXT"});
        kept.Check();
      }
      break;
    case 1:
      board.config(fuzz::ConfigWith({{28, "DATA\\"}}));
      board.mkdir("DATA");
      board.write("DATA/USERS", Part(2, fuzz::ThreeUsers()));
      board.write("DATA/USERS.IND", gParts[0]);
      board.write("DATA/NEWUSERS.IND", Part(1, fuzz::NewUsersIndex()));
      board.write("REJECT", "(U),ALICE,12-24-2026,19:05,GAME.ZIP,Z,60000,1000\r\n"
                            "(U),BOB,12-24-2026,19:05,TINY.ZIP,Z,20000,10\r\n");
      {
        // The look-up may rewrite USERS in place, so only its length is held, but both indexes
        // must keep their bytes.
        const fuzz::Kept kept({"DATA/USERS.IND", "DATA/NEWUSERS.IND"}, {"DATA/USERS"});
        fuzz::RunProgram(run_fileveto, {}, "{Enter}N{Enter}");
        kept.Check();
      }
      // SearchIndexes opens USERS.IND without a directory, so the same bytes are written again at
      // the top of the board.
      board.write("USERS.IND", gParts[0]);
      fuzz::RunProgram(SearchIndexes);
      break;
    case 2:
      board.config(fuzz::ConfigWith({}));
      board.write("MESSAGES.IND", gParts[0]);
      board.write("MSGINDEX.IND", Part(1, none));
      {
        const fuzz::Kept kept({"MSGINDEX.IND"}, {"MESSAGES.IND"});
        fuzz::RunProgram(run_replylnk);
        kept.Check();
      }
      break;
    case 3:
      board.config(fuzz::ConfigWith({{28, "C:\\BBS\\"}, {39, "100"}}));
      board.mkdir("BBS");
      board.write("BBS/MESSAGES.IND", gParts[0]);
      board.write("BBS/MESSAGES.TXT", Part(1, std::string(256, '\0')));
      board.write("BBS/USERS", Part(2, fuzz::ThreeUsers()));
      board.write("BBS/MSGINDEX.IND", Part(3, none));
      {
        // One snapshot spans both programs, so CALLERS works on whatever POSTSHFT left, and the
        // lengths must hold through the pair.
        const fuzz::Kept kept({}, {"BBS/MESSAGES.IND", "BBS/MESSAGES.TXT", "BBS/USERS"});
        fuzz::RunProgram(run_postshft, {}, "100{Enter}{Enter}");
        fuzz::RunProgram(run_callers, {}, "{Enter}{Enter}");
        kept.Check();
      }
      break;
    default:
      board.config(fuzz::ConfigWith({{72, "XFER.LOG"}}));
      board.write("FILEHIST.RND", gParts[0]);
      board.write("CALLERS", "JOHN DOE         1-05-92 @ 10:15  Node 2\r\n"
                             "  \xDE  GAME.ZIP 120k\r\n  \xDE  README 1k\r\n");
      {
        // TALYFEED goes first, so TALLYFIX edits the FILEHIST.RND that it leaves. A change of
        // length by either one is caught by the single Check after both.
        const fuzz::Kept kept({"CALLERS"}, {"FILEHIST.RND"});
        fuzz::RunProgram(run_talyfeed, {}, "1{Enter}{Enter}");
        fuzz::RunProgram(run_tallyfix, {},
                         "GAME.ZIP{Enter}N7{Enter}D1-05-93{Enter}{Enter}README{Enter}{Enter}{Enter}");
        kept.Check();
      }
      break;
  }
  return 0;
}
