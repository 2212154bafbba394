#pragma once
// The binary files of the sample board in examples/board, built from the
// suite's own record layouts so that their bytes are the host's.
#include <map>
#include <string>

namespace korven::sample {

// File name below the board (with '/' between directories) to its bytes.
using BoardFiles = std::map<std::string, std::string>;

// The user database, the message base, the host's system files, the usage
// file, the offline-mail control file and its packet, the second board that
// ROSTSYNC copies a caller to, and the files of the download directories.
BoardFiles SampleBoardFiles();

// Writes every file of SampleBoardFiles below dir, making directories.
void WriteSampleBoard(const std::string& dir);

}  // namespace korven::sample
