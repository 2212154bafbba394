#include "lib/picture.h"

#include "lib/single_shortest.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace korven {

namespace {

enum class Kind { Literal, Digits, WholeString, FixedString };

struct Element {
  Kind kind = Kind::Literal;
  std::string_view literal;  // Literal only
  int width = 0;             // Digits, FixedString
  int decimals = 0;          // Digits
  bool hasPoint = false;
  bool grouping = false;
  bool intPositions = false;  // a "#" stands left of the point
};

bool IsHash(std::string_view m, std::size_t i) { return i < m.size() && m[i] == '#'; }

// Length of the digit field starting at i (which holds "#" or ".#"), with
// its properties filled in.
std::size_t ScanDigitField(std::string_view m, std::size_t i, Element& e) {
  e.kind = Kind::Digits;
  std::size_t j = i;
  while (j < m.size()) {
    const char c = m[j];
    if (c == '#') {
      if (!e.hasPoint) e.intPositions = true;
      if (e.hasPoint) ++e.decimals;
      ++j;
    } else if (c == '.' && !e.hasPoint && IsHash(m, j + 1)) {
      e.hasPoint = true;
      ++j;
    } else if (c == ',' && !e.hasPoint && j > i) {
      // Commas belong to the field only when the run of digits goes on.
      std::size_t k = j;
      while (k < m.size() && m[k] == ',') ++k;
      if (!(IsHash(m, k) || (k < m.size() && m[k] == '.' && IsHash(m, k + 1)))) break;
      e.grouping = true;
      j = k;
    } else {
      break;
    }
  }
  e.width = static_cast<int>(j - i);
  return j - i;
}

std::vector<Element> ParseMask(std::string_view m) {
  std::vector<Element> out;
  std::size_t literalStart = 0;
  std::size_t i = 0;
  auto flushLiteral = [&](std::size_t end) {
    if (end > literalStart) {
      Element e;
      e.literal = m.substr(literalStart, end - literalStart);
      out.push_back(e);
    }
  };
  while (i < m.size()) {
    Element e;
    std::size_t len = 0;
    if (m[i] == '#' || (m[i] == '.' && IsHash(m, i + 1))) {
      len = ScanDigitField(m, i, e);
    } else if (m[i] == '&') {
      e.kind = Kind::WholeString;
      len = 1;
    } else if (m[i] == '\\') {
      std::size_t k = i + 1;
      while (k < m.size() && m[k] == ' ') ++k;
      if (k < m.size() && m[k] == '\\') {
        e.kind = Kind::FixedString;
        len = k - i + 1;
        e.width = static_cast<int>(len);
      }
    }
    if (len == 0) {
      ++i;
      continue;
    }
    flushLiteral(i);
    out.push_back(e);
    i += len;
    literalStart = i;
  }
  flushLiteral(m.size());
  return out;
}

// The digits of |v| rounded to `decimals` places, half away from zero on the
// shortest decimal form of v (no leading zeros, none for 0): the integer
// digits then exactly `decimals` fraction digits. Returns them;
// intLength receives how many of them are integer digits. They live in a
// buffer kept from one number to the next, so that formatting allocates
// nothing once it has grown; good until the next call.
// The decimal digits of n, how many.
long WholeDigits(uint64_t n, char* digits) {
  // Two digits at a time from the right, from a table of 00-99.
  static constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
      pairs[std::size_t(2 * i)] = char('0' + i / 10);
      pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
  }();
  char reversed[20];
  char* const end = reversed + sizeof reversed;
  char* first = end;
  while (n >= 100) {
    const auto pair = std::size_t(n % 100) * 2;
    n /= 100;
    *--first = kPairs[pair + 1];
    *--first = kPairs[pair];
  }
  if (n >= 10) {
    *--first = kPairs[std::size_t(n) * 2 + 1];
    *--first = kPairs[std::size_t(n) * 2];
  } else {
    *--first = char('0' + n);
  }
  const long count = long(end - first);
  std::copy(first, end, digits);
  return count;
}

