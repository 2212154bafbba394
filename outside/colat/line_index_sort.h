#pragma once
// Text lines much longer than their keys are sorted as long fixed records
// are (key_index_sort.h): only each line's place, length and packed keys are
// kept and sorted, and the output is gathered from the input file a window
// at a time, so nothing spills to scratch files. Lines are cut as every
// program of the suite reads text: at each LF, less the CR before it, up to
// the end of the file or its first Ctrl-Z; a last line needs no LF. Each
// gathered line's keys are checked against the ones sorted, so an input
// changed meanwhile stops the sort instead of giving a wrongly ordered output.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "outside/colat/byte_io.h"
#include "outside/colat/external_sort.h"
#include "outside/colat/parallel_sort.h"
#include "outside/colat/sort_spec.h"

namespace colat {

// A text file's lines and their packed keys, ready to sort.
struct LineIndex {
  std::vector<std::uint32_t> start;   // each line's first byte in the file
  std::vector<std::uint32_t> length;  // its bytes, without CR LF
  std::vector<char> keys;             // packedLineKeyWidth bytes a line
  std::uint64_t textEnd = 0;          // the end of the file or its first Ctrl-Z
};

// Whether a text file of `bytes` bytes may take the line-index sort under
// spec: a large file, its keys packable. Its lines decide the rest.
bool mayIndexLines(const SortSpec& spec, std::uint64_t bytes);

// The index of the text file at linuxPath (bytes long) under spec, or
// nothing when its lines are too short beside their keys for the index to
// be the smaller. The file is read on `threads` threads at once. Throws
// SortError.
std::optional<LineIndex> indexLines(const std::string& linuxPath, std::uint64_t bytes,
                                    const SortSpec& spec, unsigned threads = sortThreads());

// Sorts the indexed lines into output as CR LF lines, in the order of the
// stable sort of every other path, holding about windowBytes of output at a
// time (the input is read once per window, on `threads` threads). Throws
// SortError.
SortStats sortByLineIndex(const std::string& linuxPath, LineIndex index, ByteSink& output,
                          const SortSpec& spec, std::size_t windowBytes,
                          unsigned threads = sortThreads());

}  // namespace colat
