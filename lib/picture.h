#pragma once
// Picture formatting: a line laid out through a mask in which runs of "#"
// take the digits of a number, "&" and backslash pairs take strings, and
// everything else is printed as it stands. Screens, reports and text files
// all use it.
//
// Mask elements:
//   digit field   a run of "#", with at most one "." followed by "#" and any
//                 number of "," after the first "#" and before the point (a
//                 field may also start with ".#"). Width = characters of the
//                 run; decimals = "#" after the point; a "," turns on
//                 grouping of the integer part by threes.
//   "&"           the string item in full.
//   "\  \"        backslash, n blanks, backslash: the string in n + 2
//                 characters, left-justified, padded or cut on the right.
//   literal       anything else, including a "," or "." that does not extend
//                 a digit field as above ("%", "?", "-", "=" and byte 247
//                 are literals).
//
// Numbers: rounded to the field's decimals, half away from zero, on the
// value's shortest decimal form (the shortest text that reads back as the
// same number), so 1.005 with two decimals gives 1.01 although the binary
// double lies just below 1.005. A value below 1 gets a "0" before the point
// when the field has a "#" left of it; a negative value gets "-" in front of
// its first digit (a value that rounds to zero shows no sign). The result is
// right-justified; when it needs more positions than the field has, it is
// printed in full after a "%" and the line grows. Infinities and NaN print
// as "%INF", "%-INF", "%NAN".
//
// Items go to the fields in order. Output stops at the first field that has
// no item left (the literal text before it is printed); items beyond the
// last field start the mask again from its beginning. An item of the wrong
// kind for its field, or items for a mask without fields, is a programming
// error: std::invalid_argument.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace korven {

// A number or a string handed to a picture. A string item given as a
// string the caller holds (or a literal) is looked at where it stands, so
// it must outlive the formatting (a list of items built in the call does);
// a temporary string is moved in.
class PictureItem {
 public:
  PictureItem(double v) : value_(v) {}
  // A single-precision value is taken at its own shortest decimal form
  // (1.005f is 1.005, not 1.00499999523...), as a single would print.
  PictureItem(float v);
  template <typename T>
    requires std::is_integral_v<T>
  PictureItem(T v) : value_(static_cast<double>(v)) {}
  PictureItem(std::string&& s) : owned_(std::move(s)), value_(std::string_view(owned_)) {}
  PictureItem(const std::string& s) : value_(std::string_view(s)) {}
  PictureItem(std::string_view s) : value_(s) {}
  PictureItem(const char* s) : value_(std::string_view(s)) {}
  PictureItem(const PictureItem& o)
      : owned_(o.owned_), value_(o.value_), digits_(o.digits_), decimals_(o.decimals_) {
    if (o.ownsText()) value_ = std::string_view(owned_);
  }
  PictureItem(PictureItem&& o) noexcept
      : value_(o.value_), digits_(o.digits_), decimals_(o.decimals_) {
    const bool owns = o.ownsText();
    owned_ = std::move(o.owned_);
    if (owns) value_ = std::string_view(owned_);
  }
  PictureItem& operator=(const PictureItem&) = delete;

  bool isNumber() const { return std::holds_alternative<double>(value_); }
  double number() const { return std::get<double>(value_); }
  std::string_view text() const { return std::get<std::string_view>(value_); }
  // A single's shortest form as digits / 10^decimals, with a few decimals,
  // when it was found so at construction; 0 decimals when not.
  uint64_t shortestDigits() const { return digits_; }
  int shortestDecimals() const { return decimals_; }

 private:
  // Does the text lie in owned_? Then a copy's text lies in the copy's own.
  bool ownsText() const {
    return !isNumber() && std::get<std::string_view>(value_).data() == owned_.data();
  }
  std::string owned_;
  std::variant<double, std::string_view> value_;
  uint64_t digits_ = 0;
  int decimals_ = 0;
};

// The line that mask renders with items; FormatPictureInto appends it to
// out, so a caller that keeps out allocates nothing once it has grown.
std::string FormatPicture(std::string_view mask, std::span<const PictureItem> items);
inline std::string FormatPicture(std::string_view mask, std::initializer_list<PictureItem> items) {
  return FormatPicture(mask, std::span<const PictureItem>(items.begin(), items.size()));
}
void FormatPictureInto(std::string& out, std::string_view mask, std::span<const PictureItem> items);
inline void FormatPictureInto(std::string& out, std::string_view mask,
                              std::initializer_list<PictureItem> items) {
  FormatPictureInto(out, mask, std::span<const PictureItem>(items.begin(), items.size()));
}

// Masks of the programs. Byte 247 is the "approximately" sign of code page 437.
// Pack result window: a count and its share in per cent; the purged count's
// mask has no blank after the sign.
inline constexpr std::string_view kMaskPackShare = "#### \xF7 ###.#%";
inline constexpr std::string_view kMaskPackPurgedShare = "#### \xF7###.#%";
// Pack result window: the average lapse in days.
inline constexpr std::string_view kMaskPackAverageLapse = "###.#";
// The global option-flag setter of the user editor: each record number, as
// it passes over the record, before the name.
inline constexpr std::string_view kMaskPurgedUserNumber = "#### - ";
// User record screen: rating, hours shown, hours in their edit field.
inline constexpr std::string_view kMaskRating = "######.#";
inline constexpr std::string_view kMaskHours = "###.##";
inline constexpr std::string_view kMaskHoursEdit = "####.###";
// User-count graph: the axis values.
inline constexpr std::string_view kMaskGraphAxis = "####";
// Upload entry line of the catalogue (32 columns): base name 1-8, extension
// 10-12, size 14-20, month 22-23, day 25-26, year 28-29, "??" 31-32.
// Items: base, extension, size, month, day, year.
inline constexpr std::string_view kMaskIntakeEntry = "\\      \\ \\ \\ ####### \\\\-\\\\-\\\\ ??";
// Rejected uploads: file name, bytes, minutes, rate text; then the ratings.
inline constexpr std::string_view kMaskRejectedFile =
    "File Rejected: &,#,###,### bytes,###.## minutes @ & cps.";
inline constexpr std::string_view kMaskRejectedRating =
    "Old Rating =#,###.###, New Rating =#,###.###.";
// User listing, one line of 182 columns per user. Items in order: name (31),
// password stand-in (15), city (24), logons, last logon, first logon,
// subscription end (8 each), uploads, upload KB, upload hours, downloads,
// download KB, download hours, messages, rating, last message read,
// protocol (2, at 167), expertise (2, at 171), access level, time (at 180).
inline constexpr std::string_view kMaskUserListing =
    "\\                             \\ "  //   1-31  name
    "\\             \\ "                  //  33-47  password
    "\\                      \\ "         //  49-72  city
    "#### "                              //  74-77  logons
    "\\      \\ \\      \\ \\      \\ "    //  79-104 three dates
    "#### #####.# ###.## "               // 106-124 uploads
    "#### #####.# ###.## "               // 126-144 downloads
    "#### ###.# ####### "                // 146-163 messages, rating, last message
    "  \\\\  \\\\  "                      // 167-168 protocol, 171-172 expertise
    "###  ###";                          // 175-177 access, 180-182 time

}  // namespace korven
