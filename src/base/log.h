// The player's log: one line per report, to standard error by default.
// Every subsystem reports bad input and missing media here and carries on; tests install a sink
// to check what was reported.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lu {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; an empty function restores the standard-error sink. Returns the previous sink.
LogSink setLogSink(LogSink sink);

void logInfo(std::string_view message);
void logWarning(std::string_view message);
void logError(std::string_view message);

// printf-style formatting into a std::string (GCC 12 has no <format>).
std::string strFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Captures every log line while alive; restores the previous sink on destruction. For tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
  LogSink previous_;
};

}  // namespace lu
