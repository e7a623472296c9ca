// lufpack FILE.json OUT.luf: writes the game file described by the JSON form that lufdump prints (values by
// property name in list order, texts in UTF-8). Exit status 1 with a message naming the place of the fault
// when the JSON cannot be read or does not describe a game file.
#include <fstream>
#include <iostream>
#include <string>

#include "gamedb/luf_json.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lufpack FILE.json OUT.luf\n";
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << "lufpack: " << argv[1] << ": cannot open the file\n";
    return 1;
  }
  lu::LufJson json = lu::LufJson::parse(input, nullptr, false);
  if (json.is_discarded()) {
    std::cerr << "lufpack: " << argv[1] << ": not valid JSON\n";
    return 1;
  }
  std::string bytes;
  std::string error;
  if (!lu::jsonToGameFile(json, bytes, error)) {
    std::cerr << "lufpack: " << argv[1] << ": " << error << '\n';
    return 1;
  }
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  output.close();
  if (!output) {
    std::cerr << "lufpack: " << argv[2] << ": cannot write the file\n";
    return 1;
  }
  return 0;
}
