#pragma once
// A stable external merge sort: records are gathered into runs of bounded
// memory, each run sorted stably and, when the input does not fit in one,
// written to a scratch file; the runs are then merged, at most fanIn at a
// time, ties going to the earlier run, so equal keys keep their input order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "outside/colat/byte_io.h"
#include "outside/colat/record_io.h"
#include "outside/colat/sort_spec.h"

namespace colat {

struct SortLimits {
  std::size_t runBytes = 64u << 20;  // memory for one run: record bytes plus their entries
  std::size_t fanIn = 64;            // runs merged at once (scratch files open at once)
  std::size_t ioBuffer = 1u << 20;   // buffer per stream
};

struct SortStats {
  std::uint64_t records = 0;
  std::size_t runs = 0;     // runs written to scratch files (0: sorted in memory)
  std::size_t passes = 0;   // merge passes
};

// Sorts the records of input into output, framed as fixed records when
// spec has a record length, else as CR LF lines; the input's leftover
// bytes follow the records unchanged. Scratch files go to
// scratchDir. Throws SortError (and whatever the input and output throw).
SortStats sortRecords(RecordSource& input, ByteSink& output, const SortSpec& spec,
                      const std::string& scratchDir, const SortLimits& limits = {});

// The same sort of the fixed records (spec has a record length) of input, a
// file of `bytes` bytes when it was opened. Records that fit in one run are
// read in one go and sorted where they were read.
SortStats sortFixedRecords(ByteSource& input, std::uint64_t bytes, ByteSink& output, const SortSpec& spec,
                           const std::string& scratchDir, const SortLimits& limits = {});

}  // namespace colat
