#pragma once
// A board for the upload-entry program's tests: the data directory DATA of
// drive C (line 28), the board's root as the current directory, text colour
// 14 on 1.
#include <sys/types.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/intake.h"
#include "testkit/board.h"

namespace intake_test {

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

inline const std::string kDescription = "         This file's description.";

struct IntakeBoard {
  testkit::Board board;
  std::unique_ptr<testkit::Session> session;

  IntakeBoard() {
    std::map<int, std::string> c = testkit::Board::standardConfig();
    c[14] = "14";
    c[28] = "C:\\DATA\\";
    board.config(c);
    board.mkdir("DATA");
    Date("KORVEN.CFG", 2026, 12, 1);
  }

  // A file of `size` bytes (sparse), dated noon of the day given.
  void File(const std::string& name, std::uintmax_t size, int year, int month, int day) const {
    board.write(name, "");
    std::filesystem::resize_file(board.path(name), size);
    Date(name, year, month, day);
  }

  void Date(const std::string& name, int year, int month, int day) const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const utimbuf times{t, t};
    ::utime(board.path(name).c_str(), &times);
  }

  int Run(const std::vector<std::string>& args = {}) {
    session = std::make_unique<testkit::Session>(board);
    return session->run(run_intake, args);
  }
  pc::Machine& m() { return session->m(); }
  std::string Intake(const std::string& name = "UPLOAD.DIR") const {
    return board.read("DATA/" + name);
  }
};

}  // namespace intake_test
