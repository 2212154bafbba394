/*
 * Judges, folds and orders 8.3 names, with no state beyond one constant table. That table, built
 * at compile time from isNameChar, decides which bytes a name may hold, both for isValidShortName
 * (through isPartOk) and for listedUpper, so the two agree on every byte. Wildcard matching takes
 * two steps: entryForm on the mask and on the name, then fitsMask on the two forms. nameOrder
 * turns a name into numbers to compare, and nameBytes undoes it.
 */
#include "platform/dos_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace pc {

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
}  // namespace

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // Byte by byte, copying nothing: a name is held against every entry of a
  // directory when no exact spelling is there.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

namespace {

// Bytes from 0x80 up pass, which needs the unsigned parameter: as negative chars they would fall
// under the 0x20 test.
constexpr bool isNameChar(unsigned char c) {
  if (c <= 0x20 || c == 0x7F) return false;
  for (const char* r = "\"*+,./:;<=>?[\\]|"; *r; ++r)
    if (c == static_cast<unsigned char>(*r)) return false;
  return true;
}

// Each byte's upper-case form where it may stand in a name, else 0: a search
// judges a whole directory's names by it.
constexpr std::array<unsigned char, 256> kNameUpper = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c)
    if (isNameChar(static_cast<unsigned char>(c)))
      t[std::size_t(c)] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return t;
}();

bool isPartOk(std::string_view part, std::size_t min, std::size_t max) {
  if (part.size() < min || part.size() > max) return false;
  for (char c : part)
    if (kNameUpper[static_cast<unsigned char>(c)] == 0) return false;
  return true;
}

// One part of the entry form, blank-padded to width.
std::string formPart(std::string_view part, std::size_t width) {
  std::string out;
  for (char c : part) {
    // Tested before the star, so one that stands past the width changes nothing.
    if (out.size() == width) break;
    if (c == '*') {
      out.resize(width, '?');
      break;
    }
    out += c;
  }
  out.resize(width, ' ');
  return upperCase(out);
}

}  // namespace

bool isValidShortName(std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return isPartOk(name, 1, 8);
  // The table refuses dots, so "A.B.C", split at its first dot, fails on the extension "B.C"; "A."
  // fails because its extension is empty.
  return isPartOk(name.substr(0, dot), 1, 8) && isPartOk(name.substr(dot + 1), 1, 3);
}

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string entryForm(std::string_view name) {
  // Split at the first dot, these two would lose their name part.
  if (name == "." || name == "..") return formPart(name, 8) + "   ";
  const auto dot = name.find('.');
  // The extension stays blank, so the mask "*" fits only names without one, while "*.*" fits both
  // kinds.
  if (dot == std::string_view::npos) return formPart(name, 8) + "   ";
  return formPart(name.substr(0, dot), 8) + formPart(name.substr(dot + 1), 3);
}

bool fitsMask(std::string_view maskForm, std::string_view nameForm) {
  if (maskForm.size() != nameForm.size()) return false;
  for (std::size_t i = 0; i < maskForm.size(); ++i)
    if (maskForm[i] != '?' && maskForm[i] != nameForm[i]) return false;
  return true;
}

bool listedUpper(std::string_view name, char (&upper)[12]) {
  const std::size_t n = name.size();
  if (n == 0 || n > 12) return false;
  std::memset(upper, 0, sizeof upper);
  // While dot equals n no dot has been seen; the length test below then bounds the whole name to
  // 8.
  std::size_t dot = n;
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '.') {
      if (dot != n) return false;  // a second dot
      dot = i;
      upper[i] = '.';
      continue;
    }
    const unsigned char u = kNameUpper[c];
    if (u == 0) return false;
    upper[i] = char(u);
  }
  if (dot < 1 || dot > 8 || (dot < n && (n - dot - 1 < 1 || n - dot - 1 > 3))) return false;
  if (dot != 3 && dot != 4) return true;
  // Every device's name has three or four characters.
  const std::string_view base(upper, dot);
  // These must stay the names deviceNamed knows; base ends at the dot, so NUL.TXT is refused too.
  return base != "NUL" && base != "PRN" && base != "LPT1" && base != "CON";
}

NameOrder nameOrder(std::string_view name) {
  uint64_t head;
  uint32_t tail;
  if (name.size() >= 12) {
    // Most names asked are whole 12-byte records.
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + 8, 4);
  } else {
    // A shorter name goes through a zeroed copy, so nothing is read past its end.
    unsigned char bytes[12] = {};
    std::memcpy(bytes, name.data(), name.size());
    std::memcpy(&head, bytes, 8);
    std::memcpy(&tail, bytes + 8, 4);
  }
  // The first byte must weigh most: "AB" gives the head 0x4142000000000000.
  if constexpr (std::endian::native == std::endian::little) {
    head = __builtin_bswap64(head);
    tail = __builtin_bswap32(tail);
  }
  return NameOrder{head, tail};
}

std::size_t nameBytes(const NameOrder& order, char (&bytes)[12]) {
  uint64_t head = order.head;
  uint32_t tail = order.tail;
  if constexpr (std::endian::native == std::endian::little) {
    head = __builtin_bswap64(head);
    tail = __builtin_bswap32(tail);
  }
  std::memcpy(bytes, &head, 8);
  std::memcpy(bytes + 8, &tail, 4);
  // With no NUL among them, find stops at the end and the length is 12.
  return std::size_t(std::find(bytes, bytes + 12, '\0') - bytes);
}

Device deviceNamed(std::string_view component) {
  std::string_view part = component.substr(0, component.find('.'));
  // The colon goes before the length test, which "LPT1:" with its five characters would fail.
  if (!part.empty() && part.back() == ':') part.remove_suffix(1);
  // Every device's name has three or four characters: most names are no
  // device's at a glance.
  if (part.size() != 3 && part.size() != 4) return Device::None;
  const std::string base = upperCase(part);
  if (base == "NUL") return Device::Nul;
  if (base == "PRN" || base == "LPT1") return Device::Printer;
  if (base == "CON") return Device::Console;
  return Device::None;
}

}  // namespace pc
