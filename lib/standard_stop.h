#pragma once
// The standard missing-file stop and the orderly stop built on the same
// screen: the standard beep, the message at row 12, column 1 through ordinary
// console output in the current colours, then the end of the program (files
// close as the stack unwinds).
#include <string>

namespace pc {
class Machine;
struct FileFault;
}

namespace korven {

// The exit status of a stop caused by a failed read, write, create, delete
// or rename.
inline constexpr int kFileFailureStatus = 1;

// Returns when file can be opened for reading, as FileThere tests; when it
// is not there, stops with "File <file> couldn't be found!  <program>
// terminated." and exit code 0.
// file is shown exactly as passed, directory prefix included. A file that is
// there but cannot be opened stops as a failed open, with exit code 1.
void RequireFile(pc::Machine& m, const std::string& file, const std::string& program);

// Beep, message at row 12, column 1 with a line end, and the program ends.
[[noreturn]] void OrderlyStop(pc::Machine& m, const std::string& message, int exitCode = 0);

// The orderly stop for a file that could not be opened, read or written:
// the fault's message, then "  <program> terminated.".
[[noreturn]] void FileFaultStop(pc::Machine& m, const pc::FileFault& fault,
                                const std::string& program, int exitCode = 0);

// The same stop for a program whose console output has reached row 12: the
// message goes on the cursor's line (the next one when a line is under way),
// below what is shown, never over it.
[[noreturn]] void FileFaultStopHere(pc::Machine& m, const pc::FileFault& fault,
                                    const std::string& program, int exitCode);

}  // namespace korven
