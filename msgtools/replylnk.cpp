// REPLYLNK: rebuilds each reply's backward link (ReplyTo) from the forward
// lists (ReplyList) of the messages it answers, finding the replies through
// MSGINDEX.IND. Both message files stay shared, so the host may run meanwhile.
#include <string>
#include <vector>

#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "msgtools/message_records.h"
#include "msgtools/replylnk_index_search.h"
#include "msgtools/whole_records.h"
#include "platform/machine.h"

namespace {

constexpr const char* kProgram = "REPLYLNK";
constexpr int kTitleFg = 116, kTitleBg = 117;
constexpr int kTitleColumn = 36, kPage = 0, kFullSpeed = -1;

// The program's own bar, not the library's: the name sits one column further
// right, and its colours are the bar's swapped, the background kept dark and
// the text made bright when the two would match.
void DrawTitleBar(pc::Machine& m, int fg, int bg) {
  m.con.locate(1, 1);
  korven::FastPrint(m, std::string(80, ' '), 1, 1, korven::ColorAttr(fg, bg), kPage, kFullSpeed);
  const int textBg = fg > 7 ? fg - 8 : fg;
  const int textFg = bg == textBg ? bg + 8 : bg;
  korven::FastPrint(m, " " + std::string(kProgram) + " ", 1, kTitleColumn,
                    korven::ColorAttr(textFg, textBg), kPage, kFullSpeed);
  m.con.locate(2, 1);
}

// One line per message: its number, then either "No Replies." or the reply
// count and the number of every reply found and relinked.
void RelinkReplies(pc::Machine& m, pc::RecordFile& headers, pc::RecordFile& index) {
  using korven::MessageHeader;
  const int64_t indexCount = index.count();
  const int64_t count = korven::WholeRecords(headers);
  for (int64_t i = 1; i <= count; ++i) {
    // The listing message is held apart from the replies it names, which
    // may include itself.
    const MessageHeader listing(headers.get(i));
    const int32_t number = listing.MsgNumber();
    m.con.printItem(int64_t{number});
    m.con.zone();
    if (listing.ReplyCount() == 0) {
      m.con.printLine("No Replies.");
      continue;
    }
    m.con.print("Replies:");
    m.con.printItem(int64_t{listing.UsedReplies()});
    m.con.zone();
    for (int j = 1; j <= listing.UsedReplies(); ++j) {
      const int32_t wanted = listing.ReplyEntry(j);
      const int64_t r = korven::FindIndexRecord(index, indexCount, wanted);
      // An index longer than the headers names records that are not there;
      // writing one would append a made-up header to the base.
      if (r == 0 || r > count) continue;
      MessageHeader reply(headers.get(r));
      // A stale index names the wrong header: only the reply itself is linked.
      if (reply.MsgNumber() != wanted) continue;
      m.con.printItem(int64_t{reply.MsgNumber()});
      reply.SetReplyTo(number);
      headers.put(r, reply.Bytes());
    }
    m.con.newline();
  }
}

}  // namespace

int run_replylnk(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  DrawTitleBar(m, cfg.Integer(kTitleFg), cfg.Integer(kTitleBg));
  RequireFile(m, std::string(kMsgIndexIndName), kProgram);
  try {
    pc::RecordFile index(m.dos, kMsgIndexIndName, MsgNumberIndex::kLength, pc::Share::Shared);
    // A missing MESSAGES.IND is created empty, as the host's own open does.
    pc::RecordFile headers(m.dos, kMessagesIndName, MessageHeader::kLength, pc::Share::Shared);
    RelinkReplies(m, headers, index);
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, kProgram, 1);
  }
  m.con.newline();
  m.con.printLine("Done.   Sorry for the hassle.");
  return 0;
}
