// COLAT's record and line readers and its sort. The input's first line holds
// the options after "IN OUT", the rest is IN. A sort that succeeds must give
// the input's records in stable key order, both from the program and from the
// sort alone with limits so small that every input spills into merged runs.
#include <algorithm>
#include <cstdlib>

#include "fuzz/fuzz_board.h"
#include "outside/colat/colat_command.h"
#include "outside/colat/external_sort.h"
#include "outside/colat/sort_error.h"

int run_colat(pc::Machine&, const std::vector<std::string>&);

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  while (!line.empty()) {
    const std::size_t blank = line.find(' ');
    if (blank != 0) words.emplace_back(line.substr(0, blank));
    if (blank == std::string_view::npos) break;
    line.remove_prefix(blank + 1);
  }
  return words;
}

class Records : public colat::RecordSource {
 public:
  explicit Records(const std::vector<std::string>& records) : records_(records) {}
  bool next(std::string_view& record) override {
    if (at_ == records_.size()) return false;
    record = records_[at_++];
    return true;
  }

 private:
  const std::vector<std::string>& records_;
  std::size_t at_ = 0;
};

class Collected : public colat::ByteSink {
 public:
  void write(const char* data, std::size_t n) override { bytes.append(data, n); }
  std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all = fuzz::Bytes(data, size);
  const std::size_t lineEnd = all.find('\n');
  if (lineEnd == std::string_view::npos) return 0;
  std::vector<std::string> args = {"IN", "OUT"};
  for (std::string& word : Words(all.substr(0, lineEnd))) args.push_back(std::move(word));
  const std::string_view input = all.substr(lineEnd + 1);

  colat::ColatCommand cmd;
  try {
    cmd = colat::parseColatCommand(args);
  } catch (const colat::SortError&) {
    return 0;
  }
  const std::size_t length = cmd.spec.recordLength;
  // Records this large are no input the fuzzer can make whole.
  if (length > input.size() + 1) return 0;

  const testkit::Board& board = fuzz::FreshBoard();
  board.write("IN", input);
  const int status = fuzz::RunProgram(run_colat, args);

  std::vector<std::string> records;
  if (length == 0) {
    records = fuzz::TextLines(input);
  } else {
    if (input.size() % length != 0) return 0;
    for (std::size_t at = 0; at < input.size(); at += length)
      records.emplace_back(input.substr(at, length));
  }
  std::stable_sort(records.begin(), records.end(), [&](const std::string& a, const std::string& b) {
    return colat::compareRecords(a, b, cmd.spec.keys) < 0;
  });
  std::string expected;
  for (const std::string& r : records) expected += length == 0 ? r + "\r\n" : r;
  if (status != 0 || board.read("OUT") != expected) std::abort();

  Records source(records);
  Collected sorted;
  colat::sortRecords(source, sorted, cmd.spec, board.dir(),
                     colat::SortLimits{.runBytes = 256, .fanIn = 2, .ioBuffer = 64});
  if (sorted.bytes != expected) std::abort();
  return 0;
}
