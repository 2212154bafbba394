/*
 * Cuts, pads and formats text without keeping any state. Numbers pass through a chain: FormatCount
 * gives a fixed mask to FormatPicture, which gets its digits from FixedText, and that rounds them
 * as text with RoundUp. FormatPicture then lays those digits into the mask from right to left, so
 * signs and fill end up in front of the number.
 */
#include "compilers/console_unit_strings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace korven::console_unit {

namespace {
constexpr std::string_view kFormChars = "#@*$-+,.";
constexpr std::string_view kFillByKind = " *0";
constexpr std::string_view kCountMask = "#,###,###,###,###";
constexpr int kCountWidth = 13;
constexpr std::size_t kMostCount = 80;

bool IsFormChar(char c) { return kFormChars.find(c) != std::string_view::npos; }
bool IsDigitPlace(char c) { return c == '#' || c == '@' || c == '*' || c == '$'; }

std::string Cut(std::string s, std::size_t most) {
  if (s.size() > most) s.resize(most);
  return s;
}

// Adds one to the last digit of a string of digits, carrying to the left.
void RoundUp(std::string& digits) {
  // "129" becomes "130"; a string of nines such as "999" runs off the left end and grows to
  // "1000".
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}
}  // namespace

std::string RepeatString(int count, const std::string& s) {
  std::string out;
  for (int i = 0; i < count && out.size() < kMostText; ++i) out += s;
  return Cut(std::move(out), kMostText);
}

std::string LeftStr(const std::string& s, int n) {
  return n <= 0 ? std::string() : s.substr(0, std::size_t(n));
}

std::string RightStr(const std::string& s, int n) {
  if (n <= 0) return std::string();
  return std::size_t(n) >= s.size() ? s : s.substr(s.size() - std::size_t(n));
}

std::string TrimLeading(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

std::string PadLeftWith(const std::string& s, char ch, int n) {
  // A negative n must be caught before the cast, which would turn it into a huge size.
  if (n <= 0 || s.size() >= std::size_t(n)) return s;
  return Cut(std::string(std::size_t(n) - s.size(), ch) + s, kMostText);
}

std::string PadLeft(const std::string& s, int n) { return PadLeftWith(s, ' ', n); }

std::string FixedText(double v, int places, int width) {
  if (places < 0) places = 0;
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
  const std::string shortest(buf, res.ec == std::errc() ? res.ptr : buf);
  const std::size_t point = shortest.find('.');
  std::string whole = shortest.substr(0, point);
  std::string frac = point == std::string::npos ? std::string() : shortest.substr(point + 1);
  // The first dropped digit decides, read from the shortest decimal text: 2.675 to 2 places gives
  // 2.68, although the stored double lies just below 2.675.
  const bool up = frac.size() > std::size_t(places) && frac[std::size_t(places)] >= '5';
  frac.resize(std::size_t(places), '0');
  std::string digits = whole + frac;
  if (up) RoundUp(digits);
  // Rounding may have added a digit, so the split is counted from the right: 9.995 to 2 places
  // goes from "999" to "1000", which parts into "10" and "00".
  whole = digits.substr(0, digits.size() - frac.size());
  frac = digits.substr(whole.size());
  std::string out = (v < 0 ? "-" : "") + whole + (places > 0 ? "." + frac : "");
  return PadLeft(out, width);
}

std::string FormatPicture(const std::string& mask, double r) {
  const std::size_t start = mask.find_first_of(kFormChars);
  if (start == std::string::npos) return mask;

  std::size_t end = start;
  int fillKind = 0;
  bool currency = false, ownSign = false;
  std::optional<std::size_t> decimal;  // the last separator of the field
  for (; end < mask.size() && IsFormChar(mask[end]); ++end) {
    switch (mask[end]) {
      case '*': fillKind = 1; break;
      case '@': fillKind = 2; break;
      case '$': currency = true; break;
      case '+':
      case '-': ownSign = true; break;
      case ',':
      case '.': decimal = end; break;
      default: break;
    }
  }
  // Zero fill leaves no room for a dollar sign, yet the mask's '$' still counts as a digit place.
  if (fillKind == 2) currency = false;

  int digits = 0, places = 0;
  for (std::size_t k = start; k < end; ++k) {
    if (!IsDigitPlace(mask[k])) continue;
    ++digits;
    if (decimal && k > *decimal) ++places;
  }
  // From here digits is the whole width with the point included: ##,###.## has 7 digit places and
  // gives 8.
  if (places > 0) ++digits;
  const bool negative = r < 0;
  // With '*' or '0' as fill, a negative number shows its sign only where the mask has a '+' or
  // '-'.
  const bool addMinus = negative && !ownSign && fillKind == 0;
  const std::size_t extras = (currency ? 1 : 0) + (addMinus ? 1 : 0);
  const char plusChar = negative ? '-' : '+';
  const char minusChar = negative ? '-' : ' ';

  std::string out = mask;
  std::string s = FixedText(std::fabs(r), places, digits);
  const std::size_t blanks = s.find_first_not_of(' ');
  // The added dollar and minus signs need blanks in front of the digits; with too few, the number
  // counts as not fitting.
  if (s.size() > std::size_t(digits) || blanks < extras) {
    for (std::size_t k = start; k < end; ++k) {
      if (IsDigitPlace(mask[k])) out[k] = '*';
      else if (mask[k] == '+') out[k] = plusChar;
      else if (mask[k] == '-') out[k] = minusChar;
    }
    return out;
  }

  const char fill = kFillByKind[std::size_t(fillKind)];
  std::size_t unused = blanks;
  for (std::size_t i = 0; i < blanks; ++i) s[i] = fill;
  if (currency) s[--unused] = '$';
  if (addMinus) s[--unused] = '-';

  // Filled from the right; the point of s is the mask's own separator.
  std::ptrdiff_t next = std::ptrdiff_t(s.size()) - 1;
  const std::ptrdiff_t firstDigit = std::ptrdiff_t(blanks);
  // Hands out s from its right end and steps over its point. Separators can draw characters too,
  // so s may run out before the mask does, and then the fill character takes over.
  auto take = [&] {
    if (next < 0) return fill;
    const char c = s[std::size_t(next--)];
    if (next >= 0 && s[std::size_t(next)] == '.') --next;
    return c;
  };
  // A separator left of the decimal one stays while digits remain for its left side; otherwise it
  // is overwritten by fill or a sign. In ##,###.## the number -123.5 gives "  -123.50", with the
  // minus in the comma's place.
  for (std::size_t k = end; k-- > start;) {
    const char c = mask[k];
    if (IsDigitPlace(c)) out[k] = take();
    else if (c == '+') out[k] = plusChar;
    else if (c == '-') out[k] = minusChar;
    else if (decimal && k < *decimal && next < firstDigit) out[k] = take();
  }
  return out;
}

std::string FormatCount(int32_t v, int width) {
  // The mask's last comma acts as the decimal separator, so 1234567 first becomes "
  // 1,234,567,000"; keeping the left 13 characters drops the ",000".
  const std::string grouped = LeftStr(FormatPicture(std::string(kCountMask), v), kCountWidth);
  return Cut(PadLeft(grouped, width), kMostCount);
}

}  // namespace korven::console_unit
