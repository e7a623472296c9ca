// The JSON form of a game file, as lufdump prints it and lufpack reads it: one object per element record
// with its class name, its values by property name in list order, and its children. It keeps everything
// needed to rebuild the file byte for byte: a value count that differs from the values given, bytes that
// cannot be read as values ("tail", hex), children the reader skips ("raw", hex), texts and floats that JSON
// cannot carry exactly ({"hex": ...}). Used by the tools and by tests that author game files.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace lu {

using LufJson = nlohmann::ordered_json;

// The JSON form of the game file `data`. Each damage found (the same the game-file reader reports) is added
// to `problems` as "offset N: what", when given; the JSON still holds the damaged bytes.
LufJson gameFileToJson(std::string_view data, std::vector<std::string>* problems = nullptr);

// The tree of class, Key and Id only, made from the JSON form.
LufJson keysOnlyJson(const LufJson& full);

// The game-file bytes of a JSON form. Returns false with a message naming the place of the first fault when
// the JSON does not describe a game file.
bool jsonToGameFile(const LufJson& json, std::string& out, std::string& error);

}  // namespace lu
