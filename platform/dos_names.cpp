#include "platform/dos_names.h"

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

bool isNameChar(unsigned char c) {
  return c > 0x20 && c != 0x7F && !std::strchr("\"*+,./:;<=>?[\\]|", c);
}

bool isPartOk(std::string_view part, std::size_t min, std::size_t max) {
  if (part.size() < min || part.size() > max) return false;
  for (char c : part)
    if (!isNameChar(static_cast<unsigned char>(c))) return false;
  return true;
}

// One part of the entry form, blank-padded to width.
std::string formPart(std::string_view part, std::size_t width) {
  std::string out;
  for (char c : part) {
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
  return isPartOk(name.substr(0, dot), 1, 8) && isPartOk(name.substr(dot + 1), 1, 3);
}

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string entryForm(std::string_view name) {
  if (name == "." || name == "..") return formPart(name, 8) + "   ";
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return formPart(name, 8) + "   ";
  return formPart(name.substr(0, dot), 8) + formPart(name.substr(dot + 1), 3);
}

bool fitsMask(std::string_view maskForm, std::string_view nameForm) {
  if (maskForm.size() != nameForm.size()) return false;
  for (std::size_t i = 0; i < maskForm.size(); ++i)
    if (maskForm[i] != '?' && maskForm[i] != nameForm[i]) return false;
  return true;
}

NameOrder nameOrder(std::string_view name) {
  unsigned char bytes[12] = {};
  name.substr(0, sizeof bytes).copy(reinterpret_cast<char*>(bytes), sizeof bytes);
  NameOrder o;
  for (int i = 0; i < 8; ++i) o.head = o.head << 8 | bytes[i];
  for (int i = 8; i < 12; ++i) o.tail = o.tail << 8 | bytes[i];
  return o;
}

Device deviceNamed(std::string_view component) {
  std::string_view part = component.substr(0, component.find('.'));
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
