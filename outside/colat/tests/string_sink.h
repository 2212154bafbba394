#pragma once
// A sort's output collected in memory, for tests to compare.
#include <string>

#include "outside/colat/byte_io.h"

namespace colat {

class StringSink : public ByteSink {
 public:
  void write(const char* data, std::size_t n) override { text.append(data, n); }
  std::string text;
};

}  // namespace colat
