// The player's log: routes lines to the installed sink or to standard error.
#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace lu {
namespace {

// The sink is a function-local static, so it exists on first use; an empty function means none is
// installed and emit writes to standard error instead.
LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

void emit(LogLevel level, std::string_view message) {
  if (const LogSink& sink = currentSink()) {
    sink(level, message);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

}  // namespace

LogSink setLogSink(LogSink sink) {
  // The old sink is moved out before the new one goes in, so the caller gets it back; LogCapture
  // keeps it and reinstalls it on destruction, which lets captures nest.
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void logInfo(std::string_view message) { emit(LogLevel::Info, message); }
void logWarning(std::string_view message) { emit(LogLevel::Warning, message); }
void logError(std::string_view message) { emit(LogLevel::Error, message); }

std::string strFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // A first pass on a copy of the arguments only measures the length, since a va_list can be read
  // once. When needed is 0 or negative (empty output or a format error), the result stays empty.
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string result;
  if (needed > 0) {
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    result.assign(buffer.data(), static_cast<size_t>(needed));
  }
  va_end(args);
  return result;
}

LogCapture::LogCapture() {
  previous_ = setLogSink([this](LogLevel, std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
  });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

}  // namespace lu
