#pragma once
// The one log of the program: messages go to stderr, warnings and errors by default, debug with --verbose.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace jb {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void SetLevel(LogLevel level);
  static LogLevel level();
  // Replaces stderr as the destination (tests capture warnings this way); an empty sink restores stderr.
  static void SetSink(Sink sink);

  static void Write(LogLevel level, std::string_view message);

  template <class... A> static void Debug(const A&... parts) { Format(LogLevel::Debug, parts...); }
  template <class... A> static void Info(const A&... parts) { Format(LogLevel::Info, parts...); }
  template <class... A> static void Warning(const A&... parts) { Format(LogLevel::Warning, parts...); }
  template <class... A> static void Error(const A&... parts) { Format(LogLevel::Error, parts...); }

 private:
  template <class... A> static void Format(LogLevel lvl, const A&... parts) {
    if (lvl < level()) return;
    std::ostringstream out;
    (out << ... << parts);
    Write(lvl, out.str());
  }
};

// Collects what is logged while it lives; for tests that check a warning was (or was not) given.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int Count(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int counts_[4] = {0, 0, 0, 0};
  LogLevel previousLevel_;
};

}  // namespace jb
