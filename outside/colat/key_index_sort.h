#pragma once
// Fixed records much longer than their keys (the user file: 512-byte records
// on a 31-byte name) are sorted without holding them: only each record's key
// bytes and number are kept and sorted. A large input's output is gathered
// from the file a window at a time, so memory is a small part of its size
// and nothing spills to scratch files; a smaller one is read where the page
// cache holds it, through a mapping. Each gathered record's key is checked
// against the one sorted, so an input changed meanwhile stops the sort
// instead of giving a wrongly ordered output.
#include <cstdint>
#include <string>

#include "outside/colat/byte_io.h"
#include "outside/colat/external_sort.h"
#include "outside/colat/mapped_file.h"
#include "outside/colat/sort_spec.h"

namespace colat {

// Below this the input is sorted from its mapping, or in memory.
constexpr std::uint64_t MinIndexSortBytes = 32u << 20;

// Whether a file of `bytes` bytes suits the key-index sort under spec.
bool suitsKeyIndexSort(const SortSpec& spec, std::uint64_t bytes);

// Sorts the fixed records of the file at linuxPath (bytes long, suited) into
// output, holding at most windowBytes of output at a time (the input is read
// once per window). The order is that of the stable sort of every other path.
// Throws SortError.
SortStats sortByKeyIndex(const std::string& linuxPath, std::uint64_t bytes, ByteSink& output,
                         const SortSpec& spec, std::size_t windowBytes);

// Whether a file of `bytes` bytes suits the key-index sort from its mapping
// under spec: records much longer than their keys, few enough that the
// index stays within one run's memory (runBytes) with the records counted in.
bool suitsMappedKeySort(const SortSpec& spec, std::uint64_t bytes, std::uint64_t runBytes);

// The same sort of the records of a mapped input (suited), read in place,
// on the given threads; a partial last record follows the sorted ones
// unchanged. Throws SortError when the input was changed or cut meanwhile.
SortStats sortMappedByKeyIndex(const MappedFile& input, ByteSink& output, const SortSpec& spec,
                               std::size_t ioBuffer, unsigned threads);

}  // namespace colat
