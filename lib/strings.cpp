#include "lib/strings.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korven {

namespace {

// Function objects rather than functions, so that the scanners inline them.
constexpr auto IsBlank = [](unsigned char c) { return c <= 32; };
constexpr auto IsSpace = [](unsigned char c) { return c == 32; };

// Shared body of the trimming scanners; isBlank says what counts as blank.
// Inlined, as the field splitters trim every field.
template <typename BlankTest>
[[gnu::always_inline]] inline std::string_view Trimmed(std::string_view s, int mode, BlankTest isBlank) {
  std::size_t end = s.size();
  std::size_t begin = 0;
  if (mode & 2) {
    while (end > 0 && isBlank(static_cast<unsigned char>(s[end - 1]))) --end;
  }
  if (mode & 1) {
    while (begin < end && isBlank(static_cast<unsigned char>(s[begin]))) ++begin;
  }
  return s.substr(begin, end - begin);
}

template <typename BlankTest>
int TrimInPlace(std::string& s, int mode, BlankTest isBlank) {
  const std::string_view kept = Trimmed(s, mode, isBlank);
  if (kept.data() != s.data()) std::memmove(s.data(), kept.data(), kept.size());
  return static_cast<int>(kept.size());
}

// The first d in [at, end), or end. Fields are short: eight bytes tested at
// once in a word find their ends sooner than a search call or a byte loop
// (the lowest byte that the test marks is exactly the first d, whatever it
// marks above it).
inline const char* FindByte(const char* at, const char* const end, char d) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    const uint64_t pattern = kOnes * uint8_t(d);
    for (; end - at >= 8; at += 8) {
      uint64_t word;
      std::memcpy(&word, at, 8);
      word ^= pattern;
      if (const uint64_t found = (word - kOnes) & ~word & kHighs) return at + (std::countr_zero(found) >> 3);
    }
  }
  while (at != end && *at != d) ++at;
  return at;
}

// Calls take(n, field) for the fields 1..count of text split at d, each
// trimmed in trimMode, while take returns true: the one scan behind both
// splitters.
template <typename Take>
void ForEachField(std::string_view text, char d, int trimMode, Take take) {
  const char* at = text.data();
  const char* const end = at + text.size();
  for (int n = 1;; ++n) {
    const char* const start = at;
    at = FindByte(at, end, d);
    std::string_view field(start, std::size_t(at - start));
    if (trimMode != 0) field = Trimmed(field, trimMode, IsBlank);
    if (!take(n, field) || at == end) return;
    ++at;
  }
}

char UpperByte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void ParseDelimited(const std::string& text, const std::string& delim,
                    std::vector<std::string>& fields, int& count, int trimMode) {
  if (text.empty() || delim.size() != 1) {
    count = 0;
    return;
  }
  // Each field reuses the room its element already has.
  ForEachField(text, delim[0], trimMode, [&](int n, std::string_view field) {
    if (fields.size() < static_cast<std::size_t>(n) + 1) fields.resize(std::size_t(n) + 1);
    fields[std::size_t(n)].assign(field);
    count = n;
    return true;
  });
}

void SplitDelimited(std::string_view text, char delim, std::vector<std::string_view>& fields,
                    int trimMode, std::size_t maxFields) {
  fields.clear();
  if (text.empty() || maxFields == 0) return;
  ForEachField(text, delim, trimMode, [&](int, std::string_view field) {
    fields.push_back(field);
    return fields.size() < maxFields;
  });
}

void FieldPos(const std::string& text, const std::string& delim, int n,
              int& start, int& length) {
  if (delim.empty()) {
    length = -1;
    return;
  }
  const char d = delim[0];
  std::size_t pos = 0;  // 0-based start of the current field
  for (int field = 1;; ++field) {
    std::size_t next = text.find(d, pos);
    if (field == n) {
      start = static_cast<int>(pos) + 1;
      length = static_cast<int>((next == std::string::npos ? text.size() : next) - pos);
      return;
    }
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  // Reached with too few fields, and also with n below 1, which the loop never matches.
  start = static_cast<int>(text.size()) + 1;
  length = 0;
}

int TrimBlanks(std::string& s, int mode) { return TrimInPlace(s, mode, IsBlank); }

int TrimSpaces(std::string& s, int mode) { return TrimInPlace(s, mode, IsSpace); }

std::string_view TrimmedSpaces(std::string_view s, int mode) { return Trimmed(s, mode, IsSpace); }

int StripChars(std::string& s, const std::string& chars) {
  std::size_t len = s.size();
  for (char c : chars) {
    auto end = std::remove(s.begin(), s.begin() + len, c);
    // Later characters search only the shortened front part, so the leftover tail is not counted
    // again.
    len = static_cast<std::size_t>(end - s.begin());
  }
  return static_cast<int>(len);
}

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = UpperByte(c);
  return out;
}

std::string Trim(const std::string& s) {
  std::string out = s;
  out.resize(TrimSpaces(out, 3));
  return out;
}

std::string UpperTrim(const std::string& s) { return Upper(Trim(s)); }

std::string DirName(std::string_view name) {
  // Built in place: a key is made for every line of a log.
  const std::string_view n = TrimmedSpaces(name, 3);
  std::string out(12, ' ');
  const auto put = [&](std::size_t at, std::string_view part, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) out[at + i] = UpperByte(part[i]);
  };
  const std::size_t dot = n.find('.');
  if (dot == std::string_view::npos) {
    put(0, n, 12);
  } else {
    put(0, n.substr(0, dot), 9);
    put(9, n.substr(dot + 1), 3);
  }
  return out;
}

std::string TwoDigit(unsigned char code) {
  // 107 % 100 = 7 gives "07".
  const int v = code % 100;
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace korven
