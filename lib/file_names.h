#pragma once
// The parts of a DOS file name as a program takes them apart. DOS took "/"
// for a separator as well as "\", so both end a directory part.
#include <string>
#include <string_view>

namespace korven {

// The last component of a path: what follows its last "\", "/" or drive
// colon ("C:\CAT.V2/DIR" gives "DIR").
std::string_view FileNamePart(std::string_view path);
// Everything before the last component, separator included ("" for a bare name).
std::string_view DirectoryPart(std::string_view path);

// A name that stands for one file of the directory it is joined to: a valid
// 8.3 name (no drive, no separator, no dots alone, no wildcard) that names
// no device.
bool IsBareFileName(std::string_view name);

}  // namespace korven
