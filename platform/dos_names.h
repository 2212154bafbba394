#pragma once
// DOS file name rules: 8.3 names, wildcard masks, the character devices.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace pc {

std::string upperCase(std::string_view s);  // a-z only, as DOS did
bool equalIgnoringCase(std::string_view a, std::string_view b);

// A name DOS could hold: 1-8 characters, optionally a dot and 1-3 more, none
// of them blanks, control characters or the characters DOS reserved.
bool isValidShortName(std::string_view name);
bool hasWildcard(std::string_view name);

// The 11-character directory-entry form: name blank-padded to 8, extension
// to 3, upper case; in a mask "*" fills the rest of its part with "?".
// "." and ".." keep their dots in the name part.
std::string entryForm(std::string_view name);
// Does a name's entry form fit a mask's? "?" stands for any character,
// a blank included, so "A?.TXT" finds A.TXT as DOS did.
bool fitsMask(std::string_view maskForm, std::string_view nameForm);

// A name of at most 12 bytes as two big-endian numbers, zero-padded: they
// order as the bytes do (unsigned) where no name holds a NUL byte, or where
// every name is 12 bytes long, so a sort or a search compares two numbers.
struct NameOrder {
  uint64_t head = 0;
  uint32_t tail = 0;
  auto operator<=>(const NameOrder&) const = default;
};
NameOrder nameOrder(std::string_view name);
// The name whose order is order, back into bytes (12, zero-padded); returns
// its length: the bytes before the first NUL.
std::size_t nameBytes(const NameOrder& order, char (&bytes)[12]);

// What a directory search asks of each entry's name, in one pass: is it a
// valid short name that names no device (isValidShortName, deviceNamed)?
// If so, upper holds its upper-case form (upperCase), zero-padded to 12
// bytes as nameOrder pads it; otherwise upper holds anything.
bool listedUpper(std::string_view name, char (&upper)[12]);

// The device a path component names (with or without an extension or a
// trailing colon), or Device::None.
Device deviceNamed(std::string_view component);

}  // namespace pc
