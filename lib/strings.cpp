#include "lib/strings.h"

#include <algorithm>
#include <cstddef>

namespace korven {

namespace {

bool IsBlank(unsigned char c) { return c <= 32; }
bool IsSpace(unsigned char c) { return c == 32; }

// Shared body of the two trimming scanners; isBlank says what counts as blank.
template <typename BlankTest>
int TrimInPlace(std::string& s, int mode, BlankTest isBlank) {
  std::size_t end = s.size();
  std::size_t begin = 0;
  if (mode & 2) {
    while (end > 0 && isBlank(static_cast<unsigned char>(s[end - 1]))) --end;
  }
  if (mode & 1) {
    while (begin < end && isBlank(static_cast<unsigned char>(s[begin]))) ++begin;
    if (begin > 0) std::copy(s.begin() + begin, s.begin() + end, s.begin());
  }
  return static_cast<int>(end - begin);
}

std::string PadOrCut(const std::string& s, std::size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace

void ParseDelimited(const std::string& text, const std::string& delim,
                    std::vector<std::string>& fields, int& count, int trimMode) {
  if (text.empty() || delim.size() != 1) {
    count = 0;
    return;
  }
  const char d = delim[0];
  count = static_cast<int>(std::count(text.begin(), text.end(), d)) + 1;
  if (fields.size() < static_cast<std::size_t>(count) + 1) fields.resize(count + 1);
  // One scan; each field reuses the room its element already has.
  std::size_t pos = 0;
  for (int i = 1; i <= count; ++i) {
    const std::size_t next = text.find(d, pos);
    const std::size_t end = next == std::string::npos ? text.size() : next;
    std::string& field = fields[i];
    field.assign(text, pos, end - pos);
    if (trimMode != 0) field.resize(TrimBlanks(field, trimMode));
    pos = end + 1;
  }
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
  start = static_cast<int>(text.size()) + 1;
  length = 0;
}

int TrimBlanks(std::string& s, int mode) { return TrimInPlace(s, mode, IsBlank); }

int TrimSpaces(std::string& s, int mode) { return TrimInPlace(s, mode, IsSpace); }

int StripChars(std::string& s, const std::string& chars) {
  std::size_t len = s.size();
  for (char c : chars) {
    auto end = std::remove(s.begin(), s.begin() + len, c);
    len = static_cast<std::size_t>(end - s.begin());
  }
  return static_cast<int>(len);
}

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string Trim(const std::string& s) {
  std::string out = s;
  out.resize(TrimSpaces(out, 3));
  return out;
}

std::string UpperTrim(const std::string& s) { return Upper(Trim(s)); }

std::string DirName(const std::string& name) {
  const std::string n = UpperTrim(name);
  const std::size_t dot = n.find('.');
  if (dot == std::string::npos) return PadOrCut(n, 12);
  return PadOrCut(n.substr(0, dot), 9) + PadOrCut(n.substr(dot + 1), 3);
}

std::string TwoDigit(unsigned char code) {
  const int v = code % 100;
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace korven
