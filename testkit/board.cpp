/*
 * Gives each test its own new directory under the system's temporary one and runs programs
 * in-process on a machine whose drive C is that directory. File names pass through path(), so
 * tests name files relative to the board. A session takes its machine from the board's options,
 * and the board's destructor deletes the directory, so the board has to outlive its sessions.
 */
#include "testkit/board.h"

#include <sstream>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "testkit/keys_script.h"

namespace fs = std::filesystem;

namespace testkit {

Board::Board() {
  // mkdtemp overwrites the six X's in place, so tmpl holds the real directory name afterwards.
  std::string tmpl = (fs::temp_directory_path() / "board-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
}

Board::~Board() {
  std::error_code ec;
  // Read-only files left by a test must not stop the clean-up.
  for (auto& e : fs::recursive_directory_iterator(dir_, ec))
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir_, ec);
}

std::string Board::path(std::string_view name) const { return dir_ + "/" + std::string(name); }

void Board::write(std::string_view name, std::string_view bytes) const {
  const fs::path p = path(name);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// A missing file reads as an empty string, just as an empty file does; exists() tells the two
// apart.
std::string Board::read(std::string_view name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Board::exists(std::string_view name) const { return fs::exists(path(name)); }
void Board::mkdir(std::string_view name) const { fs::create_directories(path(name)); }
void Board::remove(std::string_view name) const { fs::remove(path(name)); }

std::map<std::string, std::string> Board::files() const {
  std::map<std::string, std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    if (e.is_regular_file()) {
      // Relative names let the trees of two boards compare equal although their directories
      // differ. Directories themselves are not listed, so an empty one goes unnoticed.
      const std::string rel = fs::relative(e.path(), dir_).string();
      tree[rel] = read(rel);
    }
  return tree;
}

void Board::config(const std::map<int, std::string>& lines, int count) const {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    auto it = lines.find(i);
    if (it != lines.end()) text += it->second;
    text += "\r\n";
  }
  write("KORVEN.CFG", text);
}

std::map<int, std::string> Board::standardConfig() {
  return {{14, "7"}, {15, "1"}, {46, "6"}, {47, "7"}, {116, "7"}, {117, "1"}};
}

pc::MachineOptions Board::options() const {
  pc::MachineOptions o;
  o.clock = pc::DateTime{2026, 12, 26, 12, 0, 0, 0};
  o.dos.drives['C'] = dir_;
  o.dos.cwd = dir_;
  o.printer = path("LPT1.TXT");
  o.suiteBinDir = KORVEN_TEST_BIN_DIR;
  return o;
}

Session::Session(const Board& board, std::string_view keyScript)
    : Session(board.options(), keyScript) {}

Session::Session(pc::MachineOptions options, std::string_view keyScript)
    : machine(std::make_unique<pc::Machine>(std::move(options))) {
  machine->setKeys(std::make_unique<pc::ScriptedKeys>(keys(keyScript)));
}

int Session::run(pc::ProgramFn fn, const std::vector<std::string>& args) {
  // A fresh stream for each run, so err holds the latest run's text and not that of earlier ones.
  std::ostringstream errStream;
  machine->err = &errStream;
  const int code = pc::runProgram(*machine, fn, args);
  machine->err = &std::cerr;
  err = errStream.str();
  return code;
}

}  // namespace testkit
