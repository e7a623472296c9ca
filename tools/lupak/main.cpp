// lupak's entry point; the commands live in lupak_commands.cpp.
#include <iostream>

#include "lupak_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lu::runLupak(args, std::cout, std::cerr);
}
