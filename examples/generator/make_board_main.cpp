// makeboard DIR: writes the sample board's binary files below DIR
// (examples/make-board.sh then compiles its texts with the suite's programs).
#include <exception>
#include <iostream>

#include "examples/generator/sample_board.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: makeboard DIR\n";
    return 2;
  }
  try {
    korven::sample::WriteSampleBoard(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "makeboard: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
