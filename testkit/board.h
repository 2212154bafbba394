#pragma once
// A temporary board directory for a test: files written and read by name,
// KORVEN.CFG written by line number, and a machine set up on it (drive C is
// the board, a fixed clock, no terminal).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace testkit {

class Board {
 public:
  Board();
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(std::string_view name) const;
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  void mkdir(std::string_view name) const;
  void remove(std::string_view name) const;
  // Every file under the board, by its path relative to the board, with its
  // bytes: a picture of the whole tree to compare before and after a run.
  std::map<std::string, std::string> files() const;

  // KORVEN.CFG of `count` lines (CR LF each); lines not given are empty.
  void config(const std::map<int, std::string>& lines, int count = 117) const;
  // The lines every reader needs for its colours and title: 14 = 7, 15 = 1,
  // 116 = 7, 117 = 1, 46 = 6, 47 = 7.
  static std::map<int, std::string> standardConfig();

  // Options of a machine on this board: drive C = the board, current
  // directory its root, clock fixed at 2026-12-26 12:00:00, printer LPT1.TXT here.
  pc::MachineOptions options() const;

 private:
  std::string dir_;
};

// A machine on a board with a key script, and the run's results.
struct Session {
  explicit Session(const Board& board, std::string_view keys = "");
  explicit Session(pc::MachineOptions options, std::string_view keys = "");
  int run(pc::ProgramFn fn, const std::vector<std::string>& args = {});

  std::unique_ptr<pc::Machine> machine;
  std::string err;  // what the program wrote on standard error
  pc::Machine& m() { return *machine; }
};

}  // namespace testkit
