// The catalogue entry line of one found file.
#include "catalog/intake.h"

#include "lib/picture.h"
#include "lib/strings.h"

namespace korven::intake {

namespace {
constexpr int kNameBuffer = 12;
}

FoundFile TakeFound(const DirSearch& dta) {
  FoundFile f;
  std::string buf(kNameBuffer, ' ');
  int length = 0;
  FoundName(dta, buf, length);
  f.name = buf.substr(0, length < 0 ? 0 : length);
  int32_t size = 0;
  FoundSizeLong(dta, size);
  // DOS keeps sizes as unsigned 32 bits; files of 2 GB and more would
  // otherwise be listed with a negative size.
  f.size = static_cast<uint32_t>(size);
  FoundDate(dta, f.month, f.day, f.year);
  return f;
}

std::string EntryLine(const FoundFile& file) {
  const std::size_t dot = file.name.find('.');
  const std::string base = file.name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : file.name.substr(dot + 1);
  const std::string month = (file.month < 10 ? " " : "") + std::to_string(file.month);
  const int century = file.year >= 2000 ? 2000 : 1900;
  return FormatPicture(kMaskIntakeEntry,
                       {base, extension, file.size, month, TwoDigit(uint8_t(file.day)),
                        TwoDigit(uint8_t(file.year - century))});
}

}  // namespace korven::intake
