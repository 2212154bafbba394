// The report's lines: fixed columns, one blank between neighbours.
#include "lib/dates.h"
#include "lib/picture.h"
#include "usertools/rostdump.h"

namespace korven::rostdump {

namespace {
// Builds the report's text: the header from a table of columns, each user's line from a picture.
// ReportHeader walks the table for upper words, lower words and dashes; AppendReportLine hands the
// picture a user's fields in the same order. The two layouts are separate, so a width changed in
// one has to change in the other.
struct Column {
  std::size_t width;
  std::string_view upper, lower;
};

// In report order; each column starts one blank after the one before.
constexpr std::array<Column, 20> kColumns = {{
    {31, "", "Name"},         {15, "", "Password"},   {24, "", "City, State"},
    {4, "", "Logs"},          {8, "Last", "Logon"},   {8, "First", "Logon"},
    {8, "Subscrp.", "End Date"}, {4, "", "ULs"},      {7, "", "KbUL"},
    {6, "", "HrUL"},          {4, "", "DLs"},         {7, "", "KbDL"},
    {6, "", "HrDL"},          {4, "", "Msgs"},        {5, "", "Rate"},
    {7, "Last", "Message"},   {5, "", "Proto"},       {3, "", "Xpr"},
    {3, "", "Acc"},           {4, "Acum", "Time"},
}};

// The stand-in for every password: the report never carries one.
constexpr std::string_view kPasswordMask = "***************";
constexpr std::array<std::string_view, 4> kExpertiseLabels = {" B ", " N ", " E ", " T "};

const Picture kListing(kMaskUserListing);

// The padding is an unsigned subtraction, so a word longer than its column would wrap to a huge
// count; "End Date" just fills its 8.
std::string HeaderLine(std::string_view Column::*words) {
  std::string line;
  for (const Column& c : kColumns) {
    if (!line.empty()) line += ' ';
    const std::string_view w = c.*words;
    line += std::string(w) + std::string(c.width - w.size(), ' ');
  }
  return line;
}

// The 20 widths add up to 163, and the 19 blanks between them bring the line to 182, kLineWidth.
std::string DashLine() {
  std::string line;
  for (const Column& c : kColumns) {
    if (!line.empty()) line += ' ';
    line += std::string(c.width, '-');
  }
  return line;
}
}  // namespace

std::array<std::string, 3> ReportHeader() {
  return {HeaderLine(&Column::upper), HeaderLine(&Column::lower), DashLine()};
}

std::string_view ExpertiseColumn(uint8_t expertise) {
  if (expertise < kExpertiseLabels.size()) return kExpertiseLabels[expertise].substr(0, 2);
  return expertise == kExpertiseDeleted ? " D" : " ?";
}

// A month of "00" counts as unset. Otherwise the result points into room, which has to outlive it.
std::string_view DateColumn(std::string_view packed, std::string_view unsetText,
                            std::array<char, 8>& room) {
  PutUnpackedDate(packed, room.data());
  return room[0] == '0' && room[1] == '0' ? unsetText : std::string_view(room.data(), room.size());
}

void AppendReportLine(std::string& out, const UserRecord& user, float rating) {
  // One buffer per date, because all three views are still in use when the picture is filled.
  std::array<char, 8> last, first, end;
  const char protocol[2] = {user.Protocol(), ' '};
  kListing.appendTo(
      out, {user.UserNameField(), kPasswordMask, user.CityField(), user.Logons(),
            DateColumn(user.LastLogon(), "Unknown", last), DateColumn(user.FirstLogon(), "Unknown", first),
            DateColumn(user.SubscriptionEnd(), "   n/a ", end), user.UploadCount(),
            user.UploadKBytes(), user.UploadHours(), user.DownloadCount(), user.DownloadKBytes(),
            user.DownloadHours(), user.MessagesLeft(), rating, user.HMP(),
            std::string_view(protocol, 2), ExpertiseColumn(user.Expertise()), user.AccessLevel(),
            user.AccumTime()});
}

}  // namespace korven::rostdump