// The shortest decimal form of a (not negative, finite): its significant
// digits into significant (room for 32), and the power of ten of the first.
// A whole number below 2^53 is its own digits (every shorter form stands
// for another whole number), so it needs no search for the shortest.
long ShortestDigits(double a, char* significant, long& exponent) {
  // Signed conversions: one instruction each, and both numbers fit.
  if (a < 9007199254740992.0 && double(static_cast<int64_t>(a)) == a) {
    const long count = WholeDigits(uint64_t(static_cast<int64_t>(a)), significant);
    exponent = count - 1;
    return count;
  }
  // A few decimals: m / 10^k with m below 2^50 is rounded once (both are
  // exact doubles), so the least k for which it gives a back names the
  // shortest form, m's digits; below 2^50 no second candidate with k
  // decimals lies as near. An m that gives a back lies within half an ulp of
  // a times 10^k of it, plus the rounding of the product: below scaled *
  // 2^-52, so one farther than scaled * 2^-49 needs no division to fail.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  for (int k = 1; k < int(std::size(kPowers)); ++k) {
    const double scaled = a * kPowers[k];
    if (!(scaled < 1125899906842624.0)) break;
    const auto m = static_cast<int64_t>(scaled + 0.5);
    if (std::fabs(scaled - double(m)) > scaled * 0x1p-49) continue;
    if (double(m) / kPowers[k] != a) continue;
    const long count = WholeDigits(uint64_t(m), significant);
    exponent = count - 1 - k;
    return count;
  }
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  const char* const end = res.ptr;
  const char* e = buf;
  while (e != end && *e != 'e') ++e;
  long count = 0;
  for (const char* c = buf; c != e; ++c)
    if (*c != '.') significant[count++] = *c;
  // The exponent: "e", a sign, two or three digits.
  const char* x = e + 1;
  const bool negative = x != end && *x == '-';
  if (x != end && (*x == '-' || *x == '+')) ++x;
  exponent = 0;
  for (; x != end; ++x) exponent = exponent * 10 + (*x - '0');
  if (negative) exponent = -exponent;
  return count;
}

// The same from the shortest form's significant digits, count of them, and
// the power of ten of the first.
std::string_view RoundDigits(const char* significant, long count, long exponent, int decimals,
                             std::size_t& intLength) {
  const long intCount = exponent + 1;  // digits before the point

  auto digitAt = [&](long index) { return index >= 0 && index < count ? significant[index] : '0'; };
  // One place in front for a carry out of the first digit.
  thread_local std::string buffer;
  buffer.resize(std::size_t(std::max(intCount, 0L) + decimals + 1));
  char* const digits = buffer.data();
  char* const kept = digits + 1;
  std::size_t size = 0;
  for (long idx = 0; idx < intCount; ++idx) kept[size++] = digitAt(idx);
  for (long j = 0; j < decimals; ++j) kept[size++] = digitAt(intCount + j);
  const char* first = kept;
  if (digitAt(intCount + decimals) >= '5') {
    long k = long(size) - 1;
    while (k >= 0 && kept[k] == '9') kept[k--] = '0';
    if (k >= 0) {
      ++kept[k];
    } else {
      digits[0] = '1';
      first = digits;
      ++size;
    }
  }
  const std::size_t ints = size - std::size_t(decimals);
  std::size_t zeros = 0;
  while (zeros < ints && first[zeros] == '0') ++zeros;
  intLength = ints - zeros;
  return std::string_view(first + zeros, size - zeros);
}

std::string_view RoundDecimal(double v, int decimals, std::size_t& intLength) {
  char significant[32];
  long exponent = 0;
  const long count = ShortestDigits(std::fabs(v), significant, exponent);
  return RoundDigits(significant, count, exponent, decimals, intLength);
}

// The digits with a "," before each group of three from the right, at to;
// returns the end.
char* PutGrouped(char* to, std::string_view digits) {
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) *to++ = ',';
    *to++ = digits[i];
  }
  return to;
}

// A number's text laid out in its field: right-justified, or after a "%"
// when it does not fit. Its length is known before a character is written,
// so out grows once and the text is put in place.
void AppendLaidOut(std::string& out, const Element& f, bool minus, std::string_view intDigits,
                   std::string_view fracDigits) {
  const std::size_t width = static_cast<std::size_t>(f.width);
  if (intDigits.empty() && f.intPositions) intDigits = "0";
  const std::size_t commas = f.grouping && !intDigits.empty() ? (intDigits.size() - 1) / 3 : 0;
  const std::size_t length =
      std::size_t(minus) + intDigits.size() + commas + (f.hasPoint ? 1 + fracDigits.size() : 0);
  const std::size_t lead = length > width ? 1 : width - length;
  const std::size_t at = out.size();
  out.resize(at + lead + length);
  char* to = out.data() + at;
  if (length > width)
    *to++ = '%';
  else
    to = std::fill_n(to, lead, ' ');
  if (minus) *to++ = '-';
  if (f.grouping)
    to = PutGrouped(to, intDigits);
  else
    to = std::copy(intDigits.begin(), intDigits.end(), to);
  if (f.hasPoint) {
    *to++ = '.';
    std::copy(fracDigits.begin(), fracDigits.end(), to);
  }
}

