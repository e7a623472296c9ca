// lufont's entry point; the commands live in lufont_commands.cpp.
#include <iostream>

#include "lufont_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lu::runLufont(args, std::cout, std::cerr);
}
