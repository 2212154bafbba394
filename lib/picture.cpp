#include "lib/picture.h"

#include "lib/picture_digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace korven {

namespace {

using Field = Picture::Field;
using FieldKind = Picture::FieldKind;

// Checks the bound itself, so callers may ask about a position past the end.
bool IsHash(std::string_view m, std::size_t i) { return i < m.size() && m[i] == '#'; }

// Length of the digit field starting at i (which holds "#" or ".#"), with
// its properties filled in.
std::size_t ScanDigitField(std::string_view m, std::size_t i, Field& f) {
  f.kind = FieldKind::Digits;
  std::size_t j = i;
  while (j < m.size()) {
    const char c = m[j];
    if (c == '#') {
      if (!f.hasPoint) f.intPositions = true;
      if (f.hasPoint) ++f.decimals;
      ++j;
    } else if (c == '.' && !f.hasPoint && IsHash(m, j + 1)) {
      f.hasPoint = true;
      ++j;
    } else if (c == ',' && !f.hasPoint && j > i) {
      // Commas belong to the field only when the run of digits goes on.
      std::size_t k = j;
      while (k < m.size() && m[k] == ',') ++k;
      if (!(IsHash(m, k) || (k < m.size() && m[k] == '.' && IsHash(m, k + 1)))) break;
      f.grouping = true;
      j = k;
    } else {
      break;
    }
  }
  f.width = static_cast<int>(j - i);
  return j - i;
}

// The length of the field that starts at i, 0 where a literal stands.
std::size_t ScanField(std::string_view m, std::size_t i, Field& f) {
  if (m[i] == '#' || (m[i] == '.' && IsHash(m, i + 1))) return ScanDigitField(m, i, f);
  if (m[i] == '&') {
    f.kind = FieldKind::WholeString;
    return 1;
  }
  if (m[i] == '\\') {
    std::size_t k = i + 1;
    while (k < m.size() && m[k] == ' ') ++k;
    if (k < m.size() && m[k] == '\\') {
      f.kind = FieldKind::FixedString;
      f.width = static_cast<int>(k - i + 1);
      return k - i + 1;
    }
  }
  return 0;
}

// n bytes from `from` to `to` (apart); the few bytes most fields take
// without a library call. Returns the end.
char* PutBytes(char* to, const char* from, std::size_t n) {
  const auto twice = [&](auto word) {
    decltype(word) first, last;
    std::memcpy(&first, from, sizeof word);
    std::memcpy(&last, from + n - sizeof word, sizeof word);
    std::memcpy(to, &first, sizeof word);
    std::memcpy(to + n - sizeof word, &last, sizeof word);
  };
  struct Sixteen {
    uint64_t a, b;
  };
  if (n > 32) {
    std::memcpy(to, from, n);
  } else if (n > 16) {
    twice(Sixteen{});
  } else if (n >= 8) {
    twice(uint64_t{});
  } else if (n >= 4) {
    twice(uint32_t{});
  } else if (n > 0) {
    const char a = from[0], b = from[n / 2], c = from[n - 1];
    to[0] = a;
    to[n / 2] = b;
    to[n - 1] = c;
  }
  return to + n;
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

// The room for a number's text that does not fit its field at out[at]:
// a "%", then the text, the line growing by what it takes beyond the
// field. Returns where the text begins.
char* Overflow(std::string& out, std::size_t at, const Field& f, std::size_t length,
               std::size_t& growth) {
  growth = length + 1 - static_cast<std::size_t>(f.width);
  out.insert(at + static_cast<std::size_t>(f.width), growth, ' ');
  char* const to = out.data() + at;
  *to = '%';
  return to + 1;
}

// Where a number's text of length characters begins in its field, which
// starts at out[at] and is blank: right-justified when it fits (no growth).
inline char* PlaceNumber(std::string& out, std::size_t at, const Field& f, std::size_t length,
                         std::size_t& growth) {
  const auto width = static_cast<std::size_t>(f.width);
  if (length > width) return Overflow(out, at, f, length, growth);
  growth = 0;
  return out.data() + at + (width - length);
}

// The length of a number's text: sign, integer digits and their commas,
// point and decimals; a value below 1 shows a "0" where the field has a "#"
// left of its point.
inline std::size_t NumberLength(const Field& f, bool minus, std::size_t& ints) {
  if (ints == 0 && f.intPositions) ints = 1;
  const std::size_t commas = f.grouping && ints > 0 ? (ints - 1) / 3 : 0;
  return std::size_t(minus) + ints + commas +
         (f.hasPoint ? 1 + static_cast<std::size_t>(f.decimals) : 0);
}

// A number in whole digits laid out in its field at out[at], written from
// its last digit back; returns how far the line grew.
std::size_t PutScaled(std::string& out, std::size_t at, const Field& f, const ScaledDigits& s) {
  const int decimals = f.decimals;
  const int count = s.digits == 0 ? 0 : DigitCount(s.digits) + (s.whole ? decimals : 0);
  std::size_t ints = count > decimals ? std::size_t(count - decimals) : 0;
  const std::size_t length = NumberLength(f, s.minus, ints);
  std::size_t growth = 0;
  char* const to = PlaceNumber(out, at, f, length, growth);
  if (s.minus) *to = '-';
  char* p = to + length;
  uint64_t n = s.digits;
  if (f.hasPoint) {
    p -= decimals;
    if (s.whole)
      std::fill_n(p, decimals, '0');
    else
      n = PutDigitsBefore(p + decimals, n, decimals);
    *--p = '.';
  }
  if (!f.grouping) {
    PutDigitsBefore(p, n, int(ints));
    return growth;
  }
  for (std::size_t i = 0; i < ints; ++i, n /= 10) {
    if (i > 0 && i % 3 == 0) *--p = ',';
    *--p = char('0' + n % 10);
  }
  return growth;
}

// The same from digit text.
std::size_t PutLaidOut(std::string& out, std::size_t at, const Field& f, const FieldDigits& d) {
  std::size_t ints = d.ints.size();
  const std::size_t length = NumberLength(f, d.minus, ints);
  const std::string_view intDigits = ints > d.ints.size() ? "0" : d.ints;
  std::size_t growth = 0;
  char* to = PlaceNumber(out, at, f, length, growth);
  if (d.minus) *to++ = '-';
  if (f.grouping)
    to = PutGrouped(to, intDigits);
  else
    to = PutBytes(to, intDigits.data(), intDigits.size());
  if (f.hasPoint) {
    *to++ = '.';
    PutBytes(to, d.fracs.data(), d.fracs.size());
  }
  return growth;
}

// A number item in its field at out[at]; returns how far the line grew.
std::size_t PutNumber(std::string& out, std::size_t at, const Field& f, const PictureItem& item) {
  double v = 0;
  ScaledDigits scaled;
  switch (item.kind()) {
    case PictureItem::Kind::Whole:
      return PutScaled(out, at, f, WholeScaled(item.whole()));
    case PictureItem::Kind::Single:
      if (SingleScaled(item.single(), f.decimals, scaled)) return PutScaled(out, at, f, scaled);
      if (std::isfinite(item.single()))
        return PutLaidOut(out, at, f, SingleFieldDigits(item.single(), f.decimals));
      v = item.single();
      break;
    default:
      v = item.real();
      // A whole number is its own digits with zeros for decimals: no rounding.
      if (std::fabs(v) < 9007199254740992.0 && double(static_cast<int64_t>(v)) == v)
        return PutScaled(out, at, f, WholeScaled(static_cast<int64_t>(v)));
      if (std::isfinite(v)) return PutLaidOut(out, at, f, DoubleFieldDigits(v, f.decimals));
      break;
  }
  const std::string_view text = std::isnan(v) ? "%NAN" : v < 0 ? "%-INF" : "%INF";
  // In place of the field, whatever its width: the line grows or shrinks
  // (a shrinking wraps round as unsigned sums do, and still adds up).
  out.replace(at, std::size_t(f.width), text);
  return text.size() - std::size_t(f.width);
}

}  // namespace

Picture::Picture(std::string_view mask) : mask_(mask) {
  for (std::size_t i = 0; i < mask.size();) {
    Field f;
    const std::size_t length = ScanField(mask, i, f);
    if (length == 0) {
      blank_ += mask[i++];
      continue;
    }
    f.offset = blank_.size();
    if (f.kind != FieldKind::WholeString) blank_.append(std::size_t(f.width), ' ');
    fields_.push_back(f);
    i += length;
  }
}

void Picture::misuse(const char* what) const {
  throw std::invalid_argument(what + mask_);
}

void Picture::appendTo(std::string& out, std::span<const PictureItem> items) const {
  if (fields_.empty() && !items.empty()) misuse("picture mask without fields given items: ");
  std::size_t next = 0;
  do {
    // The blank line, then each field put in its place; a field's text
    // that takes more than its blank room moves the rest of the line on.
    const std::size_t base = out.size();
    out += blank_;
    std::size_t growth = 0;
    for (const Field& f : fields_) {
      const std::size_t at = base + f.offset + growth;
      if (next == items.size()) {
        out.resize(at);
        return;
      }
      const PictureItem& item = items[next++];
      if (item.isNumber() != (f.kind == FieldKind::Digits)) {
        out.resize(at);
        misuse("picture item does not match its field in mask: ");
      }
      if (f.kind == FieldKind::Digits) {
        growth += PutNumber(out, at, f, item);
      } else if (f.kind == FieldKind::WholeString) {
        out.insert(at, item.text());
        growth += item.text().size();
      } else {
        const std::string_view s = item.text();
        PutBytes(out.data() + at, s.data(), std::min(s.size(), std::size_t(f.width)));
      }
    }
  } while (next < items.size());
}

namespace {
// The parsed form of the last few masks given as text.
const Picture& CachedPicture(std::string_view mask) {
  struct Kept {
    std::string mask;
    std::optional<Picture> picture;
  };
  thread_local std::array<Kept, 8> cache;
  thread_local std::size_t replace = 0;
  for (const Kept& k : cache)
    if (k.picture && k.mask == mask) return *k.picture;
  Kept& k = cache[replace];
  replace = (replace + 1) % cache.size();
  k.mask.assign(mask);
  k.picture.emplace(mask);
  return *k.picture;
}
}  // namespace

void FormatPictureInto(std::string& out, std::string_view mask, std::span<const PictureItem> items) {
  CachedPicture(mask).appendTo(out, items);
}

std::string FormatPicture(std::string_view mask, std::span<const PictureItem> items) {
  std::string out;
  out.reserve(mask.size() + 16);
  FormatPictureInto(out, mask, items);
  return out;
}

}  // namespace korven
