// The prepared form of a script property in a running game: the interpreter's prepared program with its
// tokens, made once when the property is set and run by whichever interpreter of the pool the nesting level
// picks. A text whose preparation failed keeps its source, so that each run reports the error in the context
// of that run (element and event). Used by ScriptRunner only.
#pragma once

#include <memory>
#include <string>

#include "gamedb/tree_services.h"
#include "script/scriptor.h"

namespace lu {

class CompiledScript final : public PreparedScript {
 public:
  CompiledScript(std::string source, std::shared_ptr<const PreparedProgram> program)
      : source_(std::move(source)), program_(std::move(program)) {}

  const std::string& source() const { return source_; }
  // Null when preparation failed.
  const std::shared_ptr<const PreparedProgram>& program() const { return program_; }

 private:
  std::string source_;
  std::shared_ptr<const PreparedProgram> program_;
};

}  // namespace lu
