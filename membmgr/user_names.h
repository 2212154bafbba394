#pragma once
// The constant name tables of the user record, and the FLAG5764.TXT reader
// that renames the option flags left to other makers' programs.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korven {

inline constexpr int kOptionFlagCount = 64;
// Flags 57-64 are free for other makers' programs and may be renamed.
inline constexpr int kFirstThirdPartyFlag = 57;

// names[n - 1] is the name of option flag n.
using OptionFlagNameTable = std::array<std::string, kOptionFlagCount>;

// The fixed names: flags 1-21 their own, 22-56 that of flag 21, 57-64 the
// third-party placeholder.
OptionFlagNameTable DefaultOptionFlagNames();

// Applies the items of FLAG5764.TXT, given as the file's lines: a number, a
// name, the next number, and so on, items separated by commas or line ends
// (lib/input_items.h). A number that rounds to 57-64 names that flag;
// any other pair is ignored, a later pair for a flag replaces an earlier one,
// and a number left without a name at the end is ignored.
void ApplyFlagNameLines(const std::vector<std::string>& lines, OptionFlagNameTable& names);

// Indexed by Expertise 0-3; the fifth entry is shown for the deleted mark 255.
inline constexpr std::array<std::string_view, 5> ExpertiseNames = {
    "Beginner", "Novice  ", "Expert  ", "Terse   ", "Deleted "};

inline constexpr std::string_view ProtocolLetters = "1ABCGHJKMXYZ";
// Entry i names ProtocolLetters[i]; the 13th is for any other letter.
inline constexpr std::array<std::string_view, 13> ProtocolNames = {
    "1K Xmodem   ", "ASCII       ", "Batch Ymodem", "CRC Xmodem  ", "Ymodem-G    ",
    "HSLink      ", "Jmodem      ", "Kermit      ", "MPT         ", "Csum Xmodem ",
    "Ymodem      ", "Zmodem      ", "Undefined   "};

// The name of a stored Protocol letter ("Undefined   " for an unknown one).
std::string_view ProtocolName(char letter);

}  // namespace korven
