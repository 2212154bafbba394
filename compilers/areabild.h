#pragma once
// AREABILD, the section-name compiler: SECTIONS.TXT, one name per message
// section, becomes SECTIONS.RND, 255 records of 80 bytes, in the current
// directory, and is copied to C:\HUBHOME when that directory exists. A text
// of any other length than 255 lines is refused. run_areabild (areabild.cpp)
// runs the steps.
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace korven::areabild {

inline constexpr std::string_view kProgram = "AREABILD";
inline constexpr std::string_view kSourceName = "SECTIONS.TXT";
inline constexpr std::string_view kOutputName = "SECTIONS.RND";
inline constexpr std::string_view kHubHome = "C:\\HUBHOME";
inline constexpr int kSections = 255;

// result = -1 when path names an existing directory, else 0. Only the first
// 66 characters count (up to a NUL); a drive letter makes that drive current
// for the test. The current drive, and the current directory of the drive
// tested, are as before afterwards.
void DirExists(pc::Machine& m, const std::string& path, int& result);

}  // namespace korven::areabild
