#pragma once
// Delimited fields and the string helpers that make lookup keys.
// Strings are byte strings in code page 437; bytes above 127 are only copied.
//
// The in-place scanners (TrimBlanks, TrimSpaces, StripChars) never change the
// length of the caller's string: they move the result to its front and return
// its length; the caller keeps that many characters from the left. What lies
// beyond the returned length is unspecified.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korven {

// Splits text at every occurrence of delim (exactly one character; no quoting)
// into fields[1..count]. Element 0 is never written. The vector grows when it
// holds fewer than count + 1 elements; elements past count that already exist
// keep their contents. An empty text or a delimiter not one character long
// gives count 0 and leaves fields untouched. A non-zero trimMode trims every
// field with TrimBlanks in that mode (bit 0 leading, bit 1 trailing).
void ParseDelimited(const std::string& text, const std::string& delim,
                    std::vector<std::string>& fields, int& count, int trimMode);
// The same split without copies, for a reader that goes over many lines:
// fields becomes the views into text of fields 1..count (so fields[0] is
// field 1), each trimmed as ParseDelimited trims it. The vector's room is
// reused, so a steady run of lines allocates nothing. An empty text gives
// no fields. With maxFields, only the first maxFields fields are split off
// and the text after them is not looked at.
void SplitDelimited(std::string_view text, char delim, std::vector<std::string_view>& fields,
                    int trimMode, std::size_t maxFields = SIZE_MAX);

// Field n (from 1) of text split at the first character of delim: its 1-based
// start and its length. A text with fewer than n fields gives start =
// length of text + 1 and length 0. An empty delim gives length -1 and leaves
// start as it was. Fields are counted without an upper limit.
void FieldPos(const std::string& text, const std::string& delim, int n,
              int& start, int& length);

// Removes leading (mode bit 0) and/or trailing (mode bit 1) blanks, a blank
// being any byte of 32 or below. Returns the new length.
int TrimBlanks(std::string& s, int mode);
// As TrimBlanks, but only the space (32) counts as a blank.
int TrimSpaces(std::string& s, int mode);
// The part of s that TrimSpaces would keep, without moving it.
std::string_view TrimmedSpaces(std::string_view s, int mode);
// Removes every occurrence of each character of chars, one character after
// the other, closing the gaps. Returns the remaining length.
int StripChars(std::string& s, const std::string& chars);

// a-z made A-Z; every other byte unchanged.
std::string Upper(const std::string& s);
// Without leading and trailing spaces (32 only; tabs and other blanks stay).
std::string Trim(const std::string& s);
std::string UpperTrim(const std::string& s);

// The 12-character padded file name of the catalogue indexes: the base name
// padded or cut to 9, then the extension (after the first dot) padded or cut
// to 3, upper case, no dot. A name without a dot is padded or cut to 12.
std::string DirName(std::string_view name);

// The decimal value of a byte in two digits: a leading zero below 10, only the
// last two digits from 100 on.
std::string TwoDigit(unsigned char code);

}  // namespace korven
