/*
 * Keeps one board directory for the whole process and runs programs on it. A target calls
 * FreshBoard, writes its files, may take a Kept snapshot, calls RunProgram and then Check. All of
 * these reach the same directory through TheBoard, so a Kept must be built after the writes and
 * before the run it is to judge.
 */
#include "fuzz/fuzz_board.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {
testkit::Board& TheBoard() {
  static testkit::Board board;
  return board;
}
}  // namespace

const testkit::Board& FreshBoard() {
  testkit::Board& board = TheBoard();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(board.dir(), ec)) {
    // Owner rights are given back first, since a directory without them cannot be emptied by
    // remove_all. On a plain file the iterator, given ec, starts at its end and the loop does
    // nothing.
    for (auto& inner : fs::recursive_directory_iterator(e.path(), ec))
      fs::permissions(inner.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(e.path(), ec);
  }
  return board;
}

int RunProgram(pc::ProgramFn fn, const std::vector<std::string>& args, std::string_view keys) {
  testkit::Session session(TheBoard(), keys);
  std::ostringstream out;  // a stream program's output, kept off the fuzzer's own
  session.machine->out = &out;
  return session.run(fn, args);
}

Kept::Kept(std::vector<std::string> sameBytes, std::vector<std::string> sameLength) {
  for (std::string& name : sameBytes) files_.push_back({name, TheBoard().read(name), true});
  for (std::string& name : sameLength) files_.push_back({name, TheBoard().read(name), false});
}

void Kept::Check() const {
  for (const File& f : files_) {
    const std::string now = TheBoard().read(f.name);
    if (f.wholeFile ? now == f.bytes : now.size() == f.bytes.size()) continue;
    std::fprintf(stderr, "%s: %zu bytes became %zu%s\n", f.name.c_str(), f.bytes.size(),
                 now.size(), f.wholeFile ? ", or its bytes changed" : "");
    std::abort();
  }
}

std::vector<std::string> TextLines(std::string_view bytes) {
  const testkit::Board& board = TheBoard();
  board.write("LINES.$$$", bytes);
  pc::Machine m(board.options());
  pc::TextReader in(m.dos, "LINES.$$$");
  std::vector<std::string> lines;
  std::string line;
  while (in.readLine(line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> Parts(std::string_view data, std::size_t most) {
  std::vector<std::string> parts;
  // With most = 2, "a", mark, "b", mark, "c" gives "a" and "b", mark, "c". The tail is added even
  // when empty, so an empty input still gives one part and parts[0] exists for every caller.
  while (parts.size() + 1 < most) {
    const std::size_t at = data.find(kPartMark);
    if (at == std::string_view::npos) break;
    parts.emplace_back(data.substr(0, at));
    data.remove_prefix(at + kPartMark.size());
  }
  parts.emplace_back(data);
  return parts;
}

}  // namespace fuzz
