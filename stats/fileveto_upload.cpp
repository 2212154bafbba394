// One line of the reject list: what it takes back and how it is shown.
#include <algorithm>
#include <cmath>

#include "lib/picture.h"
#include "platform/numbers.h"
#include "stats/fileveto.h"
#include "stats/transfer_log.h"

namespace korven::fileveto {

namespace {
constexpr double kLowest32 = -2147483648.0, kHighest32 = 2147483647.0;
constexpr std::string_view kNoValue = "%NAN";
constexpr std::string_view kUndefined = "undefined";  // as wide as the rating's field
}  // namespace

std::optional<RejectedUpload> ReadRejectedUpload(const std::string& line, std::string& fault) {
  // ReadList tests fault after every call, so text left from an earlier line would stop the run at
  // a good one.
  fault.clear();
  const TransferLogRecord record(line);
  if (!record.IsRejectedUpload()) return std::nullopt;
  const std::string bytesText(record.Bytes()), cpsText(record.Cps());
  const double bytes = pc::roundHalfEven(pc::parseNumber(bytesText));
  const double cps = pc::roundHalfEven(pc::parseNumber(cpsText));
  // Written as a negated range so that a NaN, for which every comparison is false, is refused too.
  if (!(bytes >= kLowest32 && bytes <= kHighest32)) {
    fault = "byte count " + bytesText + " over 32 bits";
    return std::nullopt;
  }
  if (!pc::fitsInt16(cps)) {
    fault = "rate " + cpsText + " over 16 bits";
    return std::nullopt;
  }
  // This also keeps the division below from a zero rate. It comes after the range checks, so a
  // count of -5 is passed over silently, while one below the 32-bit range is a fault.
  if (bytes <= 0 || cps <= 0) return std::nullopt;

  RejectedUpload u;
  u.user = record.User();
  u.file = record.File();
  u.cps = cpsText;
  u.bytes = int32_t(bytes);
  // 1,200,000 bytes at a rate of 2000 give 10 minutes, about 0.167 hours and 1200 kilobytes of
  // 1000 bytes.
  u.minutes = float(bytes / (cps * 60));
  u.hours = u.minutes / 60;
  u.kilobytes = float(bytes / 1000);
  return u;
}

void TakeBackCredit(UserRecord& user, const RejectedUpload& upload) {
  user.SetUploadCount(int32_t(std::max<int64_t>(int64_t(user.UploadCount()) - 1, 0)));
  user.SetUploadKBytes(std::max(user.UploadKBytes() - upload.kilobytes, 0.0f));
  user.SetUploadHours(std::max(user.UploadHours() - upload.hours, 0.0f));
}

std::string RejectedFileLine(const RejectedUpload& upload) {
  return FormatPicture(kMaskRejectedFile, {upload.file, upload.bytes, upload.minutes, upload.cps});
}

std::string RatingChangeLine(std::optional<float> before, std::optional<float> after) {
  std::string line = FormatPicture(
      kMaskRejectedRating, {before.value_or(NAN), after.value_or(NAN)});
  // Both ratings may lack a value, so the search repeats until no marker is left; it ends because
  // the replacement doesn't contain the marker.
  for (std::size_t at; (at = line.find(kNoValue)) != std::string::npos;)
    line.replace(at, kNoValue.size(), kUndefined);
  return line;
}

// For example, 3 gives 19, 14 gives 22 and 22 gives 30.
int BlinkingColour(int fg) {
  if (fg >= 0 && fg <= 7) return fg + 16;
  if (fg >= 8 && fg <= 23) return fg + 8;
  return fg;
}

}  // namespace korven::fileveto
