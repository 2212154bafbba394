#pragma once
// The one failure the sort tool reports: its text is the message the
// operator sees after "COLAT: ".
#include <stdexcept>
#include <string>

namespace colat {

struct SortError : std::runtime_error {
  explicit SortError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace colat
