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
#include <vector>

namespace korven {

// A number or a string handed to a picture. A string item given as a
// string the caller holds (or a literal) is looked at where it stands, so
// it must outlive the formatting (a list of items built in the call does);
// a temporary string is moved in.
class PictureItem {
 public:
  enum class Kind : uint8_t { Whole, Double, Single, Text };

  PictureItem(double v) : kind_(Kind::Double) { value_.real = v; }
  // A single-precision value is taken at its own shortest decimal form
  // (1.005f is 1.005, not 1.00499999523...), as a single would print.
  PictureItem(float v) : kind_(Kind::Single) { value_.single = v; }
  // An integer is taken as the double it converts to; below 2^53 that is
  // the integer itself, kept as such.
  template <typename T>
    requires std::is_integral_v<T>
  PictureItem(T v) {
    const double d = static_cast<double>(v);
    if (d < 9007199254740992.0 && d > -9007199254740992.0) {
      kind_ = Kind::Whole;
      value_.whole = static_cast<int64_t>(v);
    } else {
      kind_ = Kind::Double;
      value_.real = d;
    }
  }
  PictureItem(std::string&& s) : owned_(std::move(s)), kind_(Kind::Text) { pointAt(owned_); }
  PictureItem(const std::string& s) : kind_(Kind::Text) { pointAt(s); }
  PictureItem(std::string_view s) : kind_(Kind::Text) { pointAt(s); }
  PictureItem(const char* s) : kind_(Kind::Text) { pointAt(s); }
  PictureItem(const PictureItem& o) : owned_(o.owned_), value_(o.value_), kind_(o.kind_) {
    if (o.ownsText()) pointAt(owned_);
  }
  PictureItem(PictureItem&& o) noexcept : value_(o.value_), kind_(o.kind_) {
    const bool owns = o.ownsText();
    owned_ = std::move(o.owned_);
    if (owns) pointAt(owned_);
  }
  PictureItem& operator=(const PictureItem&) = delete;

  Kind kind() const { return kind_; }
  bool isNumber() const { return kind_ != Kind::Text; }
  int64_t whole() const { return value_.whole; }
  double real() const { return value_.real; }
  float single() const { return value_.single; }
  std::string_view text() const { return {value_.text.data, value_.text.size}; }

 private:
  void pointAt(std::string_view s) { value_.text = {s.data(), s.size()}; }
  // Does the text lie in owned_? Then a copy's text lies in the copy's own.
  bool ownsText() const { return kind_ == Kind::Text && value_.text.data == owned_.data(); }
  std::string owned_;
  union {
    int64_t whole;
    double real;
    float single;
    struct {
      const char* data;
      std::size_t size;
    } text;
  } value_;
  Kind kind_;
};

// A mask parsed once: the line it prints when every number fits its field
// (its literals as they stand, each field blank) and where each field lies
// in it, so a report formats line after line from this form.
class Picture {
 public:
  explicit Picture(std::string_view mask);

  // The line the mask renders with items, appended to out (a caller that
  // keeps out allocates nothing once it has grown).
  void appendTo(std::string& out, std::span<const PictureItem> items) const;
  void appendTo(std::string& out, std::initializer_list<PictureItem> items) const {
    appendTo(out, std::span<const PictureItem>(items.begin(), items.size()));
  }

  enum class FieldKind : uint8_t { Digits, WholeString, FixedString };
  struct Field {
    FieldKind kind = FieldKind::Digits;
    std::size_t offset = 0;  // in the blank line
    int width = 0;           // Digits, FixedString: its characters (none in the blank line for "&")
    int decimals = 0;        // Digits
    bool hasPoint = false;
    bool grouping = false;
    bool intPositions = false;  // a "#" stands left of the point
  };

 private:
  [[noreturn]] void misuse(const char* what) const;
  std::string mask_;
  std::string blank_;
  std::vector<Field> fields_;
};

// The same for a mask given as text: the last few masks' parsed forms are
// kept, so a mask used line after line is parsed once.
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