void AppendNumber(std::string& out, const PictureItem& item, const Element& f) {
  const double v = item.number();
  if (item.shortestDecimals() > 0) {
    // A single whose shortest form was found as digits / 10^decimals.
    char significant[32];
    const long count = WholeDigits(item.shortestDigits(), significant);
    std::size_t intLength = 0;
    const std::string_view digits = RoundDigits(significant, count, count - 1 - item.shortestDecimals(),
                                                f.decimals, intLength);
    const std::string_view intDigits = digits.substr(0, intLength);
    const std::string_view fracDigits = digits.substr(intLength);
    const bool zero =
        intDigits.empty() && fracDigits.find_first_not_of('0') == std::string_view::npos;
    AppendLaidOut(out, f, v < 0 && !zero, intDigits, fracDigits);
    return;
  }
  if (!std::isfinite(v)) {
    const std::string_view text = std::isnan(v) ? "NAN" : v < 0 ? "-INF" : "INF";
    out += '%';
    out += text;
    return;
  }
  // A whole number is its own digits with zeros for decimals: no rounding.
  static constexpr std::string_view kZeros = "0000000000000000000000000000000000000000";
  const double a = std::fabs(v);
  if (a < 9007199254740992.0 && double(static_cast<int64_t>(a)) == a &&
      std::size_t(f.decimals) <= kZeros.size()) {
    char whole[20];
    const auto n = uint64_t(static_cast<int64_t>(a));
    const std::size_t count = n == 0 ? 0 : std::size_t(WholeDigits(n, whole));
    AppendLaidOut(out, f, v < 0 && n != 0, std::string_view(whole, count),
                  kZeros.substr(0, std::size_t(f.decimals)));
    return;
  }
  std::size_t intLength = 0;
  const std::string_view digits = RoundDecimal(v, f.decimals, intLength);
  const std::string_view intDigits = digits.substr(0, intLength);
  const std::string_view fracDigits = digits.substr(intLength);
  const bool zero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string_view::npos;
  AppendLaidOut(out, f, v < 0 && !zero, intDigits, fracDigits);
}

void AppendString(std::string& out, std::string_view s, const Element& f) {
  if (f.kind == Kind::WholeString) {
    out += s;
    return;
  }
  const auto width = static_cast<std::size_t>(f.width);
  const std::size_t taken = std::min(s.size(), width);
  out.append(s.substr(0, taken));
  out.append(width - taken, ' ');
}

// The parsed form of the last few masks, so a report's line after line in
// one mask parses it once. The elements' literals point into the kept copy.
struct Parsed {
  std::string mask;
  std::vector<Element> elements;
  bool hasField = false;
  bool used = false;
};
const Parsed& ParsedMask(std::string_view mask) {
  thread_local std::array<Parsed, 8> cache;
  thread_local std::size_t replace = 0;
  for (const Parsed& e : cache)
    if (e.used && e.mask == mask) return e;
  Parsed& e = cache[replace];
  replace = (replace + 1) % cache.size();
  e.mask.assign(mask);
  e.elements = ParseMask(e.mask);
  e.hasField = false;
  for (const Element& element : e.elements) e.hasField = e.hasField || element.kind != Kind::Literal;
  e.used = true;
  return e;
}

}  // namespace

PictureItem::PictureItem(float v) : value_(static_cast<double>(v)) {
  if (SingleDecimalForm(v, digits_, decimals_))
    value_ = DecimalFormValue(v < 0, digits_, decimals_);
  else
    value_ = SingleAtShortestForm(v);
}

void FormatPictureInto(std::string& out, std::string_view mask, std::span<const PictureItem> items) {
  const Parsed& parsed = ParsedMask(mask);
  const std::vector<Element>& elements = parsed.elements;
  if (!parsed.hasField && !items.empty()) {
    throw std::invalid_argument("picture mask without fields given items: " + std::string(mask));
  }
  std::size_t next = 0;
  do {
    for (const Element& e : elements) {
      if (e.kind == Kind::Literal) {
        out += e.literal;
        continue;
      }
      if (next == items.size()) return;
      const PictureItem& item = items[next++];
      const bool wantsNumber = e.kind == Kind::Digits;
      if (item.isNumber() != wantsNumber) {
        throw std::invalid_argument("picture item does not match its field in mask: " +
                                    std::string(mask));
      }
      if (wantsNumber)
        AppendNumber(out, item, e);
      else
        AppendString(out, item.text(), e);
    }
  } while (next < items.size());
}

std::string FormatPicture(std::string_view mask, std::span<const PictureItem> items) {
  std::string out;
  out.reserve(mask.size() + 16);
  FormatPictureInto(out, mask, items);
  return out;
}

}  // namespace korven
