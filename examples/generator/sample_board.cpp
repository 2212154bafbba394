/*
 * Builds the sample board in memory as a map from relative file name to bytes, then writes that
 * map to disk. Fixed tables of callers and messages pass through the suite's record classes, and
 * the resulting bytes are joined into whole files. A caller's record number is its place in the
 * table plus one; the indexes, the system file and the packet control file all use that number, so
 * the order of the rows matters. Dates are constants and no clock is read here, so the stored
 * board can be compared byte for byte.
 */
#include "examples/generator/sample_board.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "lib/dates.h"
#include "membmgr/section_bits.h"
#include "membmgr/user_index.h"
#include "membmgr/user_record.h"
#include "msgtools/message_records.h"
#include "usertools/section_defaults.h"
#include "usertools/sys_info_record.h"

namespace korven::sample {

namespace {

// A caller as the sample board's operator would see it. Dates MM-DD-YY.
struct Caller {
  const char* name;
  const char* city;
  const char* first;
  const char* last;
  int access;          // 255 SysOp, 0 locked out
  int expertise;       // 255 = marked deleted
  int32_t hmp;
  int32_t logons, uploads, downloads, messages;
  float upKb, downKb;
  std::vector<int> flags;
  const char* subscriptionEnd = "";
  const char* comment = "";
};

// Sets bits 1 to highest and leaves bit 0 clear. Mask(2) sets bits 1 and 2; Mask(0) sets none,
// which closes all sections.
std::string Mask(int highest) {
  std::string bits(kSectionMaskBytes, '\0');
  for (int n = 1; n <= highest; ++n) SetBit(bits, n);
  return bits;
}

UserRecord MakeUser(const Caller& c) {
  UserRecord u;
  u.SetUserName(c.name);
  u.SetPassword("SAMPLE");
  u.SetCity(c.city);
  u.SetFirstLogon(PackDate(c.first));
  u.SetLastLogon(PackDate(c.last));
  u.SetLastLogonTime(PackTime("19:42:10"));
  u.SetHMP(c.hmp);
  u.SetColors(7 * 16 + 1);
  u.SetListNewDate(PackDate(c.last));
  u.SetPromptChar('>');
  u.SetLineLength(79);
  u.SetLogons(c.logons);
  u.SetExpertise(static_cast<uint8_t>(c.expertise));
  u.SetPageLength(24);
  u.SetUploadCount(c.uploads);
  u.SetUploadKBytes(c.upKb);
  // Hours are derived from size at 6000 KB an hour, here and for downloads: the 21000 KB that JUNE
  // ABERNATHY downloaded make 3.5 hours.
  u.SetUploadHours(c.upKb / 6000.0f);
  u.SetDownloadCount(c.downloads);
  u.SetDownloadKBytes(c.downKb);
  u.SetDownloadHours(c.downKb / 6000.0f);
  u.SetMessagesLeft(c.messages);
  u.SetProtocol('Z');
  u.SetAccessLevel(static_cast<uint8_t>(c.access));
  u.SetAllowableTime(c.access == 255 ? 255 : 60);
  // The remainder stays below 200, so the cast cannot overflow: 1812 logons give 12.
  u.SetAccumTime(static_cast<int16_t>(c.logons % 200));
  // An empty string leaves the field as a new record has it; IVO STERNE is the one caller with a
  // date.
  if (*c.subscriptionEnd) u.SetSubscriptionEnd(PackDate(c.subscriptionEnd));
  std::string flags(kOptionFlagBytes, '\0');
  for (int f : c.flags) SetBit(flags, f);
  u.SetOptionFlags(flags);
  // Access 255 allows 255 sections, 0 allows none and any other level 8. The selected sections
  // below are the same range cut at 6, so they are always a subset of the allowed ones.
  const int sections = c.access == 255 ? 255 : c.access == 0 ? 0 : 8;
  u.SetAllowedSections(Mask(sections));
  u.SetSelectedSections(Mask(sections < 6 ? sections : 6));
  u.SetComments(1, c.comment);
  u.SetComments(2, "");
  u.SetComments(3, "");
  u.SetFormatVersion(kUserFormatVersion);
  return u;
}

// Records 1-10 in name order as the last sort left them; 11 and 12 called
// for the first time since, so only NEWUSERS.IND names them.
const std::vector<Caller>& Callers() {
  // UserFiles does not sort, so the first ten rows must be kept in name order by hand. SysFile and
  // PacketFiles refer to rows by number (ALDER BRENNAN is 1, BRIGID OKAFOR 2), so a row put in
  // before them changes whom they mean.
  static const std::vector<Caller> callers = {
      {"ALDER BRENNAN", "Fenwick, OR", "03-14-91", "12-24-26", 255, 2, 1024, 1812, 40, 12, 310,
       2200, 900, {3, 5, 15}, "", "The SysOp."},
      {"BRIGID OKAFOR", "Tarnfield, OR", "06-02-24", "12-22-26", 20, 1, 1019, 240, 6, 38, 52,
       1400, 5200, {3, 5}, "", ""},
      {"CASPER LUND", "Ridgeway, WA", "01-10-25", "11-30-26", 10, 255, 1003, 35, 0, 4, 1, 0, 420,
       {5}, "", "Asked to be removed."},
      {"EMORY TALBOT", "Holt Creek, ID", "02-20-23", "04-02-26", 10, 0, 1001, 12, 0, 2, 0, 0,
       180, {5}, "", "Has not called since spring."},
      {"FENNA DROST", "Marlow, OR", "09-09-22", "03-15-26", 30, 2, 1012, 420, 11, 25, 60, 3300,
       2800, {3, 5, 15}, "", "Immune to the purge: co-sysop on leave."},
      {"GIDEON PRATT", "Stonebridge, CA", "05-05-25", "10-01-26", 0, 1, 1005, 8, 0, 0, 1, 0, 0,
       {5}, "", "Locked out for abuse."},
      {"HALLIE QUINN", "Alder Bay, WA", "04-18-24", "12-20-26", 20, 2, 1021, 160, 14, 9, 33,
       4100, 700, {3, 5}, "", "Uploads a lot; check her files."},
      {"IVO STERNE", "Pinecrest, OR", "07-07-23", "12-25-26", 50, 3, 1024, 610, 3, 19, 140, 300,
       2500, {5, 16}, "06-30-27", "Subscriber."},
      {"JUNE ABERNATHY", "Gull Harbor, OR", "11-11-24", "12-23-26", 20, 1, 1017, 95, 0, 88, 4,
       0, 21000, {5}, "", "Downloads everything, uploads nothing."},
      {"KASIMIR VOLL", "Easton, NV", "08-01-25", "12-19-26", 10, 0, 1009, 22, 1, 3, 7, 120, 300,
       {5}, "", ""},
      {"DELIA MARSH", "Fenwick, OR", "12-21-26", "12-21-26", 5, 0, 0, 1, 0, 0, 0, 0, 0, {7, 9},
       "", "New user."},
      {"BARNABY COLE", "Tarnfield, OR", "12-24-26", "12-24-26", 5, 0, 0, 1, 0, 0, 0, 0, 0,
       {7, 9}, "", "New user."},
  };
  return callers;
}
// Must equal the number of leading rows in name order; a caller added among them raises it by one.
constexpr int kSortedCallers = 10;

std::string Join(const std::vector<std::string>& parts) {
  std::string all;
  for (const auto& p : parts) all += p;
  return all;
}

// Writes all callers to USERS in table order and enters each in exactly one index. The dir
// argument is a plain prefix that brings its own slash, or is empty for the board itself.
void UserFiles(BoardFiles& files, const std::string& dir, const std::vector<Caller>& callers,
               int sorted) {
  std::vector<std::string> users, index, fresh;
  for (std::size_t i = 0; i < callers.size(); ++i) {
    // Record numbers start at 1: DELIA MARSH at i = 10 becomes record 11 and, as 10 is not below
    // sorted, goes to the new users' index.
    const auto n = static_cast<int16_t>(i + 1);
    users.push_back(MakeUser(callers[i]).Bytes());
    (static_cast<int>(i) < sorted ? index : fresh)
        .push_back(UserIndexEntry(callers[i].name, n).Bytes());
  }
  files[dir + "USERS"] = Join(users);
  files[dir + "USERS.IND"] = Join(index);
  if (!fresh.empty()) files[dir + "NEWUSERS.IND"] = Join(fresh);
}

// The replyTo and replies members are the two directions of a link, with 0 or an empty list for
// none. Both are written as given and never checked against each other, which lets the table hold
// a broken link.
struct Message {
  int32_t number;
  int section;
  const char* from;
  const char* to;
  int32_t replyTo;
  std::vector<int32_t> replies;
};

// Numbers with gaps for POSTSHFT to close; two threads; the backward link
// of 1010 is lost (REPLYLNK restores it from 1008's list).
const std::vector<Message>& Messages() {
  static const std::vector<Message> messages = {
      {1001, 1, "ALDER BRENNAN", "ALL", 0, {1002, 1004}},
      {1002, 1, "BRIGID OKAFOR", "ALDER BRENNAN", 1001, {1005}},
      {1003, 2, "IVO STERNE", "ALL", 0, {}},
      {1004, 1, "HALLIE QUINN", "ALDER BRENNAN", 1001, {}},
      {1005, 1, "ALDER BRENNAN", "BRIGID OKAFOR", 1002, {}},
      {1007, 3, "JUNE ABERNATHY", "ALL", 0, {}},
      {1008, 2, "FENNA DROST", "ALL", 0, {1010, 1011}},
      {1010, 2, "IVO STERNE", "FENNA DROST", 0, {}},
      {1011, 2, "KASIMIR VOLL", "FENNA DROST", 1008, {}},
      {1012, 4, "ALDER BRENNAN", "ALL", 0, {}},
      {1015, 5, "CASPER LUND", "ALDER BRENNAN", 0, {1016}},
      {1016, 5, "ALDER BRENNAN", "CASPER LUND", 1015, {}},
      {1017, 3, "BRIGID OKAFOR", "JUNE ABERNATHY", 0, {}},
      {1019, 1, "HALLIE QUINN", "ALL", 0, {1020}},
      {1020, 1, "IVO STERNE", "HALLIE QUINN", 1019, {}},
      {1021, 6, "ALDER BRENNAN", "ALL", 0, {}},
      {1023, 2, "BRIGID OKAFOR", "IVO STERNE", 0, {}},
      {1024, 4, "FENNA DROST", "ALDER BRENNAN", 0, {}},
  };
  return messages;
}

constexpr int kTextRecordsPerMessage = 2;

// One pass over the messages fills all three files, so header n, number n and the nth pair of text
// records belong to the same message. The text begins with the base header, which therefore has to
// be complete before the loop.
void MessageFiles(BoardFiles& files) {
  std::vector<std::string> headers, numbers;
  MsgBaseHeader base;
  base.SetCallerCount(5120);
  base.SetSysopHMP(1021);
  base.SetFormatVersion(512);
  std::string text = base.Bytes();
  for (const Message& msg : Messages()) {
    MessageHeader h;
    h.SetMsgNumber(msg.number);
    h.SetSection(static_cast<uint8_t>(msg.section));
    h.SetHeaderName1(msg.from);
    h.SetHeaderName2(msg.to);
    h.SetReplyTo(msg.replyTo);
    h.SetReplyCount(static_cast<uint8_t>(msg.replies.size()));
    // Reply entries count from 1: message 1001 gets 1002 in entry 1 and 1004 in entry 2.
    for (std::size_t j = 0; j < msg.replies.size(); ++j)
      h.SetReplyEntry(static_cast<int>(j + 1), msg.replies[j]);
    headers.push_back(h.Bytes());
    numbers.push_back(MsgNumberIndex(msg.number).Bytes());
    for (int r = 0; r < kTextRecordsPerMessage; ++r) {
      std::string line = "Message " + std::to_string(msg.number) + " from " + msg.from +
                         " to " + msg.to + ", part " + std::to_string(r + 1) + ".";
      // Brings the line to exactly 128 bytes with blanks and no line end, so that each text record
      // has the same length.
      line.resize(128, ' ');
      text += line;
    }
  }
  files["MESSAGES.IND"] = Join(headers);
  files["MSGINDEX.IND"] = Join(numbers);
  files["MESSAGES.TXT"] = text;
}

// Level n opens sections 1 to the level's count; 255 (the SysOp) all.
void SectionFiles(BoardFiles& files) {
  // Masks follow one another from level 1, so level n starts at byte (n - 1) * kSectionMaskBytes.
  // Levels not named in the loop still add an empty mask, which keeps the later ones in place.
  std::string acc;
  for (int level = 1; level <= 255; ++level) {
    int open = 0;
    if (level == 5) open = 2;
    if (level == 10) open = 4;
    if (level == 20 || level == 30) open = 6;
    if (level == 50) open = 8;
    if (level == 255) open = 255;
    acc += std::string(Mask(open));
  }
  files["SECTIONS.ACC"] = acc;
  // Sections 1 and 2, the same as level 5 opens, which is the level of the two new users.
  SectionDefaults defaults;
  defaults.SetAllowedSections(Mask(2));
  defaults.SetSelectedSections(Mask(2));
  files["SECTIONS.DEF"] = defaults.Bytes();
}

void SysFile(BoardFiles& files) {
  SysInfoRecord sys;
  sys.SetCallerRecNo(2);  // BRIGID OKAFOR is on line
  files["TAVRIN.SYS"] = sys.Bytes();
}

// A pack a week for the year before the board's date, 12-26-26: the board
// grew to its dozen users, with the odd dip where a pack purged someone.
void UsageFile(BoardFiles& files) {
  using namespace std::chrono;
  std::string text;
  const sys_days first = year{2025} / December / 27;
  for (int week = 0; week < 52; ++week) {
    const year_month_day d{first + days{7 * week}};
    // Integer division raises the count from 3 in week 0 to 12 in week 51, the size of the caller
    // table. Every ninth week loses one: week 8 gives 3 + 72 / 51 - 1 = 3.
    const int count = 3 + week * 9 / 51 - (week % 9 == 8 ? 1 : 0);
    char date[32];
    // The year has four digits here, unlike the caller table; the first line is "12-27-2025, 3 "
    // and the last is dated 12-19-2026.
    std::snprintf(date, sizeof date, "%02u-%02u-%04d", static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()), static_cast<int>(d.year()));
    text += std::string(date) + ", " + std::to_string(count) + " \r\n";
  }
  files["USERGRAF.DAT"] = text;
}

// The host's record of a packet sent to the SysOp: entry 0 is the host's
// own and never applied, entry 1 moves the SysOp's pointer on this board.
void PacketFiles(BoardFiles& files) {
  PktTidyControl control;
  control.SetPktTarget(0);
  // Names the packet stored below as PACKETS/TAVRIN.QWK, with drive C: standing for the board's
  // directory; change both together.
  control.SetPktFileName("C:\\PACKETS\\TAVRIN.QWK");
  // The order of this list sets the entry numbers. Both entries name user record 1, and 1024 is
  // the highest number in Messages().
  for (int32_t hmp : {0, 1024}) {
    PktTidyEntry e;
    e.SetBaseDir("C:\\");
    e.SetNewHMP(hmp);
    e.SetUserRecNo(1);
    control.Entries().push_back(e);
  }
  files["PKTTIDY.DAT"] = control.Bytes();
  files["PACKETS/TAVRIN.QWK"] = "Offline-mail packet of the sample board.\r\n";
}

// The board ROSTSYNC copies the caller on line to: three callers of its own.
void NeighborBoard(BoardFiles& files) {
  // Rows are in name order and all count as sorted, so this board gets no NEWUSERS.IND. BRIGID
  // OKAFOR, the caller on line, is not among them, and HALLIE QUINN is record 2 here but 7 on the
  // main board.
  static const std::vector<Caller> callers = {
      {"ALDER BRENNAN", "Fenwick, OR", "03-14-91", "12-24-26", 255, 2, 40, 90, 0, 0, 3, 0, 0,
       {5}, "", "The SysOp's account here."},
      {"HALLIE QUINN", "Alder Bay, WA", "05-01-25", "12-01-26", 20, 2, 12, 30, 2, 1, 2, 80, 20,
       {5}, "", ""},
      {"OSWIN FARR", "Marlow, OR", "02-02-26", "12-12-26", 20, 1, 8, 12, 0, 4, 1, 0, 60, {5}, "",
       ""},
  };
  UserFiles(files, "NEIGHBOR/", callers, static_cast<int>(callers.size()));
}

// The download directories: most catalogued files, three catalogued files
// that are gone (CAVEHINT.TXT, TINYED.COM, LOGO2000.ZIP) and uploads that
// the catalogue does not list yet.
void DownloadFiles(BoardFiles& files) {
  // Each key ends in a slash, since it is joined directly to the file name to make the map key.
  const std::map<std::string, std::vector<std::string>> dirs = {
      {"FILES/UTILS/", {"UNPACKER.EXE", "SQUASH12.ZIP", "VIRSCAN.ZIP", "DISKCHK.COM", "SORTIT.EXE",
                        "CALC.ZIP", "DOSHELP.ZIP", "BATUTIL.ZIP", "SWIFTED.ZIP"}},
      {"FILES/COMMS/", {"MODEMPRO.ZIP", "TERMWIZ3.ZIP", "NODELIST.TXT", "BBSLIST.TXT",
                        "NEWUSER.TXT", "RULES.TXT", "DOOR01.ZIP"}},
      {"FILES/GAMES/", {"CHESS21.ZIP", "CONQUEST.ZIP", "BLOCKS.ZIP", "FONTED.ZIP", "PICVIEW.ZIP",
                        "MANDEL.ZIP", "MEGADEMO.ZIP", "MUSIC.ZIP", "SNDDRIVE.ZIP"}},
      {"FILES/TEXT/", {"PROGNOTE.TXT", "RECIPES.TXT", "GUITAR.TXT", "UPLOAD.DOC"}},
      {"FILES/UPLOADS/", {"STARMAP.ZIP", "QUILT.TXT", "TIDEWAT.EXE"}},
  };
  for (const auto& [dir, names] : dirs)
    for (const auto& name : names)
      files[dir + name] = "Sample download " + name + " of the sample board.\r\n";
}

}  // namespace

// Each helper writes names of its own, so the order of these calls does not affect the result.
BoardFiles SampleBoardFiles() {
  BoardFiles files;
  UserFiles(files, "", Callers(), kSortedCallers);
  MessageFiles(files);
  SectionFiles(files);
  SysFile(files);
  UsageFile(files);
  PacketFiles(files);
  NeighborBoard(files);
  DownloadFiles(files);
  return files;
}

// Replaces files of the same name and leaves others in dir alone. A failure throws and leaves the
// files written so far.
void WriteSampleBoard(const std::string& dir) {
  for (const auto& [name, bytes] : SampleBoardFiles()) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the CR LF pairs and record bytes as they are on any platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream keeps its failed state, so this one test also catches a failed open or write, and
    // flushing brings out errors still held in the buffer.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace korven::sample
