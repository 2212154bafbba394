#pragma once
// Fixed records much longer than their keys (the user file: 512-byte records
// on a 31-byte name) are sorted without holding them: only each record's key
// bytes and number are kept and sorted, and the output is gathered from the
// input file a window at a time. Memory is a small part of the input's size and
// nothing spills to scratch files. Each gathered record's key is checked
// against the one sorted, so an input changed meanwhile stops the sort
// instead of giving a wrongly ordered output.
#include <cstdint>
#include <string>

#include "outside/colat/byte_io.h"
#include "outside/colat/external_sort.h"
#include "outside/colat/sort_spec.h"

namespace colat {

// Smaller inputs sort fast enough in memory; the in-memory path stays the
// one most inputs take.
constexpr std::uint64_t MinIndexSortBytes = 32u << 20;

// Whether a file of `bytes` bytes suits the key-index sort under spec.
bool suitsKeyIndexSort(const SortSpec& spec, std::uint64_t bytes);

// Sorts the fixed records of the file at linuxPath (bytes long, suited) into
// output, holding at most windowBytes of output at a time (the input is read
// once per window). The order is that of the stable sort of every other path.
// Throws SortError.
SortStats sortByKeyIndex(const std::string& linuxPath, std::uint64_t bytes, ByteSink& output,
                         const SortSpec& spec, std::size_t windowBytes);

}  // namespace colat
